/*
 * Makes a button that opens the questions route for its exam id; enrolment is fixed at
 * construction, so a later change needs a new button.
 */
#include "presentation/screens/lesson/widgets/exam_widget.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "presentation/app/widget_navigator.h"

ExamWidget::ExamWidget(QString examId, bool isEnrolled, QWidget* parent)
    : DefaultButton(QStringLiteral("امتحان"), {}, parent), m_examId(std::move(examId))
{
    setObjectName(QStringLiteral("examButton"));
    setLabelColor(AppColors::white());
    setOnPressed([this, isEnrolled] {
        if (!isEnrolled)
            return;
        // Looked up at press time; without a navigator the press does nothing.
        if (WidgetNavigator* nav = WidgetNavigator::of(this))
            nav->pushNamed(Routes::questions, ExamArgs { m_examId });
    });
}

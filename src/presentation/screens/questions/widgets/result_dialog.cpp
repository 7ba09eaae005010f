/*
 * Builds the exam result dialog and puts it on the navigator as a modal route. The static open()
 * finds the navigator, creates the dialog from the sheet and pushes it; the constructor lays out
 * title, score and button in one column. The button takes the dialog's own route off the navigator
 * again, and scoreText() reads the score back from its label.
 */
#include "presentation/screens/questions/widgets/result_dialog.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "domain/models/exam/exam_model.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 12;
} // namespace

ResultDialog::ResultDialog(const SheetModel& sheet, QWidget* parent)
    : RoundedBox(AppColors::white(), kRadius, parent)
{
    setObjectName(Dialogs::resultDialog);
    const QString title = QStringLiteral("نتيجة الامتحان");
    // The leading :: reaches the free function, since inside the class the plain name finds the
    // member scoreText(), which takes no arguments. A sheet without data passes two empty values,
    // so the label still gets a text.
    const QString score = sheet.data ? ::scoreText(sheet.data->correctAnswers, sheet.data->total)
                                     : ::scoreText(std::nullopt, std::nullopt);
    setAccessibleName(title);
    setAccessibleDescription(score);
    ui::setMinimumWidth(this, 260);
    ui::setMaximumWidth(this, 420);

    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 32, 24, 32, 12);
    ui::setSpacing(column, 12);
    auto* heading = CustomText::styled(title, 20, 700, AppColors::black(), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    m_score = CustomText::styled(score, 20, 700, AppColors::black(), this);
    m_score->setObjectName(QStringLiteral("resultScore"));
    m_score->setAlignment(Qt::AlignCenter);
    // Read as written: the right answers first, whatever the reading direction.
    m_score->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_score, 0, Qt::AlignHCenter);

    m_ok = new TextLinkButton(QStringLiteral("حسنا"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setTextColor(AppColors::primiry());
    m_ok->setTextFont(16, 700);
    m_ok->setUnderline(false);
    QPointer<ResultDialog> self(this);
    connect(m_ok, &QAbstractButton::clicked, this, [self] {
        if (!self)
            return;
        // The navigator is looked up at the time of the press, and the route is popped only while
        // it is still there, so a press after the dialog has left the navigator does nothing.
        if (WidgetNavigator* nav = WidgetNavigator::of(self); nav && nav->hasRoute(self))
            nav->popRoute(self);
    });
    column->addWidget(m_ok, 0, Qt::AlignHCenter);
}

ResultDialog* ResultDialog::open(const SheetModel& sheet)
{
    // Checked before the dialog is created, because a dialog without a parent or a route would
    // have no owner. Callers get null in that case.
    WidgetNavigator* nav = WidgetNavigator::of();
    if (!nav)
        return nullptr;
    auto* dialog = new ResultDialog(sheet);
    WidgetNavigator::ModalOptions options;
    options.barrierDismissible = true;
    nav->pushModal(Dialogs::resultDialog, dialog, WidgetNavigator::Kind::dialog, options);
    return dialog;
}

QString ResultDialog::scoreText() const
{
    return m_score->text();
}

/*
 * Builds a fixed-height bar from a three-column grid: the back button, the title and an empty
 * column that balances the button. The title lives in its label alone, which title() and
 * setTitle() read and write.
 */
#include "presentation/screens/questions/widgets/assignments_app_bar.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/shared/bar_buttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr double kHeight = 60;
} // namespace

AssignmentsAppBar::AssignmentsAppBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("assignmentsAppBar"));
    ui::setFixedHeight(this, kHeight);
    // The title is centred on the whole bar, whatever the arrow's width.
    auto* grid = new QGridLayout(this);
    ui::setMargins(grid, 8, 0, 8, 0);
    grid->setSpacing(0);
    m_back = bar_buttons::back(QStringLiteral("appBarBack"), AppColors::black(), this);
    m_title = CustomText::styled(title, 20, 700, AppColors::black(), this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMaxLines(1);
    const int side = m_back->sizeHint().width();
    // Both side columns get the button's width. With a bar of 400, margins of 8 and a button of
    // 40, the title has 304, from 48 to 352, centred on 200.
    grid->setColumnMinimumWidth(0, side);
    grid->setColumnMinimumWidth(2, side);
    grid->addWidget(m_back, 0, 0, Qt::AlignVCenter);
    grid->addWidget(m_title, 0, 1, Qt::AlignVCenter);
    grid->setColumnStretch(1, 1);
}

QString AssignmentsAppBar::title() const
{
    return m_title->text();
}

void AssignmentsAppBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void AssignmentsAppBar::paintEvent(QPaintEvent*)
{
    // The temporary painter ends with this statement, before the event returns.
    QPainter(this).fillRect(rect(), AppColors::lightGreybackgound());
}

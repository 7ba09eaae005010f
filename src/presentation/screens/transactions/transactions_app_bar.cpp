/*
 * Builds the coloured strip at the top of a page: a fixed-height row with the back button and
 * title, and below it room for widgets that a page adds later. Both go into one vertical layout,
 * so the bar's height follows its contents. The back button clears the details held in the shared
 * cubit and then asks the navigator to pop.
 */
#include "presentation/screens/transactions/transactions_app_bar.h"

#include "core/routes/navigator.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "presentation/shared/bar_buttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kRowHeight = 56;
} // namespace

TransactionsAppBar::TransactionsAppBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("transactionsAppBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(this);
    ui::setFixedHeight(top, kRowHeight);
    auto* row = new QHBoxLayout(top);
    ui::setMargins(row, 8, 0, 16, 0);
    ui::setSpacing(row, 8);
    QToolButton* back = bar_buttons::icon(bar_buttons::backIconName(this), QStringLiteral("رجوع"),
                                          QStringLiteral("appBarBack"), AppColors::white(), top);
    m_back = back;
    connect(back, &QToolButton::clicked, this, [this] {
        // The details shown last are forgotten whichever of the two pages is left.
        TransactionsCubit::get(this).resetTransactionDetails();
        // Without a current navigator the click still resets the details and closes nothing.
        if (Navigator* nav = Utiles::navigatorKey().currentState())
            nav->pop();
    });
    m_title = CustomText::styled(title, 18, 700, AppColors::white(), top);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setMaxLines(1);
    row->addWidget(back);
    // The stretch of 1 gives the title the width left beside the button.
    row->addWidget(m_title, 1);
    column->addWidget(top);
}

QString TransactionsAppBar::title() const
{
    return m_title->text();
}

void TransactionsAppBar::addBottom(QWidget* bottom)
{
    bottom->setParent(this);
    // layout() is the column set in the constructor, so each added widget lands below the earlier
    // ones.
    layout()->addWidget(bottom);
}

void TransactionsAppBar::paintEvent(QPaintEvent*)
{
    // Read at every paint: the academy's settings may change the primary colour.
    QPainter(this).fillRect(rect(), AppColors::primiry());
}

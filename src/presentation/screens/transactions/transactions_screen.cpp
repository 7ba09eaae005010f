/*
 * Assembles a page from a tab bar and a paged list that work on one cubit. The constructor has the
 * cubit prepare its state, takes the paging controller from it, and gives that controller the
 * roles and spoken texts of the rows before the list is built on it. After that, control runs
 * through two signals: an activated row pushes the details route with the row's id, and a tab
 * change becomes a status for the cubit to filter by.
 */
#include "presentation/screens/transactions/transactions_screen.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "presentation/screens/transactions/transaction_item.h"
#include "presentation/screens/transactions/transactions_app_bar.h"
#include "presentation/shared/page_start.h"
#include "presentation/shimmers/course_shimmer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;

// The view of an empty list: the sentence in the middle of the page.
QWidget* noTransactionsView()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* text
        = CustomText::styled(QStringLiteral("لم تقم بأي عملية شراء بعد"), 16, 500, AppColors::greyText());
    text->setObjectName(QStringLiteral("noTransactions"));
    text->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    return box;
}
} // namespace

// Index 2, for example, gives "pending"; index 0 and an index outside 1 to 3 give no status, which
// asks for the unfiltered list. The cases must keep the order of the labels given to the tab bar
// in the constructor.
std::optional<QString> Transactions::statusOfTab(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("accepted");
    case 2:
        return QStringLiteral("pending");
    case 3:
        return QStringLiteral("cancelled");
    default:
        return std::nullopt;
    }
}

Transactions::Transactions(QWidget* parent) : QWidget(parent), m_cubit(TransactionsCubit::get(this))
{
    m_tabs = new TabController(4, 0, this);
    // Runs before transactionsController is read below, so the page binds to the controller as
    // this call leaves it.
    m_cubit.initTransactions();

    m_bar = new TransactionsAppBar(QStringLiteral("المعاملات المالية"), this);
    m_tabBar = new CustomTabBar(m_tabs,
                                { QStringLiteral("الكل"), QStringLiteral("مكتملة"), QStringLiteral("معلقة"),
                                  QStringLiteral("ملغية") },
                                0, 15, QMargins(8, 0, 8, 0));
    m_tabBar->setObjectName(QStringLiteral("transactionsTabs"));
    // Alpha 178 of 255 draws the unselected labels at about 70 percent opacity; the background's 0
    // lets the bar's own colour through.
    m_tabBar->setColors({ .background = AppColors::white(0),
                          .selected = AppColors::white(),
                          .unselected = AppColors::white(178),
                          .indicator = AppColors::white() });
    m_bar->addBottom(m_tabBar);
    QVBoxLayout* column
        = startPage(this, QStringLiteral("transactionsScreen"), AppColors::lightGreybackgound(), m_bar);

    auto* controller = m_cubit.transactionsController;
    TransactionItem::bindRoles(*controller);
    controller->setItemTexts(&TransactionItem::accessibleName, &TransactionItem::accessibleDescription);

    auto* body = new QWidget(this);
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, 16, 12, 16, 0);
    centre->addStretch(1);
    m_delegate = new TransactionItem;
    m_list = new PagedListView(controller, m_delegate, body);
    m_list->setObjectName(QStringLiteral("transactionsList"));
    m_list->listView()->setObjectName(QStringLiteral("transactionsListView"));
    // Said when the list takes the focus, before its first row.
    m_list->listView()->setAccessibleName(QStringLiteral("المعاملات المالية"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::setMaximumWidth(m_list, kContentWidth);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* shimmer = new CourseShimmer;
    shimmer->setObjectName(QStringLiteral("transactionsShimmer"));
    m_list->setFirstPageLoadingView(shimmer);
    m_list->setNoItemsView(noTransactionsView());
    // With 1000 parts against 1 on each side, the list takes nearly the whole width until it meets
    // its maximum; the side stretches then share the rest. At a scale of 1 with 1000 units inside
    // the margins, it gets 760 and each side 120.
    centre->addWidget(m_list, 1000);
    centre->addStretch(1);
    column->addWidget(body, 1);

    connect(m_list->listView(), &ItemListView::itemActivated, this, [](const QModelIndex& index) {
        // The id travels as the route's argument, read from the row at the moment of activation.
        if (Navigator* nav = Utiles::navigatorKey().currentState())
            nav->pushNamed(Routes::transactionDetails, index.data(TransactionItem::idRole).toString());
    });
    // The tab controller tells only of a settled change to another tab.
    connect(m_tabs, &TabController::indexChanged, this,
            [this](int index) { m_cubit.filterTransactionsByStatus(statusOfTab(index)); });
}

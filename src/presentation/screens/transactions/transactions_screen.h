#pragma once

#include <QWidget>

#include <optional>

class CustomTabBar;
class PagedListView;
class TabController;
class TransactionItem;
class TransactionsAppBar;
class TransactionsCubit;

// The page behind "/transactions": the signed-in user's transactions, page by page as the list
// scrolls, under four tabs that filter them by status ("الكل", "مكتملة", "معلقة", "ملغية"). Each
// opening starts on "الكل"; every settled change of tab loads the list again from page 1. A row
// opens the transaction's details.
class Transactions : public QWidget
{
    Q_OBJECT
public:
    explicit Transactions(QWidget* parent = nullptr);

    // The status each tab filters by; none for the first.
    static std::optional<QString> statusOfTab(int index);

    TransactionsAppBar* appBar() const { return m_bar; }
    TabController* tabController() const { return m_tabs; }
    CustomTabBar* tabBar() const { return m_tabBar; }
    PagedListView* list() const { return m_list; }
    TransactionItem* delegate() const { return m_delegate; }

private:
    TransactionsCubit& m_cubit;
    TransactionsAppBar* m_bar = nullptr;
    TabController* m_tabs = nullptr;
    CustomTabBar* m_tabBar = nullptr;
    PagedListView* m_list = nullptr;
    TransactionItem* m_delegate = nullptr;
};

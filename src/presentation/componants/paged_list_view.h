#pragma once

#include "core/utils/paging_controller.h"
#include "presentation/componants/item_list_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemDelegate;
class QBoxLayout;
class QStackedLayout;

// An endless list over a paging controller: the controller's rows in a QListView painted by a
// delegate (no widget per row), a view for the first page loading, one for its failure (by default
// a full error page whose button refreshes the list) and one for an empty list; while a further
// page loads a small progress row shows under the list, and a failed further page leaves a retry
// row there. Rows are controls (see ItemListView). As rows come into view it tells the controller, which asks
// for the next page near the end.
class PagedListView : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { firstPageLoading, firstPageError, noItems, list };

    // Does not take the controller; the delegate is parented to the list when it has no parent.
    PagedListView(PagingControllerBase* controller, QAbstractItemDelegate* delegate,
                  QWidget* parent = nullptr);

    ItemListView* listView() const { return m_list; }
    PagingControllerBase* controller() const { return m_controller; }
    // Switches to another controller (a new search, for example).
    void setController(PagingControllerBase* controller);

    // Each takes ownership of the view and replaces the previous one.
    void setFirstPageLoadingView(QWidget* view);
    void setFirstPageErrorView(QWidget* view);
    void setNoItemsView(QWidget* view);
    // The row under the list after a further page failed: its message, its action's text, and what
    // the action does (by default it asks again for the page that failed).
    void setNextPageRetry(const QString& message, const QString& action, std::function<void()> onRetry);
    // Lays the rows out in `columns` columns of cells `cellHeightUnits` high.
    void setGridMode(int columns, double cellHeightUnits);
    // Lays the rows out in `columns` columns that share the width; each cell holds a card
    // `widthOverHeight` times as wide as high with `gapUnits` between neighbouring cards (half a gap
    // around each card, painted by the delegate).
    void setAspectGridMode(int columns, double widthOverHeight, double gapUnits);

    Shown shown() const { return m_shown; }
    bool isNextPageLoadingShown() const;
    bool isNextPageErrorShown() const;
    QWidget* nextPageRetryRow() const { return m_retryRow; }
    // The last row at least partly visible (-1 when none).
    int lastVisibleRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateState();
    void reportShownRows();
    void scheduleReport();
    void updateGrid();
    QWidget* replaceIn(QWidget* container, QWidget* view);

    QPointer<PagingControllerBase> m_controller;
    QList<QMetaObject::Connection> m_connections;
    QStackedLayout* m_stack;
    QWidget* m_listPage;
    ItemListView* m_list;
    QWidget* m_loadingRow;
    QWidget* m_retryRow;
    QWidget* m_loadingBox;
    QWidget* m_errorBox;
    QWidget* m_emptyBox;
    Shown m_shown = Shown::firstPageLoading;
    int m_columns = 0;
    double m_cellHeight = 0;
    double m_aspect = 0;
    double m_gap = 0;
    bool m_reportPending = false;
    std::function<void()> m_onNextPageRetry;
};

// The list of a page of rows (notifications, a course's students): centred in a row added to
// `column`, at most `maxWidth` design units wide, with the loading animation for its first page and
// the empty view. `name` names the list and its view ("<name>ListView"); `spokenName` is what a
// screen reader says when the list takes the focus.
PagedListView* addPageList(QBoxLayout* column, PagingControllerBase* controller,
                           QAbstractItemDelegate* delegate, const QString& name, const QString& spokenName,
                           double maxWidth, double sideMargin = 16);

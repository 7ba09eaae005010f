/*
 * Shows a paged model through four stacked pages: loading, first-page error, empty, or the list
 * with its progress and retry rows. updateState derives the page from the controller's status and
 * keeps it in m_shown, which the other methods read. Scrolling, resizing, showing, new rows and
 * status changes go through scheduleReport, which queues a single pass that refreshes the state,
 * finds the last row in view and hands it to the controller. What the controller does with it
 * comes back through its signals and starts the next round. Grid cells are worked out separately,
 * from the viewport's width.
 */
#include "presentation/componants/paged_list_view.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/my_loading.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// The row under the list that retries a failed further page.
class RetryRow : public QAbstractButton
{
public:
    explicit RetryRow(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // The labels below show the texts; these are what a screen reader reads.
        setText(QStringLiteral("حاول مره اخري"));
        setAccessibleDescription(QStringLiteral("حدث خطأ في جلب البيانات"));
        FocusRing::attach(this, 10);
        auto* row = new QHBoxLayout(this);
        ui::setMargins(row, 16, 8, 16, 8);
        ui::setSpacing(row, 8);
        m_text = new CustomText(QStringLiteral("حدث خطأ في جلب البيانات"), TextStyleEnum::normal, this);
        m_text->setObjectName(QStringLiteral("nextPageRetryText"));
        m_text->setWordWrap(false);
        // The labels and the icon let mouse events through, so the whole row behaves as one
        // button.
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_again = new CustomText(QStringLiteral("حاول مره اخري"), TextStyleEnum::normal, this);
        m_again->setObjectName(QStringLiteral("nextPageRetryAction"));
        m_again->setWordWrap(false);
        m_again->setFontWeight(700);
        m_again->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_icon = new QWidget(this);
        ui::setFixedSize(m_icon, 22, 22);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The icon is a plain widget with no painting of its own; eventFilter below draws it.
        m_icon->installEventFilter(this);
        row->addStretch(1);
        row->addWidget(m_text);
        row->addWidget(m_again);
        row->addWidget(m_icon);
        row->addStretch(1);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    void setTexts(const QString& message, const QString& action)
    {
        setText(action);
        setAccessibleDescription(message);
        m_text->setText(message);
        m_again->setText(action);
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is required; the child
    // widgets show the content.
    void paintEvent(QPaintEvent*) override { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_icon && event->type() == QEvent::Paint) {
            QPainter p(m_icon);
            const qreal dpr = devicePixelRatioF();
            // The pixmap is requested in device pixels and then tagged with the ratio, so it stays
            // sharp: an icon 22 pixels wide at a ratio of 1.5 asks for 33 and is drawn over 22.
            QPixmap pm
                = AppIcons::pixmap(QStringLiteral("refresh"), AppColors::black(), int(m_icon->width() * dpr));
            pm.setDevicePixelRatio(dpr);
            p.drawPixmap(0, 0, pm);
            return true;
        }
        return QAbstractButton::eventFilter(watched, event);
    }

private:
    QWidget* m_icon;
    CustomText* m_text;
    CustomText* m_again;
};

// A box that holds one exchangeable view. replaceIn relies on the layout made here being present.
QWidget* centredBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    return box;
}
} // namespace

PagedListView::PagedListView(PagingControllerBase* controller, QAbstractItemDelegate* delegate,
                             QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("pagedListView"));
    m_listPage = new QWidget(this);
    auto* column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_list = new ItemListView(m_listPage);
    m_list->setObjectName(QStringLiteral("pagedList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list measures one row and uses that size for the rest, which keeps long lists cheap but
    // requires the delegate to give equal heights.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    if (delegate) {
        // The view does not own its delegate, so one without a parent would leak; one that has a
        // parent stays with its owner.
        if (!delegate->parent())
            delegate->setParent(m_list);
        m_list->setItemDelegate(delegate);
    }
    column->addWidget(m_list, 1);

    m_loadingRow = new QWidget(m_listPage);
    m_loadingRow->setObjectName(QStringLiteral("nextPageLoading"));
    auto* loadingLayout = new QHBoxLayout(m_loadingRow);
    ui::setMargins(loadingLayout, 0, 8, 0, 8);
    auto* ring = new CircularProgressIndicator(m_loadingRow);
    ring->setDiameter(24, 3);
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    m_loadingRow->hide();
    column->addWidget(m_loadingRow);

    m_retryRow = new RetryRow(m_listPage);
    m_retryRow->setObjectName(QStringLiteral("nextPageRetry"));
    // A custom retry replaces the controller's own retry, it does not run in addition to it. Both
    // are looked up at the click, so later changes of callback or controller are followed.
    connect(static_cast<QAbstractButton*>(m_retryRow), &QAbstractButton::clicked, this, [this] {
        if (m_onNextPageRetry)
            m_onNextPageRetry();
        else if (m_controller)
            m_controller->retryLastFailedRequest();
    });
    m_retryRow->hide();
    column->addWidget(m_retryRow);

    m_loadingBox = centredBox(this);
    m_loadingBox->setObjectName(QStringLiteral("firstPageLoadingBox"));
    m_errorBox = centredBox(this);
    m_errorBox->setObjectName(QStringLiteral("firstPageErrorBox"));
    m_emptyBox = centredBox(this);
    m_emptyBox->setObjectName(QStringLiteral("noItemsBox"));
    m_stack->addWidget(m_loadingBox);
    m_stack->addWidget(m_errorBox);
    m_stack->addWidget(m_emptyBox);
    m_stack->addWidget(m_listPage);

    auto* ringBox = new QWidget;
    auto* ringLayout = new QVBoxLayout(ringBox);
    ringLayout->addWidget(new CircularProgressIndicator(ringBox), 0, Qt::AlignCenter);
    setFirstPageLoadingView(ringBox);
    // A failed first page starts the list over with refresh, while the retry row repeats just the
    // request that failed.
    setFirstPageErrorView(new ErrorWidgetWithTryAgain([this] {
        if (m_controller)
            m_controller->refresh();
    }));
    setNoItemsView(new QWidget);

    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedListView::scheduleReport);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PagedListView::scheduleReport);
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] {
        // The rows keep their height in design units.
        m_list->doItemsLayout();
        // The cell size comes from design units too, so it has to be worked out again at the new
        // scale.
        updateGrid();
        scheduleReport();
    });
    // This comes last because it ends in updateState, which uses the boxes and rows built above.
    setController(controller);
}

// Null is accepted: the list then has no model and the empty page shows. The controller is held
// weakly and stays its owner's to delete.
void PagedListView::setController(PagingControllerBase* controller)
{
    // Without this, a replaced controller that is still alive would keep driving this view through
    // its signals.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_controller = controller;
    m_list->setModel(controller);
    if (controller) {
        m_connections << connect(controller, &PagingControllerBase::statusChanged, this, [this] {
            updateState();
            scheduleReport();
        });
        // Rows arrive before the controller marks the page done; look again once it has.
        m_connections << connect(controller, &QAbstractItemModel::rowsInserted, this,
                                 &PagedListView::scheduleReport);
        m_connections << connect(controller, &QAbstractItemModel::modelReset, this,
                                 &PagedListView::updateState);
        m_connections << connect(controller, &QAbstractItemModel::rowsRemoved, this,
                                 &PagedListView::updateState);
        // The weak pointer is already null when destroyed is emitted, so updateState takes its
        // path without a controller and shows the empty page.
        m_connections << connect(controller, &QObject::destroyed, this, [this] {
            m_list->setModel(nullptr);
            updateState();
        });
        // Started after the connections are made, so a status change or rows that arrive during
        // the call are not missed.
        controller->start();
    }
    // Needed for a null controller, and for one whose status does not change on start because it
    // was already loaded.
    updateState();
}

// Empties the box and puts the new view in it; a null view leaves the box empty. The new view must
// not be the one already in the box, since that one is scheduled for deletion.
QWidget* PagedListView::replaceIn(QWidget* container, QWidget* view)
{
    QLayout* layout = container->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt gives up the layout item but not its widget, so each is disposed of separately.
        // The deferred deletion allows a view to be replaced from its own signal handler.
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (view) {
        // Changing the parent hides a widget, hence the explicit show below.
        view->setParent(container);
        layout->addWidget(view);
        view->show();
    }
    return view;
}

void PagedListView::setFirstPageLoadingView(QWidget* view)
{
    replaceIn(m_loadingBox, view);
}

void PagedListView::setFirstPageErrorView(QWidget* view)
{
    replaceIn(m_errorBox, view);
}

void PagedListView::setNoItemsView(QWidget* view)
{
    replaceIn(m_emptyBox, view);
}

void PagedListView::setNextPageRetry(const QString& message, const QString& action,
                                     std::function<void()> onRetry)
{
    static_cast<RetryRow*>(m_retryRow)->setTexts(message, action);
    // An empty function brings back the default, the controller's own retry.
    m_onNextPageRetry = std::move(onRetry);
}

// A column count of zero or less returns to the plain one-column list.
void PagedListView::setGridMode(int columns, double cellHeightUnits)
{
    m_columns = qMax(0, columns);
    m_cellHeight = cellHeightUnits;
    if (m_columns > 0) {
        m_list->setViewMode(QListView::IconMode);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setResizeMode(QListView::Adjust);
        // Icon mode lets the user drag items about by default; Static pins them to their cells.
        m_list->setMovement(QListView::Static);
        m_list->setSpacing(0);
    } else {
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(false);
        // An empty size switches the grid off, so rows go back to the delegate's own size.
        m_list->setGridSize(QSize());
    }
    updateGrid();
}

void PagedListView::setAspectGridMode(int columns, double widthOverHeight, double gapUnits)
{
    // Both values are stored first because setGridMode ends in updateGrid, which reads them. The
    // height of 0 passed on is ignored while the ratio is positive.
    m_aspect = widthOverHeight;
    m_gap = gapUnits;
    setGridMode(columns, 0);
}

// Works out the cell size in pixels from the viewport's width; it does nothing in plain list mode.
void PagedListView::updateGrid()
{
    if (m_columns <= 0)
        return;
    const int width = m_list->viewport()->width();
    // QListView wraps a row once its cells reach the viewport's last pixel column.
    const int cellW = qMax(1, (width - 1) / m_columns);
    int cellH = ui::dp(m_cellHeight);
    if (m_aspect > 0) {
        const int gap = ui::dp(m_gap);
        // The ratio applies to the card, so the gap comes off the width first and is added to the
        // height afterwards: a 299 pixel cell with a gap of 16 and a ratio of 1.5 gives 283 / 1.5,
        // rounded to 189, plus 16 = 205.
        cellH = qRound(qMax(1, cellW - gap) / m_aspect) + gap;
    }
    const QSize grid(cellW, qMax(1, cellH));
    // Setting a grid size makes the list lay itself out again, so resizes that leave the cells
    // unchanged skip it.
    if (m_list->gridSize() != grid)
        m_list->setGridSize(grid);
}

// Derives the visible page and the two rows under the list from the controller. It keeps no
// history, so it can be called at any time and as often as needed.
void PagedListView::updateState()
{
    using S = PagingControllerBase::Status;
    if (!m_controller) {
        m_shown = Shown::noItems;
    } else {
        // There is no default case: a status added to the enum needs a case here, or m_shown keeps
        // its earlier value.
        switch (m_controller->status()) {
        case S::loadingFirstPage:
            m_shown = Shown::firstPageLoading;
            break;
        case S::firstPageError:
            m_shown = Shown::firstPageError;
            break;
        case S::noItemsFound:
            m_shown = Shown::noItems;
            break;
        // Rows already loaded stay on screen while a further page loads or after it has failed.
        case S::ongoing:
        case S::completed:
        case S::subsequentPageError:
            m_shown = Shown::list;
            break;
        }
    }
    switch (m_shown) {
    case Shown::firstPageLoading:
        m_stack->setCurrentWidget(m_loadingBox);
        break;
    case Shown::firstPageError:
        m_stack->setCurrentWidget(m_errorBox);
        break;
    case Shown::noItems:
        m_stack->setCurrentWidget(m_emptyBox);
        break;
    case Shown::list:
        m_stack->setCurrentWidget(m_listPage);
        break;
    }
    const bool listShown = m_shown == Shown::list;
    const bool failed = m_controller && m_controller->status() == S::subsequentPageError;
    // Failure wins over fetching, so the progress row and the retry row are not shown together.
    m_loadingRow->setVisible(listShown && !failed && m_controller && m_controller->isFetching());
    m_retryRow->setVisible(listShown && failed);
}

bool PagedListView::isNextPageLoadingShown() const
{
    // isHidden reads the row's own flag, so the answer holds even while the window itself is not
    // on screen.
    return m_shown == Shown::list && !m_loadingRow->isHidden();
}

bool PagedListView::isNextPageErrorShown() const
{
    return m_shown == Shown::list && !m_retryRow->isHidden();
}

// Probes the viewport from the bottom upwards in steps of an eighth of its height and takes the
// first row it hits.
int PagedListView::lastVisibleRow() const
{
    QAbstractItemModel* model = m_list->model();
    if (!model || model->rowCount() == 0)
        return -1;
    const QRect area = m_list->viewport()->rect();
    // The lowest row that touches the viewport's bottom edge; when the rows do not reach it, the
    // last row is in view.
    for (int y = area.bottom(); y >= area.top(); y -= qMax(1, area.height() / 8)) {
        // Both edges and the centre are tried, so a partly filled grid row can be hit from
        // whichever side it starts.
        for (int x : { area.left() + 1, area.center().x(), area.right() - 1 }) {
            const QModelIndex index = m_list->indexAt(QPoint(x, y));
            if (index.isValid()) {
                int row = index.row();
                // In a grid the rest of that visual row is in view too.
                if (m_columns > 0)
                    row = qMin(model->rowCount() - 1, (row / m_columns + 1) * m_columns - 1);
                return row;
            }
        }
        // Checked on the first pass only: if the last row ends above the bottom edge, the
        // remaining probes are not needed.
        if (y == area.bottom()) {
            const QRect lastRect = m_list->visualRect(model->index(model->rowCount() - 1, 0));
            if (lastRect.isValid() && lastRect.bottom() < area.bottom())
                return model->rowCount() - 1;
        }
    }
    return model->rowCount() - 1;
}

// Merges a burst of scroll steps, inserted rows and resizes into one queued report. With this
// widget as the context, a pending call is dropped if the widget is destroyed.
void PagedListView::scheduleReport()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    // After the list has laid out the new rows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a signal raised during the report can queue another
            // one.
            m_reportPending = false;
            updateState();
            reportShownRows();
        },
        Qt::QueuedConnection);
}

void PagedListView::reportShownRows()
{
    // A view that is not on screen does not ask for further pages; showEvent schedules the report
    // that was skipped here.
    if (!m_controller || m_shown != Shown::list || !isVisible())
        return;
    const int row = lastVisibleRow();
    if (row >= 0) {
        // If this brings in more rows, rowsInserted schedules another report, so pages too short
        // to fill the view can follow one another without any scrolling.
        m_controller->notifyItemShown(row);
        // A further page may have been asked for without a change of status.
        updateState();
    }
}

void PagedListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateGrid();
    // A larger view may reveal rows without any scrolling, so the scroll bars alone would not
    // report them.
    scheduleReport();
}

bool PagedListView::eventFilter(QObject* watched, QEvent* event)
{
    // The list may get its width only when it is first shown (after the first page's placeholder):
    // a grid's cells follow the viewport.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        updateGrid();
    return QWidget::eventFilter(watched, event);
}

void PagedListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scheduleReport();
}

PagedListView* addPageList(QBoxLayout* column, PagingControllerBase* controller,
                           QAbstractItemDelegate* delegate, const QString& name, const QString& spokenName,
                           double maxWidth, double sideMargin)
{
    auto* body = new QWidget(column->parentWidget());
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, sideMargin, 12, sideMargin, 0);
    centre->addStretch(1);
    auto* list = new PagedListView(controller, delegate, body);
    list->setObjectName(name + QStringLiteral("List"));
    list->listView()->setObjectName(name + QStringLiteral("ListView"));
    list->listView()->setAccessibleName(spokenName);
    list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::setMaximumWidth(list, maxWidth);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    list->setFirstPageLoadingView(MyLoading::loadingWidget());
    list->setNoItemsView(new EmptyWidget);
    // The list's large stretch gives it nearly all the width until it reaches its maximum; the two
    // outer stretches then split the rest evenly. With 1000 pixels available and a maximum of 700,
    // each side gets 150.
    centre->addWidget(list, 1000);
    centre->addStretch(1);
    column->addWidget(body, 1);
    return list;
}

#include "presentation/screens/notfication/notfication_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/localization.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/my_loading.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/un_authenticated_screen.h"
#include "presentation/screens/notfication/cubit/notification_cubit.h"
#include "presentation/screens/notfication/notification_item.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kGap = 10;
constexpr double kContentWidth = 760;

// Gives each row the card's height and the gap under it; the card itself is the row's widget,
// laid over the row without the gap.
class NotificationRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No width of its own: a one-column list gives each row the whole width of its view.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { 1, ui::dp(NotificationItem::heightUnits + kGap) };
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override { }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(0, 0, 0, -ui::dp(kGap)));
    }
};
} // namespace

NotficationScreen::NotficationScreen(QWidget* parent) : QWidget(parent)
{
    m_cubit = new NotificationCubit(this);
    holders::provide(this, m_cubit);
    m_cubit->init();

    QVBoxLayout* column
        = startPage(this, QStringLiteral("notficationScreen"), AppColors::lightGreybackgound(),
                    new AppBarWidget(Localization::tr(QStringLiteral("الأشعارات")), false, this));

    if (!m_cubit->pagingController) {
        auto* prompt = new UnAuthenticatedScreen(this);
        column->addWidget(prompt, 1, Qt::AlignCenter);
        return;
    }

    auto* body = new QWidget(this);
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, 16, 12, 16, 0);
    centre->addStretch(1);
    m_list = new PagedListView(m_cubit->pagingController, new NotificationRowDelegate, body);
    m_list->setObjectName(QStringLiteral("notificationsList"));
    m_list->listView()->setObjectName(QStringLiteral("notificationsListView"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its rows are read, not pressed; the delete button in each takes the focus instead.
    m_list->listView()->setFocusPolicy(Qt::NoFocus);
    ui::setMaximumWidth(m_list, kContentWidth);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setFirstPageLoadingView(MyLoading::loadingWidget());
    m_list->setNoItemsView(new EmptyWidget);
    centre->addWidget(m_list, 1000);
    centre->addStretch(1);
    column->addWidget(body, 1);

    auto* controller = m_cubit->pagingController;
    // A screen reader reads a row by its title, then its text and date.
    controller->setItemTexts(
        [](const DataNotfiy& n) { return n.data ? n.data->title.value_or(QString()) : QString(); },
        [](const DataNotfiy& n) {
            QStringList parts;
            if (n.data && n.data->body && !n.data->body->isEmpty())
                parts << *n.data->body;
            if (n.createdAt && !n.createdAt->isEmpty())
                parts << *n.createdAt;
            return parts.join(QStringLiteral("، "));
        });
    // The view lays new rows out on its next pass; the cells follow once it has.
    connect(controller, &QAbstractItemModel::rowsInserted, this, &NotficationScreen::scheduleCells);
    connect(controller, &QAbstractItemModel::rowsRemoved, this, &NotficationScreen::scheduleCells);
    connect(controller, &QAbstractItemModel::modelReset, this, &NotficationScreen::scheduleCells);
    QListView* view = m_list->listView();
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &NotficationScreen::updateCells);
    view->viewport()->installEventFilter(this);
    // The rows keep their height in design units.
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] {
        m_list->listView()->doItemsLayout();
        scheduleCells();
    });
}

NotficationScreen::~NotficationScreen()
{
    m_cubit->close();
}

bool NotficationScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->listView()->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleCells();
    return QWidget::eventFilter(watched, event);
}

void NotficationScreen::scheduleCells()
{
    if (m_cellsScheduled)
        return;
    m_cellsScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_cellsScheduled = false;
        updateCells();
    });
}

void NotficationScreen::updateCells()
{
    auto* controller = m_cubit->pagingController;
    if (!controller || !m_list)
        return;
    QListView* view = m_list->listView();
    const int rows = controller->rowCount();
    if (rows == 0)
        return;
    // The rows in view and two more on each side, so that a scroll step finds its cells made.
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2));
    const int firstShown = top.isValid() ? top.row() : 0;
    const int lastShown = bottom.isValid() ? bottom.row() : rows - 1;
    constexpr int spare = 2;
    const int first = qMax(0, firstShown - spare);
    const int last = qMin(rows - 1, lastShown + spare);

    QPointer<NotificationCubit> cubit = m_cubit;
    auto onDelete = [cubit](QWidget*, const QString& id) {
        if (cubit && !cubit->isClosed())
            cubit->deleteNotification(id);
    };
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = controller->index(row);
        QWidget* cell = view->indexWidget(index);
        if (row < first || row > last) {
            // The view deletes the cell it lets go.
            if (cell)
                view->setIndexWidget(index, nullptr);
            continue;
        }
        if (cell)
            continue;
        const DataNotfiy& notification = controller->itemAt(row);
        view->setIndexWidget(index,
                             new NotificationItem(notification, notification.createdAt.value_or(QString()), onDelete));
    }
}

QList<NotificationItem*> NotficationScreen::items() const
{
    QList<NotificationItem*> out;
    if (!m_list || !m_cubit->pagingController)
        return out;
    for (int row = 0; row < m_cubit->pagingController->rowCount(); ++row)
        if (auto* item = qobject_cast<NotificationItem*>(
                m_list->listView()->indexWidget(m_cubit->pagingController->index(row))))
            out << item;
    return out;
}

/*
 * Builds the notifications page: it creates the holder, offers it to the widgets below and, when
 * the holder has a paging controller, sets up the list with its delegate. A press on a row's
 * delete action opens a confirmation, and the confirmed identifier goes to the holder. The holder
 * must be initialised before the controller is read, since that pointer decides between the list
 * and the sign-in prompt.
 */
#include "presentation/screens/notfication/notfication_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/my_loading.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/un_authenticated_screen.h"
#include "presentation/screens/notfication/cubit/notification_cubit.h"
#include "presentation/screens/notfication/notification_item_delegate.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;
} // namespace

NotficationScreen::NotficationScreen(QWidget* parent) : QWidget(parent)
{
    m_cubit = new NotificationCubit(this);
    holders::provide(this, m_cubit);
    m_cubit->init();

    QVBoxLayout* column
        = startPage(this, QStringLiteral("notficationScreen"), AppColors::lightGreybackgound(),
                    new AppBarWidget(Localization::tr(QStringLiteral("الأشعارات")), false, this));

    // init leaves the controller null when there is no user token. Returning here also leaves the
    // list and the delegate null.
    if (!m_cubit->pagingController) {
        auto* prompt = new UnAuthenticatedScreen(this);
        column->addWidget(prompt, 1, Qt::AlignCenter);
        return;
    }

    auto* controller = m_cubit->pagingController;
    NotificationItemDelegate::bindRoles(*controller);
    // A screen reader reads a row by its title, then its text and date.
    controller->setItemTexts(
        [](const DataNotfiy& n) { return n.data ? n.data->title.value_or(QString()) : QString(); },
        [](const DataNotfiy& n) {
            // Only parts with text are joined, so a row with just a date is read without a stray
            // comma.
            QStringList parts;
            if (n.data && n.data->body && !n.data->body->isEmpty())
                parts << *n.data->body;
            if (n.createdAt && !n.createdAt->isEmpty())
                parts << *n.createdAt;
            return parts.join(QStringLiteral("، "));
        });

    m_delegate = new NotificationItemDelegate;
    // The list's name is said when it takes the focus, before its first row.
    m_list = addPageList(column, controller, m_delegate, QStringLiteral("notifications"),
                         Localization::tr(QStringLiteral("الأشعارات")), kContentWidth);

    connect(m_delegate, &ListItemDelegate::actionPressed, this,
            [this](const QModelIndex& index, const QString& key) {
                if (key == NotificationItemDelegate::deleteAction)
                    askToDelete(index.data(NotificationItemDelegate::idRole).toString());
            });
}

NotficationScreen::~NotficationScreen()
{
    // The holder is a child of the page and is deleted only by the base destructor, after this
    // body, so it is still valid here.
    m_cubit->close();
}

void NotficationScreen::askToDelete(const QString& id)
{
    // The callbacks can run after the page has gone, so they hold guarded pointers that turn null
    // instead of a bare this.
    QPointer<NotificationCubit> cubit = m_cubit;
    QPointer<NotficationScreen> self(this);
    OverLays::yesOrNoDialog(
        this,
        [cubit, id] {
            // The list may have been reloaded meanwhile; the deletion needs only the identifier.
            if (cubit && !cubit->isClosed())
                cubit->deleteNotification(id);
        },
        Localization::tr(QStringLiteral("yes")),
        [self] {
            // Only "no" closes the dialog here; after "yes" the holder closes it once the deletion
            // has succeeded.
            if (auto* nav = self ? WidgetNavigator::of(self) : nullptr)
                nav->pop();
        },
        Localization::tr(QStringLiteral("no")), Localization::tr(QStringLiteral("deleteNotification")));
}

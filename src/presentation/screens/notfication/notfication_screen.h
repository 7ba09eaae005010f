#pragma once

#include <QWidget>

class NotificationCubit;
class NotificationItemDelegate;
class PagedListView;

// The page behind "/notification": the signed-in user's notifications, page by page as the list
// scrolls, each deletable after a confirmation. A guest sees the sign-in prompt and nothing is
// loaded. The page owns its holder and closes it when it goes.
class NotficationScreen : public QWidget
{
    Q_OBJECT
public:
    explicit NotficationScreen(QWidget* parent = nullptr);
    ~NotficationScreen() override;

    NotificationCubit* cubit() const { return m_cubit; }
    // The list and the delegate that paints its rows; null for a guest.
    PagedListView* list() const { return m_list; }
    NotificationItemDelegate* delegate() const { return m_delegate; }

private:
    // Asks before deleting the notification `id`.
    void askToDelete(const QString& id);

    NotificationCubit* m_cubit = nullptr;
    PagedListView* m_list = nullptr;
    NotificationItemDelegate* m_delegate = nullptr;
};

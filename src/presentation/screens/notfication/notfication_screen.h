#pragma once

#include <QList>
#include <QWidget>

class NotificationCubit;
class NotificationItem;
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
    // The list; null for a guest.
    PagedListView* list() const { return m_list; }
    // The cells made for the rows so far, top to bottom.
    QList<NotificationItem*> items() const;

private:
    void addItems(int first, int last);

    NotificationCubit* m_cubit = nullptr;
    PagedListView* m_list = nullptr;
};

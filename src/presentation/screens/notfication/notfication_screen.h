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
    // The cells alive now, top to bottom: those of the rows in view and of a few rows around them.
    // Rows further away have no cell; one is made again when the row comes near the view.
    QList<NotificationItem*> items() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the cells of the rows near the view and lets the others go.
    void updateCells();
    void scheduleCells();

    NotificationCubit* m_cubit = nullptr;
    PagedListView* m_list = nullptr;
    bool m_cellsScheduled = false;
};

#pragma once

#include "domain/models/notification/data_notfiy.h"

#include <QColor>
#include <QWidget>

#include <functional>

class CustomText;
class QToolButton;

// One notification of the list: a card 90 points high with a colour stripe at the start edge, the
// bell, the title over the body, the date at the end as it came, and a close mark in the top end
// corner that asks before deleting.
class NotificationItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr double heightUnits = 90;

    // `onDelete` is called with the notification's identifier ("" when it has none) once the user
    // confirmed.
    NotificationItem(const DataNotfiy& notification, const QString& date,
                     std::function<void(QWidget* context, const QString& id)> onDelete,
                     QWidget* parent = nullptr);

    const DataNotfiy& notification() const { return m_notification; }
    // The secondary colour when the notification says it was not accepted, else the primary one.
    QColor stripeColor() const;
    QToolButton* closeButton() const { return m_close; }
    CustomText* titleText() const { return m_title; }
    CustomText* bodyText() const { return m_body; }
    CustomText* dateText() const { return m_date; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void askToDelete();
    void placeClose();

    DataNotfiy m_notification;
    std::function<void(QWidget*, const QString&)> m_onDelete;
    CustomText* m_title = nullptr;
    CustomText* m_body = nullptr;
    CustomText* m_date = nullptr;
    QToolButton* m_close = nullptr;
};

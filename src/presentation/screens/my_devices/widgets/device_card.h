#pragma once

#include "domain/models/devices/device_data.h"

#include <QWidget>

#include <functional>

class MyDevicesCubit;
class QStackedLayout;
class QToolButton;

// One registered device: a badge and a border for the current one, its kind and system, its
// address and registration day, and a delete button that follows the devices holder on its own.
class DeviceCard : public QWidget
{
    Q_OBJECT
public:
    DeviceCard(const DeviceData& device, MyDevicesCubit& cubit, std::function<void()> onDelete,
               QWidget* parent = nullptr);

    bool isCurrent() const { return m_current; }
    QToolButton* deleteButton() const { return m_delete; }
    // Whether the progress indicator stands in the delete button's place.
    bool showsProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followState();

    MyDevicesCubit& m_cubit;
    bool m_current = false;
    QStackedLayout* m_action = nullptr;
    QToolButton* m_delete = nullptr;
    QWidget* m_progress = nullptr;
};

#pragma once

#include "domain/models/devices/device_data.h"

#include <QWidget>

#include <optional>

class LoadingAndError;
class MyDevicesCubit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The page behind "/myDevices": the devices registered to the account, each with its own card, and
// the removal of the others. It reads the application-wide devices holder, which it asks for a fresh
// list each time it opens for a signed-in user.
class MyDevicesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MyDevicesScreen(QWidget* parent = nullptr);

    LoadingAndError* area() const { return m_area; }
    QToolButton* refreshButton() const { return m_refresh; }

    // The icon name for a device kind, compared in lower case.
    static QString _getDeviceIcon(const std::optional<QString>& deviceType);

private:
    void onState();
    void rebuildList();
    void _showDeleteConfirmation(const DeviceData& device);

    MyDevicesCubit& m_cubit;
    LoadingAndError* m_area = nullptr;
    QScrollArea* m_scroll = nullptr;
    QToolButton* m_refresh = nullptr;
    // Whether the list (and not the placeholder or the error) was shown last.
    bool m_listShown = false;
};

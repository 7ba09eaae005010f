#pragma once

#include "domain/models/device/device_type.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The description of this machine sent when the device is registered. Each field is set once.
class DeviceInfoModel
{
public:
    QString os;
    QString vendoId;
    QString deviceName;
    QString osVersion;
    QString model;
    QString manufacturer;
    DeviceType deviceType = DeviceType::desktop;
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    // Machine information first, then package information; runs at most once per process.
    QCoro::Task<void> init();
    bool isInitialised() const { return m_initialised; }

    nlohmann::ordered_json toJson() const;

private:
    bool m_initialised = false;
};

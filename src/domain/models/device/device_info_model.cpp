/*
 * Gathers a description of this machine and the application, and turns it into the JSON sent at
 * registration. init() has to run before toJson(), which otherwise writes empty strings for the
 * fields init() fills. The mobile token is not held here: toJson() asks the configuration for it
 * on each call.
 */
#include "domain/models/device/device_info_model.h"

#include "configration.h"
#include "platform/device/machine_info.h"

#include <QCoreApplication>
#include <QLoggingCategory>

// The machine's identifiers stay out of the default log (QT_LOGGING_RULES turns it on).
Q_LOGGING_CATEGORY(lcDevice, "academy.device", QtInfoMsg)

QCoro::Task<void> DeviceInfoModel::init()
{
    // A repeated call on the same object keeps the values of the first.
    if (m_initialised)
        co_return;
    const MachineInfo machine = MachineInfo::read();
    os = machine.os;
    vendoId = machine.uniqueId;
    qCDebug(lcDevice) << "vendor id" << vendoId;
    deviceName = machine.computerName;
    osVersion = machine.osVersion;
    model = machine.productName;
    manufacturer = machine.manufacturer;
    deviceType = DeviceType::desktop;

    appName = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Darvel Academy")
                                                            : QCoreApplication::applicationName();
    packageName = QStringLiteral("academy.darvel.desktop");
    version = QStringLiteral(ACADEMY_VERSION);
    // The build number is a number in the build settings but goes out as text.
    buildNumber = QString::number(ACADEMY_BUILD_NUMBER);
    // Set last, so an exception thrown above leaves it false and the next call starts again.
    m_initialised = true;
    co_return;
}

nlohmann::ordered_json DeviceInfoModel::toJson() const
{
    auto s = [](const QString& v) { return v.toStdString(); };
    nlohmann::ordered_json additional;
    additional["deviceName"] = s(deviceName);
    additional["osVersion"] = s(osVersion);
    additional["model"] = s(model);
    additional["manufacturer"] = s(manufacturer);
    additional["appName"] = s(appName);
    additional["packageName"] = s(packageName);
    additional["buildNumber"] = s(buildNumber);

    nlohmann::ordered_json out;
    out["vendor_id"] = s(vendoId);
    out["os"] = s(os);
    out["device_type"] = deviceTypeName(deviceType);
    out["version"] = s(version);
    out["mobile_token"] = s(AppConfiguration::deviceToken());
    out["additional_data"] = additional;
    return out;
}

#include "domain/models/devices/device_data.h"

#include "domain/models/json_fields.h"

#include <QDateTime>

namespace {
constexpr auto kFields = json::fields<DeviceData>(
    json::field("id", &DeviceData::id), json::field("ip", &DeviceData::ip),
    json::field("device_type", &DeviceData::deviceType), json::field("os", &DeviceData::os),
    json::field("created_at", &DeviceData::createdAt), json::field("updated_at", &DeviceData::updatedAt),
    json::field("is_current", &DeviceData::isCurrent));
} // namespace

DeviceData DeviceData::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "device"));
}

ordered_json DeviceData::toJson() const
{
    return kFields.write(*this);
}

QString DeviceData::formattedCreatedAt() const
{
    if (!createdAt)
        return QString();
    QDateTime parsed = QDateTime::fromString(*createdAt, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return *createdAt;
    // A time with an offset names an instant, which counts in UTC; one without an offset (or with
    // "Z") keeps the day it was written with. Never the viewer's local day.
    if (parsed.timeSpec() == Qt::OffsetFromUTC)
        parsed = parsed.toUTC();
    const QDate day = parsed.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

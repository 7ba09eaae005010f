#include "domain/models/devices/device_data.h"

#include <QDateTime>

DeviceData DeviceData::fromJson(const ordered_json& json)
{
    const ordered_json& o = json::object(json, "device");
    DeviceData d;
    d.id = json::text(o, "id");
    d.ip = json::text(o, "ip");
    d.deviceType = json::text(o, "device_type");
    d.os = json::text(o, "os");
    d.createdAt = json::text(o, "created_at");
    d.updatedAt = json::text(o, "updated_at");
    d.isCurrent = json::flag(o, "is_current");
    return d;
}

ordered_json DeviceData::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["ip"] = json::value(ip);
    out["device_type"] = json::value(deviceType);
    out["os"] = json::value(os);
    out["created_at"] = json::value(createdAt);
    out["updated_at"] = json::value(updatedAt);
    out["is_current"] = json::value(isCurrent);
    return out;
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

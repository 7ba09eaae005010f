#pragma once

#include "domain/models/json_read.h"
#include "domain/models/notification/data_notfiy.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of the notification list, in the server's order. The paging envelope is kept only to
// be written back: the list asks for pages until one comes back empty.
struct NotificationModel
{
    std::optional<std::vector<DataNotfiy>> data;
    std::optional<Meta> meta;

    static NotificationModel fromJson(const ordered_json& json);
    // "data" and "meta" only when present.
    ordered_json toJson() const;
};

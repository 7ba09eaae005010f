#pragma once

#include "domain/models/json_read.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// A list body of the server: the items under "data", in the server's order, and the paging
// envelope under "meta", which is kept only to be written back.
template <class T>
struct ListWithMeta
{
    std::optional<std::vector<T>> data;
    std::optional<Meta> meta;

    // Throws JsonTypeError when the body is not an object or a value has another type.
    static ListWithMeta fromJson(const ordered_json& json)
    {
        const ordered_json& o = json::object(json, "list body");
        ListWithMeta m;
        m.data = json::list<T>(o, "data");
        m.meta = json::record<Meta>(o, "meta");
        return m;
    }

    // "data" and "meta" only when present.
    ordered_json toJson() const
    {
        ordered_json out = ordered_json::object();
        if (data)
            out["data"] = json::values(*data);
        if (meta)
            out["meta"] = meta->toJson();
        return out;
    }
};

#pragma once

#include "domain/models/json_fields.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// A list body of the server: the items under "data", in the server's order, and the paging
// envelope under "meta", which is kept only to be written back.
template <class T> struct ListWithMeta
{
    std::optional<std::vector<T>> data;
    std::optional<Meta> meta;

private:
    static constexpr auto fields()
    {
        return json::fields<ListWithMeta>(json::field("data", &ListWithMeta::data, json::Write::whenPresent),
                                          json::field("meta", &ListWithMeta::meta, json::Write::whenPresent));
    }

public:
    // Throws JsonTypeError when the body is not an object or a value has another type.
    static ListWithMeta fromJson(const ordered_json& json)
    {
        return fields().read(json::object(json, "list body"));
    }

    // "data" and "meta" only when present.
    ordered_json toJson() const { return fields().write(*this); }
};

/*
 * Maps a cart page to and from JSON with a single key table; a part that is null is left out when
 * the page is written.
 */
#include "domain/models/cart/cart_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields = json::fields<CartModel>(json::field("data", &CartModel::data, Write::whenPresent),
                                                 json::field("links", &CartModel::links, Write::whenPresent),
                                                 json::field("meta", &CartModel::meta, Write::whenPresent));
} // namespace

CartModel CartModel::fromJson(const ordered_json& json)
{
    // The body must be an object before its keys are looked up.
    return kFields.read(json::object(json, "cart page"));
}

ordered_json CartModel::toJson() const
{
    return kFields.write(*this);
}

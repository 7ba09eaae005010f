/*
 * Converts a rating breakdown to and from JSON with one table for both directions, so a key
 * changed there changes in what is read and written alike.
 */
#include "domain/models/courses/rate.h"

#include "domain/models/json_fields.h"

namespace {
// An absent count stays apart from a count of 0: it goes out as null.
constexpr auto kFields = json::fields<Rate>(json::field("five_stars_count", &Rate::fiveStarsCount),
                                            json::field("four_stars_count", &Rate::fourStarsCount),
                                            json::field("three_stars_count", &Rate::threeStarsCount),
                                            json::field("two_stars_count", &Rate::twoStarsCount),
                                            json::field("one_stars_count", &Rate::oneStarsCount),
                                            json::field("avg_rate", &Rate::avgRate));
} // namespace

Rate Rate::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Rate::toJson() const
{
    return kFields.write(*this);
}

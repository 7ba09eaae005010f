#include "domain/models/courses/rate.h"

Rate Rate::fromJson(const ordered_json& json)
{
    Rate r;
    r.fiveStarsCount = json::integer(json, "five_stars_count");
    r.fourStarsCount = json::integer(json, "four_stars_count");
    r.threeStarsCount = json::integer(json, "three_stars_count");
    r.twoStarsCount = json::integer(json, "two_stars_count");
    r.oneStarsCount = json::integer(json, "one_stars_count");
    r.avgRate = json::number(json, "avg_rate");
    return r;
}

ordered_json Rate::toJson() const
{
    ordered_json out = ordered_json::object();
    out["five_stars_count"] = json::value(fiveStarsCount);
    out["four_stars_count"] = json::value(fourStarsCount);
    out["three_stars_count"] = json::value(threeStarsCount);
    out["two_stars_count"] = json::value(twoStarsCount);
    out["one_stars_count"] = json::value(oneStarsCount);
    out["avg_rate"] = json::value(avgRate);
    return out;
}

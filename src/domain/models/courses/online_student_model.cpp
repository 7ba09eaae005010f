/*
 * Converts a page of students, and each student in it, to and from JSON. Each of the two types has
 * one field table that serves both reading and writing, so the two directions cannot drift apart.
 */
#include "domain/models/courses/online_student_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kStudentFields = json::fields<OnlineStudentData>(
    json::field("name", &OnlineStudentData::name), json::field("profile", &OnlineStudentData::profile));

// These three keys are left out when absent, whereas a student's own keys above are written as
// null.
constexpr auto kPageFields
    = json::fields<OnlineStudentModel>(json::field("data", &OnlineStudentModel::data, Write::whenPresent),
                                       json::field("links", &OnlineStudentModel::links, Write::whenPresent),
                                       json::field("meta", &OnlineStudentModel::meta, Write::whenPresent));
} // namespace

OnlineStudentData OnlineStudentData::fromJson(const ordered_json& json)
{
    return kStudentFields.read(json);
}

ordered_json OnlineStudentData::toJson() const
{
    return kStudentFields.write(*this);
}

OnlineStudentModel OnlineStudentModel::fromJson(const ordered_json& json)
{
    return kPageFields.read(json);
}

ordered_json OnlineStudentModel::toJson() const
{
    return kPageFields.write(*this);
}

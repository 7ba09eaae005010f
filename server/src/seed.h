#pragma once

#include <nlohmann/json.hpp>

namespace srv {

using json = nlohmann::ordered_json;

// A sum of money as the server writes it: rounded to cents, an integer when whole (150, 99.5).
json money(double value);

// The built-in catalogue and demo accounts. A --seed file of the same shape replaces it.
json builtinSeed();

// Appends `count` generated courses (for large-list benchmarks) to a seed's "courses".
void addGeneratedCourses(json& seed, int count);

} // namespace srv

#pragma once

#include <nlohmann/json.hpp>

namespace srv {

using json = nlohmann::ordered_json;

// The built-in catalogue and demo accounts. A --seed file of the same shape replaces it.
json builtinSeed();

// Appends `count` generated courses (for large-list benchmarks) to a seed's "courses".
void addGeneratedCourses(json& seed, int count);

} // namespace srv

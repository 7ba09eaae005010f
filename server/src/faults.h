#pragma once

#include "seed.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace srv {

// A fault injected by a test for requests matching a method and a path under /api/v1/, or a
// download ("downloads/NAME").
struct Fault
{
    std::string method; // empty: any method
    std::string path; // exact, or a prefix when it ends with '*'
    std::optional<int> times; // empty: unlimited
    std::optional<int> status;
    std::optional<std::string> body; // raw text sent as is
    std::optional<::srv::json> jsonBody; // sent as the body
    bool empty = false;
    int delayMs = 0;
    bool drop = false;
    // A media request gets no answer until the server stops.
    bool hang = false;
    // A download stops after this many bytes of its body and the connection closes.
    std::optional<std::int64_t> cutAfter;
    ::srv::json patch = ::srv::json::array(); // [{"pointer", "value"}]
    ::srv::json remove = ::srv::json::array(); // [pointer]
    std::string contentType = "application/json";
    // Oversized and deeply nested replies: a body of exactly this many bytes ({"data":"xx…"}),
    // and a body wrapped in this many arrays ([[…body…]]).
    std::size_t bodyBytes = 0;
    std::size_t nest = 0;

    bool replacesBody() const { return body || jsonBody || empty || bodyBytes > 0 || nest > 0; }
    // The reply body of a fault that replaces it.
    std::string replacementBody() const;
    static Fault fromJson(const ::srv::json& spec); // throws std::invalid_argument
};

class FaultSwitch
{
public:
    void add(Fault fault);
    void clear();
    // The first matching fault, counting one use of it.
    std::optional<Fault> take(const std::string& method, const std::string& path);
    ::srv::json describe() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Fault> m_faults;
};

// Every /api/v1 request since the last clear, for tests to inspect what a client sent.
class RequestLog
{
public:
    void add(json entry);
    json all() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    json m_entries = json::array();
};

// Applies a fault's "patch" and "remove" pointers to a reply body; bad pointers are skipped.
void applyEdits(const Fault& fault, json& body);

} // namespace srv

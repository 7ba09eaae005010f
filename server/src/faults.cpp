/*
 * Reads fault descriptions from JSON, queues them, and hands the first one that fits a request to
 * the caller, which can then take a replacement body from it or have a reply edited by its
 * pointers. A log of requests is kept beside the queue. The queue and the log each have their own
 * mutex, and what they return is a copy, so a caller can use it after the lock is released.
 */
#include "faults.h"

#include <iostream>
#include <stdexcept>

namespace srv {

Fault Fault::fromJson(const ::srv::json& spec)
{
    if (!spec.is_object())
        throw std::invalid_argument("a fault must be a JSON object");
    Fault f;
    if (spec.contains("method") && !spec["method"].is_null())
        f.method = spec["method"].get<std::string>();
    if (!spec.contains("path") || !spec["path"].is_string())
        throw std::invalid_argument("a fault needs a \"path\"");
    f.path = spec["path"].get<std::string>();
    // One leading slash is dropped, so "/courses" and "courses" name the same path.
    if (!f.path.empty() && f.path.front() == '/')
        f.path.erase(0, 1);
    if (spec.contains("times") && !spec["times"].is_null())
        f.times = spec["times"].get<int>();
    if (spec.contains("status") && !spec["status"].is_null())
        f.status = spec["status"].get<int>();
    if (spec.contains("body") && !spec["body"].is_null())
        f.body = spec["body"].get<std::string>();
    // Unlike the fields above, a null counts as given here: it makes the reply body the JSON text
    // null.
    if (spec.contains("json"))
        f.jsonBody = spec["json"];
    f.empty = spec.value("empty", false);
    f.delayMs = spec.value("delay_ms", 0);
    f.drop = spec.value("drop", false);
    f.hang = spec.value("hang", false);
    if (spec.contains("cut_after") && !spec["cut_after"].is_null())
        f.cutAfter = spec["cut_after"].get<std::int64_t>();
    if (spec.contains("patch")) {
        if (!spec["patch"].is_array())
            throw std::invalid_argument("\"patch\" must be an array");
        // applyEdits reads "pointer" through a const reference, where a missing key has no defined
        // result, so its presence is settled here.
        for (const auto& p : spec["patch"])
            if (!p.is_object() || !p.contains("pointer") || !p["pointer"].is_string())
                throw std::invalid_argument("each patch needs a \"pointer\"");
        f.patch = spec["patch"];
    }
    if (spec.contains("remove")) {
        if (!spec["remove"].is_array())
            throw std::invalid_argument("\"remove\" must be an array");
        f.remove = spec["remove"];
    }
    if (spec.contains("content_type"))
        f.contentType = spec["content_type"].get<std::string>();
    // FaultSwitch::take decrements before it compares with zero, so a count starting at 0 would
    // never run out.
    if (f.times && *f.times <= 0)
        throw std::invalid_argument("\"times\" must be positive");
    constexpr std::int64_t kMaxBytes = 256 * 1024 * 1024;
    // Reads an optional size. Absent or null gives 0, which means the feature is off; a
    // non-integer or a value outside min to max throws before the conversion to an unsigned type.
    const auto count = [&spec](const char* key, std::int64_t min, std::int64_t max) -> std::size_t {
        if (!spec.contains(key) || spec[key].is_null())
            return 0;
        if (!spec[key].is_number_integer() || spec[key].get<std::int64_t>() < min
            || spec[key].get<std::int64_t>() > max)
            throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
        return static_cast<std::size_t>(spec[key].get<std::int64_t>());
    };
    // The frame of the body takes 11 bytes, 9 before the text and 2 after, so 12 leaves room for
    // one 'x'. This minimum keeps the subtraction in replacementBody from wrapping.
    f.bodyBytes = count("body_bytes", 12, kMaxBytes);
    // Each level adds two brackets, so half the byte limit keeps the brackets within the full
    // limit.
    f.nest = count("nest", 1, kMaxBytes / 2);
    return f;
}

std::string Fault::replacementBody() const
{
    std::string out;
    // The first source present wins: bodyBytes, then body, then jsonBody. A fault with only
    // "empty" set falls through to an empty string. For bodyBytes 20 the filler is 20 - 9 - 2 = 9
    // characters.
    if (bodyBytes > 0) {
        const std::string head = "{\"data\":\"";
        const std::string tail = "\"}";
        out = head + std::string(bodyBytes - head.size() - tail.size(), 'x') + tail;
    } else if (body) {
        out = *body;
    } else if (jsonBody) {
        // Invalid UTF-8 is replaced in the output, where the default handler would throw.
        out = jsonBody->dump(-1, ' ', false, json::error_handler_t::replace);
    }
    // The wrapping applies to whichever body was chosen and comes on top of bodyBytes: nest 2
    // turns 1 into [[1]].
    if (nest > 0)
        out = std::string(nest, '[') + out + std::string(nest, ']');
    return out;
}

void FaultSwitch::add(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void FaultSwitch::clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultSwitch::take(const std::string& method, const std::string& path)
{
    std::lock_guard lock(m_mutex);
    // Faults are tried in the order they were added, so a later one for the same request waits
    // until the earlier one is used up.
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (!it->method.empty() && it->method != method)
            continue;
        const bool prefix = !it->path.empty() && it->path.back() == '*';
        // The '*' itself is left out of the comparison: "courses*" fits "courses" and "courses/5",
        // and "*" alone fits every path.
        const bool hit = prefix ? path.compare(0, it->path.size() - 1, it->path, 0, it->path.size() - 1) == 0
                && path.size() >= it->path.size() - 1
                                : path == it->path;
        if (!hit)
            continue;
        // The copy comes before the erase, which invalidates the iterator.
        Fault f = *it;
        // With times 2, the first use leaves 1 and the second removes the fault. A fault without a
        // count stays until clear().
        if (it->times && --*it->times == 0)
            m_faults.erase(it);
        return f;
    }
    return std::nullopt;
}

::srv::json FaultSwitch::describe() const
{
    std::lock_guard lock(m_mutex);
    ::srv::json out = ::srv::json::array();
    // "times" shows the uses still left, since take() counts down in place.
    for (const Fault& f : m_faults)
        out.push_back(
            ::srv::json { { "method", f.method.empty() ? ::srv::json(nullptr) : ::srv::json(f.method) },
                          { "path", f.path },
                          { "times", f.times ? ::srv::json(*f.times) : ::srv::json(nullptr) } });
    return out;
}

void RequestLog::add(json entry)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

json RequestLog::all() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries = json::array();
}

// Patches run first and removals second, each in list order, so a removal can act on what a patch
// added. Every edit has its own try block, so one that throws is logged and the rest still run.
void applyEdits(const Fault& fault, json& body)
{
    for (const auto& p : fault.patch) {
        try {
            // Writing through a pointer creates missing object members on the way, and a patch
            // without "value" writes null.
            body[json::json_pointer(p["pointer"].get<std::string>())] = p.value("value", json(nullptr));
        } catch (const std::exception& e) {
            std::cerr << "fault patch skipped: " << e.what() << std::endl;
        }
    }
    for (const auto& r : fault.remove) {
        try {
            const json::json_pointer ptr(r.get<std::string>());
            // at() throws for a missing parent, so a removal creates nothing. Array elements after
            // the removed one move down: removing "/data/0" twice takes the first two items.
            json& parent = body.at(ptr.parent_pointer());
            if (parent.is_object())
                parent.erase(ptr.back());
            else if (parent.is_array())
                parent.erase(static_cast<std::size_t>(std::stoul(ptr.back())));
        } catch (const std::exception& e) {
            std::cerr << "fault removal skipped: " << e.what() << std::endl;
        }
    }
}

} // namespace srv

#pragma once

#include "data/sources/api/api_response.h"
#include "domain/models/courses/courses_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

// The course endpoints. Every operation yields nothing when the call failed; the HTTP service has
// already shown the failure snack, so nothing is shown here.
//
// A reply that arrived but cannot be converted (a value of another JSON type than its record says)
// is by default treated the same way. Paged lists that must tell the two apart, because a failed
// call ends the list quietly while an unreadable page shows the error view with retry, pass
// BadReply::raise and get the JsonTypeError thrown out of the operation instead.
class CoursesRepo
{
public:
    enum class BadReply {
        asFailure, // yield nothing, like a failed call
        raise, // throw JsonTypeError
    };

    // GET "course" with "page", then "search" when given and non-empty, then "category" when given.
    static QCoro::Task<std::optional<CoursesModel>> getCourses(std::optional<std::int64_t> category, int page,
                                                               std::optional<QString> search,
                                                               BadReply onBadReply = BadReply::asFailure);
    // GET "featured-courses" with "page" only.
    static QCoro::Task<std::optional<CoursesModel>>
    getFeatureCourses(int page, BadReply onBadReply = BadReply::asFailure);

private:
    // Converts the reply's body (or its value under `key`) to R. A failed call yields nothing; an
    // unreadable reply yields nothing or throws, as `onBadReply` says.
    template <class R>
    static std::optional<R> _read(const ApiResponse& response, const char* key, BadReply onBadReply);
    static void _badReply(const char* what, const std::exception& error, BadReply onBadReply);
};

template <class R>
std::optional<R> CoursesRepo::_read(const ApiResponse& response, const char* key, BadReply onBadReply)
{
    if (response.error || !response.response)
        return std::nullopt;
    const char* what = key ? key : "body";
    try {
        const ordered_json& body = json::object(response.response->data, "body");
        if (!key)
            return R::fromJson(body);
        return R::fromJson(json::object(body.contains(key) ? body.at(key) : ordered_json(), key));
    } catch (const std::exception& e) {
        _badReply(what, e, onBadReply);
    }
    return std::nullopt;
}

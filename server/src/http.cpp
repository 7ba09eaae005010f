/*
 * Looks up request parameters and builds the JSON replies of the API, including refusals,
 * validation errors and paged lists. For a list, pageFor turns the query into a Page, whose
 * first() and end() bound the items to show, and pagedReply wraps those items with links and
 * counts. The functions keep no shared state; a Validation object gathers its errors between
 * calls.
 */
#include "http.h"

#include <algorithm>

namespace srv {

namespace {

// Folds only ASCII letters, so the result does not depend on the locale.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The first match wins when a name is repeated. An empty value is returned as such, which differs
// from nullopt for an absent name.
std::optional<std::string> find(const KeyValues& values, std::string_view name, bool caseInsensitive)
{
    for (const auto& [k, v] : values)
        if (caseInsensitive ? sameName(k, name) : k == name)
            return v;
    return std::nullopt;
}

} // namespace

std::optional<std::string> ApiRequest::header(std::string_view name) const
{
    return find(headers, name, true);
}

std::optional<std::string> ApiRequest::queryValue(std::string_view name) const
{
    return find(query, name, false);
}

std::optional<std::string> ApiRequest::formValue(std::string_view name) const
{
    return find(form, name, false);
}

// The pointer leads into this request's own list, so it is valid only while the request lives and
// its files are unchanged.
const UploadedFile* ApiRequest::file(std::string_view name) const
{
    for (const UploadedFile& f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

ApiReply jsonReply(json body, int status)
{
    ApiReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// With the default status the HTTP code stays 200, and only "status": false in the body tells the
// client of the refusal.
ApiReply refusal(const std::string& message, int status)
{
    return jsonReply(json { { "status", false }, { "message", message } }, status);
}

ApiReply notFound(const std::string& message)
{
    return jsonReply(json { { "message", message } }, 404);
}

ApiReply unauthenticated()
{
    return jsonReply(json { { "message", "Unauthenticated." } }, 401);
}

void Validation::fail(const std::string& field, const std::string& message)
{
    // The first message recorded becomes the summary of the reply, while the list per field keeps
    // all of them.
    if (m_first.empty())
        m_first = message;
    m_errors[field].push_back(message);
}

ApiReply Validation::reply() const
{
    return jsonReply(json { { "status", false }, { "message", m_first }, { "errors", m_errors } }, 422);
}

// One past the last item: with 23 items, page 3 covers 20 up to 23. On a page beyond the list
// first() is larger than end(), so compare them before slicing.
std::size_t Page::end() const
{
    return static_cast<std::size_t>(std::min<std::int64_t>(total, number * perPage));
}

Page pageFor(const ApiRequest& req, std::int64_t total)
{
    Page page;
    page.total = total;
    std::int64_t n = 1;
    // Absent, unreadable or out-of-range text leaves page 1. The upper limit keeps number *
    // perPage far from overflow.
    if (const auto text = req.queryValue("page"); text && parseInt(*text, n) && n >= 1 && n < 1'000'000'000)
        page.number = n;
    return page;
}

json pagedReply(const Page& page, json data, const std::string& pathUrl)
{
    // Rounds up, with at least one page for an empty list: 23 items give (23 + 9) / 10 = 3.
    const std::int64_t lastPage = std::max<std::int64_t>(1, (page.total + page.perPage - 1) / page.perPage);
    const auto url = [&pathUrl](std::int64_t n) { return json(pathUrl + "?page=" + std::to_string(n)); };
    const bool hasItems = !data.empty();
    // From beyond the end, the previous link leads to the last page: page 9 of 3 links to 3.
    const json prev = page.number > 1 ? url(std::min(page.number - 1, lastPage)) : json(nullptr);
    const json next = page.number < lastPage ? url(page.number + 1) : json(nullptr);

    // A window of page links around the current page, as long paginated lists show them.
    json links = json::array();
    links.push_back(json { { "url", prev }, { "label", "&laquo; Previous" }, { "active", false } });
    std::int64_t previousShown = 0;
    for (std::int64_t n = 1; n <= lastPage; ++n) {
        // Shows two pages at each end and two on either side of the current one. Page 10 of 20
        // gives 1 2 ... 8 9 10 11 12 ... 19 20.
        const bool near = n <= 2 || n > lastPage - 2 || (n >= page.number - 2 && n <= page.number + 2);
        // Jumps over a gap so that the work does not grow with the number of pages. Each target is
        // one short because the loop adds 1: in that example 3 becomes 7 and continues at 8, and
        // 13 becomes 18 and continues at 19.
        if (!near) {
            if (n < page.number - 2)
                n = page.number - 3;
            else
                n = lastPage - 2;
            continue;
        }
        // A jump in the numbers shown becomes a single "..." entry without an address.
        if (previousShown && n > previousShown + 1)
            links.push_back(json { { "url", nullptr }, { "label", "..." }, { "active", false } });
        links.push_back(
            json { { "url", url(n) }, { "label", std::to_string(n) }, { "active", n == page.number } });
        previousShown = n;
    }
    links.push_back(json { { "url", next }, { "label", "Next &raquo;" }, { "active", false } });

    // Built before the return statement, which moves data away, because "to" needs its size.
    json meta { { "current_page", page.number },
                { "from", hasItems ? json(static_cast<std::int64_t>(page.first()) + 1) : json(nullptr) },
                { "last_page", lastPage },
                { "links", std::move(links) },
                { "path", pathUrl },
                { "per_page", page.perPage },
                { "to",
                  hasItems ? json(static_cast<std::int64_t>(page.first() + data.size())) : json(nullptr) },
                { "total", page.total } };
    return json {
        { "data", std::move(data) },
        { "links",
          json { { "first", url(1) }, { "last", url(lastPage) }, { "prev", prev }, { "next", next } } },
        { "meta", std::move(meta) }
    };
}

} // namespace srv

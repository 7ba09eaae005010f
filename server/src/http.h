#pragma once

#include "seed.h"
#include "util.h"

#include <optional>
#include <string>
#include <vector>

namespace srv {

struct UploadedFile
{
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

// One /api/v1 request with its parameters in the order they were sent.
struct ApiRequest
{
    std::string method;
    std::string path; // relative to /api/v1/, as sent (escapes kept), without the query
    KeyValues query;
    KeyValues form; // URL-encoded body or multipart text fields
    std::vector<UploadedFile> files;
    KeyValues headers;
    std::string remoteAddr;

    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view name) const;
    std::optional<std::string> formValue(std::string_view name) const;
    const UploadedFile* file(std::string_view name) const;
};

struct ApiReply
{
    int status = 200;
    json body = json::object();
    // Raw replies bypass JSON (fault bodies, pictures, the appcast).
    std::optional<std::string> raw;
    std::string contentType = "application/json";
};

ApiReply jsonReply(json body, int status = 200);
ApiReply refusal(const std::string& message, int status = 200); // {"status": false, "message"}
ApiReply notFound(const std::string& message = "Not found");
ApiReply unauthenticated();

// Laravel-style validation failure: 422 {"message", "errors": {field: [texts]}}.
class Validation
{
public:
    void fail(const std::string& field, const std::string& message);
    bool ok() const { return m_errors.empty(); }
    ApiReply reply() const;

private:
    json m_errors = json::object();
    std::string m_first;
};

// The list envelope ("data", "links", "meta") for one page of `total` items, 10 per page.
struct Page
{
    std::int64_t number = 1;
    std::int64_t perPage = 10;
    std::int64_t total = 0;
    std::size_t first() const { return static_cast<std::size_t>((number - 1) * perPage); }
    std::size_t end() const;
};
Page pageFor(const ApiRequest& req, std::int64_t total);
json pagedReply(const Page& page, json data, const std::string& pathUrl);

} // namespace srv

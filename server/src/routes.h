#pragma once

#include "http.h"
#include "store.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace srv {

// The academy web service under /api/v1/: header checks, the signed-in user and every endpoint.
class Api
{
public:
    Api(Store& store, std::string team);

    // `base` is the absolute URL of /api/v1/ as the client reached it (used in paging links).
    ApiReply handle(const ApiRequest& req, const std::string& base);

    struct Context
    {
        Store& store;
        const ApiRequest& req;
        // The captured path segments, decoded ([0] is the whole path).
        std::vector<std::string> params;
        const std::string& param(std::size_t i) const { return params.at(i); }
        std::string base;
        json* user = nullptr;
        std::string token;
        std::string deviceId; // the X-Device header, already known to be registered
        std::string sessionDevice;
    };

private:
    struct Route
    {
        std::string method;
        std::regex pattern;
        bool needsUser;
        bool mutates;
        std::function<ApiReply(Context&)> handler;
    };
    void add(const char* method, const char* pattern, bool needsUser, bool mutates,
             std::function<ApiReply(Context&)> handler);
    void addRoutes();

    Store& m_store;
    std::string m_team;
    std::vector<Route> m_routes;
};

} // namespace srv

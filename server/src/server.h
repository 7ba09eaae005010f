#pragma once

#include "faults.h"
#include "routes.h"
#include "store.h"
#include "updates.h"

#include <atomic>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace srv {

// The HTTP side: /api/v1 (through Api), the generated media under /uploads, the update feed with
// its packages under /downloads and the test controls under /__control. It listens on the
// loopback interface only.
//
// The test controls (faults, the request log, one-time codes, token expiry, settings) answer only
// when the server was given a control secret, and only to requests that carry it in
// "X-Control-Secret"; otherwise /__control is as unknown as any other path.
class HttpServer
{
public:
    HttpServer(Store& store, std::string team, std::string controlSecret = {});

    // Request bodies larger than this are refused (413) before they are read into memory.
    static constexpr std::size_t maxBodyBytes = 8 * 1024 * 1024;

    // The feed served at /appcast.xml; downloads are paced to `bytesPerSecond` when it is positive.
    void setUpdates(const UpdateFeed* feed, std::int64_t bytesPerSecond);

    int bind(int port); // the bound port, or -1
    void run(); // until stop()
    void stop();

private:
    void dispatch(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
    void serveApi(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
    void serveControl(const httplib::Request& req, httplib::Response& res, const std::string& body);
    void serveMedia(const httplib::Request& req, httplib::Response& res, const std::string& path);
    void sendMediaBytes(const httplib::Request& req, httplib::Response& res, const std::string& path,
                        std::int64_t cutAfter);
    void serveAppcast(httplib::Response& res);
    void serveDownload(const httplib::Request& req, httplib::Response& res, const std::string& name);
    void servePayment(const httplib::Request& req, httplib::Response& res);
    void serveReceipt(httplib::Response& res, const std::string& token);
    std::string root() const;

    bool controlAllowed(const httplib::Request& req) const;

    Store& m_store;
    Api m_api;
    std::string m_controlSecret;
    FaultSwitch m_faults;
    RequestLog m_requests;
    httplib::Server m_server;
    int m_port = 0;
    const UpdateFeed* m_updates = nullptr;
    std::int64_t m_downloadRate = 0;
    std::mutex m_mediaMutex;
    std::map<std::string, std::shared_ptr<const std::string>> m_mediaCache;
    std::atomic<bool> m_stopping = false;
};

} // namespace srv

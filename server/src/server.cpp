/*
 * Runs a loopback HTTP server that plays an academy's backend for tests, with API replies, media,
 * payment pages, receipts, update packages and a secret-guarded control area. Every routed request
 * enters dispatch, which picks one serve method by path. API, payment and download requests are
 * logged in m_requests before they are answered, and API, media and download requests then consult
 * m_faults for a planned failure. Handlers run on several worker threads, so the store is used
 * here under its own lock and the media cache under m_mediaMutex. The port must be bound before
 * run, because root() builds absolute links from it.
 */
#include "server.h"

#include "media.h"
#include "png.h"
#include "receipt.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <iostream>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <sys/socket.h>
#include <thread>

namespace srv {

namespace {

// Counts cached entries, not bytes. When the count is reached, sendMediaBytes empties the whole
// map instead of evicting single entries.
constexpr std::size_t kMediaCacheLimit = 4000;

// The replace handler turns invalid UTF-8 into the replacement character. Without it dump would
// throw on a client's broken text that ended up in the body.
void sendJson(httplib::Response& res, const json& body, int status)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// A "drop" fault must look like a vanished server: the connection closes before a single byte of
// a response. httplib gives handlers no socket, so the socket is found by its two port numbers.
bool shutdownConnection(const httplib::Request& req)
{
    // Linux lists this process's open descriptors here, one entry per number. If the listing
    // cannot be opened the result is false, and callers fall back to a content provider that fails
    // at once.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return false;
    bool done = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not wholly a number, such as "." and "..".
        if (!end || *end != '\0' || end == entry->d_name)
            continue;
        sockaddr_storage local {}, peer {};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Both calls must succeed: getsockname fails on files and other non-sockets, getpeername
        // on the listening socket, so only connected sockets get past this test.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0
            || getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        // The server binds to an IPv4 address, so other families cannot be the connection sought,
        // and the casts below are valid only for AF_INET.
        if (local.ss_family != AF_INET || peer.ss_family != AF_INET)
            continue;
        const auto* l = reinterpret_cast<const sockaddr_in*>(&local);
        const auto* p = reinterpret_cast<const sockaddr_in*>(&peer);
        // Ports are stored in network byte order, hence ntohs. The socket is shut down but not
        // closed, because httplib still owns the descriptor; closing it here could let another
        // thread's new connection reuse the number before httplib closes it.
        if (ntohs(l->sin_port) == req.local_port && ntohs(p->sin_port) == req.remote_port) {
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
            done = true;
            break;
        }
    }
    closedir(dir);
    return done;
}

// Judges by suffix alone and is case-sensitive, so "a.PNG" falls through to the generic type. For
// uploads, sendMediaBytes replaces the result with the stored type.
std::string contentTypeFor(const std::string& path)
{
    const auto ends = [&path](const char* suffix) { return path.ends_with(suffix); };
    if (ends(".png"))
        return "image/png";
    if (ends(".jpg") || ends(".jpeg"))
        return "image/jpeg";
    if (ends(".gif"))
        return "image/gif";
    if (ends(".webp"))
        return "image/webp";
    if (ends(".pdf"))
        return "application/pdf";
    if (ends(".wav"))
        return "audio/wav";
    if (ends(".mp4"))
        return "video/mp4";
    return "application/octet-stream";
}

// Answers with `bytes`, or the one range of them that the request asks for (several ranges get
// the whole file, which HTTP allows). Ranges are answered here rather than by httplib, so that a
// resumed download, a seek in a video, a range past the end and a "cut_after" fault behave
// exactly as a client expects. `keep` holds the bytes until the answer has been sent.
void sendRanged(const httplib::Request& req, httplib::Response& res, std::string_view bytes,
                std::shared_ptr<const void> keep, const std::string& contentType, std::int64_t cutAfter,
                std::int64_t rate)
{
    // The bytes to send are the half-open span from `from` up to but not including `to`. It starts
    // as the whole content and is narrowed by a single range.
    const std::size_t total = bytes.size();
    std::size_t from = 0;
    std::size_t to = total;
    bool partial = false;
    if (req.ranges.size() == 1) {
        const auto [first, last] = req.ranges.front();
        // httplib gives a suffix range a negative first and puts the length in last. For
        // "bytes=-500" of 1000 bytes, from becomes 1000 - 500 = 500. A suffix longer than the
        // content is clamped to the whole of it, and one of length 0 leaves from equal to total,
        // which ends in 416 below.
        if (first < 0) {
            from = total - std::min<std::size_t>(total, static_cast<std::size_t>(std::max<ssize_t>(last, 0)));
        } else {
            from = static_cast<std::size_t>(first);
            // An HTTP range includes its last byte, so 0-99 gives to = 100. An open range such as
            // "200-" has last = -1 and keeps to at the end of the content.
            if (last >= 0)
                to = std::min(total, static_cast<std::size_t>(last) + 1);
        }
        partial = true;
    }
    // The request object belongs to the server; emptying its ranges keeps httplib from cutting the
    // answer a second time.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.set_header("Accept-Ranges", "bytes");
    // Covers a start at or past the end, and a reversed pair: 5 and 3 would give from = 5 and to =
    // 4. Stopping here also keeps to - from below from wrapping round. The 416 answer names the
    // full size so that the client can correct its range.
    if (partial && (from >= total || from >= to)) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(total));
        return;
    }
    res.status = partial ? 206 : 200;
    if (partial)
        res.set_header("Content-Range",
                       "bytes " + std::to_string(from) + "-" + std::to_string(to - 1) + "/"
                           + std::to_string(total));
    // The provider's offset counts from the start of this answer, not of the whole content, so
    // data is moved forward by from. A cutAfter limit is therefore also counted within the answer.
    const char* data = bytes.data() + from;
    // httplib calls the provider again and again until the promised length has been sent. The
    // lambda owns `keep`, so the bytes live until the response drops the provider, long after this
    // function has returned.
    res.set_content_provider(to - from, contentType,
                             [data, keep = std::move(keep), cutAfter,
                              rate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 // Pieces of at most 64 KiB let the cut and the rate take effect
                                 // during a transfer rather than once for the whole of it.
                                 std::size_t chunk = std::min<std::size_t>(length, 64 * 1024);
                                 // A negative cutAfter means no cut. With cutAfter = 100000 the
                                 // first piece of 65536 bytes goes out whole; the second would
                                 // reach 131072, so it is shortened to 100000 - 65536 = 34464
                                 // bytes and the connection then drops.
                                 const bool cut
                                     = cutAfter >= 0 && offset + chunk >= static_cast<std::size_t>(cutAfter);
                                 if (cut)
                                     chunk = static_cast<std::size_t>(cutAfter) > offset
                                         ? static_cast<std::size_t>(cutAfter) - offset
                                         : 0;
                                 // Sleeps for as long as the piece should take at `rate` bytes per
                                 // second, before writing it: 65536 bytes at 131072 per second
                                 // wait half a second. A rate of 0 or less means no limit.
                                 if (rate > 0 && chunk > 0)
                                     std::this_thread::sleep_for(std::chrono::microseconds(
                                         static_cast<std::int64_t>(chunk) * 1000000 / rate));
                                 if (chunk > 0 && !sink.write(data + offset, chunk))
                                     return false;
                                 // Returning false drops the connection before the promised length.
                                 return !cut;
                             });
}

// The request log is for tests to see what a client sent, never a store of credentials: a bearer
// token is logged as its SHA-256 digest (what the server keeps of it, and no credential itself),
// a password not at all.
std::string loggedHeader(const std::string& name, const std::string& value)
{
    // Header names are case-insensitive in HTTP, so the name is lowered before it is compared.
    // Other headers are logged unchanged.
    if (toLowerAscii(name) != "authorization")
        return value;
    const std::string given = trim(value);
    // The scheme is compared in any case. Credentials of another scheme are hashed whole, scheme
    // included, and an empty value stays empty.
    if (toLowerAscii(given.substr(0, 6)) != "bearer")
        return given.empty() ? given : "sha256:" + sha256Hex(given);
    // "Bearer abc" leaves "abc" after the trim, and only that is hashed, so a test can compare the
    // digest with that of the token it holds. A lone "Bearer" is logged as it is, which shows that
    // the token was missing.
    const std::string token = trim(given.substr(6));
    return token.empty() ? std::string("Bearer") : "Bearer sha256:" + sha256Hex(token);
}

// Matches the word anywhere in the name and in any case, so "new_password" and
// "Password_confirmation" are masked as well.
bool isPasswordField(const std::string& name)
{
    const std::string lower = toLowerAscii(name);
    return lower.find("password") != std::string::npos;
}

// A body that could not be read whole: over the size cap (the library stops reading at its
// announced length, this server at its count), or cut short.
void refuseBody(const httplib::Request& req, httplib::Response& res)
{
    // A missing Content-Length reads as 0. A chunked body announces no length to compare, so a
    // failed read of one is answered with 413; other failures within the limit get 400.
    const bool tooLarge = req.get_header_value<std::uint64_t>("Content-Length") > HttpServer::maxBodyBytes
        || req.get_header_value("Transfer-Encoding") == "chunked";
    std::cerr << req.method << ' ' << req.path << " -> " << (tooLarge ? 413 : 400) << " (body not read)"
              << std::endl;
    sendJson(res, json { { "message", tooLarge ? "The body is too large" : "The body could not be read" } },
             tooLarge ? 413 : 400);
}

// Writes an array of [name, value] pairs rather than an object, so the log keeps the order of the
// fields and repeated names.
json pairs(const KeyValues& values)
{
    json out = json::array();
    for (const auto& [k, v] : values)
        out.push_back(json::array({ k, v }));
    return out;
}

} // namespace

HttpServer::HttpServer(Store& store, std::string team, std::string controlSecret)
    : m_store(store), m_api(store, std::move(team)), m_controlSecret(std::move(controlSecret))
{
    // The library's own limit works on the announced length. The byte counts in dispatch and
    // serveApi enforce the same cap on bodies read through a reader.
    m_server.set_payload_max_length(maxBodyBytes);
    // Delay faults hold a worker each; enough workers keep other requests flowing meanwhile.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    const char* any = ".*";
    // Without a reader httplib has already put the body in the request, and dispatch gets a null
    // pointer. With one, the body is still unread and dispatch or serveApi must pull it in, which
    // lets them stop at the cap.
    auto plain = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res, nullptr); };
    auto reading = [this](const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader& reader) { dispatch(req, res, &reader); };
    // Each method gets one catch-all pattern, so routing happens in dispatch and not in httplib's
    // table. Methods that may carry a body are registered in both forms; httplib tries the reader
    // form first and uses the plain one when it expects no body.
    m_server.Get(any, plain);
    m_server.Post(any, reading);
    m_server.Post(any, plain);
    m_server.Put(any, reading);
    m_server.Put(any, plain);
    m_server.Patch(any, reading);
    m_server.Patch(any, plain);
    m_server.Delete(any, reading);
    m_server.Delete(any, plain);
    m_server.Options(any, plain);
    m_server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            // Rethrowing is the way to get at the message inside an exception_ptr. The text goes
            // to the error log only, while the client gets a general 500. Something thrown that is
            // not a std::exception stays "unknown".
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) { }
            std::cerr << "error handling " << req.method << ' ' << req.path << ": " << what << std::endl;
            sendJson(res, json { { "message", "Server error" } }, 500);
        });
}

// Port 0 lets the system choose a free port, which is then returned; -1 means that binding failed.
// Only the loopback address is bound, so other machines cannot connect. The port is kept for
// root().
int HttpServer::bind(int port)
{
    m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                       : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    return m_port;
}

// Serves on the socket that bind opened and blocks until stop is called, so stop has to come from
// another thread or a handler.
void HttpServer::run()
{
    m_server.listen_after_bind();
}

void HttpServer::stop()
{
    // Set before the server is stopped, so that a media request held by a "hang" fault leaves its
    // wait loop within about 50 ms. Otherwise its worker would hold up the shutdown for the rest
    // of the wait.
    m_stopping = true;
    m_server.stop();
}

// Ends with a slash, so callers append paths without a leading one, such as "api/v1/". The result
// is only usable after a successful bind.
std::string HttpServer::root() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

// An empty secret switches the controls off altogether. A refused request falls through dispatch
// to the ordinary 404, so the answer does not show that the path exists.
bool HttpServer::controlAllowed(const httplib::Request& req) const
{
    if (m_controlSecret.empty())
        return false;
    const std::string given = req.get_header_value("X-Control-Secret");
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. It takes equally long wherever the first difference lies, so timing does not reveal
    // how much of a guess was right.
    return given.size() == m_controlSecret.size()
        && CRYPTO_memcmp(given.data(), m_controlSecret.data(), given.size()) == 0;
}

void HttpServer::dispatch(const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader* reader)
{
    // The API and the controls are routed on the path as it was sent: a decoded "%2F" must not
    // move a request into another endpoint.
    const std::string raw = req.target.substr(0, req.target.find('?'));
    const std::string& path = req.path;
    // The slash in the prefix matters: "/api/v1x" is no API path. The bare "/api/v1" is let in
    // separately and reaches the API with an empty path.
    if (raw.rfind("/api/v1/", 0) == 0 || raw == "/api/v1") {
        serveApi(req, res, reader);
    } else if (raw.rfind("/__control/", 0) == 0 && controlAllowed(req)) {
        std::string body = req.body;
        if (reader) {
            std::size_t taken = 0;
            // The count is raised before the append, so the body never grows past the cap.
            // Returning false ends the read, which makes `read` false and leads to refuseBody.
            const bool read = (*reader)([&body, &taken](const char* data, std::size_t size) {
                if ((taken += size) > maxBodyBytes)
                    return false;
                body.append(data, size);
                return true;
            });
            if (!read)
                return refuseBody(req, res);
        }
        serveControl(req, res, body);
    } else if (path.rfind("/uploads/", 0) == 0 && req.method == "GET") {
        // Drops the 9 characters of "/uploads/". Unlike the API, media is looked up by the decoded
        // path.
        serveMedia(req, res, path.substr(9));
    } else if (path == "/appcast.xml" && req.method == "GET") {
        serveAppcast(res);
    } else if (path.rfind("/downloads/", 0) == 0 && req.method == "GET") {
        serveDownload(req, res, path.substr(11));
    } else if (path == "/guide" && req.method == "GET") {
        // The students' guide that lesson texts link to: a plain page for the in-window web view.
        res.set_content("<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                        "<title>دليل الطالب</title></head><body><h1>دليل الطالب</h1>"
                        "<p>شاهد الدروس بالترتيب، وراجع الملخصات، ثم أجب عن الاختبارات.</p></body></html>",
                        "text/html; charset=utf-8");
    } else if (path.rfind("/payments/", 0) == 0) {
        // Accepts every method here, since servePayment itself matches the method against the
        // action.
        servePayment(req, res);
    } else if (path.rfind("/receipts/", 0) == 0 && req.method == "GET") {
        serveReceipt(res, path.substr(10));
    } else {
        sendJson(res, json { { "message", "Not found" } }, 404);
    }
}

// Works in a fixed order: gather the request into an ApiRequest, log it, apply a fault, call the
// API, send the reply. Logging comes before the fault, so tests also see requests that were
// delayed, dropped or answered with a replaced body.
void HttpServer::serveApi(const httplib::Request& raw, httplib::Response& res,
                          const httplib::ContentReader* reader)
{
    ApiRequest req;
    req.method = raw.method;
    const std::string rawPath = raw.target.substr(0, raw.target.find('?'));
    // The prefix "/api/v1/" has 8 characters, so "/api/v1/courses" becomes "courses". The check on
    // the size keeps substr from throwing on the shorter "/api/v1".
    req.path = rawPath.size() > 8 ? rawPath.substr(8) : std::string();
    req.remoteAddr = raw.remote_addr;
    if (const std::size_t q = raw.target.find('?'); q != std::string::npos)
        req.query = parseUrlEncoded(std::string_view(raw.target).substr(q + 1));
    // httplib adds these four entries to the headers itself; they describe the connection and were
    // not sent by the client.
    for (const auto& [name, value] : raw.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            req.headers.emplace_back(name, value);

    std::string body = raw.body;
    // Bodies are read through a count that stops at the cap (a chunked body announces no length).
    std::size_t taken = 0;
    const auto within = [&taken](std::size_t size) { return (taken += size) <= maxBodyBytes; };
    bool read = true;
    if (reader) {
        if (raw.is_multipart_form_data()) {
            std::vector<UploadedFile> parts;
            // For each part the reader calls the first callback with its header and then the
            // second with its data, perhaps in several pieces. That order is why parts.back() is
            // the part being filled. The cap counts the data of all parts together.
            read = (*reader)(
                [&parts](const httplib::MultipartFormData& header) {
                    parts.push_back(UploadedFile { header.name, header.filename, header.content_type, {} });
                    return true;
                },
                [&parts, &within](const char* data, std::size_t size) {
                    if (!within(size))
                        return false;
                    parts.back().content.append(data, size);
                    return true;
                });
            for (UploadedFile& part : parts) {
                // A part without a file name is an ordinary form field; one with a name is an
                // upload.
                if (part.filename.empty())
                    req.form.emplace_back(part.name, part.content);
                else
                    req.files.push_back(std::move(part));
            }
        } else {
            read = (*reader)([&body, &within](const char* data, std::size_t size) {
                if (!within(size))
                    return false;
                body.append(data, size);
                return true;
            });
        }
        if (!read)
            return refuseBody(raw, res);
    } else if (raw.is_multipart_form_data()) {
        // Does the same sorting for a multipart body that httplib has already read and split up.
        for (const auto& [name, part] : raw.files) {
            if (part.filename.empty())
                req.form.emplace_back(name, part.content);
            else
                req.files.push_back(UploadedFile { name, part.filename, part.content_type, part.content });
        }
    }
    const std::string contentType = raw.get_header_value("Content-Type");
    if (!raw.is_multipart_form_data() && !body.empty()) {
        if (contentType.find("application/json") != std::string::npos) {
            // JSON bodies are accepted too, read as a flat form.
            const json parsed = json::parse(body, nullptr, false);
            // Strings are taken without quotes and other values as JSON text:
            // {"a":"x","n":5,"l":[1,2]} gives "x", "5" and "[1,2]". The parse does not throw, and
            // malformed text or a top-level array is no object, so it adds no fields.
            if (parsed.is_object())
                for (auto it = parsed.begin(); it != parsed.end(); ++it)
                    req.form.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
        } else {
            req.form = parseUrlEncoded(body);
        }
    }

    json headers = json::object();
    for (const auto& [name, value] : req.headers)
        headers[name] = loggedHeader(name, value);
    json files = json::array();
    // Only the size of an upload is logged, not its content.
    for (const UploadedFile& f : req.files)
        files.push_back(json::array({ f.name, f.filename, f.content.size() }));
    // Masking works on a copy, because the API still needs the real password in req.form.
    KeyValues form = req.form;
    bool secret = false;
    for (auto& [name, value] : form)
        if (isPasswordField(name)) {
            value = "***";
            // One password field is enough to withhold the whole raw body from the log, since the
            // value would appear there in clear.
            secret = true;
        }
    // The body as it came (URL-encoded or JSON; a multipart body is in "form" and "files"), so that
    // tests see the encoding; a body holding a password is not kept.
    m_requests.add(json { { "method", req.method },
                          { "path", req.path },
                          { "query", pairs(req.query) },
                          { "headers", std::move(headers) },
                          { "form", pairs(form) },
                          { "body", secret ? std::string("***") : body },
                          { "files", std::move(files) } });

    const std::optional<Fault> fault = m_faults.take(req.method, req.path);
    // The delay comes first and does not end the handling, so one fault can delay a request and
    // then also drop it, replace its body or change its status.
    if (fault && fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault && fault->drop) {
        std::cerr << "fault: dropping " << req.method << " " << req.path << std::endl;
        // If the socket was not found, a response of one byte is promised and its provider fails
        // at once, so the connection still breaks. In either case the return below comes before
        // m_api.handle, and the API does not see the request.
        if (!shutdownConnection(raw))
            res.set_content_provider(1, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }

    ApiReply reply;
    // A replaced body means that the API is not called, so the request has no effect there. The
    // status is 200 unless the fault names one.
    if (fault && fault->replacesBody()) {
        reply.status = fault->status.value_or(200);
        reply.contentType = fault->contentType;
        reply.raw = fault->replacementBody();
    } else {
        // Here the API runs in full and the fault only changes its answer: a client may see an
        // error status for a request that did take effect.
        reply = m_api.handle(req, root() + "api/v1/");
        if (fault) {
            // Edits apply to the JSON body, so a raw reply is left as it is.
            if (!reply.raw)
                applyEdits(*fault, reply.body);
            if (fault->status)
                reply.status = *fault->status;
        }
    }

    res.status = reply.status;
    // A raw reply goes out byte for byte. An empty one sets no content, and so no content type
    // either.
    if (reply.raw) {
        if (!reply.raw->empty())
            res.set_content(*reply.raw, reply.contentType);
    } else {
        res.set_content(reply.body.dump(-1, ' ', false, json::error_handler_t::replace), reply.contentType);
    }
    std::cerr << req.method << " /api/v1/" << req.path << " -> " << reply.status << std::endl;
}

void HttpServer::serveControl(const httplib::Request& req, httplib::Response& res, const std::string& body)
{
    // Drops the 11 characters of "/__control/". A name or method that no branch below answers ends
    // in the 404 at the bottom.
    const std::string what = req.path.substr(11);
    // Without a body the input is an empty object, so a settings POST without one passes the
    // object check and overrides nothing.
    json input = json::object();
    if (!body.empty()) {
        input = json::parse(body, nullptr, false);
        if (input.is_discarded())
            return sendJson(res, json { { "message", "The body is not JSON" } }, 400);
    }
    if (what == "fault") {
        if (req.method == "DELETE") {
            m_faults.clear();
            return sendJson(res, json { { "status", true } }, 200);
        }
        if (req.method == "GET")
            return sendJson(res, m_faults.describe(), 200);
        if (req.method == "POST") {
            // Takes one fault or an array of them. Fault.fromJson reports a bad description by
            // throwing, which becomes a 400 with its message.
            try {
                if (input.is_array())
                    for (const json& spec : input)
                        m_faults.add(Fault::fromJson(spec));
                else
                    m_faults.add(Fault::fromJson(input));
            } catch (const std::exception& e) {
                return sendJson(res, json { { "message", e.what() } }, 400);
            }
            return sendJson(res, json { { "status", true }, { "faults", m_faults.describe() } }, 200);
        }
    } else if (what == "requests") {
        if (req.method == "GET")
            return sendJson(res, m_requests.all(), 200);
        if (req.method == "DELETE") {
            m_requests.clear();
            return sendJson(res, json { { "status", true } }, 200);
        }
    } else if (what == "otp" && req.method == "GET") {
        // The store is shared with the other workers, so its lock is held until the reply has been
        // built. The branches below do the same.
        auto lock = m_store.lock();
        if (const auto code = m_store.lastOtp(req.get_param_value("email")))
            return sendJson(res, json { { "code", *code } }, 200);
        return sendJson(res, json { { "message", "No code was sent to this e-mail" } }, 404);
    } else if (what == "crash-reports") {
        auto lock = m_store.lock();
        if (req.method == "GET")
            return sendJson(res, m_store.crashReports(), 200);
        if (req.method == "DELETE") {
            m_store.clearCrashReports();
            return sendJson(res, json { { "status", true } }, 200);
        }
    } else if (what == "expire-tokens" && req.method == "POST") {
        auto lock = m_store.lock();
        m_store.expireAllTokens();
        m_store.save();
        return sendJson(res, json { { "status", true } }, 200);
    } else if (what == "settings") {
        // GET, POST and DELETE all end in the same reply, so a caller that changes or resets the
        // settings gets the resulting ones back at once.
        auto lock = m_store.lock();
        if (req.method == "POST") {
            if (!input.is_object())
                return sendJson(res, json { { "message", "Settings must be a JSON object" } }, 400);
            m_store.overrideSettings(input);
        } else if (req.method == "DELETE") {
            m_store.resetSettings();
        } else if (req.method != "GET") {
            return sendJson(res, json { { "message", "Not found" } }, 404);
        }
        json out = m_store.settingsReply();
        // Merges the separate enabled reply into the settings; null stands for a reply without
        // that key.
        out["is_enabled"] = m_store.isEnabledReply().value("is_enabled", json(nullptr));
        return sendJson(res, out, 200);
    }
    sendJson(res, json { { "message", "Not found" } }, 404);
}

// Pictures, uploads and the lessons' media. Media answers honour ranges (players seek with them),
// and a fault on "uploads/PATH" makes one fail (a status), hang without answering (until the
// server stops), close the connection before answering ("drop") or part-way ("cut_after").
void HttpServer::serveMedia(const httplib::Request& req, httplib::Response& res, const std::string& path)
{
    // Faults are looked up by the path without its leading slash, in the form that downloads and
    // the API's paths also use. The checks run in the order hang, delay, drop, status, cut, so a
    // status wins over a cut. A fault with only a delay goes on to the normal answer.
    if (const std::optional<Fault> fault = m_faults.take("GET", "uploads/" + path)) {
        std::cerr << "fault: media " << path << std::endl;
        if (fault->hang) {
            // Waits in steps of 50 ms, at most 2400 of them or about two minutes, and checks
            // m_stopping at each step. After that it answers 504.
            for (int waited = 0; waited < 120000 && !m_stopping; waited += 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return sendJson(res, json { { "message", "fault" } }, 504);
        }
        if (fault->delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        if (fault->drop) {
            if (!shutdownConnection(req))
                res.set_content_provider(1, "application/octet-stream",
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (fault->status)
            return sendJson(res, json { { "message", "fault" } }, *fault->status);
        if (fault->cutAfter)
            return sendMediaBytes(req, res, path, *fault->cutAfter);
    }
    sendMediaBytes(req, res, path, -1);
}

// Looks for the path in order: the sample video, the store's uploads, the cache, and last the
// generators. An upload therefore hides a generated picture of the same path. A cutAfter of -1
// means no cut.
void HttpServer::sendMediaBytes(const httplib::Request& req, httplib::Response& res, const std::string& path,
                                std::int64_t cutAfter)
{
    // No owner is passed for these bytes, so the data behind sampleVideo must outlive the answer.
    if (path == "media/sample.mp4")
        return sendRanged(req, res, sampleVideo(), nullptr, "video/mp4", cutAfter, 0);
    std::shared_ptr<const std::string> bytes;
    std::string contentType = contentTypeFor(path);
    bool uploaded = false;
    {
        auto lock = m_store.lock();
        if (const auto upload = m_store.upload(path)) {
            uploaded = true;
            // The bytes are copied under the lock, because they are streamed after it has been
            // released, when the store may already have changed.
            bytes = std::make_shared<const std::string>(upload->bytes);
            contentType = upload->contentType;
        }
    }
    if (!bytes) {
        std::lock_guard lock(m_mediaMutex);
        if (const auto it = m_mediaCache.find(path); it != m_mediaCache.end())
            bytes = it->second;
    }
    if (!bytes) {
        // Generating happens outside the lock, so a slow picture does not hold up other media
        // requests. Two workers may make the same one at once; emplace then keeps the first, and
        // each still sends its own bytes.
        std::string made;
        if (path == "media/sample.pdf")
            made = samplePdf();
        else if (path == "media/sample.wav")
            made = sampleWav();
        else if (auto picture = renderPicture(path))
            made = std::move(*picture);
        if (made.empty())
            return sendJson(res, json { { "message", "Not found" } }, 404);
        bytes = std::make_shared<const std::string>(std::move(made));
        std::lock_guard lock(m_mediaMutex);
        // Clearing the map does not disturb answers under way, since each holds its own shared
        // pointer to its bytes.
        if (m_mediaCache.size() >= kMediaCacheLimit)
            m_mediaCache.clear();
        m_mediaCache.emplace(path, bytes);
    }
    // Generated media may be cached by clients for 86400 seconds, one day. Uploads get no such
    // header, because what the store holds under a path can change.
    if (!uploaded)
        res.set_header("Cache-Control", "public, max-age=86400");
    // The view is taken before the pointer is moved away. The move passes on ownership only, so
    // the string stays where it is and the view remains valid.
    const std::string_view view = *bytes;
    sendRanged(req, res, view, std::move(bytes), contentType, cutAfter, 0);
}

// The online payment page that a checkout links to. It shows the amount and the courses, and its
// buttons pay, cancel or (for tests of a refused card) decline; each ends on the academy's return
// address, "payments/return?status=paid|failed|cancelled[&course=ID][&transaction=ID]", which the
// client watches for.
void HttpServer::servePayment(const httplib::Request& req, httplib::Response& res)
{
    json headers = json::object();
    for (const auto& [key, value] : req.headers)
        if (key != "REMOTE_ADDR" && key != "REMOTE_PORT" && key != "LOCAL_ADDR" && key != "LOCAL_PORT")
            headers[key] = loggedHeader(key, value);
    // Logged before anything is checked, so unknown payments appear too. The path loses its
    // leading slash, to match the form of the API's paths.
    m_requests.add(json { { "method", req.method },
                          { "path", req.path.substr(1) },
                          { "query", json::array() },
                          { "headers", std::move(headers) },
                          { "form", json::array() },
                          { "files", json::array() } });

    // Escapes the title but inserts the body as it is, so callers must escape any text they put
    // into it, as the course titles are below.
    const auto page = [&res](const std::string& title, const std::string& body) {
        res.set_content("<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"viewport\" content=\"width=device-width\"><title>"
                            + htmlEscape(title)
                            + "</title><style>body{font-family:sans-serif;max-width:560px;margin:32px auto;"
                              "padding:0 16px}button{font-size:18px;padding:10px 28px;margin:6px}"
                              "li{margin:4px 0}</style></head><body>"
                            + body + "</body></html>",
                        "text/html; charset=utf-8");
    };
    // Status 303 makes a browser follow with a GET even after the form's POST, so reloading the
    // return page does not send the payment again. Empty values are left out of the address.
    const auto back
        = [this, &res](const std::string& status, const std::string& course, const std::string& transaction) {
              std::string to = root() + "payments/return?status=" + status;
              if (!course.empty())
                  to += "&course=" + urlEncode(course);
              if (!transaction.empty())
                  to += "&transaction=" + urlEncode(transaction);
              res.status = 303;
              res.set_header("Location", to);
          };

    const std::string rest = req.path.substr(10); // after "/payments/"
    // Tested before the path is split, so that "return" is not looked up as a payment id.
    if (rest == "return" && req.method == "GET")
        return page("Darvel Academy", "<h1>انتهت عملية الدفع</h1><p>يمكنك العودة إلى التطبيق.</p>");
    const std::size_t slash = rest.find('/');
    // "/payments/P7/pay" leaves "P7/pay", which gives the id "P7" and the action "pay". Without a
    // slash the whole rest is the id and the action is empty.
    const std::string id = rest.substr(0, slash);
    const std::string action = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    // GET must come without an action and every other method with one. Merely opening a link can
    // therefore not pay, cancel or decline.
    if ((req.method == "GET") != action.empty()
        || (!action.empty() && action != "pay" && action != "cancel" && action != "decline"))
        return sendJson(res, json { { "message", "Not found" } }, 404);

    // Held to the end of the method, because `payment` points into the store's own data and is
    // read and changed below.
    auto lock = m_store.lock();
    json* payment = m_store.payment(id);
    if (!payment)
        return sendJson(res, json { { "message", "Not found" } }, 404);
    // Copied before the payment is completed, so the redirect does not depend on the record
    // afterwards. A missing list reads as null, which counts as empty and gives no course.
    const std::string firstCourse
        = (*payment)["courses"].empty() ? std::string() : (*payment)["courses"][0].get<std::string>();

    if (action == "pay") {
        // No transaction means that the payment could not be completed; the client is sent back
        // with "failed" and nothing is saved.
        const std::optional<json> transaction = m_store.completePayment(id);
        if (!transaction)
            return back("failed", "", "");
        m_store.save();
        std::cerr << "payment completed" << std::endl;
        return back("paid", firstCourse, transaction->value("id", std::string()));
    }
    if (action == "decline") {
        const std::optional<json> transaction = m_store.declinePayment(id);
        // Saved only when the refusal was recorded as a transaction. The redirect says "failed"
        // either way and carries the transaction's id if there is one.
        if (transaction)
            m_store.save();
        return back("failed", "", transaction ? transaction->value("id", std::string()) : std::string());
    }
    if (action == "cancel") {
        // Cancelling an unpaid payment marks it superseded, and its page then shows the link as
        // expired. One that is already paid stays untouched and is reported as "paid".
        if (!payment->value("paid", false)) {
            (*payment)["superseded"] = true;
            m_store.save();
        }
        return back(payment->value("paid", false) ? "paid" : "cancelled", "", "");
    }

    // Paid is checked before superseded, so a payment with both marks shows the success page. Both
    // checks come before the buttons are built.
    if (payment->value("paid", false))
        return page("Darvel Academy",
                    "<h1 id=\"result\">تم الدفع بنجاح</h1><p>يمكنك العودة إلى التطبيق.</p>");
    if (payment->value("superseded", false))
        return page("Darvel Academy",
                    "<h1 id=\"result\">انتهت صلاحية رابط الدفع</h1>"
                    "<p>ارجع إلى السلة وأتمم الشراء من جديد.</p>");
    char amount[32];
    // Prints the amount due with two decimals: a subtotal of 200 and a discount of 50.5 show as
    // 149.50. The size argument keeps the text within the buffer.
    std::snprintf(amount, sizeof amount, "%.2f",
                  payment->value("subtotal", 0.0) - payment->value("discount", 0.0));
    std::string items;
    // Courses that the store no longer finds are left out of the list; the amount does not change
    // with them.
    for (const json& courseId : (*payment)["courses"])
        if (const json* course = m_store.course(courseId.get<std::string>()))
            items += "<li>" + htmlEscape(course->value("title", std::string())) + "</li>";
    const std::string action_base = "/payments/" + id + "/";
    page("الدفع الإلكتروني - Darvel Academy",
         "<h1>الدفع الإلكتروني</h1><p>المبلغ المستحق: <b id=\"amount\">" + std::string(amount)
             + "</b> ريال</p><ul id=\"courses\">" + items + "</ul>" + "<form method=\"post\" action=\""
             + action_base
             + "pay\" style=\"display:inline\">"
               "<button id=\"pay\" type=\"submit\">ادفع</button></form>"
             + "<form method=\"post\" action=\"" + action_base
             + "cancel\" style=\"display:inline\">"
               "<button id=\"cancel\" type=\"submit\">إلغاء</button></form>"
             + "<form method=\"post\" action=\"" + action_base
             + "decline\">"
               "<button id=\"decline\" type=\"submit\">تجربة بطاقة مرفوضة</button></form>");
}

// The printable receipt that a transaction's "print_link" leads to; the token is its only key.
void HttpServer::serveReceipt(httplib::Response& res, const std::string& token)
{
    // The receipt is copied out under the lock and the page is built after its release, so
    // rendering does not hold up other requests.
    std::optional<Store::Receipt> receipt;
    {
        auto lock = m_store.lock();
        receipt = m_store.receipt(token);
    }
    // The token is in the address: it goes to no other site, and the page is not kept.
    res.set_header("Referrer-Policy", "no-referrer");
    // These headers are set before the receipt is checked, so the 404 page for an unknown token
    // carries them too.
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (!receipt) {
        res.status = 404;
        res.set_content(receiptNotFoundPage(), "text/html; charset=utf-8");
        return;
    }
    res.set_content(receiptPage(receipt->transaction, receipt->buyer), "text/html; charset=utf-8");
}

// The feed is not owned and must outlive the server's use of it. Null makes the appcast and the
// packages answer 404. The rate applies to downloads only, and 0 or less leaves them unthrottled.
void HttpServer::setUpdates(const UpdateFeed* feed, std::int64_t bytesPerSecond)
{
    m_updates = feed;
    m_downloadRate = bytesPerSecond;
}

void HttpServer::serveAppcast(httplib::Response& res)
{
    if (!m_updates)
        return sendJson(res, json { { "message", "Not found" } }, 404);
    // The feed gets this server's root address, so the port must be known by then.
    res.set_content(m_updates->appcast(root()), "application/xml");
}

// A package of the feed. Ranges are answered here rather than by httplib, so that a resumed
// download, a range past the end and a "cut_after" fault behave exactly as a client expects.
void HttpServer::serveDownload(const httplib::Request& req, httplib::Response& res, const std::string& name)
{
    json headers = json::object();
    for (const auto& [key, value] : req.headers)
        if (key != "REMOTE_ADDR" && key != "REMOTE_PORT" && key != "LOCAL_ADDR" && key != "LOCAL_PORT")
            headers[key] = loggedHeader(key, value);
    // Logged before the lookup, so requests for unknown packages are recorded as well.
    m_requests.add(json { { "method", "GET" },
                          { "path", "downloads/" + name },
                          { "query", json::array() },
                          { "headers", std::move(headers) },
                          { "form", json::array() },
                          { "files", json::array() } });

    const UpdateFeed::Release* release = m_updates ? m_updates->release(name) : nullptr;
    if (!release)
        return sendJson(res, json { { "message", "Not found" } }, 404);
    // Faults are consulted only for a package that exists. A status ends the request here, while a
    // cut is passed on to sendRanged below.
    const std::optional<Fault> fault = m_faults.take("GET", "downloads/" + name);
    if (fault && fault->status)
        return sendJson(res, json { { "message", "fault" } }, *fault->status);
    std::cerr << "GET /downloads/" << name << std::endl;
    // The package's bytes stay in the feed and no owner is passed, so the release must live until
    // the transfer ends, which at a low rate can take long.
    sendRanged(req, res, release->bytes, nullptr, "application/octet-stream",
               fault && fault->cutAfter ? *fault->cutAfter : -1, m_downloadRate);
}

} // namespace srv

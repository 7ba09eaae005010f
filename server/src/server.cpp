#include "server.h"

#include "png.h"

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

constexpr std::size_t kMediaCacheLimit = 4000;

void sendJson(httplib::Response& res, const json& body, int status)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// A "drop" fault must look like a vanished server: the connection closes before a single byte of
// a response. httplib gives handlers no socket, so the socket is found by its two port numbers.
bool shutdownConnection(const httplib::Request& req)
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return false;
    bool done = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (!end || *end != '\0' || end == entry->d_name)
            continue;
        sockaddr_storage local {}, peer {};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0
            || getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        if (local.ss_family != AF_INET || peer.ss_family != AF_INET)
            continue;
        const auto* l = reinterpret_cast<const sockaddr_in*>(&local);
        const auto* p = reinterpret_cast<const sockaddr_in*>(&peer);
        if (ntohs(l->sin_port) == req.local_port && ntohs(p->sin_port) == req.remote_port) {
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
            done = true;
            break;
        }
    }
    closedir(dir);
    return done;
}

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
    return "application/octet-stream";
}

// One page saying what the document lesson is; the offsets in the cross-reference table are
// computed so that strict readers accept the file.
std::string samplePdf()
{
    const std::string stream = "BT /F1 24 Tf 72 720 Td (Darvel Academy - lesson notes) Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
        "R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Two seconds of a soft 440 Hz tone, 8 kHz mono 16-bit.
std::string sampleWav()
{
    const std::uint32_t rate = 8000, samples = rate * 2;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double envelope = std::min(1.0, std::min(i, samples - i) / 800.0);
        const auto v = static_cast<std::int16_t>(std::sin(2 * M_PI * 440 * i / rate) * 8000 * envelope);
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    const auto u32 = [](std::uint32_t v) {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                             static_cast<char>(v >> 24) };
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8) };
    };
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1)
        + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size()))
        + data;
}

// The request log is for tests to see what a client sent, never a store of credentials: a bearer
// token is logged as its SHA-256 digest (what the server keeps of it, and no credential itself),
// a password not at all.
std::string loggedHeader(const std::string& name, const std::string& value)
{
    if (toLowerAscii(name) != "authorization")
        return value;
    const std::string given = trim(value);
    if (toLowerAscii(given.substr(0, 6)) != "bearer")
        return given.empty() ? given : "sha256:" + sha256Hex(given);
    const std::string token = trim(given.substr(6));
    return token.empty() ? std::string("Bearer") : "Bearer sha256:" + sha256Hex(token);
}

bool isPasswordField(const std::string& name)
{
    const std::string lower = toLowerAscii(name);
    return lower.find("password") != std::string::npos;
}

// A body that could not be read whole: over the size cap (the library stops reading at its
// announced length, this server at its count), or cut short.
void refuseBody(const httplib::Request& req, httplib::Response& res)
{
    const bool tooLarge = req.get_header_value<std::uint64_t>("Content-Length") > HttpServer::maxBodyBytes
        || req.get_header_value("Transfer-Encoding") == "chunked";
    std::cerr << req.method << ' ' << req.path << " -> " << (tooLarge ? 413 : 400) << " (body not read)"
              << std::endl;
    sendJson(res, json { { "message", tooLarge ? "The body is too large" : "The body could not be read" } },
             tooLarge ? 413 : 400);
}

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
    m_server.set_payload_max_length(maxBodyBytes);
    // Delay faults hold a worker each; enough workers keep other requests flowing meanwhile.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    const char* any = ".*";
    auto plain = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res, nullptr); };
    auto reading = [this](const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader& reader) { dispatch(req, res, &reader); };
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

int HttpServer::bind(int port)
{
    m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                       : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    return m_port;
}

void HttpServer::run()
{
    m_server.listen_after_bind();
}

void HttpServer::stop()
{
    m_server.stop();
}

std::string HttpServer::root() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

bool HttpServer::controlAllowed(const httplib::Request& req) const
{
    if (m_controlSecret.empty())
        return false;
    const std::string given = req.get_header_value("X-Control-Secret");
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
    if (raw.rfind("/api/v1/", 0) == 0 || raw == "/api/v1") {
        serveApi(req, res, reader);
    } else if (raw.rfind("/__control/", 0) == 0 && controlAllowed(req)) {
        std::string body = req.body;
        if (reader) {
            std::size_t taken = 0;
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
        serveMedia(path.substr(9), res);
    } else if (path == "/appcast.xml" && req.method == "GET") {
        serveAppcast(res);
    } else if (path.rfind("/downloads/", 0) == 0 && req.method == "GET") {
        serveDownload(req, res, path.substr(11));
    } else if (path.rfind("/payments/", 0) == 0) {
        servePayment(req, res);
    } else {
        sendJson(res, json { { "message", "Not found" } }, 404);
    }
}

void HttpServer::serveApi(const httplib::Request& raw, httplib::Response& res,
                          const httplib::ContentReader* reader)
{
    ApiRequest req;
    req.method = raw.method;
    const std::string rawPath = raw.target.substr(0, raw.target.find('?'));
    req.path = rawPath.size() > 8 ? rawPath.substr(8) : std::string();
    req.remoteAddr = raw.remote_addr;
    if (const std::size_t q = raw.target.find('?'); q != std::string::npos)
        req.query = parseUrlEncoded(std::string_view(raw.target).substr(q + 1));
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
    for (const UploadedFile& f : req.files)
        files.push_back(json::array({ f.name, f.filename, f.content.size() }));
    KeyValues form = req.form;
    for (auto& [name, value] : form)
        if (isPasswordField(name))
            value = "***";
    m_requests.add(json { { "method", req.method },
                          { "path", req.path },
                          { "query", pairs(req.query) },
                          { "headers", std::move(headers) },
                          { "form", pairs(form) },
                          { "files", std::move(files) } });

    const std::optional<Fault> fault = m_faults.take(req.method, req.path);
    if (fault && fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault && fault->drop) {
        std::cerr << "fault: dropping " << req.method << " " << req.path << std::endl;
        if (!shutdownConnection(raw))
            res.set_content_provider(1, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }

    ApiReply reply;
    if (fault && fault->replacesBody()) {
        reply.status = fault->status.value_or(200);
        reply.contentType = fault->contentType;
        reply.raw = fault->replacementBody();
    } else {
        reply = m_api.handle(req, root() + "api/v1/");
        if (fault) {
            if (!reply.raw)
                applyEdits(*fault, reply.body);
            if (fault->status)
                reply.status = *fault->status;
        }
    }

    res.status = reply.status;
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
    const std::string what = req.path.substr(11);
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
        out["is_enabled"] = m_store.isEnabledReply().value("is_enabled", json(nullptr));
        return sendJson(res, out, 200);
    }
    sendJson(res, json { { "message", "Not found" } }, 404);
}

void HttpServer::serveMedia(const std::string& path, httplib::Response& res)
{
    {
        auto lock = m_store.lock();
        if (const auto upload = m_store.upload(path)) {
            res.set_content(upload->bytes, upload->contentType);
            return;
        }
    }
    std::string bytes;
    {
        std::lock_guard lock(m_mediaMutex);
        if (const auto it = m_mediaCache.find(path); it != m_mediaCache.end())
            bytes = it->second;
    }
    if (bytes.empty()) {
        if (path == "media/sample.pdf")
            bytes = samplePdf();
        else if (path == "media/sample.wav")
            bytes = sampleWav();
        else if (auto picture = renderPicture(path))
            bytes = std::move(*picture);
        if (bytes.empty())
            return sendJson(res, json { { "message", "Not found" } }, 404);
        std::lock_guard lock(m_mediaMutex);
        if (m_mediaCache.size() >= kMediaCacheLimit)
            m_mediaCache.clear();
        m_mediaCache.emplace(path, bytes);
    }
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_content(bytes, contentTypeFor(path));
}

// The online payment page that a checkout links to: one button completes the purchase.
void HttpServer::servePayment(const httplib::Request& req, httplib::Response& res)
{
    std::string id = req.path.substr(10);
    const bool paying = req.method == "POST" && id.ends_with("/pay");
    if (paying)
        id.resize(id.size() - 4);
    std::string amount;
    bool paid = false;
    {
        auto lock = m_store.lock();
        json* payment = m_store.payment(id);
        if (!payment || (req.method != "GET" && !paying))
            return sendJson(res, json { { "message", "Not found" } }, 404);
        if (paying && m_store.completePayment(id)) {
            m_store.save();
            std::cerr << "payment completed" << std::endl;
        }
        paid = payment->value("paid", false);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f",
                      payment->value("subtotal", 0.0) - payment->value("discount", 0.0));
        amount = buf;
    }
    std::string body = paid ? "<h1 id=\"result\">تم الدفع بنجاح</h1><p>يمكنك العودة إلى التطبيق.</p>"
                            : "<h1>الدفع الإلكتروني</h1><p>المبلغ المستحق: <b id=\"amount\">" + amount
            + "</b> ريال</p><form method=\"post\" action=\"/payments/" + id
            + "/pay\"><button id=\"pay\" type=\"submit\">ادفع الآن</button></form>";
    res.set_content("<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                    "<title>Darvel Academy</title></head><body>"
                        + body + "</body></html>",
                    "text/html; charset=utf-8");
}

void HttpServer::setUpdates(const UpdateFeed* feed, std::int64_t bytesPerSecond)
{
    m_updates = feed;
    m_downloadRate = bytesPerSecond;
}

void HttpServer::serveAppcast(httplib::Response& res)
{
    if (!m_updates)
        return sendJson(res, json { { "message", "Not found" } }, 404);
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
    m_requests.add(json { { "method", "GET" },
                          { "path", "downloads/" + name },
                          { "query", json::array() },
                          { "headers", std::move(headers) },
                          { "form", json::array() },
                          { "files", json::array() } });

    const UpdateFeed::Release* release = m_updates ? m_updates->release(name) : nullptr;
    if (!release)
        return sendJson(res, json { { "message", "Not found" } }, 404);
    const std::size_t total = release->bytes.size();
    std::size_t from = 0;
    std::size_t to = total;
    bool partial = false;
    if (req.ranges.size() == 1) {
        const auto [first, last] = req.ranges.front();
        if (first < 0) {
            from = total - std::min<std::size_t>(total, static_cast<std::size_t>(std::max<ssize_t>(last, 0)));
        } else {
            from = static_cast<std::size_t>(first);
            if (last >= 0)
                to = std::min(total, static_cast<std::size_t>(last) + 1);
        }
        partial = true;
    }
    // The request object belongs to the server; emptying its ranges keeps httplib from cutting the
    // answer a second time. Several ranges at once get the whole file, which HTTP allows.
    const_cast<httplib::Request&>(req).ranges.clear();
    if (partial && (from >= total || from >= to)) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(total));
        return;
    }

    const std::optional<Fault> fault = m_faults.take("GET", "downloads/" + name);
    if (fault && fault->status)
        return sendJson(res, json { { "message", "fault" } }, *fault->status);
    const std::int64_t cutAfter = fault && fault->cutAfter ? *fault->cutAfter : -1;
    const std::int64_t rate = m_downloadRate;

    res.status = partial ? 206 : 200;
    res.set_header("Accept-Ranges", "bytes");
    if (partial)
        res.set_header("Content-Range",
                       "bytes " + std::to_string(from) + "-" + std::to_string(to - 1) + "/"
                           + std::to_string(total));
    const char* data = release->bytes.data() + from;
    std::cerr << "GET /downloads/" << name << " bytes " << from << "-" << to << " of " << total << std::endl;
    res.set_content_provider(
        to - from, "application/octet-stream",
        [data, cutAfter, rate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::size_t chunk = std::min<std::size_t>(length, 64 * 1024);
            const bool cut = cutAfter >= 0 && offset + chunk >= static_cast<std::size_t>(cutAfter);
            if (cut)
                chunk = static_cast<std::size_t>(cutAfter) > offset
                    ? static_cast<std::size_t>(cutAfter) - offset
                    : 0;
            if (rate > 0 && chunk > 0)
                std::this_thread::sleep_for(
                    std::chrono::microseconds(static_cast<std::int64_t>(chunk) * 1000000 / rate));
            if (chunk > 0 && !sink.write(data + offset, chunk))
                return false;
            // Returning false drops the connection before the promised length.
            return !cut;
        });
}

} // namespace srv

#include "data/sources/api/dio_service.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/api/form_encoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <coroutine>

// Off unless asked for (QT_LOGGING_RULES="academy.http.debug=true"): even masked, requests and
// replies carry names, e-mails, phones and messages.
Q_LOGGING_CATEGORY(lcHttp, "academy.http", QtInfoMsg)

namespace {
using ordered_json = nlohmann::ordered_json;

// The fixed English texts of transport failures.
const QString kTimeoutText = QStringLiteral("Connection timeout. Please try again.");
const QString kServerErrorText = QStringLiteral("Server error.");
const QString kNoNetworkText = QStringLiteral("No Network. Please check your connection.");
const QString kUnexpectedText = QStringLiteral("An unexpected error occurred.");
// Two cases the server's contract leaves open, decided here:
// - "status" false without a "message" text: the call fails with this text in the snack;
const QString kRefusedText = QStringLiteral("The server refused the request.");
// - a body below 400 that is not a JSON object (invalid JSON, an array, plain text) or whose
//   "status" is not a boolean: the call fails with this text and the raw response attached.
//   An empty body (204 and the like) is not one of these: it is a success with a null body.
const QString kUnexpectedResponseText = QStringLiteral("Unexpected response from the server.");

constexpr int kDefaultCallDeadlineMs = 120000;
constexpr qint64 kDefaultMaxReplyBytes = 4 * 1024 * 1024;
// Bodies up to this size are decoded on the interface thread (a few microseconds); larger ones on
// a worker.
constexpr qsizetype kInlineParseBytes = 16 * 1024;
constexpr qsizetype kLogWidth = 90;
constexpr qsizetype kRawLogChars = 200;
const QString kMask = QStringLiteral("***");

// --- Logging -------------------------------------------------------------------------------

// Removes the current token from a log text wherever it might appear (a defence behind the
// masking of the known places).
QString scrub(QString text)
{
    const QString& token = Utiles::userToken;
    if (token.size() >= 4)
        text.replace(token, kMask);
    return text;
}

// Writes `text` to the debug log in lines of at most 90 characters.
void logText(const QString& text)
{
    const QStringList lines = scrub(text).split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            qCDebug(lcHttp).noquote() << "";
            continue;
        }
        qsizetype pos = 0;
        while (pos < line.size()) {
            qsizetype n = std::min(kLogWidth, line.size() - pos);
            // Never split a surrogate pair.
            if (pos + n < line.size() && line.at(pos + n - 1).isHighSurrogate())
                --n;
            qCDebug(lcHttp).noquote() << line.mid(pos, n);
            pos += n;
        }
    }
}

bool isSecretKey(const std::string& key)
{
    return form::isSecretName(QString::fromStdString(key));
}

ordered_json maskSecrets(const ordered_json& value)
{
    if (value.is_object()) {
        ordered_json out = ordered_json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) && !it.value().is_null() ? ordered_json(kMask.toStdString())
                                                                           : maskSecrets(it.value());
        return out;
    }
    if (value.is_array()) {
        ordered_json out = ordered_json::array();
        for (const auto& element : value)
            out.push_back(maskSecrets(element));
        return out;
    }
    return value;
}

// A body that is not JSON, for the log: shortened, and with the values of secret names masked
// wherever they look like "name=value" or "name": "value".
QString rawBodyForLog(const QByteArray& bytes)
{
    static const QRegularExpression secretPair(
        QStringLiteral(
            R"re((["']?)\b(password|password_confirmation|old_password|token|\w+_token|code|otp|pin)\1(\s*[:=]\s*)("[^"]*"|'[^']*'|[^\s&,;}<"']*))re"),
        QRegularExpression::CaseInsensitiveOption);
    // Masked before it is shortened, so a value cut at the end cannot slip through half-masked.
    QString text = QString::fromUtf8(bytes.left(4096));
    text.replace(secretPair, QStringLiteral("\\1\\2\\1\\3") + kMask);
    return text.size() > kRawLogChars ? text.left(kRawLogChars) + QStringLiteral("…") : text;
}

QString fieldsForLog(const std::vector<form::Field>& fields)
{
    QStringList parts;
    for (const auto& f : fields) {
        if (f.isFile())
            parts.append(f.name + QStringLiteral(": <file ") + QFileInfo(f.filePath).fileName() + u'>');
        else
            parts.append(f.name + QStringLiteral(": ") + (form::isSecretName(f.name) ? kMask : f.value));
    }
    return parts.join(u'\n');
}

QString maskedHeaderValue(const QByteArray& name, const QByteArray& value)
{
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0
        || name.compare("X-Team", Qt::CaseInsensitive) == 0)
        return kMask;
    return QString::fromUtf8(value);
}

// --- Paths ---------------------------------------------------------------------------------

// A path is taken only when it stays under the base URL: relative, no scheme or host, no query
// or fragment, no empty, "." or ".." segment (also when percent-escaped).
bool isSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u'?')
        || path.contains(u'#') || path.contains(u':'))
        return false;
    const QStringList segments = path.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty())
            return false;
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (decoded == QLatin1String(".") || decoded == QLatin1String(".."))
            return false;
    }
    return true;
}

// --- Awaiting a reply ----------------------------------------------------------------------

// Resumes the awaiting coroutine from the event loop once the reply has finished. The resumption
// is queued on the application object rather than on the reply or the service, so it happens
// even when the service (and with it the network manager and its replies) is being destroyed.
struct ReplyFinished
{
    QNetworkReply* reply;
    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QObject::connect(
            reply, &QNetworkReply::finished, QCoreApplication::instance(), [handle]() { handle.resume(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept { }
};

// Runs `work` on a worker thread and resumes the awaiting coroutine with its result from the event
// loop, like ReplyFinished.
template <class T> struct OffThread
{
    std::function<T()> work;
    std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QThreadPool::globalInstance()->start([work = work, result = result, handle] {
            *result = work();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    T await_resume() const { return std::move(**result); }
};

// --- Feedback and navigation ---------------------------------------------------------------

Feedback* feedbackHost()
{
    if (!locator().isRegistered<NavigatorKey>())
        return nullptr;
    return Utiles::navigatorKey().feedback();
}

Navigator* navigatorOrNull()
{
    if (!locator().isRegistered<NavigatorKey>())
        return nullptr;
    return Utiles::navigatorKey().currentState();
}

void showFailure(const QString& text)
{
    if (Feedback* f = feedbackHost())
        f->snack(SnakState::failed, text);
}

void _handleUnauthenticated()
{
    Utiles::removeToken();
    if (Navigator* n = navigatorOrNull())
        n->pushNamedAndRemoveAll(Routes::authScreen);
}

enum class ErrorKind { timeout, connection, other };

ErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // only the transfer timeout cancels a live request
        return ErrorKind::timeout;
    // The socket-level failures: nothing answered or the line went away.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return ErrorKind::connection;
    default:
        return ErrorKind::other;
    }
}

// Whether the server answered: an HTTP status arrived and the transfer was not cut off after it.
// Whatever error Qt derived from the status itself (400 "invalid operation", 407 "proxy
// authentication", 418 "unknown content" and the like), the reply and its body stand.
bool isHttpAnswer(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() <= 0)
        return false;
    // Below 400 Qt reports no error of its own; one there means the body did not arrive whole.
    if (status.toInt() < 400)
        return reply->error() == QNetworkReply::NoError;
    switch (reply->error()) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolFailure:
        return false;
    default:
        return true;
    }
}

// Whether no array or object in the JSON text lies deeper than `limit` (strings are skipped).
// A linear scan, so a hostile nesting is refused before any decoder recurses into it.
bool nestingWithin(const QByteArray& text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The decoded reply. A body that is not JSON, or JSON nested deeper than the limit, leaves `data`
// null with the bytes kept in `rawBody`.
HttpResponse responseOf(int statusCode, const QByteArray& body)
{
    HttpResponse r;
    r.statusCode = statusCode;
    r.rawBody = body;
    if (!body.trimmed().isEmpty() && nestingWithin(body, DioService::maxJsonDepth)) {
        auto parsed = ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
        r.data = parsed.is_discarded() ? ordered_json() : std::move(parsed);
    }
    return r;
}

QString messageOf(const ordered_json& data)
{
    if (data.is_object()) {
        auto it = data.find("message");
        if (it != data.end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    }
    return {};
}

ApiResponse _checkForSuccess(HttpResponse response)
{
    const ordered_json& data = response.data;
    if (!data.is_object()) {
        if (response.rawBody.trimmed().isEmpty())
            return ApiResponse { false, std::move(response) };
        showFailure(kUnexpectedResponseText);
        return ApiResponse { true, std::move(response) };
    }
    auto it = data.find("status");
    if (it == data.end() || (it->is_boolean() && it->get<bool>()))
        return ApiResponse { false, std::move(response) };
    if (!it->is_boolean()) {
        showFailure(kUnexpectedResponseText);
        return ApiResponse { true, std::move(response) };
    }
    const QString message = messageOf(data);
    showFailure(message.isEmpty() ? kRefusedText : message);
    return ApiResponse { true, std::move(response) };
}

ApiResponse _handleDioException(ErrorKind kind, const QString& errorText,
                                std::optional<HttpResponse> response)
{
    logText(QStringLiteral("Error: ") + errorText);
    QString text;
    if (response) {
        const QString message = messageOf(response->data);
        text = message.isEmpty() ? kServerErrorText : message;
        if (text.contains(QLatin1String("Unauthenticated")))
            _handleUnauthenticated();
    } else if (kind == ErrorKind::timeout) {
        text = kTimeoutText;
    } else if (kind == ErrorKind::connection) {
        text = kNoNetworkText;
    } else {
        text = kUnexpectedText;
    }
    showFailure(text);
    return ApiResponse { true, std::move(response) };
}

} // namespace

class DioService::Private
{
public:
    QString baseUrl;
    QUrl base;
    QNetworkAccessManager* network = nullptr;
    QList<QPair<QByteArray, QByteArray>> headers;
    NetworkSettings settings;
    int callDeadlineMs = kDefaultCallDeadlineMs;
    qint64 maxReplyBytes = kDefaultMaxReplyBytes;
    // Replies still on the line; the service cancels them when it goes away.
    QSet<QNetworkReply*> inFlight;
    // Read by coroutines after every resumption: false once the service is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

DioService::DioService(const QString& baseUrl, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->baseUrl = baseUrl.endsWith(u'/') ? baseUrl : baseUrl + u'/';
    d->base = QUrl(d->baseUrl);
    d->network = new QNetworkAccessManager(this);
    // Redirects stay on the academy's own scheme, host and port: the bearer token and the
    // tenant identifier must never follow a redirect to another origin.
    d->network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    d->settings.applyTo(*d->network);
    d->headers = _getDefaultHeaders();
}

DioService::~DioService()
{
    *d->alive = false;
    // Every awaiting call resumes (from the event loop) with a failed result and touches nothing
    // of the service.
    const auto replies = d->inFlight;
    for (QNetworkReply* reply : replies)
        reply->abort();
    d->inFlight.clear();
}

QCoro::Task<ApiResponse> DioService::getData(QString path, Map query)
{
    return _request(QByteArrayLiteral("GET"), std::move(path), std::move(query), nullptr, {});
}

QCoro::Task<ApiResponse> DioService::postData(QString path, Map body, RequestOptions options)
{
    return _request(QByteArrayLiteral("POST"), std::move(path), nullptr, std::move(body), options);
}

QCoro::Task<ApiResponse> DioService::putData(QString path, Map body)
{
    return _request(QByteArrayLiteral("PUT"), std::move(path), nullptr, std::move(body), { .loading = true });
}

QCoro::Task<ApiResponse> DioService::deleteData(QString path)
{
    return _request(QByteArrayLiteral("DELETE"), std::move(path), nullptr, nullptr, { .loading = true });
}

DioService::Map DioService::file(const QString& path)
{
    return form::fileValue(path);
}

QString DioService::baseUrl() const
{
    return d->baseUrl;
}

QNetworkAccessManager* DioService::network() const
{
    return d->network;
}

QList<QPair<QByteArray, QByteArray>> DioService::headers() const
{
    return d->headers;
}

void DioService::setNetworkSettings(const NetworkSettings& settings)
{
    d->settings = settings;
    d->settings.applyTo(*d->network);
}

const NetworkSettings& DioService::networkSettings() const
{
    return d->settings;
}

void DioService::setCallDeadline(int ms)
{
    d->callDeadlineMs = ms;
}

int DioService::callDeadline() const
{
    return d->callDeadlineMs;
}

void DioService::setMaxReplyBytes(qint64 bytes)
{
    d->maxReplyBytes = bytes;
}

qint64 DioService::maxReplyBytes() const
{
    return d->maxReplyBytes;
}

void DioService::showUnexpectedReply()
{
    showFailure(kUnexpectedResponseText);
}

QList<QPair<QByteArray, QByteArray>> DioService::_getDefaultHeaders()
{
    return { { QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json") },
             { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded") } };
}

void DioService::_updateHeaders()
{
    auto headers = _getDefaultHeaders();
    headers.append(
        { QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + Utiles::userToken.toUtf8() });
    headers.append({ QByteArrayLiteral("X-Team"), AppConfiguration::teamId().toUtf8() });
    const QString device = AppConfiguration::xDevice();
    if (!device.isEmpty())
        headers.append({ QByteArrayLiteral("X-Device"), device.toUtf8() });
    d->headers = std::move(headers);
}

QCoro::Task<ApiResponse> DioService::_request(QByteArray method, QString path, Map query, Map body,
                                              RequestOptions options)
{
    // The overlay is always dismissed when this call ends, however it ends.
    struct Overlay
    {
        bool shown = false;
        explicit Overlay(bool show)
        {
            if (show)
                if (Feedback* f = feedbackHost()) {
                    f->showLoading();
                    shown = true;
                }
        }
        ~Overlay() { dismiss(); }
        void dismiss()
        {
            if (shown) {
                shown = false;
                if (Feedback* f = feedbackHost())
                    f->dismissLoading();
            }
        }
    };
    Overlay overlay(options.loading);
    _updateHeaders();

    const bool debug = lcHttp().isDebugEnabled();
    const std::vector<form::Field> queryFields = form::flatten(query);
    if (!isSafeRelativePath(path)) {
        if (debug)
            logText(QStringLiteral("*** Request refused ***\npath outside the API: ") + path);
        overlay.dismiss();
        co_return _handleDioException(ErrorKind::other, QStringLiteral("refused path ") + path, std::nullopt);
    }
    QByteArray encoded = d->baseUrl.toUtf8() + path.toUtf8();
    const QByteArray queryText = form::urlEncode(queryFields);
    if (!queryText.isEmpty())
        encoded += '?' + queryText;
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != d->base.scheme() || url.host() != d->base.host()
        || url.port() != d->base.port() || !url.path().startsWith(d->base.path())) {
        overlay.dismiss();
        co_return _handleDioException(ErrorKind::other, QStringLiteral("refused path ") + path, std::nullopt);
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : d->headers)
        request.setRawHeader(name, value);
    // Replies come as they are, not compressed: the size cap then holds for what is kept in
    // memory, and a small compressed body cannot inflate into a huge one.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    d->settings.applyTo(request);

    const std::vector<form::Field> bodyFields = form::flatten(body);
    QHttpMultiPart* multipart = nullptr;
    QByteArray payload;
    if (options.multipart) {
        multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QMimeDatabase mimes;
        for (const auto& f : bodyFields) {
            QHttpPart part;
            const QByteArray name = f.name.toUtf8().replace('"', "%22");
            if (f.isFile()) {
                auto* file = new QFile(f.filePath, multipart);
                if (!file->open(QIODevice::ReadOnly)) {
                    delete multipart;
                    overlay.dismiss();
                    co_return _handleDioException(
                        ErrorKind::other, QStringLiteral("cannot read ") + QFileInfo(f.filePath).fileName(),
                        std::nullopt);
                }
                const QByteArray fileName = QFileInfo(f.filePath).fileName().toUtf8().replace('"', "%22");
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QByteArray("form-data; name=\"" + name + "\"; filename=\"" + fileName + "\""));
                part.setHeader(QNetworkRequest::ContentTypeHeader, mimes.mimeTypeForFile(f.filePath).name());
                part.setBodyDevice(file);
            } else {
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QByteArray("form-data; name=\"" + name + "\""));
                part.setBody(f.value.toUtf8());
            }
            multipart->append(part);
        }
        // The form carries its own content type with the boundary.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=" + multipart->boundary()));
    } else {
        payload = form::urlEncode(bodyFields);
    }

    if (debug) {
        QString log = QStringLiteral("*** Request ***\nuri: ") + d->baseUrl + path;
        if (!queryFields.empty()) {
            QStringList q;
            for (const auto& f : queryFields)
                q.append(f.name + u'=' + (form::isSecretName(f.name) ? kMask : f.value));
            log += u'?' + q.join(u'&');
        }
        log += QStringLiteral("\nmethod: ") + QString::fromLatin1(method) + QStringLiteral("\nheaders:");
        for (const auto& [name, value] : d->headers) {
            if (options.multipart && name == "Content-Type")
                log += QStringLiteral("\n Content-Type: multipart/form-data");
            else
                log += QStringLiteral("\n ") + QString::fromLatin1(name) + QStringLiteral(": ")
                    + maskedHeaderValue(name, value);
        }
        if (!bodyFields.empty())
            log += QStringLiteral("\ndata:\n") + fieldsForLog(bodyFields);
        logText(log);
    }

    QNetworkReply* reply = nullptr;
    if (multipart) {
        reply = d->network->sendCustomRequest(request, method, multipart);
        multipart->setParent(reply);
    } else if (method == "GET") {
        reply = d->network->get(request);
    } else if (method == "DELETE") {
        reply = d->network->deleteResource(request);
    } else {
        reply = d->network->sendCustomRequest(request, method, payload);
    }
    d->inFlight.insert(reply);
    const std::shared_ptr<bool> alive = d->alive;

    // Why the client itself ended the call, if it did.
    enum class Cut { none, tooLarge, deadline };
    const auto cut = std::make_shared<Cut>(Cut::none);
    const qint64 maxBytes = d->maxReplyBytes;
    const auto checkSize = [reply, cut, maxBytes](qint64 size) {
        if (size > maxBytes && *cut == Cut::none && !reply->isFinished()) {
            *cut = Cut::tooLarge;
            reply->abort();
        }
    };
    // The announced length refuses a large body before it is received; the count of bytes keeps
    // memory bounded when no length is announced.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        checkSize(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [checkSize](qint64 received, qint64) { checkSize(received); });
    Clock::instance().singleShot(d->callDeadlineMs, reply, [reply, cut] {
        if (*cut == Cut::none && !reply->isFinished()) {
            *cut = Cut::deadline;
            reply->abort();
        }
    });

    co_await ReplyFinished { reply };

    if (!*alive) {
        // The service went away while the call was on the line (the process is closing): the
        // caller gets a failed result without a snack; nothing of the service or the reply is
        // touched. The overlay still goes (when the window is still reachable).
        overlay.dismiss();
        ApiResponse failed;
        co_return failed;
    }
    d->inFlight.remove(reply);
    reply->deleteLater();

    if (*cut == Cut::deadline) {
        overlay.dismiss();
        co_return _handleDioException(ErrorKind::timeout,
                                      QStringLiteral("no complete reply within the deadline"), std::nullopt);
    }
    // One byte past the cap tells a body too large (a server that announced no length).
    const QByteArray bytes
        = *cut == Cut::none && isHttpAnswer(reply) ? reply->read(maxBytes + 1) : QByteArray();
    if (*cut == Cut::tooLarge || bytes.size() > maxBytes) {
        overlay.dismiss();
        logText(QStringLiteral("Error: reply larger than ") + QString::number(maxBytes)
                + QStringLiteral(" bytes"));
        showFailure(kUnexpectedResponseText);
        co_return ApiResponse { true, std::nullopt };
    }

    if (isHttpAnswer(reply)) {
        const int statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        HttpResponse response;
        if (bytes.size() <= kInlineParseBytes) {
            response = responseOf(statusCode, bytes);
        } else {
            // A large body is decoded on a worker, so the window keeps answering meanwhile. (A named
            // awaiter: g++ 12 may destroy a temporary one twice.)
            OffThread<HttpResponse> decoding { [statusCode, bytes] {
                return responseOf(statusCode, bytes);
            } };
            response = co_await decoding;
            if (!*alive) {
                overlay.dismiss();
                co_return ApiResponse {};
            }
        }
        if (debug) {
            QString log = QStringLiteral("*** Response ***\nuri: ") + d->baseUrl + path
                + QStringLiteral("\nstatusCode: ") + QString::number(response.statusCode);
            if (!response.data.is_null())
                log += QStringLiteral("\nresponse: ")
                    + QString::fromStdString(maskSecrets(response.data).dump());
            else if (!bytes.isEmpty())
                log += QStringLiteral("\nresponse (not JSON, ") + QString::number(bytes.size())
                    + QStringLiteral(" bytes): ") + rawBodyForLog(bytes);
            logText(log);
        }
        overlay.dismiss();
        if (response.statusCode < 400)
            co_return _checkForSuccess(std::move(response));
        co_return _handleDioException(ErrorKind::other,
                                      QStringLiteral("bad response ") + QString::number(response.statusCode),
                                      std::move(response));
    }

    overlay.dismiss();
    co_return _handleDioException(kindOf(reply->error()), reply->errorString(), std::nullopt);
}

#include "data/sources/api/dio_service.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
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
#include <QSet>
#include <QUrl>

#include <coroutine>

Q_LOGGING_CATEGORY(lcHttp, "academy.http")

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

constexpr int kDefaultConnectTimeoutMs = 30000;
constexpr qsizetype kLogWidth = 90;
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
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0 || name.compare("X-Team", Qt::CaseInsensitive) == 0)
        return kMask;
    return QString::fromUtf8(value);
}

// --- Paths ---------------------------------------------------------------------------------

// A path is taken only when it stays under the base URL: relative, no scheme or host, no query
// or fragment, no empty, "." or ".." segment (also when percent-escaped).
bool isSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u'?') || path.contains(u'#')
        || path.contains(u':'))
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

// An HTTP status arrived and the error, if any, only reflects that status.
bool isHttpAnswer(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() <= 0)
        return false;
    const int e = reply->error();
    return e == QNetworkReply::NoError || (e >= 201 && e <= 299) || (e >= 401 && e <= 499);
}

HttpResponse responseOf(int statusCode, const QByteArray& body)
{
    HttpResponse r;
    r.statusCode = statusCode;
    r.rawBody = body;
    if (!body.trimmed().isEmpty()) {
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
            return ApiResponse {false, std::move(response)};
        showFailure(kUnexpectedResponseText);
        return ApiResponse {true, std::move(response)};
    }
    auto it = data.find("status");
    if (it == data.end() || (it->is_boolean() && it->get<bool>()))
        return ApiResponse {false, std::move(response)};
    if (!it->is_boolean()) {
        showFailure(kUnexpectedResponseText);
        return ApiResponse {true, std::move(response)};
    }
    const QString message = messageOf(data);
    showFailure(message.isEmpty() ? kRefusedText : message);
    return ApiResponse {true, std::move(response)};
}

ApiResponse _handleDioException(ErrorKind kind, const QString& errorText, std::optional<HttpResponse> response)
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
    return ApiResponse {true, std::move(response)};
}

} // namespace

class DioService::Private
{
public:
    QString baseUrl;
    QUrl base;
    QNetworkAccessManager* network = nullptr;
    QList<QPair<QByteArray, QByteArray>> headers;
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    bool http2 = false;
    // Replies still on the line; the service cancels them when it goes away.
    QSet<QNetworkReply*> inFlight;
    // Read by coroutines after every resumption: false once the service is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

DioService::DioService(const QString& baseUrl, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->baseUrl = baseUrl.endsWith(u'/') ? baseUrl : baseUrl + u'/';
    d->base = QUrl(d->baseUrl);
    d->network = new QNetworkAccessManager(this);
    // Redirects stay on the academy's own scheme, host and port: the bearer token and the
    // tenant identifier must never follow a redirect to another origin.
    d->network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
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
    return _request(false, QByteArrayLiteral("GET"), std::move(query), std::move(path), nullptr, false);
}

QCoro::Task<ApiResponse> DioService::postData(QString path, Map body, bool isForm, bool loading)
{
    return _request(loading, QByteArrayLiteral("POST"), nullptr, std::move(path), std::move(body), isForm);
}

QCoro::Task<ApiResponse> DioService::putData(Map body, QString path)
{
    return _request(true, QByteArrayLiteral("PUT"), nullptr, std::move(path), std::move(body), false);
}

QCoro::Task<ApiResponse> DioService::deleteData(QString path)
{
    return _request(true, QByteArrayLiteral("DELETE"), nullptr, std::move(path), nullptr, false);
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

void DioService::setConnectTimeout(int ms)
{
    d->connectTimeoutMs = ms;
}

int DioService::connectTimeout() const
{
    return d->connectTimeoutMs;
}

void DioService::setHttp2Allowed(bool allowed)
{
    d->http2 = allowed;
}

bool DioService::http2Allowed() const
{
    return d->http2;
}

QList<QPair<QByteArray, QByteArray>> DioService::_getDefaultHeaders()
{
    return {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")}};
}

void DioService::_updateHeaders()
{
    auto headers = _getDefaultHeaders();
    headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + Utiles::userToken.toUtf8()});
    headers.append({QByteArrayLiteral("X-Team"), AppConfiguration::teamId().toUtf8()});
    const QString device = AppConfiguration::xDevice();
    if (!device.isEmpty())
        headers.append({QByteArrayLiteral("X-Device"), device.toUtf8()});
    d->headers = std::move(headers);
}

QCoro::Task<ApiResponse> DioService::_request(bool loading, QByteArray method, Map query, QString path, Map body,
                                              bool isForm)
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
    Overlay overlay(loading);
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
    request.setTransferTimeout(d->connectTimeoutMs);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, d->http2);

    const std::vector<form::Field> bodyFields = form::flatten(body);
    QHttpMultiPart* multipart = nullptr;
    QByteArray payload;
    if (isForm) {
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
                    co_return _handleDioException(ErrorKind::other,
                                                  QStringLiteral("cannot read ") + QFileInfo(f.filePath).fileName(),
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
            if (isForm && name == "Content-Type")
                log += QStringLiteral("\n Content-Type: multipart/form-data");
            else
                log += QStringLiteral("\n ") + QString::fromLatin1(name) + QStringLiteral(": ") + maskedHeaderValue(name, value);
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

    co_await ReplyFinished {reply};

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

    if (isHttpAnswer(reply)) {
        const QByteArray bytes = reply->readAll();
        HttpResponse response = responseOf(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), bytes);
        if (debug) {
            QString log = QStringLiteral("*** Response ***\nuri: ") + d->baseUrl + path + QStringLiteral("\nstatusCode: ")
                + QString::number(response.statusCode);
            if (!response.data.is_null())
                log += QStringLiteral("\nresponse: ") + QString::fromStdString(maskSecrets(response.data).dump());
            else if (!bytes.isEmpty())
                log += QStringLiteral("\nresponse (not JSON, ") + QString::number(bytes.size()) + QStringLiteral(" bytes): ")
                    + QString::fromUtf8(bytes.left(400));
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

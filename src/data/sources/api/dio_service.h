#pragma once

#include "data/sources/api/api_response.h"
#include "data/sources/api/gateway_network.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

// How `DioService::postData` sends its body, by name: `{.multipart = true, .loading = true}`.
struct RequestOptions
{
    // A multipart form (text fields and file parts) instead of a URL-encoded body.
    bool multipart = false;
    // The loading overlay covers the window until the call ends.
    bool loading = false;
};

// The one gateway to the academy server. Every call sets the headers afresh, optionally shows the
// loading overlay, and turns every outcome into an ApiResponse; failures are shown here, once, as a
// failure snack, so callers never report transport errors themselves.
//
// Bodies and queries are JSON objects; values that are objects or arrays are flattened into
// bracketed names (`additional_data[deviceName]`, `answers[0][answer]`, a repeated name per
// element of a list of plain values). A file part of a multipart form is `DioService::file(path)`.
class DioService : public QObject
{
    Q_OBJECT
public:
    using Map = nlohmann::ordered_json;

    explicit DioService(const QString& baseUrl, QObject* parent = nullptr);
    ~DioService() override;

    // Never under the overlay.
    QCoro::Task<ApiResponse> getData(QString path, Map query = nullptr);
    QCoro::Task<ApiResponse> postData(QString path, Map body = nullptr, RequestOptions options = {});
    // Always URL-encoded and under the overlay.
    QCoro::Task<ApiResponse> putData(QString path, Map body);
    // Always under the overlay.
    QCoro::Task<ApiResponse> deleteData(QString path);

    // A body value that a multipart form sends as a file part read from `path`.
    static Map file(const QString& path);

    QString baseUrl() const;
    QNetworkAccessManager* network() const;
    // The headers the next request will carry (rewritten before every request).
    QList<QPair<QByteArray, QByteArray>> headers() const;

    // Proxy, time-out, HTTP/2 and TLS, for this service and (through GatewayNetwork) for every other
    // connection of the client. A request that sees no progress for the transfer time-out (30 s)
    // fails with "Connection timeout. Please try again."; tests shorten it.
    void setNetworkSettings(const NetworkSettings& settings);
    const NetworkSettings& networkSettings() const;

    // Every call ends by this deadline, however slowly its reply trickles in (2 minutes); the
    // process clock times it. A call past it fails like a time-out.
    void setCallDeadline(int ms);
    int callDeadline() const;
    // A reply body larger than this (4 MB) is not read: the call fails with the snack for a reply
    // the client cannot read. So is a JSON body nested deeper than `maxJsonDepth`.
    void setMaxReplyBytes(qint64 bytes);
    qint64 maxReplyBytes() const;
    static constexpr int maxJsonDepth = 64;

    // The failure snack for a reply that arrived but is not of the form the caller needs (a record
    // the repository cannot read); the HTTP service shows every failure, so callers come here.
    static void showUnexpectedReply();

private:
    QCoro::Task<ApiResponse> _request(QByteArray method, QString path, Map query, Map body,
                                      RequestOptions options);
    void _updateHeaders();
    static QList<QPair<QByteArray, QByteArray>> _getDefaultHeaders();

    class Private;
    std::unique_ptr<Private> d;
};

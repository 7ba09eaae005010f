#pragma once

#include "data/sources/api/api_response.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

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

    QCoro::Task<ApiResponse> getData(QString path, Map query = nullptr);
    QCoro::Task<ApiResponse> postData(QString path, Map body = nullptr, bool isForm = false, bool loading = false);
    QCoro::Task<ApiResponse> putData(Map body, QString path);
    QCoro::Task<ApiResponse> deleteData(QString path);

    // A body value that a multipart form sends as a file part read from `path`.
    static Map file(const QString& path);

    QString baseUrl() const;
    QNetworkAccessManager* network() const;
    // The headers the next request will carry (rewritten before every request).
    QList<QPair<QByteArray, QByteArray>> headers() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

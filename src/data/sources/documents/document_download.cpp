/*
 * Fetches one document at a time into memory and reports through signals. start() drops the
 * running transfer, checks the address and sends the request; the reply's signals then lead to one
 * ending, finished() or failed(). m_reply marks the current transfer and is cleared before an
 * ending is announced, so a slot may call start() again at once.
 */
#include "data/sources/documents/document_download.h"

#include "data/sources/api/gateway_network.h"
#include "domain/models/lesson/lesson_media.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcDocuments, "academy.documents")

DocumentDownload::DocumentDownload(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{ }

DocumentDownload::~DocumentDownload()
{
    cancel();
}

void DocumentDownload::cancel()
{
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // abort() emits finished() synchronously, so the reply is disconnected first; otherwise
        // onFinished() would run in the middle of a cancel.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void DocumentDownload::start(const QUrl& url)
{
    cancel();
    m_url = url;
    if (!lesson_media::isOpenable(url)) {
        qCWarning(lcDocuments) << "refused to fetch a document that is not at an http(s) address:"
                               << url.scheme();
        Q_EMIT failed(Error::refusedAddress);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    GatewayNetwork::apply(*m_network, request);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply != m_reply)
            return;
        // An announced length stops the transfer early; with an unknown size (-1) only the
        // received count can. Exactly 209715200 bytes still passes.
        if (received > maxBytes || total > maxBytes) {
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            qCWarning(lcDocuments) << "document larger than" << maxBytes << "bytes, dropped";
            Q_EMIT failed(Error::tooLarge);
            return;
        }
        Q_EMIT progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void DocumentDownload::onFinished(QNetworkReply* reply)
{
    // Done before the check so that a superseded reply is freed too; deletion waits for the event
    // loop, so the reply stays readable below.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before error(), because Qt reports a 404 as an error as well and it would end up as
    // Error::network. Without any HTTP answer the status is 0 and falls through.
    if (status >= 400) {
        qCWarning(lcDocuments) << "document answered with status" << status;
        Q_EMIT failed(Error::server);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcDocuments) << "document download failed:" << reply->error();
        Q_EMIT failed(Error::network);
        return;
    }
    Q_EMIT finished(reply->readAll());
}

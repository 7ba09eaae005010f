/*
 * Downloads one release package to disk, resuming where an earlier transfer stopped, and releases
 * it under its final name only after its signature matched. A run goes from start() through
 * request() to the reply handlers, which append to the part file, and then either to
 * retryOrFail(), which asks for the rest after a pause, or to verifyPart(), which checks the file
 * on a pool thread. Each run ends in onVerified(), fail() or cancel(). The run flag and the
 * generation number are shared by all of them, so that a late timer or check result cannot touch a
 * newer run.
 */
#include "platform/updater/update_downloader.h"

#include "configration.h"
#include "core/utils/clock.h"
#include "data/sources/api/gateway_network.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThreadPool>

// The category is defined in auto_updater.cpp; both classes log under the same name.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

namespace {
// Marks a package whose signature has not been checked in this run; onVerified() takes the suffix
// off.
constexpr auto kPartSuffix = ".part";

// Called only for a result other than valid. An unreadable file counts as a disk error, since it
// says nothing about the signature itself.
UpdateDownloader::Error errorFor(UpdateSignature::Result result)
{
    switch (result) {
    case UpdateSignature::Result::missing:
        return UpdateDownloader::Error::signatureMissing;
    case UpdateSignature::Result::noKey:
        return UpdateDownloader::Error::noTrustedKey;
    case UpdateSignature::Result::unreadable:
        return UpdateDownloader::Error::disk;
    case UpdateSignature::Result::malformed:
    case UpdateSignature::Result::mismatch:
    case UpdateSignature::Result::valid:
        break;
    }
    return UpdateDownloader::Error::signatureInvalid;
}

// "bytes 100-199/200": the first byte and the total (-1 when the server does not know it).
bool parseContentRange(const QByteArray& header, qint64* first, qint64* total)
{
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch())
        return false;
    *first = m.captured(1).toLongLong();
    *total = m.captured(3) == QLatin1String("*") ? -1 : m.captured(3).toLongLong();
    return true;
}
} // namespace

UpdateDownloader::UpdateDownloader(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{ }

UpdateDownloader::~UpdateDownloader()
{
    // The part file stays on disk, so a later start can resume it.
    stopReply();
}

QString UpdateDownloader::fileNameFor(const AppcastItem& item)
{
    QString name = item.downloadUrl.fileName();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    // Dots pass the pattern above, so a name of ".." would otherwise point at the parent folder.
    // Here it becomes empty and takes the fallback name.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("DarvelAcademy-") + QString(item.version).replace(unsafe, QStringLiteral("_"))
            + QStringLiteral(".bin");
    return name.left(120);
}

// Used for the feed's address and again for every redirect target. The host is lowercased before
// the comparison, so entries of `extraHosts` must be lowercase to match.
bool UpdateDownloader::isAllowedAddress(const QUrl& url, const QUrl& feedUrl, const QStringList& extraHosts)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    if (url.scheme() == QLatin1String("http")) {
        if (!AppConfiguration::isLoopbackHost(host))
            return false;
    } else if (url.scheme() != QLatin1String("https")) {
        return false;
    }
    return host == feedUrl.host().toLower() || extraHosts.contains(host);
}

bool UpdateDownloader::prepareFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // The execute right is what lets the owner enter a folder on Unix. It is set on each start, so
    // a folder that already existed is narrowed too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(folder).isDir();
}

QString UpdateDownloader::partPath() const
{
    return finalPath() + QLatin1String(kPartSuffix);
}

QString UpdateDownloader::finalPath() const
{
    return QDir(m_settings.folder).filePath(m_fileName);
}

// A call during a run is ignored. The file name is set before the first check because fail() needs
// it to find the part file.
void UpdateDownloader::start(const AppcastItem& item)
{
    if (m_running)
        return;
    m_item = item;
    m_fileName = fileNameFor(item);
    // 0 stands for an unknown size from here on; the server's answer may fill it in.
    m_total = item.length > 0 ? item.length : 0;
    m_running = true;
    // Makes retries and signature results still under way for an earlier run stale.
    ++m_generation;

    // Checks that need no byte of the package fail before anything is fetched.
    if (item.edSignature.trimmed().isEmpty())
        return fail(Error::signatureMissing, QStringLiteral("the feed gives no signature"), false);
    if (!isAllowedAddress(item.downloadUrl, m_settings.feedUrl, m_settings.extraHosts))
        return fail(Error::refusedAddress, item.downloadUrl.toDisplayString(), false);
    // An Ed25519 public key is 32 bytes. The decoder skips characters that are not base64, so the
    // length is what reveals an unusable key.
    if (QByteArray::fromBase64(m_settings.publicKey.toLatin1()).size() != 32)
        return fail(Error::noTrustedKey, QStringLiteral("no update key for this feed"), false);
    if (m_total > maxPackageBytes)
        return fail(Error::sizeMismatch, QStringLiteral("the feed announces %1 bytes").arg(m_total), false);
    if (!prepareFolder(m_settings.folder))
        return fail(Error::disk, QStringLiteral("cannot create the download folder"), false);

    // Packages of other releases are of no more use.
    const QDir folder(m_settings.folder);
    // Everything else in the folder is deleted, hidden files included, so it must not be shared
    // with other data.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != m_fileName && name != m_fileName + QLatin1String(kPartSuffix))
            QFile::remove(folder.filePath(name));
    // A complete package of an earlier run is checked again before anything else uses it.
    if (QFile::exists(finalPath()) && !QFile::exists(partPath()))
        QFile::rename(finalPath(), partPath());

    m_file.setFileName(partPath());
    // Append keeps the bytes of an earlier run, and after a resize the next write lands at the new
    // end.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(Error::disk, m_file.errorString(), false);
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_attempt = 0;
    m_offset = m_file.size();
    // With all bytes present there is nothing left to ask for, only the signature to check. A part
    // longer than announced cannot belong to this package and is emptied below.
    if (m_total > 0 && m_offset == m_total)
        return verifyPart();
    if (m_total > 0 && m_offset > m_total) {
        m_file.resize(0);
        m_offset = 0;
    }
    request();
}

// Serves the first try, each retry and a restart from zero. With 500 bytes on disk it asks for
// "bytes=500-"; with none it sends no range and expects the whole package.
void UpdateDownloader::request()
{
    QNetworkRequest request(m_item.downloadUrl);
    // Under this policy a redirect waits for redirectAllowed(), so the handler below judges the
    // target before it is contacted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(QStringLiteral("DarvelAcademy/") + QCoreApplication::applicationVersion()));
    // The bytes on disk are the bytes sent: no transparent decompression under a range.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');

    QNetworkAccessManager* network = GatewayNetwork::manager();
    if (!network) {
        if (!m_ownNetwork)
            m_ownNetwork = new QNetworkAccessManager(this);
        network = m_ownNetwork;
    }
    GatewayNetwork::apply(*network, request);
    m_accepted = false;
    QNetworkReply* reply = network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (isAllowedAddress(target, m_settings.feedUrl, m_settings.extraHosts))
            Q_EMIT reply->redirectAllowed();
        else
            fail(Error::refusedAddress, target.toDisplayString(), false);
    });
    // The network layer may send the request again by itself after a dropped connection; the
    // answer to that is a new response, checked afresh against what is on disk.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { m_accepted = false; });
    connect(reply, &QNetworkReply::readyRead, this, &UpdateDownloader::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &UpdateDownloader::onFinished);
}

// Runs on the first bytes of each response and cuts the file to where those bytes belong. It may
// end the run or send a new request, so the caller must look at the state again afterwards.
void UpdateDownloader::onMetaData()
{
    // Set first, because request() below clears it for the new reply.
    m_accepted = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206) {
        qint64 first = 0;
        qint64 total = -1;
        if (!parseContentRange(m_reply->rawHeader("Content-Range"), &first, &total)
            || first > m_file.size()) {
            // Not a range that continues what is on disk: start again from the first byte.
            m_file.resize(0);
            m_offset = 0;
            stopReply();
            return request();
        }
        // Bytes already on disk after `first` come again; they are replaced.
        m_file.resize(first);
        m_offset = first;
        if (total > 0 && m_total > 0 && total != m_total)
            return fail(Error::sizeMismatch,
                        QStringLiteral("the server has %1 bytes, the feed %2").arg(total).arg(m_total), true);
        if (total > 0)
            m_total = total;
    } else if (status == 200) {
        // The server sent the whole package: what was on disk is replaced.
        m_file.resize(0);
        m_offset = 0;
        // A missing length reads as 0 and leaves the known total as it is.
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0 && m_total > 0 && length != m_total)
            return fail(Error::sizeMismatch,
                        QStringLiteral("the server has %1 bytes, the feed %2").arg(length).arg(m_total),
                        true);
        if (length > 0)
            m_total = length;
    }
}

void UpdateDownloader::onReadyRead()
{
    if (!m_reply || !m_running)
        return;
    if (!m_accepted) {
        onMetaData();
        if (!m_reply || !m_running || !m_accepted)
            return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206)
        return; // an error page is not the package; onFinished reports it
    const QByteArray data = m_reply->readAll();
    const qint64 limit = m_total > 0 ? m_total : maxPackageBytes;
    // Checked before writing: with a limit of 1000 and 900 on disk, 150 more bytes fail the run
    // and none of them is stored.
    if (m_file.size() + data.size() > limit)
        return fail(Error::sizeMismatch, QStringLiteral("more bytes than announced"), true);
    if (m_file.write(data) != data.size())
        return fail(Error::disk, m_file.errorString(), false);
    // Counts the bytes of earlier tries too, so progress carries on after a resumption.
    Q_EMIT progress(m_file.size(), m_total);
}

void UpdateDownloader::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    m_reply.clear();
    reply->deleteLater();
    if (!m_running)
        return;
    // Bytes that came with the end of the transfer may still be unread. onReadyRead() works on
    // m_reply, so it is set again for this call.
    if (reply->bytesAvailable() > 0) {
        m_reply = reply;
        onReadyRead();
        m_reply.clear();
        if (!m_running)
            return;
    }
    m_file.flush();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // If neither feed nor server gave a size, a finished part also ends here: it cannot be
    // recognised as whole, so it is emptied and fetched again.
    if (status == 416) {
        // Nothing after the bytes on disk: either they are the whole package, or they are stale.
        if (m_total > 0 && m_file.size() == m_total)
            return verifyPart();
        m_file.resize(0);
        m_offset = 0;
        return retryOrFail(QStringLiteral("range not satisfiable"));
    }
    // Looked at before the reply's error, which is set for HTTP errors as well; otherwise a 404
    // would be retried like a dropped connection. Only 5xx answers are worth another try.
    if (status >= 400) {
        if (status >= 500)
            return retryOrFail(QStringLiteral("HTTP %1").arg(status));
        return fail(Error::server, QStringLiteral("HTTP %1").arg(status), false);
    }
    if (reply->error() != QNetworkReply::NoError)
        return retryOrFail(reply->errorString());
    if (m_total > 0 && m_file.size() < m_total)
        return retryOrFail(QStringLiteral("the connection ended early"));
    verifyPart();
}

void UpdateDownloader::retryOrFail(const QString& detail)
{
    m_file.flush();
    // A try that brought bytes earns the full number of retries again.
    if (m_file.size() > m_offset)
        m_attempt = 0;
    if (m_attempt >= m_settings.retries)
        return fail(Error::network, detail, false);
    // With the default settings the pauses are 1000, 2000 and 4000 ms; a fourth failure in a row
    // without new bytes ends the run.
    const int delay = m_settings.retryDelayMs << m_attempt;
    ++m_attempt;
    // Both the start of the next range and the mark against which the next failure measures
    // whether bytes arrived.
    m_offset = m_file.size();
    qCInfo(lcUpdater) << "update download interrupted (" << detail << "); resuming at" << m_offset
                      << "bytes in" << delay << "ms";
    // After a cancel and a new start within the pause m_running is true again; only the number
    // tells the two runs apart.
    const quint64 generation = m_generation;
    Clock::instance().singleShot(delay, this, [this, generation] {
        if (m_running && generation == m_generation)
            request();
    });
}

void UpdateDownloader::verifyPart()
{
    // Closing writes out buffered bytes, which the other thread needs because it reads the file by
    // its path.
    m_file.close();
    // Reading and checking a large package takes a moment; the interface goes on meanwhile.
    const QPointer<UpdateDownloader> self(this);
    const quint64 generation = m_generation;
    // The worker gets copies and touches no member, since the downloader may be destroyed
    // meanwhile. The result goes through the application object for the same reason, and `self` is
    // only followed there.
    const QString path = partPath();
    const QString signature = m_item.edSignature;
    const QString key = m_settings.publicKey;
    QThreadPool::globalInstance()->start([self, generation, path, signature, key] {
        const UpdateSignature::Result result = UpdateSignature::verifyFile(path, signature, key);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, result] {
                if (self && self->m_running && self->m_generation == generation)
                    self->onVerified(result);
            },
            Qt::QueuedConnection);
    });
}

void UpdateDownloader::onVerified(UpdateSignature::Result result)
{
    // The part is deleted on every failed result. A full-size part left behind would be checked
    // again, unchanged, at the next start.
    if (result != UpdateSignature::Result::valid)
        return fail(errorFor(result), QStringLiteral("signature check: %1").arg(int(result)), true);
    // QFile::rename does not overwrite an existing file.
    QFile::remove(finalPath());
    if (!QFile::rename(partPath(), finalPath()))
        return fail(Error::disk, QStringLiteral("cannot name the package"), true);
    // Cleared before the signal, so a receiver may call start() at once.
    m_running = false;
    qCInfo(lcUpdater) << "update package verified:" << m_fileName;
    Q_EMIT verified(finalPath());
}

void UpdateDownloader::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    // Voids a pending retry or signature check. The part file is closed but kept.
    ++m_generation;
    stopReply();
    m_file.close();
    qCInfo(lcUpdater) << "update download cancelled";
    Q_EMIT cancelled();
}

// Ends the run from any state, with or without an open file or reply. `removePart` is set where
// the bytes cannot be part of a good package; otherwise they stay for resumption.
void UpdateDownloader::fail(Error error, const QString& detail, bool removePart)
{
    m_running = false;
    ++m_generation;
    stopReply();
    // Closed before the removal below, as Windows does not delete an open file.
    m_file.close();
    // An empty part is of no use for a later resumption either.
    if (!m_fileName.isEmpty() && (removePart || QFileInfo(partPath()).size() == 0))
        QFile::remove(partPath());
    qCWarning(lcUpdater) << "update download failed:" << error << detail;
    // Reported from the event loop, so a caller hears of a failure found inside start() too.
    QMetaObject::invokeMethod(
        this, [this, error, detail] { Q_EMIT failed(error, detail); }, Qt::QueuedConnection);
}

void UpdateDownloader::stopReply()
{
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply.clear();
        // abort() emits finished() at once, which would lead back into onFinished(), so the reply
        // is detached first. It is deleted later because this may run inside one of its own
        // signals.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

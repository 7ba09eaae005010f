/*
 * Serves pictures from memory, then disk, then the network. load() registers a waiter in m_pending
 * and readDisk() or fetch() hands decoding to the global thread pool; each job posts its result
 * back to this object's thread, where finish() fills the memory cache and calls the waiters.
 * m_pending, m_memory and the disk counters are touched only on that thread, so they need no lock.
 * Every path started for an address must end in finish(), or its waiters would stay pending and
 * later requests would join them for nothing.
 */
#include "data/sources/images/image_cache.h"

#include "configration.h"
#include "data/sources/api/gateway_network.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QThreadPool>
#include <QUrl>

Q_LOGGING_CATEGORY(lcImages, "academy.images")

namespace {
constexpr qint64 kDefaultMemoryBytes = 64 * 1024 * 1024;

// Decodes encoded picture bytes into a format that paints fast; a null image when they are not a
// picture the client shows. Only the formats of the web's pictures are decoded (png, jpeg, gif,
// webp), judged by their content; a picture of more than 50 million pixels is refused from its
// header, before any pixel is decoded, and one larger than 4096 on a side is scaled down while it
// is read.
QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The content decides because the bytes come without a file name, and the check below relies
    // on the detected format.
    reader.setDecideFormatFromContent(true);
    static const QList<QByteArray> allowed { "png", "jpeg", "gif", "webp" };
    if (!allowed.contains(reader.format().toLower()))
        return {};
    // The header's size is multiplied in 64 bits so that huge dimensions cannot overflow. An
    // unknown size counts as empty and is refused.
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > ImageCache::maxPixels)
        return {};
    // For example, 8000 x 4000 is 32 million pixels, so it is accepted and read as 4096 x 2048.
    if (size.width() > ImageCache::maxSide || size.height() > ImageCache::maxSide)
        reader.setScaledSize(size.scaled(ImageCache::maxSide, ImageCache::maxSide, Qt::KeepAspectRatio));
    // Applies the orientation stored in the picture's metadata, which the reader otherwise
    // ignores. A quarter turn keeps within the limit because both sides share the same bound.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

bool fetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http");
}
} // namespace

ImageCache& ImageCache::instance()
{
    // Never destroyed: decoding jobs may still post results while the process ends.
    static ImageCache* cache = new ImageCache;
    return *cache;
}

ImageCache::ImageCache() : m_memory(kDefaultMemoryBytes)
{
    setObjectName(QStringLiteral("imageCache"));
}

void ImageCache::setMemoryLimit(qint64 bytes)
{
    // Lowering the limit evicts at once. At 0 nothing is held, since finish() charges at least 1
    // for a picture.
    m_memory.setMaxCost(qMax<qint64>(0, bytes));
}

qint64 ImageCache::memoryLimit() const
{
    return m_memory.maxCost();
}

qint64 ImageCache::memoryUsed() const
{
    return m_memory.totalCost();
}

void ImageCache::clearMemory()
{
    m_memory.clear();
}

void ImageCache::setDiskDirectory(const QString& dir)
{
    m_diskDir = dir;
}

QString ImageCache::diskDirectory() const
{
    // An empty result turns the disk copy off: diskPath() is then empty too, readDisk() goes
    // straight to the network and fetch() writes nothing.
    if (!m_diskDir.isEmpty())
        return m_diskDir;
    const QString base = AppConfiguration::dataDir();
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("image-cache"));
}

QString ImageCache::diskPath(const QString& url) const
{
    const QString dir = diskDirectory();
    if (dir.isEmpty())
        return {};
    // The address never becomes part of the path: only its hash does.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(dir).filePath(QString::fromLatin1(hash));
}

void ImageCache::clearDisk()
{
    // Forgets the measured size, so the next download measures the folder again through a trim.
    m_diskBytes = -1;
    const QString dir = diskDirectory();
    if (dir.isEmpty())
        return;
    QDir d(dir);
    for (const QString& name : d.entryList(QDir::Files))
        d.remove(name);
}

qint64 ImageCache::trimDisk(const QString& dir, qint64 limit)
{
    QDir d(dir);
    const QFileInfoList files = d.entryInfoList(QDir::Files, QDir::Time); // newest first
    qint64 total = 0;
    bool full = false;
    // With a limit of 100 and sizes 60, 50, 10 from newest to oldest, 60 stays, 50 would make 110
    // and is removed, and 10 goes as well although it would fit; the result is 60.
    for (const QFileInfo& f : files) {
        // Everything older than the first copy that does not fit goes too.
        full = full || total + f.size() > limit;
        // A copy that cannot be removed is still counted, so the returned total matches what is
        // left on disk.
        if (full && QFile::remove(f.absoluteFilePath()))
            continue;
        total += f.size();
    }
    return total;
}

QImage ImageCache::cached(const QString& url) const
{
    // A lookup also marks the picture as recently used in QCache, which delays its eviction.
    if (const QImage* hit = m_memory.object(url))
        return *hit;
    return {};
}

QNetworkAccessManager* ImageCache::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return m_network;
}

void ImageCache::load(const QString& url, QObject* context, Done done, Progress progress)
{
    // The flag tells a caller that passed no context, which is always served, from one whose
    // context has since been destroyed, which is skipped.
    Waiter waiter { context, context != nullptr, std::move(done), std::move(progress) };
    // Queued even when the answer is known, so `done` never runs inside load() and a caller can
    // finish its own setup first.
    auto deliver = [this](Waiter w, QImage image) {
        QMetaObject::invokeMethod(
            this,
            [w = std::move(w), image = std::move(image)] {
                if (w.alive() && w.done)
                    w.done(image);
            },
            Qt::QueuedConnection);
    };
    if (const QImage* hit = m_memory.object(url)) {
        deliver(std::move(waiter), *hit);
        return;
    }
    if (!fetchable(QUrl(url))) {
        deliver(std::move(waiter), QImage());
        return;
    }
    // The address is already being read or downloaded: this waiter shares that result, and
    // finish() serves them all in the order they asked.
    auto it = m_pending.find(url);
    if (it != m_pending.end()) {
        it->append(std::move(waiter));
        return;
    }
    m_pending.insert(url, { std::move(waiter) });
    readDisk(url);
}

void ImageCache::readDisk(const QString& url)
{
    const QString path = diskPath(url);
    if (path.isEmpty() || !QFile::exists(path)) {
        fetch(url);
        return;
    }
    QThreadPool::globalInstance()->start([this, url, path] {
        QImage image;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            image = decode(file.readAll());
            file.close();
        }
        // Setting the time needs an open file, and ReadWrite keeps the content where WriteOnly
        // would truncate it.
        if (image.isNull())
            QFile::remove(path); // a damaged copy is fetched again
        else if (file.open(QIODevice::ReadWrite))
            // Marks the copy as recently used for trimming.
            file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        // Both outcomes go back to this object's thread, because fetch() and finish() use the
        // network manager and the shared maps.
        QMetaObject::invokeMethod(
            this,
            [this, url, image] {
                if (image.isNull())
                    fetch(url);
                else
                    finish(url, image);
            },
            Qt::QueuedConnection);
    });
}

void ImageCache::fetch(const QString& url)
{
    ++m_networkFetches;
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Pictures travel with the gateway's proxy, time-out, HTTP/2 choice and TLS rule.
    GatewayNetwork::apply(*network(), request);
    QNetworkReply* reply = network()->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, url, reply](qint64 received, qint64 total) {
        // abort() makes the reply emit finished() with an error, so the handler below gives the
        // waiters a null image; nothing more is needed here.
        if (received > m_maxDownload) {
            qCWarning(lcImages) << "picture too large, abandoned:" << QUrl(url).toDisplayString();
            reply->abort();
            return;
        }
        // A copy is walked because a progress callback may call load() and change m_pending during
        // the loop.
        const auto waiters = m_pending.value(url);
        for (const Waiter& w : waiters)
            if (w.alive() && w.progress)
                w.progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            qCDebug(lcImages) << "picture failed:" << QUrl(url).toDisplayString() << reply->errorString();
            finish(url, QImage());
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString path = diskPath(url);
        const QString dir = QFileInfo(path).absolutePath();
        // The folder is measured once, then followed write by write; it is trimmed (in the same
        // background job, to nine tenths of its limit) only when the writes take it over the limit.
        if (dir != m_countedDir) {
            m_countedDir = dir;
            m_diskBytes = -1;
        }
        if (m_diskBytes >= 0)
            m_diskBytes += bytes.size();
        // A negative count means the folder is not measured yet, and the trim doubles as the
        // measurement. While one trim runs no other is started, so two jobs do not delete from the
        // folder together.
        const bool trim = !path.isEmpty() && !m_trimming && (m_diskBytes < 0 || m_diskBytes > m_diskLimit);
        if (trim)
            m_trimming = true;
        // Going below the limit leaves room for further writes before the next trim. With the
        // default limit of 268435456 bytes this gives 241591905.
        const qint64 trimTo = m_diskLimit / 10 * 9;
        QThreadPool::globalInstance()->start([this, url, bytes, path, dir, trim, trimTo] {
            const QImage image = decode(bytes);
            // Only bytes that decode are stored. Without commit() QSaveFile discards its temporary
            // file, so a short write leaves no partial picture under `path`.
            if (!image.isNull() && !path.isEmpty()) {
                QDir().mkpath(dir);
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                    file.commit();
            }
            // Runs after the write so that the new copy is part of the total.
            const qint64 remaining = trim ? trimDisk(dir, trimTo) : -1;
            QMetaObject::invokeMethod(
                this,
                [this, url, image, dir, trim, remaining] {
                    if (trim) {
                        m_trimming = false;
                        // The folder may have been changed while the job ran; its total must not
                        // be credited to another folder.
                        if (dir == m_countedDir)
                            m_diskBytes = remaining;
                    }
                    finish(url, image);
                },
                Qt::QueuedConnection);
        });
    });
}

void ImageCache::finish(const QString& url, const QImage& image)
{
    // Taken out before any callback runs, so a callback that asks for the same address again
    // starts afresh instead of joining a finished list.
    const QList<Waiter> waiters = m_pending.take(url);
    // QCache owns the new copy and charges its size in bytes. It may drop a picture bigger than
    // the whole limit at once, so the waiters get `image` itself and not a lookup.
    if (!image.isNull())
        m_memory.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    for (const Waiter& w : waiters)
        if (w.alive() && w.done)
            w.done(image);
}

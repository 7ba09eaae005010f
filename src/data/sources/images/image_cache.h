#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Network pictures for every view: one download per address however many views ask at once, a
// disk copy under <data dir>/image-cache (file named by the SHA-1 of the address), and a memory
// cache bounded in bytes. Decoding and disk work run off the interface thread; callbacks come back
// on it, and never after their context object was destroyed.
class ImageCache : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QImage&)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static ImageCache& instance();

    // Pictures are png, jpeg, gif or webp; one of more pixels than this is refused unread, and one
    // longer than `maxSide` on a side is scaled down to it while it is decoded.
    static constexpr qint64 maxPixels = 50'000'000;
    static constexpr int maxSide = 4096;

    // Delivers the picture at `url` to `done` (a null image when it cannot be loaded), always
    // asynchronously; `progress` follows the download (total is -1 while unknown). Only http and
    // https addresses are fetched.
    void load(const QString& url, QObject* context, Done done, Progress progress = {});
    // The decoded picture when it is in memory; a null image otherwise.
    QImage cached(const QString& url) const;

    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const;
    qint64 memoryUsed() const;
    void clearMemory();

    // The disk folder; by default <AppConfiguration::dataDir()>/image-cache, read at each use.
    void setDiskDirectory(const QString& dir);
    QString diskDirectory() const;
    QString diskPath(const QString& url) const;
    void clearDisk();
    // The disk folder is trimmed to this size, least recently used first (256 MB by default).
    void setDiskLimit(qint64 bytes) { m_diskLimit = bytes; }
    qint64 diskLimit() const { return m_diskLimit; }
    // Removes the least recently used copies until the folder holds at most `limit` bytes; returns
    // the bytes left.
    static qint64 trimDisk(const QString& dir, qint64 limit);

    // Downloads bigger than this are abandoned (a picture, not a video).
    void setMaxDownloadBytes(qint64 bytes) { m_maxDownload = bytes; }
    int pendingCount() const { return int(m_pending.size()); }
    // Requests sent to the network since start (diagnostics and benchmarks).
    quint64 networkFetches() const { return m_networkFetches; }

private:
    ImageCache();
    struct Waiter
    {
        QPointer<QObject> context;
        bool hadContext = false;
        Done done;
        Progress progress;
        bool alive() const { return !hadContext || context; }
    };
    void readDisk(const QString& url);
    void fetch(const QString& url);
    void finish(const QString& url, const QImage& image);
    QNetworkAccessManager* network();

    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_pending;
    QString m_diskDir;
    QNetworkAccessManager* m_network = nullptr;
    qint64 m_maxDownload = 32 * 1024 * 1024;
    qint64 m_diskLimit = 256 * 1024 * 1024;
    // The size of the disk folder `m_countedDir` (-1 until it is measured) and whether a trim runs.
    QString m_countedDir;
    qint64 m_diskBytes = -1;
    bool m_trimming = false;
    quint64 m_networkFetches = 0;
};

/*
 * Drives the shared image cache through real HTTP downloads from a loopback server and checks what
 * reaches its memory, its disk folder and its callbacks. The server counts requests and can hold
 * replies back, so a test can tell a download from a cache hit. The cache is one instance for the
 * whole run: initTestCase points it at a temporary folder before the first load, and init empties
 * memory and disk before each test. The server's request counts are not reset, so tests that share
 * a picture compare against a count taken earlier.
 */
#include "data/sources/images/image_cache.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// A loopback HTTP server for pictures: counts the requests per path and can hold replies back
// until released, so requests really overlap.
class PictureServer : public QObject
{
public:
    // No port is given to listen(), so the system picks a free one; url() reads it back, which is
    // why addresses must be built after construction. Connecting to lambdas needs no Q_OBJECT
    // here.
    PictureServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
                // A socket frees itself once its connection closes, so a pointer kept for later
                // can go stale; m_held guards against that with QPointer.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    // PNG is lossless, so a test can compare the exact colour of a pixel after download and
    // decoding.
    void addPicture(const QString& path, const QSize& size, QColor color = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_bodies.insert(path, buffer.data());
    }
    void addRaw(const QString& path, const QByteArray& body) { m_bodies.insert(path, body); }
    int hits(const QString& path) const { return m_hits.value(path); }
    // Switching holding off answers the requests collected so far; later ones are answered at
    // once.
    void setHolding(bool holding)
    {
        m_holding = holding;
        if (!holding) {
            // The list is emptied before the first reply goes out, so the loop works on its own
            // copy and m_held is ready for the next hold.
            const auto held = std::exchange(m_held, {});
            for (const auto& h : held)
                if (h.first)
                    reply(h.first, h.second);
        }
    }

private:
    // A request may arrive in several pieces, so bytes pile up per socket until the blank line
    // that ends the headers. Only the request line is used.
    void onRead(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /a.png HTTP/1.1" splits into three parts; the second without its slash gives
        // "a.png", the key used by addPicture() and hits().
        const QList<QByteArray> parts = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = parts.size() > 1 ? QString::fromLatin1(parts.at(1).mid(1)) : QString();
        // Counted before the reply is sent or held, so a test can wait for the request to arrive
        // while its answer is still outstanding.
        m_hits[path]++;
        if (m_holding)
            m_held.append({ socket, path });
        else
            reply(socket, path);
    }
    void reply(QTcpSocket* socket, const QString& path)
    {
        const bool found = m_bodies.contains(path);
        const QByteArray body = found ? m_bodies.value(path) : QByteArray("not found");
        QByteArray head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        // Every body is labelled image/png, including text and error replies, so this header says
        // nothing about the real content. The exact Content-Length gives the client a known total
        // for progress.
        head += "Content-Type: image/png\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n";
        socket->write(head + body);
        // Closes only after the pending bytes are written, so the body is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_bodies;
    QHash<QString, int> m_hits;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_held;
    bool m_holding = false;
};

class TestImageCache : public QObject
{
    Q_OBJECT

private:
    ImageCache& cache() { return ImageCache::instance(); }
    QTemporaryDir m_dir;
    PictureServer* m_server = nullptr;

    // Loads `url` and waits for the answer.
    QImage loadNow(const QString& url)
    {
        // A separate flag is needed because a null image is a valid answer and cannot stand for
        // "not answered yet".
        bool done = false;
        QImage result;
        cache().load(url, this, [&](const QImage& image) {
            result = image;
            done = true;
        });
        // Runs the event loop while waiting, which the server needs too, since it lives in the
        // same thread. After ten seconds a warning is printed and the null image is returned, as
        // for a failed load.
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("no answer for %s", qPrintable(url));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        cache().setDiskDirectory(m_dir.filePath(QStringLiteral("image-cache")));
        m_server = new PictureServer;
        m_server->addPicture(QStringLiteral("a.png"), { 40, 30 });
        // The red value is i * 40, so p1 is (40, 0, 0) and p5 is (200, 0, 0); the disk test relies
        // on p1's colour.
        for (int i = 0; i < 6; ++i)
            m_server->addPicture(QStringLiteral("p%1.png").arg(i), { 100, 100 }, QColor(i * 40, 0, 0));
        m_server->addRaw(QStringLiteral("broken.png"), "this is not a picture");
    }

    // Runs before each test function and each data row. The memory limit is put back as well,
    // because memoryBoundIsBytes lowers it. The disk limit is not, so a test that changes it must
    // restore it.
    void init()
    {
        cache().setMemoryLimit(64 * 1024 * 1024);
        cache().clearMemory();
        cache().clearDisk();
    }

    void cleanupTestCase() { delete m_server; }

    void oneDownloadForConcurrentRequests()
    {
        const QString url = m_server->url(QStringLiteral("a.png"));
        // Replies are held so that all twelve loads are made while the first download is still
        // open.
        m_server->setHolding(true);
        constexpr int kViews = 12;
        int answered = 0;
        QList<QSize> sizes;
        for (int i = 0; i < kViews; ++i)
            cache().load(url, this, [&](const QImage& image) {
                ++answered;
                sizes << image.size();
            });
        // The absolute count works because no other test asks for a.png; a new test using it would
        // break this one.
        QTRY_COMPARE(m_server->hits(QStringLiteral("a.png")), 1);
        // Twelve callers share one pending entry, which is gone again once they are answered.
        QCOMPARE(cache().pendingCount(), 1);
        m_server->setHolding(false);
        QTRY_COMPARE(answered, kViews);
        for (const QSize& s : sizes)
            QCOMPARE(s, QSize(40, 30));
        QCOMPARE(m_server->hits(QStringLiteral("a.png")), 1);
        QCOMPARE(cache().pendingCount(), 0);
        QCOMPARE(cache().cached(url).size(), QSize(40, 30));
        QVERIFY(QFile::exists(cache().diskPath(url)));
    }

    // Only the web's picture formats are decoded, whatever the address says; a picture too large
    // is refused from its header, and a long one is scaled down while it is read.
    void onlyPicturesOfASaneKind_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("expected"); // 0 x 0 (a null image): refused
        // If Qt has no plugin that writes a format, save() fails and the result is empty; the webp
        // row then cannot give its 30 x 20.
        const auto encoded = [](const QImage& image, const char* format) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format);
            return buffer.data();
        };
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QTest::newRow("png") << encoded(small, "PNG") << QSize(30, 20);
        QTest::newRow("jpeg") << encoded(small, "JPG") << QSize(30, 20);
        // Qt reads GIF but does not write it: the smallest GIF there is, one pixel.
        QTest::newRow("gif") << QByteArray::fromHex(
            "47494638396101000100800000000000ffffff21f90401000000002c00000000"
            "010001000002024401003b")
                             << QSize(1, 1);
        QTest::newRow("webp") << encoded(small, "WEBP") << QSize(30, 20);
        QTest::newRow("tiff") << encoded(small, "TIFF") << QSize(0, 0);
        QTest::newRow("bmp") << encoded(small, "BMP") << QSize(0, 0);
        QTest::newRow("ppm") << encoded(small, "PPM") << QSize(0, 0);
        QTest::newRow("svg") << QByteArray(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
            "<rect width=\"30\" height=\"20\"/></svg>")
                             << QSize(0, 0);
        // One bit per pixel keeps these small in the test; their pixel counts are what matter.
        QImage wide(8192, 1024, QImage::Format_Mono);
        wide.fill(0);
        // Both sides are halved, so the proportions are kept.
        QTest::newRow("8192 x 1024: read at 4096 x 512") << encoded(wide, "PNG") << QSize(4096, 512);
        QImage huge(10000, 6000, QImage::Format_Mono);
        huge.fill(0);
        QTest::newRow("60 million pixels: refused") << encoded(huge, "PNG") << QSize(0, 0);
    }

    void onlyPicturesOfASaneKind()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, expected);
        // Static, so it counts on across the data rows and each gets its own address. The name
        // ends in .png for all formats, so only the bytes can decide.
        static int row = 0;
        const QString path = QStringLiteral("kind-%1.png").arg(++row);
        m_server->addRaw(path, bytes);
        const QImage image = loadNow(m_server->url(path));
        QCOMPARE(image.size(), expected);
        // What was refused is not kept on disk either.
        QCOMPARE(QFile::exists(cache().diskPath(m_server->url(path))), !expected.isEmpty());
    }

    void progressIsReported()
    {
        const QString url = m_server->url(QStringLiteral("p0.png"));
        // The start values are ones a real report would not leave: Qt uses -1 for an unknown
        // total, so -2 shows that no report came.
        qint64 lastReceived = -1, lastTotal = -2;
        bool done = false;
        cache().load(
            url, this, [&](const QImage&) { done = true; },
            [&](qint64 received, qint64 total) {
                lastReceived = received;
                lastTotal = total;
            });
        QTRY_VERIFY(done);
        QVERIFY(lastReceived > 0);
        QCOMPARE(lastTotal, lastReceived);
    }

    void memoryBoundIsBytes()
    {
        // Each 100 x 100 RGB32 picture costs 40,000 bytes; room for three.
        const qint64 oneImage = 100 * 100 * 4;
        // The limit is 120,100 bytes. Three pictures take 120,000 and a fourth would make 160,000,
        // so after six loads three remain: p0 is gone and p5 is still there.
        cache().setMemoryLimit(3 * oneImage + 100);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!loadNow(m_server->url(QStringLiteral("p%1.png").arg(i))).isNull());
        QVERIFY(cache().memoryUsed() <= cache().memoryLimit());
        QCOMPARE(cache().memoryUsed(), 3 * oneImage);
        QVERIFY(cache().cached(m_server->url(QStringLiteral("p0.png"))).isNull());
        QVERIFY(!cache().cached(m_server->url(QStringLiteral("p5.png"))).isNull());
    }

    void diskServesAfterMemoryEviction()
    {
        const QString url = m_server->url(QStringLiteral("p1.png"));
        const int before = m_server->hits(QStringLiteral("p1.png"));
        QVERIFY(!loadNow(url).isNull());
        QCOMPARE(m_server->hits(QStringLiteral("p1.png")), before + 1);
        // Without this the second load would be answered from memory and would prove nothing about
        // the disk copy.
        cache().clearMemory();
        QVERIFY(cache().cached(url).isNull());
        const QImage again = loadNow(url);
        QCOMPARE(again.size(), QSize(100, 100));
        QCOMPARE(again.pixelColor(5, 5), QColor(40, 0, 0));
        QCOMPARE(m_server->hits(QStringLiteral("p1.png")), before + 1);
        // The disk copy is named by the address's hash, inside the cache folder.
        const QString path = cache().diskPath(url);
        QCOMPARE(QFileInfo(path).absolutePath(),
                 QDir(m_dir.filePath(QStringLiteral("image-cache"))).absolutePath());
        QCOMPARE(QFileInfo(path).fileName().size(), 40);
    }

    void damagedDiskCopyIsFetchedAgain()
    {
        const QString url = m_server->url(QStringLiteral("p2.png"));
        QVERIFY(!loadNow(url).isNull());
        const int hits = m_server->hits(QStringLiteral("p2.png"));
        QFile file(cache().diskPath(url));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbage");
        file.close();
        // The good decoded picture must leave memory, or the damaged file would not be read at
        // all.
        cache().clearMemory();
        QVERIFY(!loadNow(url).isNull());
        QCOMPARE(m_server->hits(QStringLiteral("p2.png")), hits + 1);
    }

    void failuresGiveNullImage_data()
    {
        QTest::addColumn<QString>("url");
        // Whether the cache's fetch counter should rise. A refused connection counts as a fetch;
        // an empty, local or relative address must be turned down before one starts.
        QTest::addColumn<bool>("reachesNetwork");
        QTest::newRow("404") << QStringLiteral("missing.png") << true;
        QTest::newRow("not a picture") << QStringLiteral("broken.png") << true;
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:1/x.png") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("local file") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("relative") << QStringLiteral("uploads/x.png") << false;
    }

    void failuresGiveNullImage()
    {
        QFETCH(QString, url);
        QFETCH(bool, reachesNetwork);
        // Bare names become server addresses. The "refused" row already has a scheme, and the
        // "relative" row must stay relative.
        if (reachesNetwork && !url.contains(u':'))
            url = m_server->url(url);
        const quint64 fetches = cache().networkFetches();
        bool called = false;
        // Starts as a real 1 x 1 image, so a null result can only come from the callback.
        QImage result(1, 1, QImage::Format_RGB32);
        cache().load(url, this, [&](const QImage& image) {
            called = true;
            result = image;
        });
        QVERIFY(!called); // always asynchronous
        QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
        QVERIFY(result.isNull());
        QCOMPARE(cache().networkFetches() > fetches, reachesNetwork);
        if (!url.isEmpty())
            QVERIFY(!QFile::exists(cache().diskPath(url)));
        QVERIFY(cache().cached(url).isNull());
    }

    void noCallbackAfterContextDestroyed()
    {
        const QString url = m_server->url(QStringLiteral("p3.png"));
        m_server->setHolding(true);
        auto* context = new QObject;
        bool gone = false, survivor = false;
        cache().load(url, context, [&](const QImage&) { gone = true; });
        cache().load(url, this, [&](const QImage&) { survivor = true; });
        QTRY_VERIFY(m_server->hits(QStringLiteral("p3.png")) >= 1);
        // The context dies while the reply is held, with both callers waiting on the same address.
        delete context;
        m_server->setHolding(false);
        // Waiting for the surviving caller shows the answer was delivered before `gone` is
        // checked.
        QTRY_VERIFY(survivor);
        QVERIFY(!gone);
    }

    void diskIsTrimmedOldestFirst()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 5; ++i) {
            QFile f(dir.filePath(QStringLiteral("f%1").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'x'));
            // Written out before the time is set, because a write at closing would move the
            // modification time to now.
            f.flush();
            // f0 is the oldest, f4 the newest.
            QVERIFY(f.setFileTime(now.addSecs(-100 + i * 10), QFileDevice::FileModificationTime));
        }
        // Five files make 5,000 bytes. Removing f0, f1 and f2 brings that under 2,500, and the
        // value returned is the 2,000 bytes left, not the bytes removed.
        QCOMPARE(ImageCache::trimDisk(dir.path(), 2500), qint64(2000));
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList { QStringLiteral("f3"), QStringLiteral("f4") }));
    }

    void diskFolderFollowsItsLimitWhileLoading()
    {
        // p1 to p5 differ only in colour: their copies are about the same size.
        const QString first = m_server->url(QStringLiteral("p1.png"));
        QVERIFY(!loadNow(first).isNull());
        const qint64 one = QFileInfo(cache().diskPath(first)).size();
        QVERIFY(one > 0);
        // Multiplied before dividing, so integer arithmetic keeps the half: a 401-byte copy gives
        // 1,002.
        const qint64 limit = one * 5 / 2;
        cache().setDiskLimit(limit);
        for (int i = 2; i < 6; ++i)
            QVERIFY(!loadNow(m_server->url(QStringLiteral("p%1.png").arg(i))).isNull());
        qint64 bytes = 0;
        const QFileInfoList files = QDir(cache().diskDirectory()).entryInfoList(QDir::Files);
        for (const QFileInfo& f : files)
            bytes += f.size();
        // Restored before the checks, because a failed check returns from the function and would
        // leave the small limit to later tests.
        cache().setDiskLimit(256 * 1024 * 1024);
        QVERIFY2(bytes <= limit, qPrintable(QStringLiteral("%1 bytes on disk").arg(bytes)));
        // Trimmed to nine tenths of two and a half copies: the two newest stay.
        QCOMPARE(files.size(), 2);
    }

    void memoryHitIsStillAsynchronous()
    {
        const QString url = m_server->url(QStringLiteral("p4.png"));
        QVERIFY(!loadNow(url).isNull());
        const int hits = m_server->hits(QStringLiteral("p4.png"));
        bool called = false;
        // Set only by a non-null image, so a failed load would time out below.
        cache().load(url, this, [&](const QImage& image) { called = !image.isNull(); });
        QVERIFY(!called);
        QTRY_VERIFY(called);
        QCOMPARE(m_server->hits(QStringLiteral("p4.png")), hits);
    }
};

QTEST_GUILESS_MAIN(TestImageCache)
#include "tst_image_cache.moc"

// Image cache costs: a memory hit, a miss served from the disk copy, and a miss fetched over
// loopback HTTP (decode and disk write included).
#include "data/sources/images/image_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Serves one PNG for every GET.
class OnePictureServer : public QTcpServer
{
public:
    // Listens on loopback with a port chosen by the system, which the fixture reads back for its
    // address. The reply goes out once the blank line ending the request headers is seen.
    explicit OnePictureServer(const QByteArray& png) : m_png(png)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    // Closes only after the pending bytes are written, so the picture is not cut
                    // short.
                    socket->disconnectFromHost();
                });
                // Each request has its own connection; without this the closed sockets would pile
                // up until the server is destroyed.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }

private:
    QByteArray m_png;
};

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<OnePictureServer> server;
    QString url;

    Fixture()
    {
        // A 600 x 400 picture with some detail, about the size of a course cover.
        QImage image(600, 400, QImage::Format_RGB32);
        // The masks wrap each colour at 256, so x = 40 gives 280 and then 24. Neighbouring pixels
        // differ, which keeps the PNG from shrinking to almost nothing.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        server = std::make_unique<OnePictureServer>(buffer.data());
        url = QStringLiteral("http://127.0.0.1:%1/cover.png").arg(server->serverPort());
        // A fresh temporary directory keeps copies from earlier runs out of the figures and is
        // removed with the fixture.
        ImageCache::instance().setDiskDirectory(dir.filePath(QStringLiteral("image-cache")));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Turns the cache's callback into a blocking call. The callback has to come after load() has
// returned, since quit() has no effect on a loop that is not yet running. A null image means there
// was no picture.
QImage loadAndWait(const QString& url)
{
    QEventLoop loop;
    QImage result;
    ImageCache::instance().load(url, nullptr, [&](const QImage& image) {
        result = image;
        loop.quit();
    });
    loop.exec();
    return result;
}
} // namespace

static void BM_MemoryHit(benchmark::State& state)
{
    Fixture& f = fixture();
    // The untimed first load puts the picture into memory, so the loop below measures lookups
    // only.
    if (loadAndWait(f.url).isNull())
        state.SkipWithError("no picture");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageCache::instance().cached(f.url));
}
BENCHMARK(BM_MemoryHit);

// The same hit by way of load(), so the time also includes the callback and a turn of the event
// loop.
static void BM_MemoryHitThroughLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    loadAndWait(f.url);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadAndWait(f.url));
}
BENCHMARK(BM_MemoryHitThroughLoad)->Unit(benchmark::kMicrosecond);

static void BM_DiskMiss(benchmark::State& state)
{
    Fixture& f = fixture();
    loadAndWait(f.url);
    // Counted after the first load, which may go to the network; a later change means the disk
    // copy was not used.
    const quint64 fetches = ImageCache::instance().networkFetches();
    for (auto _ : state) {
        // Only the memory is emptied and the disk copy stays. The clearing is part of the measured
        // time.
        ImageCache::instance().clearMemory();
        benchmark::DoNotOptimize(loadAndWait(f.url));
    }
    if (ImageCache::instance().networkFetches() != fetches)
        state.SkipWithError("went to the network");
}
BENCHMARK(BM_DiskMiss)->Unit(benchmark::kMillisecond);

static void BM_NetworkMiss(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        ImageCache::instance().clearMemory();
        // With the disk copy gone as well, each pass has to fetch, decode and store the picture
        // again.
        ImageCache::instance().clearDisk();
        benchmark::DoNotOptimize(loadAndWait(f.url));
    }
}
BENCHMARK(BM_NetworkMiss)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must exist before the first benchmark builds the fixture, whose sockets and event loops
    // depend on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The gateway's network settings hold for every connection of the client: its own calls, pictures,
// update checks and crash reports go through the gateway's proxy, and carry its time-out, HTTP/2
// choice and TLS rule, though each keeps a network manager of its own.
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/api/gateway_network.h"
#include "data/sources/images/image_cache.h"
#include "platform/crash/crash_reporter.h"
#include "platform/updater/auto_updater.h"
#include "support/client_env.h"
#include "unit/local_http_stub.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One part of the client that goes on the network, started against the server at `root`
// ("http://127.0.0.1:PORT") and watched until its request ends.
class NetworkUser : public QObject
{
public:
    NetworkUser(const QString& kind, const QString& root, const QString& dataDir) : m_kind(kind)
    {
        if (kind == QLatin1String("gateway")) {
            m_call = call();
        } else if (kind == QLatin1String("picture")) {
            ImageCache::instance().load(url(root), this, [this](const QImage& image) {
                outcome = image.isNull() ? QStringLiteral("no picture") : QStringLiteral("picture");
            });
        } else if (kind == QLatin1String("update check")) {
            m_updater = std::make_unique<AutoUpdater>();
            m_updater->setCurrentVersion(QStringLiteral("1.2.0"));
            QVERIFY(m_updater->setFeedURL(QUrl(url(root))));
            connect(m_updater.get(), &AutoUpdater::noUpdateFound, this, [this] { outcome = "no update"; });
            connect(m_updater.get(), &AutoUpdater::updateFound, this, [this] { outcome = "update"; });
            connect(m_updater.get(), &AutoUpdater::checkFailed, this, [this] { outcome = "check failed"; });
            m_updater->checkForUpdatesInBackground();
        } else {
            QDir().mkpath(CrashReporter::reportsFolder(dataDir));
            QFile report(QDir(CrashReporter::reportsFolder(dataDir)).filePath("20260101T100000Z.txt"));
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write("Darvel Academy crash report\nversion: 1.0.0\nsignal: 11 SIGSEGV\n");
            report.close();
            m_reporter = std::make_unique<CrashReporter>(dataDir, QUrl(url(root)));
            connect(m_reporter.get(), &CrashReporter::finished, this, [this](int sent, int) {
                outcome = sent == 1 ? QStringLiteral("sent") : QStringLiteral("kept");
            });
            m_reporter->sendPendingReports();
        }
    }

    // Where this part sends its request.
    QString url(const QString& root) const
    {
        if (m_kind == QLatin1String("gateway"))
            return root + QStringLiteral("/api/v1/home");
        if (m_kind == QLatin1String("picture"))
            return root + QStringLiteral("/pictures/")
                + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png");
        if (m_kind == QLatin1String("update check"))
            return root + QStringLiteral("/appcast.xml");
        return root + QStringLiteral("/api/v1/crash-reports");
    }

    // The replies of this part still on the line.
    QList<QNetworkReply*> inFlight() const
    {
        // Pictures have a manager of their own; the update check and crash reports go out on the
        // gateway's manager once there is one.
        const QObject* owner = m_kind == QLatin1String("picture")
            ? static_cast<QObject*>(&ImageCache::instance())
            : static_cast<QObject*>(Utiles::dio().network());
        QList<QNetworkReply*> replies;
        for (QNetworkReply* reply : owner->findChildren<QNetworkReply*>())
            if (!reply->isFinished())
                replies << reply;
        return replies;
    }

    // "ok", "failed", "picture", "no picture", "update", "no update", "check failed", "sent",
    // "kept"; empty while under way.
    QString outcome;

private:
    QCoro::Task<void> call()
    {
        const ApiResponse r = co_await Utiles::dio().getData(EndPoints::home);
        outcome = r.error ? QStringLiteral("failed") : QStringLiteral("ok");
    }

    QString m_kind;
    std::optional<QCoro::Task<void>> m_call;
    std::unique_ptr<AutoUpdater> m_updater;
    std::unique_ptr<CrashReporter> m_reporter;
};

QByteArray pngPicture()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

class TestGatewayNetwork : public QObject
{
    Q_OBJECT

    ClientEnv m_env;
    QTemporaryDir m_pictures;

    void startOn(const QString& root) { m_env.setUp(root + QStringLiteral("/api/v1/")); }

    // The parts of the client on the network, with what each makes of a request that succeeds and
    // of one that fails.
    static void everyUser()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("failure");
        QTest::newRow("gateway") << "gateway"
                                 << "ok"
                                 << "failed";
        QTest::newRow("picture") << "picture"
                                 << "picture"
                                 << "no picture";
        QTest::newRow("update check") << "update check"
                                      << "no update"
                                      << "check failed";
        QTest::newRow("crash report") << "crash report"
                                      << "sent"
                                      << "kept";
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pictures.isValid());
        ImageCache::instance().setDiskDirectory(m_pictures.path());
    }

    void cleanup()
    {
        m_env.tearDown();
        ImageCache::instance().clearMemory();
        ImageCache::instance().clearDisk();
    }

    void goesThroughTheGatewayProxy_data() { everyUser(); }

    // Nothing listens at the address itself: the request arrives only through the gateway's proxy,
    // which sees the whole address and answers in its place.
    void goesThroughTheGatewayProxy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, success);
        LocalHttpStub proxy;
        QVERIFY(proxy.listen());
        const QUrl proxyUrl(proxy.url(QString()));
        if (kind == QLatin1String("picture"))
            proxy.answer(200, pngPicture(), "image/png");
        else if (kind == QLatin1String("update check"))
            proxy.answer(200,
                         "<?xml version=\"1.0\"?><rss version=\"2.0\" "
                         "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                         "<item><enclosure url=\"https://updates.example/a.msi\" length=\"1\" "
                         "sparkle:version=\"1.0.0\"/></item></channel></rss>",
                         "application/xml");
        else
            proxy.answer(200, R"({"status":true})");

        const QString nowhere = QStringLiteral("http://127.0.0.1:9");
        startOn(nowhere);
        NetworkSettings settings;
        settings.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, proxyUrl.host(), quint16(proxyUrl.port()));
        Utiles::dio().setNetworkSettings(settings);

        QTemporaryDir dataDir;
        NetworkUser user(kind, nowhere, dataDir.path());
        QTRY_VERIFY(!user.outcome.isEmpty());
        QCOMPARE(user.outcome, success);
        QCOMPARE(proxy.requests().size(), 1);
        QCOMPARE(proxy.requests().at(0).path, user.url(nowhere).toUtf8());
    }

    void carriesTheGatewayTimeoutHttp2AndTls_data() { everyUser(); }

    // A server that takes the request and never answers: each request carries the gateway's
    // settings while it waits, and ends by the gateway's (short) time-out.
    void carriesTheGatewayTimeoutHttp2AndTls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, failure);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString root = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        startOn(root);
        NetworkSettings settings;
        settings.transferTimeoutMs = 300;
        settings.http2Allowed = true;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_3OrLater);
        settings.tls = tls;
        Utiles::dio().setNetworkSettings(settings);

        QTemporaryDir dataDir;
        NetworkUser user(kind, root, dataDir.path());
        QTRY_VERIFY(!user.inFlight().isEmpty() || !user.outcome.isEmpty());
        const QList<QNetworkReply*> replies = user.inFlight();
        QCOMPARE(replies.size(), 1);
        const QNetworkRequest request = replies.first()->request();
        QCOMPARE(request.transferTimeout(), 300);
        QCOMPARE(request.attribute(QNetworkRequest::Http2AllowedAttribute).toBool(), true);
        QCOMPARE(request.sslConfiguration().protocol(), QSsl::TlsV1_3OrLater);

        QTRY_VERIFY(!user.outcome.isEmpty());
        QCOMPARE(user.outcome, failure);
        if (kind == QLatin1String("gateway"))
            QCOMPARE(m_env.feedback.failedMessages(),
                     QStringList { QStringLiteral("Connection timeout. Please try again.") });
    }

    // Before the gateway exists (the update check is set up first at start), and with a fresh
    // gateway, requests get the defaults: 30 s, no HTTP/2, the application's proxy, Qt's TLS.
    void defaultsBeforeAndWithAFreshGateway()
    {
        for (const bool gateway : { false, true }) {
            if (gateway)
                startOn(QStringLiteral("http://127.0.0.1:9"));
            QCOMPARE(locator().isRegistered<DioService>(), gateway);
            QNetworkAccessManager manager;
            manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("10.0.0.1"), 3128));
            QNetworkRequest request(QUrl(QStringLiteral("https://example.com/x")));
            request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
            GatewayNetwork::apply(manager, request);
            QCOMPARE(request.transferTimeout(), 30000);
            QCOMPARE(request.attribute(QNetworkRequest::Http2AllowedAttribute).toBool(), false);
            QCOMPARE(manager.proxy().type(), QNetworkProxy::DefaultProxy);
            QCOMPARE(request.sslConfiguration().protocol(),
                     QSslConfiguration::defaultConfiguration().protocol());
        }
    }
};

QTEST_GUILESS_MAIN(TestGatewayNetwork)
#include "tst_gateway_network.moc"

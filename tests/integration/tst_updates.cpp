/*
 * Drives the update flow from reading the feed to handing a package to an installer. A check makes
 * the updater read the feed, the cubit turns the result into an offer, and the downloader fetches
 * and verifies the package in the cubit's download folder. Most tests steer this through the cubit
 * and watch its states, while some run the downloader alone. Each test starts from a fresh updater
 * at version 1.0.0, with a manual clock and a recording launcher installed before the cubit is
 * attached. The server and the desktop session last for the whole run.
 */
#include "configration.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/locator.h"
#include "data/sources/local/cache_helper.h"
#include "platform/updater/auto_updater.h"
#include "platform/updater/update_downloader.h"
#include "platform/updater/update_hand_over.h"
#include "presentation/screens/updates/cubit/update_cubit.h"
#include "support/client_env.h"
#include "support/demo_server.h"
#include "support/desktop_session.h"
#include "support/request_log.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets the error travel inside a QVariant, which both the test-data columns and the recorded
// signal arguments rely on.
Q_DECLARE_METATYPE(UpdateDownloader::Error)

namespace {
// The feed lists both versions. The newer one, 1.2.0, fails the signature check, so tests that
// need a complete update must first get past it to 1.1.0.
const QString kGood = QStringLiteral("1.1.0");
const QString kTampered = QStringLiteral("1.2.0");

// The hand-over's last step: records the program the client would start instead of starting it.
class RecordingLauncher : public UpdateLauncher
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        calls.push_back({ program, arguments });
        // Reports success, so the hand-over goes on as if the program had started.
        return true;
    }
    QList<Call> calls;
};

QByteArray fetch(const QUrl& url)
{
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // deleteLater only schedules the deletion, so the reply can still be read on the next line.
    // The HTTP status is not looked at: an error page would be returned as bytes too.
    reply->deleteLater();
    return reply->readAll();
}

// The same name is used on the server and in the download folder; 1.1.0 gives
// DarvelAcademy-1.1.0.deb.
QString fileName(const QString& version)
{
    return QStringLiteral("DarvelAcademy-") + version + QStringLiteral(".deb");
}

// The path of a package in the demo server's request log.
std::string downloadPath(const QString& version)
{
    return QString(QStringLiteral("downloads/") + fileName(version)).toStdString();
}
} // namespace

// Updates against the demo academy: the feed's releases offered, their packages downloaded
// (resumed after a dropped connection), verified against the demo key and handed to a package
// installer found in a scratch desktop session, whose start is the one step replaced.
class TstUpdates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newestReleaseIsOfferedWithItsNotes();
    void verifiedPackageIsHandedOver();
    void tamperedPackageIsRefusedAndDeleted();
    void skippedVersionIsRemembered();
    void userCheckAnswersEvenWithoutUpdate();
    void droppedConnectionResumesWhereItStopped();
    void failedDownloadCanBeRetried();
    void cancelledDownloadResumesLater();
    void refusedBeforeAnyByte_data();
    void refusedBeforeAnyByte();
    void allowedAddresses_data();
    void allowedAddresses();

private:
    // Looked up on each use instead of being kept, because tests call AppHolders::reset to imitate
    // a new run and must then reach the new cubit.
    UpdateCubit& cubit() { return UpdateCubit::get(); }
    QUrl feedUrl() const { return QUrl(m_server.root() + QStringLiteral("appcast.xml")); }
    // A check by the schedule (background) or by the user, waited for.
    void check(bool byUser);
    // Null if the feed has no such version. The updater's list is filled by a check, so one must
    // have finished before this is called.
    const AppcastItem* item(const QString& version) const;
    QString offeredVersion();
    // Tries 1.2.0, which is refused, after which 1.1.0 is offered.
    void refuseTampered();
    QStringList downloadsFolder() const;
    UpdateDownloader::Settings settings() const;

    DemoServer m_server;
    DesktopSession m_session;
    std::unique_ptr<ClientEnv> m_env;
    std::unique_ptr<AutoUpdater> m_updater;
    // Shared with the locator, which hands this same object to the client, so a test can read the
    // calls the client made.
    std::shared_ptr<RecordingLauncher> m_launcher;
    std::shared_ptr<ManualClock> m_clock;
};

void TstUpdates::initTestCase()
{
    QVERIFY(m_server.start());
    // A desktop session whose package installer is known: the hand-over finds it as it would
    // find the system's.
    QVERIFY(m_session.write(
        QStringLiteral("system/applications/package-installer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Package installer\n"
        "Exec=package-installer --install %f\nMimeType=application/vnd.debian.binary-package;\n"));
}

// The launcher and the clock are put in place before the updater and the cubit are set up, so that
// no part of the flow picks up the real ones.
void TstUpdates::init()
{
    m_server.clearFaults();
    m_server.clearRequests();
    m_env = std::make_unique<ClientEnv>();
    m_env->setUp(m_server.apiBase());
    m_launcher = std::make_shared<RecordingLauncher>();
    locator().registerLazySingleton<UpdateLauncher>([launcher = m_launcher] { return launcher; });
    m_clock = std::make_shared<ManualClock>();
    // With the manual clock, retry pauses pass only when a test advances it. Tests can look at the
    // state in between and never wait for real seconds.
    Clock::install(m_clock);
    m_updater = std::make_unique<AutoUpdater>();
    // Lower than both releases in the feed, so both count as updates.
    m_updater->setCurrentVersion(QStringLiteral("1.0.0"));
    QVERIFY(m_updater->setFeedURL(feedUrl()));
    // The cubit gets a plain pointer while this class keeps the ownership, which is why cleanup
    // must let go of the cubit first.
    cubit().attach(m_updater.get());
}

// The order matters: the holders, and the cubit with them, go before the updater that the cubit
// points to, and the client environment goes after both.
void TstUpdates::cleanup()
{
    AppHolders::reset();
    m_updater.reset();
    Clock::install(nullptr);
    m_env.reset();
    m_launcher.reset();
}

// The user's check goes through the cubit and the scheduled one straight to the updater, because
// the cubit treats their results differently: only the user's check is answered when there is
// nothing to offer.
void TstUpdates::check(bool byUser)
{
    // The spies exist before the check starts, so even a result signalled at once is counted.
    QSignalSpy done(m_updater.get(), &AutoUpdater::updateFound);
    QSignalSpy none(m_updater.get(), &AutoUpdater::noUpdateFound);
    QSignalSpy failed(m_updater.get(), &AutoUpdater::checkFailed);
    if (byUser)
        cubit().checkForUpdates();
    else
        m_updater->checkForUpdatesInBackground();
    // Each check must end in exactly one of the three signals. A sum of 2 would fail here just
    // like a sum of 0.
    QTRY_COMPARE(done.count() + none.count() + failed.count(), 1);
}

const AppcastItem* TstUpdates::item(const QString& version) const
{
    for (const AppcastItem& i : m_updater->items())
        if (i.version == version)
            return &i;
    return nullptr;
}

QString TstUpdates::offeredVersion()
{
    auto* offer = dynamic_cast<const UpdateAvailableState*>(&cubit().state());
    // An empty string stands for "nothing offered", so a failed comparison prints the version that
    // was expected.
    return offer ? offer->item.version : QString();
}

void TstUpdates::refuseTampered()
{
    check(false);
    QCOMPARE(offeredVersion(), kTampered);
    cubit().updateNow();
    // The limit is longer than the default because the whole package is downloaded before its
    // signature is refused.
    QTRY_VERIFY_WITH_TIMEOUT(cubit().state().is<UpdateFailedState>(), 20000);
    cubit().dismiss();
    // Requests for the refused package are forgotten here, so later counts concern 1.1.0 only.
    m_server.clearRequests();
    check(false);
    QCOMPARE(offeredVersion(), kGood);
}

QStringList TstUpdates::downloadsFolder() const
{
    // Hidden files are listed as well, so a leftover under a dotted name can't escape the checks.
    return QDir(UpdateCubit::downloadFolder()).entryList(QDir::Files | QDir::Hidden);
}

// Gives a downloader created directly by a test the cubit's folder and the key that belongs to
// this feed.
UpdateDownloader::Settings TstUpdates::settings() const
{
    UpdateDownloader::Settings s;
    s.folder = UpdateCubit::downloadFolder();
    s.feedUrl = feedUrl();
    s.publicKey = AppConfiguration::updatePublicKey(feedUrl());
    return s;
}

void TstUpdates::newestReleaseIsOfferedWithItsNotes()
{
    check(false);
    auto* offer = dynamic_cast<const UpdateAvailableState*>(&cubit().state());
    QVERIFY(offer);
    QCOMPARE(offer->item.version, kTampered);
    QCOMPARE(offer->currentVersion, QStringLiteral("1.0.0"));
    QCOMPARE(offer->item.downloadUrl,
             QUrl(m_server.root() + QStringLiteral("downloads/") + fileName(kTampered)));
    // The downloader needs both values: it compares the received size with the length and refuses
    // an item that has no signature.
    QVERIFY(offer->item.length > 0);
    QVERIFY(!offer->item.edSignature.isEmpty());
    // The notes come from 1.1.0 although 1.2.0 is offered. They must be turned into plain text,
    // with a heading line followed by bullets and no markup left.
    const QString notes = Appcast::plainNotes(item(kGood)->releaseNotes);
    QVERIFY2(notes.startsWith(QStringLiteral("ما الجديد\n• ")), qPrintable(notes));
    QVERIFY(!notes.contains(u'<'));
    // Nothing was fetched but the feed.
    QCOMPARE(requestsTo(m_server, "GET", downloadPath(kTampered)).size(), size_t(0));
}

void TstUpdates::verifiedPackageIsHandedOver()
{
    refuseTampered();
    cubit().updateNow();
    // The state changes inside updateNow, before any byte has arrived.
    QVERIFY(cubit().state().is<UpdateDownloadingState>());
    QTRY_VERIFY_WITH_TIMEOUT(cubit().state().is<UpdateReadyState>(), 20000);
    auto* ready = dynamic_cast<const UpdateReadyState*>(&cubit().state());
    QCOMPARE(ready->action, UpdateHandOver::Action::openInstaller);
    QCOMPARE(ready->path, QDir(UpdateCubit::downloadFolder()).filePath(fileName(kGood)));
    QVERIFY(ready->message.contains(QStringLiteral("مثبّت الحزم")));

    // The package installer was started on the verified file, and on nothing else.
    QCOMPARE(m_launcher->calls.size(), 1);
    QCOMPARE(m_launcher->calls.at(0).program, QStringLiteral("package-installer"));
    // Matches the Exec line written in initTestCase: "package-installer --install %f" is split
    // into the program and its arguments, and %f is replaced by the path of the package.
    QCOMPARE(m_launcher->calls.at(0).arguments, QStringList({ QStringLiteral("--install"), ready->path }));
    // The finished file is alone in the folder, so no ".part" file remained beside it.
    QCOMPARE(downloadsFolder(), QStringList { fileName(kGood) });

    // It is the served package, kept where only the user can read it.
    QFile file(ready->path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison copy is fetched outside the client, so an error in the downloader can't
    // affect both sides.
    QCOMPARE(file.readAll(), fetch(item(kGood)->downloadUrl));
    // The mask keeps just the listed permission bits, and an empty result means that none of them
    // is set.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // For a folder the execute bit is the right to enter it, so it is checked along with the read
    // bits.
    QCOMPARE(QFile::permissions(UpdateCubit::downloadFolder())
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
             QFile::Permissions());

    // A real Debian package of the announced version.
    QProcess dpkg;
    dpkg.start(
        QStringLiteral("dpkg-deb"),
        { QStringLiteral("--field"), ready->path, QStringLiteral("Package"), QStringLiteral("Version") });
    // Also false when dpkg-deb could not be started, so this test needs that program on the
    // machine.
    QVERIFY(dpkg.waitForFinished(30000));
    QCOMPARE(dpkg.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(dpkg.readAllStandardOutput()),
             QStringLiteral("Package: darvel-academy-demo-update\nVersion: 1.1.0\n"));

    cubit().dismiss();
    QVERIFY(cubit().state().is<UpdateIdleState>());
}

void TstUpdates::tamperedPackageIsRefusedAndDeleted()
{
    check(false);
    QCOMPARE(offeredVersion(), kTampered);
    cubit().updateNow();
    QTRY_VERIFY_WITH_TIMEOUT(cubit().state().is<UpdateFailedState>(), 20000);
    auto* failed = dynamic_cast<const UpdateFailedState*>(&cubit().state());
    QCOMPARE(failed->error, UpdateDownloader::Error::signatureInvalid);
    // A bad signature can't be retried, unlike the network failure in failedDownloadCanBeRetried.
    QVERIFY(!failed->canRetry);
    QVERIFY(failed->message.contains(QStringLiteral("حُذف الملف ولن يُثبَّت")));
    // The whole package came, was refused, and is gone; nothing was started.
    QCOMPARE(requestsTo(m_server, "GET", downloadPath(kTampered)).size(), size_t(1));
    QCOMPARE(downloadsFolder(), QStringList());
    QVERIFY(m_launcher->calls.isEmpty());

    // It is not offered again in this run, even to the user's own check; the good one is.
    cubit().dismiss();
    // The user's own check overrides a skipped version, as skippedVersionIsRemembered shows, but
    // it does not override a refused signature.
    check(true);
    QCOMPARE(offeredVersion(), kGood);
}

void TstUpdates::skippedVersionIsRemembered()
{
    check(false);
    QCOMPARE(offeredVersion(), kTampered);
    cubit().skipThisVersion();
    QVERIFY(cubit().state().is<UpdateIdleState>());
    QCOMPARE(CacheHelper::loadData(UpdateCubit::skippedVersionKey).toString(), kTampered);

    // A new run reads the choice from the store: neither 1.2.0 nor the older 1.1.0 is news.
    AppHolders::reset();
    // The reset dropped the cubit but not the updater, so the new cubit has to be attached to it
    // again.
    cubit().attach(m_updater.get());
    // The stored version acts as a lower limit: 1.2.0 is not newer than 1.2.0, and 1.1.0 is older,
    // so neither is offered.
    check(false);
    QVERIFY(cubit().state().is<UpdateIdleState>());

    // The user's own check still shows what there is; "later" then keeps it away for this run.
    check(true);
    QCOMPARE(offeredVersion(), kTampered);
    cubit().later();
    QVERIFY(cubit().state().is<UpdateIdleState>());
    // "Later" leaves the stored version alone; it is remembered only in the running cubit.
    QCOMPARE(CacheHelper::loadData(UpdateCubit::skippedVersionKey).toString(), kTampered);

    // A release newer than the skipped one is offered again.
    CacheHelper::saveData(UpdateCubit::skippedVersionKey, kGood);
    AppHolders::reset();
    cubit().attach(m_updater.get());
    check(false);
    // With 1.1.0 stored as skipped, 1.2.0 is above the limit and is news again.
    QCOMPARE(offeredVersion(), kTampered);
    cubit().later();
    check(false);
    QVERIFY(cubit().state().is<UpdateIdleState>());
}

void TstUpdates::userCheckAnswersEvenWithoutUpdate()
{
    // Equal to the newest release, so nothing in the feed counts as an update.
    m_updater->setCurrentVersion(QStringLiteral("1.2.0"));
    check(true);
    QVERIFY(cubit().state().is<UpdateIdleState>());
    QCOMPARE(m_env->feedback.successMessages(),
             QStringList { QStringLiteral("لديك أحدث إصدار من البرنامج (الإصدار 1.2.0).") });

    // An unreadable feed is said as such to the user, and only to a user who asked.
    m_env->feedback.clear();
    // Setting the address succeeds although the server has no such file; the failure appears only
    // when the feed is read.
    QVERIFY(m_updater->setFeedURL(QUrl(m_server.root() + QStringLiteral("no-such-feed.xml"))));
    check(false);
    QVERIFY(m_env->feedback.snacks.isEmpty());
    check(true);
    QCOMPARE(m_env->feedback.failedMessages(),
             QStringList { QStringLiteral("تعذّر التحقق من التحديثات. حاول مرة أخرى لاحقاً.") });
}

void TstUpdates::droppedConnectionResumesWhereItStopped()
{
    check(false);
    // The test keeps its own copy of the item, since its length is compared at the very end.
    const AppcastItem good = *item(kGood);
    const std::string path = downloadPath(kGood);
    // The server drops the connection once, after 300000 bytes, and answers normally from then on.
    m_server.setFault({ { "path", path }, { "cut_after", 300000 }, { "times", 1 } });

    UpdateDownloader downloader(settings());
    QSignalSpy verified(&downloader, &UpdateDownloader::verified);
    QSignalSpy progress(&downloader, &UpdateDownloader::progress);
    downloader.start(good);
    // The connection drops; a new try waits on the clock.
    QTRY_COMPARE(m_clock->pending(), 1);
    QCOMPARE(QFileInfo(QDir(settings().folder).filePath(fileName(kGood) + ".part")).size(), 300000);
    QVERIFY(verified.isEmpty());
    // The first pause is 1000 ms, so this is just enough to release the next try.
    m_clock->advance(1000);
    QTRY_COMPARE_WITH_TIMEOUT(verified.count(), 1, 20000);

    // The first request asked for everything; the one after the pause only for the rest. (The
    // network layer may itself repeat the first request once when the connection drops.)
    const auto gets = requestsTo(m_server, "GET", path);
    QVERIFY(gets.size() >= 2);
    QVERIFY(!headerOf(gets[0], QStringLiteral("Range")).has_value());
    // Offsets in a Range header count from zero: the 300000 bytes on disk are numbers 0 to 299999,
    // so 300000 is the first one still needed.
    QCOMPARE(headerOf(gets.back(), QStringLiteral("Range")),
             std::optional<QString>(QStringLiteral("bytes=300000-")));
    // The bytes that had arrived were kept: progress never went back.
    qint64 last = 0;
    for (const auto& p : progress) {
        QVERIFY(p.at(0).toLongLong() >= last);
        last = p.at(0).toLongLong();
    }
    // The last progress value equals the announced length, so the bytes kept from the first try
    // are counted in it.
    QCOMPARE(last, good.length);
}

void TstUpdates::failedDownloadCanBeRetried()
{
    refuseTampered();
    const std::string path = downloadPath(kGood);
    // The server fails the first try and the three resumptions.
    m_server.setFault({ { "path", path }, { "status", 503 }, { "times", 4 } });
    cubit().updateNow();
    // The pause doubles after each failure. Each round must first wait for the new pause to
    // appear, because it is set only after the server's answer has come; advancing earlier would
    // release nothing.
    for (int delay : { 1000, 2000, 4000 }) {
        QTRY_COMPARE(m_clock->pending(), 1);
        m_clock->advance(delay);
    }
    QTRY_VERIFY(cubit().state().is<UpdateFailedState>());
    auto* failed = dynamic_cast<const UpdateFailedState*>(&cubit().state());
    QCOMPARE(failed->error, UpdateDownloader::Error::network);
    QVERIFY(failed->canRetry);
    // One first try and three resumptions make four requests, which also uses up the fault's four
    // answers. The retry below therefore reaches a working server.
    QCOMPARE(requestsTo(m_server, "GET", path).size(), size_t(4));

    cubit().retry();
    QTRY_VERIFY_WITH_TIMEOUT(cubit().state().is<UpdateReadyState>(), 20000);
    QCOMPARE(m_launcher->calls.size(), 1);
}

void TstUpdates::cancelledDownloadResumesLater()
{
    refuseTampered();
    const std::string path = downloadPath(kGood);
    m_server.setFault({ { "path", path }, { "cut_after", 500000 }, { "times", 1 } });
    cubit().updateNow();
    // Cancels during the pause between two tries, when no transfer is running but another one is
    // due.
    QTRY_COMPARE(m_clock->pending(), 1);
    cubit().cancelDownload();
    QVERIFY(cubit().state().is<UpdateIdleState>());
    QCOMPARE(m_env->feedback.successMessages(),
             QStringList { QStringLiteral("أُوقف تنزيل التحديث، وسيُستأنف من حيث توقف عند طلبه مرة أخرى.") });
    // The retry that was waiting does not run.
    const size_t before = requestsTo(m_server, "GET", path).size();
    // 10000 ms is well beyond the first pause of 1000 ms, so a retry that survived the cancel
    // would fire here. Processing events then gives its request a chance to go out.
    m_clock->advance(10000);
    QCoreApplication::processEvents();
    QCOMPARE(requestsTo(m_server, "GET", path).size(), before);
    // The partial file is kept on purpose, as the resumption below starts from it.
    QCOMPARE(downloadsFolder(), QStringList { fileName(kGood) + QStringLiteral(".part") });

    check(false);
    // Cancelling is neither a skip nor a refusal, so the next scheduled check offers the same
    // version again.
    QCOMPARE(offeredVersion(), kGood);
    cubit().updateNow();
    QTRY_VERIFY_WITH_TIMEOUT(cubit().state().is<UpdateReadyState>(), 20000);
    const auto gets = requestsTo(m_server, "GET", path);
    // A separate download picks up the partial file left by the cancelled one and asks only for
    // the bytes from 500000 on.
    QCOMPARE(headerOf(gets.back(), QStringLiteral("Range")),
             std::optional<QString>(QStringLiteral("bytes=500000-")));
}

void TstUpdates::refusedBeforeAnyByte_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<UpdateDownloader::Error>("error");
    // Tells whether a request for the package is expected. The first four rows are refused from
    // the item and settings alone, while the last two fail only after the server has been asked.
    QTest::addColumn<bool>("fetched");
    QTest::newRow("another host") << "host" << UpdateDownloader::Error::refusedAddress << false;
    QTest::newRow("plain http to a remote host")
        << "http" << UpdateDownloader::Error::refusedAddress << false;
    QTest::newRow("no signature") << "signature" << UpdateDownloader::Error::signatureMissing << false;
    QTest::newRow("no key for the feed") << "key" << UpdateDownloader::Error::noTrustedKey << false;
    // The announced length is lowered by 1000, so the server's real package is larger than
    // allowed.
    QTest::newRow("more bytes than announced") << "length" << UpdateDownloader::Error::sizeMismatch << true;
    QTest::newRow("not on the server") << "missing" << UpdateDownloader::Error::server << true;
}

void TstUpdates::refusedBeforeAnyByte()
{
    QFETCH(QString, change);
    QFETCH(UpdateDownloader::Error, error);
    QFETCH(bool, fetched);
    check(false);
    // The item and the settings are copies, so the change a row makes stays within that row.
    AppcastItem good = *item(kGood);
    UpdateDownloader::Settings s = settings();
    if (change == QLatin1String("host"))
        good.downloadUrl = QUrl(QStringLiteral("https://downloads.example.com/") + fileName(kGood));
    else if (change == QLatin1String("http"))
        good.downloadUrl = QUrl(QStringLiteral("http://downloads.example.com/") + fileName(kGood));
    else if (change == QLatin1String("signature"))
        good.edSignature.clear();
    else if (change == QLatin1String("key"))
        s.publicKey.clear();
    else if (change == QLatin1String("length"))
        good.length -= 1000;
    else if (change == QLatin1String("missing"))
        good.downloadUrl = QUrl(m_server.root() + QStringLiteral("downloads/DarvelAcademy-9.9.9.deb"));

    UpdateDownloader downloader(s);
    QSignalSpy failed(&downloader, &UpdateDownloader::failed);
    QSignalSpy verified(&downloader, &UpdateDownloader::verified);
    downloader.start(good);
    // The clock is never advanced here. An error that led to a retry would leave the downloader
    // waiting and end in a timeout, so this also shows that these failures are final.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QCOMPARE(failed.at(0).at(0).value<UpdateDownloader::Error>(), error);
    QVERIFY(verified.isEmpty());
    bool any = false;
    // The log also contains the feed request made by check, so only paths under downloads/ are
    // counted.
    for (const auto& r : m_server.requests())
        any = any || QString::fromStdString(r.value("path", "")).startsWith(QStringLiteral("downloads/"));
    QCOMPARE(any, fetched);
    // Nothing is left behind.
    QCOMPARE(downloadsFolder(), QStringList());
}

void TstUpdates::allowedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the feed's host over https") << "https://updates.darvel.academy/x.deb" << true;
    QTest::newRow("a listed host") << "https://cdn.darvel.academy/x.deb" << true;
    // Host names are compared without regard to case.
    QTest::newRow("a listed host, any case") << "https://CDN.Darvel.Academy/x.deb" << true;
    QTest::newRow("plain http to the feed's host") << "http://updates.darvel.academy/x.deb" << false;
    QTest::newRow("another host") << "https://downloads.example.com/x.deb" << false;
    // The whole host name must match: this one ends with the feed's host but is a different
    // machine.
    QTest::newRow("a host that ends like the feed's") << "https://evil-updates.darvel.academy/x.deb" << false;
    // The host is right here, yet a user name and password in the address are enough to refuse it.
    QTest::newRow("credentials in the address") << "https://user:pw@updates.darvel.academy/x.deb" << false;
    QTest::newRow("a file") << "file:///tmp/x.deb" << false;
    QTest::newRow("ftp") << "ftp://updates.darvel.academy/x.deb" << false;
}

void TstUpdates::allowedAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    // The last argument lists the further hosts allowed beside the feed's own.
    QCOMPARE(UpdateDownloader::isAllowedAddress(
                 QUrl(url), QUrl(QStringLiteral("https://updates.darvel.academy/appcast.xml")),
                 { QStringLiteral("cdn.darvel.academy") }),
             allowed);
    // Plain http is for a feed on this machine only.
    QVERIFY(UpdateDownloader::isAllowedAddress(QUrl(QStringLiteral("http://127.0.0.1:8000/x.deb")),
                                               QUrl(QStringLiteral("http://127.0.0.1:8000/appcast.xml")),
                                               {}));
}

QTEST_MAIN(TstUpdates)
#include "tst_updates.moc"

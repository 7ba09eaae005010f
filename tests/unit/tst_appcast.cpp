/*
 * Follows the update feed from its XML text to a finished check. Version order, parsing, plain
 * notes and the choice of the newest item are tested directly on Appcast with feeds put together
 * from strings; the check and its schedule run an AutoUpdater against a LocalHttpStub and watch
 * its signals. The configuration is shared by the whole process and one test changes it, so init
 * resets it before each test function.
 */
#include "configration.h"
#include "local_http_stub.h"
#include "platform/updater/appcast.h"
#include "platform/updater/auto_updater.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Wraps ready-made item elements in a channel. The root declares the sparkle prefix, which the
// items rely on.
QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Darvel Academy</title>"
        + items + "</channel></rss>";
}

// The version goes into the title, the file name and the version attribute alike. The extra text
// lands inside the enclosure tag, so it must be written as attributes.
QByteArray enclosureItem(const QByteArray& version, const QByteArray& extra = {})
{
    return "<item><title>Version " + version
        + "</title><enclosure url=\"https://updates.example/DarvelAcademy-" + version
        + ".msi\" length=\"1234\" type=\"application/octet-stream\" sparkle:version=\"" + version
        + "\" sparkle:edSignature=\"c2lnbmF0dXJl\" " + extra + "/></item>";
}
} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data, so the two have to be
// renamed together.
class TstAppcast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void compareVersions_data();
    void compareVersions();
    void parse_data();
    void parse();
    void parseReadsEveryField();
    void plainNotes_data();
    void plainNotes();
    void newestLeavesOutExcludedVersions();
    void checkAgainstTheFeed_data();
    void checkAgainstTheFeed();
    void refusedFeeds_data();
    void refusedFeeds();
    void defaultFeedFollowsTheConfiguration();
    void scheduleIsHourly();
};

void TstAppcast::init()
{
    AppConfiguration::reset();
}

void TstAppcast::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // Compared as text, 1.10.0 would come first, because the character 1 sorts before 9; as
    // numbers 10 is above 9.
    QTest::newRow("numeric, not textual") << "1.10.0"
                                          << "1.9.2" << 1;
    QTest::newRow("same") << "2.3.4"
                          << "2.3.4" << 0;
    QTest::newRow("older") << "1.0.9"
                           << "1.0.10" << -1;
    QTest::newRow("missing parts are zero") << "1.0"
                                            << "1.0.0" << 0;
    // The shorter version is filled up with zeros, so the fourth part decides: 1 against 0.
    QTest::newRow("longer and newer") << "1.0.0.1"
                                      << "1.0" << 1;
    QTest::newRow("major wins") << "2.0"
                                << "1.99.99" << 1;
    // More characters do not make a newer version: a letter suffix puts it before the plain
    // release.
    QTest::newRow("pre-release before release") << "2.0.0b1"
                                                << "2.0.0" << -1;
    QTest::newRow("pre-releases in order") << "2.0.0b2"
                                           << "2.0.0b1" << 1;
}

void TstAppcast::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // Reduces the result to -1, 0 or 1, so that its size does not matter: 7 becomes 1 and -3
    // becomes -1.
    const int sign = [](int v) { return (v > 0) - (v < 0); }(Appcast::compareVersions(a, b));
    QCOMPARE(sign, expected);
    // Swapping the arguments must flip the sign. For 1.10.0 and 1.9.2 the swapped call gives -1,
    // and the minus turns it back into the expected 1.
    QCOMPARE(
        -[](int v) { return (v > 0) - (v < 0); }(Appcast::compareVersions(b, a)), expected);
}

void TstAppcast::parse_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Means accepted as a feed: it is false for broken XML and also for sound XML with another
    // root.
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QStringList>("versions");

    QTest::newRow("attributes on the enclosure")
        << feed(enclosureItem("1.2.0")) << true << QStringList { "1.2.0" };
    QTest::newRow("elements in the item")
        << feed("<item><title>V</title><sparkle:version>1.3.1</sparkle:version>"
                "<sparkle:shortVersionString>1.3.1</sparkle:shortVersionString></item>")
        << true << QStringList { "1.3.1" };
    // Parsing does not sort; picking the highest version is left to newestAfter.
    QTest::newRow("several items in feed order")
        << feed(enclosureItem("1.1.0") + enclosureItem("1.10.0") + enclosureItem("1.9.0")) << true
        << QStringList { "1.1.0", "1.10.0", "1.9.0" };
    // One unusable item does not spoil the feed: the item after it is still read.
    QTest::newRow("missing version: item skipped")
        << feed("<item><title>No version</title><enclosure url=\"https://u/x.msi\" length=\"1\"/></item>"
                + enclosureItem("1.4.0"))
        << true << QStringList { "1.4.0" };
    QTest::newRow("version that is no number: item skipped")
        << feed("<item><sparkle:version>latest</sparkle:version></item>") << true << QStringList {};
    // A feed without items is a success with an empty list, not an error.
    QTest::newRow("empty channel") << feed("") << true << QStringList {};
#if defined(Q_OS_WIN)
    // Each branch names a system other than the one the test is built for, so the item has to be
    // dropped.
    QTest::newRow("enclosure for another system")
        << feed(enclosureItem("9.0.0", "sparkle:os=\"macos\"")) << true << QStringList {};
#else
    QTest::newRow("enclosure for another system")
        << feed(enclosureItem("9.0.0", "sparkle:os=\"windows\"")) << true << QStringList {};
#endif
    // The title is still open when the item closes, so the nesting is broken.
    QTest::newRow("unclosed element")
        << QByteArray("<rss><channel><item><title>x</item></channel></rss>") << false << QStringList {};
    QTest::newRow("not XML") << QByteArray("{\"version\": \"2.0.0\"}") << false << QStringList {};
    QTest::newRow("XML but not RSS") << QByteArray("<html><body>Not here</body></html>") << false
                                     << QStringList {};
    QTest::newRow("document type declaration refused")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY v \"9.9.9\">]>")
            + feed(enclosureItem("1.0.1"))
        << false << QStringList {};
    // The root here declares no namespace, so the prefix has no meaning and the whole feed is
    // refused, not just the item.
    QTest::newRow("undeclared sparkle prefix")
        << QByteArray("<rss><channel><item><sparkle:version>2</sparkle:version>"
                      "</item></channel></rss>")
        << false << QStringList {};
}

void TstAppcast::parse()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, wellFormed);
    QFETCH(QStringList, versions);

    QString error;
    const auto items = Appcast::parse(xml, &error);
    QCOMPARE(items.has_value(), wellFormed);
    // A refused feed has to give a reason, and there is no list to read, so the test ends before
    // dereferencing items.
    if (!wellFormed) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QStringList found;
    for (const AppcastItem& item : *items)
        found << item.version;
    QCOMPARE(found, versions);
}

void TstAppcast::parseReadsEveryField()
{
    // The display version differs from the version, so mixing up the two fields would show.
    const auto items = Appcast::parse(feed(enclosureItem("1.10.0", "sparkle:shortVersionString=\"1.10\"")));
    QVERIFY(items);
    QCOMPARE(items->size(), size_t(1));
    const AppcastItem& item = items->front();
    QCOMPARE(item.title, QStringLiteral("Version 1.10.0"));
    QCOMPARE(item.version, QStringLiteral("1.10.0"));
    QCOMPARE(item.shortVersion, QStringLiteral("1.10"));
    QCOMPARE(item.downloadUrl, QUrl("https://updates.example/DarvelAcademy-1.10.0.msi"));
    QCOMPARE(item.length, 1234);
    QCOMPARE(item.edSignature, QStringLiteral("c2lnbmF0dXJl"));

    // Without a display version the version stands in.
    const auto plain = Appcast::parse(feed(enclosureItem("2.0.0")));
    // The size is checked together with the value, since front() on an empty list is undefined.
    QVERIFY(plain && plain->size() == 1);
    QCOMPARE(plain->front().shortVersion, QStringLiteral("2.0.0"));
}

void TstAppcast::plainNotes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // A list entry gets a bullet and a line of its own, and the last block leaves no line break at
    // the end.
    QTest::newRow("list") << "<h3>ما الجديد</h3><ul><li>تنزيل يمكن استئنافه.</li><li>إصلاحات</li></ul>"
                          << "ما الجديد\n• تنزيل يمكن استئنافه.\n• إصلاحات";
    QTest::newRow("paragraphs and breaks") << "<p>First</p><p>Second<br/>line</p>"
                                           << "First\nSecond\nline";
    // Escaped angle brackets are text, not markup. Decoding them before the tags are removed would
    // lose the word beta.
    QTest::newRow("entities") << "<p>Q&amp;A &lt;beta&gt; &quot;now&quot;</p>"
                              << "Q&A <beta> \"now\"";
    // Tags disappear with their attributes, but the text between them stays, so the script's body
    // follows Notes as ordinary words.
    QTest::newRow("markup that could load something is dropped")
        << "<p>Notes<img src=\"https://tracker.example/p.png\"><script>alert(1)</script></p>"
        << "Notesalert(1)";
    QTest::newRow("plain text stays") << "  Just text  "
                                      << "Just text";
    QTest::newRow("nothing") << ""
                             << "";
}

void TstAppcast::plainNotes()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(Appcast::plainNotes(html), text);
}

void TstAppcast::newestLeavesOutExcludedVersions()
{
    // The versions are out of order on purpose: the answer cannot come from the position in the
    // feed. The last item carries its version as an element and its notes in a CDATA section.
    const auto items
        = Appcast::parse(feed(enclosureItem("1.1.0") + enclosureItem("1.3.0") + enclosureItem("1.2.0")
                              + "<item><sparkle:version>1.4.0</sparkle:version>"
                                "<description><![CDATA[<p>Notes of 1.4</p>]]></description></item>"));
    QVERIFY(items);
    // The parser hands over the notes with their markup; turning them into plain text is the
    // separate step plainNotes.
    QCOMPARE(items->back().releaseNotes, QStringLiteral("<p>Notes of 1.4</p>"));
    QCOMPARE(Appcast::newestAfter(*items, "1.0.0")->version, QStringLiteral("1.4.0"));
    // An excluded version is passed over and the next highest takes its place: without 1.4.0 the
    // choice is 1.3.0.
    QCOMPARE(Appcast::newestAfter(*items, "1.0.0", { "1.4.0" })->version, QStringLiteral("1.3.0"));
    QCOMPARE(Appcast::newestAfter(*items, "1.0.0", { "1.4.0", "1.3.0" })->version, QStringLiteral("1.2.0"));
    // Newer is meant strictly. With two versions excluded 1.1.0 and 1.2.0 remain, neither is above
    // 1.2.0, and the result is empty.
    QVERIFY(!Appcast::newestAfter(*items, "1.2.0", { "1.4.0", "1.3.0" }));
}

// The versions in these rows are measured against 1.2.0, which the test sets as the running
// version.
void TstAppcast::checkAgainstTheFeed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "update", "none" or "failed"
    QTest::addColumn<QString>("newest");

    // The highest version stands in the middle, and 1.9.2 is also newer than the running one, so
    // taking the first newer item would fail.
    QTest::newRow("newer") << 200
                           << feed(enclosureItem("1.9.2") + enclosureItem("1.10.0") + enclosureItem("1.2.0"))
                           << "update"
                           << "1.10.0";
    QTest::newRow("same") << 200 << feed(enclosureItem("1.2.0")) << "none"
                          << "";
    QTest::newRow("older") << 200 << feed(enclosureItem("1.1.9") + enclosureItem("0.9")) << "none"
                           << "";
    // The item is skipped while parsing, which leaves an empty feed: nothing to offer, but no
    // failure.
    QTest::newRow("missing version") << 200
                                     << feed("<item><enclosure url=\"https://u/x.msi\" length=\"1\"/></item>")
                                     << "none"
                                     << "";
    QTest::newRow("malformed XML") << 200 << QByteArray("<rss><channel><item>") << "failed"
                                   << "";
    QTest::newRow("server error") << 500 << QByteArray("oops") << "failed"
                                  << "";
    // Ten bytes above the limit. The filling is blanks, so the reason checked below has to come
    // from the size and not from the parser.
    QTest::newRow("too large") << 200 << QByteArray(AutoUpdater::maxFeedBytes + 10, ' ') << "failed"
                               << "";
}

void TstAppcast::checkAgainstTheFeed()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    QFETCH(QString, newest);

    // Declared before the updater and therefore destroyed after it, so the endpoint outlives the
    // client that talks to it.
    LocalHttpStub server;
    QVERIFY(server.listen());
    server.answer(status, body, "application/xml");

    AutoUpdater updater;
    updater.setCurrentVersion(QStringLiteral("1.2.0"));
    QVERIFY(updater.setFeedURL(QUrl(server.url(QStringLiteral("/appcast.xml")))));
    // The three spies cover the possible ends of a check and have to exist before it starts.
    QSignalSpy found(&updater, &AutoUpdater::updateFound);
    QSignalSpy none(&updater, &AutoUpdater::noUpdateFound);
    QSignalSpy failed(&updater, &AutoUpdater::checkFailed);

    // Qt Test also fails a test when an announced message does not come, so it is announced just
    // for the row that finds an update.
    if (outcome == QLatin1String("update"))
        QTest::ignoreMessage(
            QtInfoMsg, QRegularExpression("a newer version is available: 1\\.10\\.0 .*running 1\\.2\\.0"));
    updater.checkForUpdatesInBackground();
    QVERIFY(updater.isChecking()); // the call returned before the answer
    // Adding the counts waits for whichever end comes first, so a wrong outcome fails at the
    // branch below instead of running into the timeout.
    QTRY_COMPARE(found.count() + none.count() + failed.count(), 1);

    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
    QCOMPARE(server.requests().at(0).path, QByteArray("/appcast.xml"));
    if (outcome == QLatin1String("update")) {
        QCOMPARE(found.count(), 1);
        // The first index picks the emission, the second its argument.
        QCOMPARE(found.at(0).at(0).value<AppcastItem>().version, newest);
        QVERIFY(updater.availableUpdate());
        QCOMPARE(updater.availableUpdate()->version, newest);
    } else if (outcome == QLatin1String("none")) {
        QCOMPARE(none.count(), 1);
        QVERIFY(!updater.availableUpdate());
    } else {
        QCOMPARE(failed.count(), 1);
        QVERIFY(!updater.availableUpdate());
        // Only the size guard says the feed is too large; other failures (a server error, a
        // transfer that timed out) keep their own reason.
        QCOMPARE(failed.at(0).at(0).toString() == QLatin1String("feed too large"),
                 QLatin1String(QTest::currentDataTag()) == QLatin1String("too large"));
    }
}

void TstAppcast::refusedFeeds_data()
{
    QTest::addColumn<QString>("url");
    // Plain http is refused here because the host is remote; the tests with the local stub rely on
    // http to loopback being accepted.
    QTest::newRow("plain http to a remote host") << "http://updates.example.com/appcast.xml";
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("ftp") << "ftp://updates.example.com/appcast.xml";
    QTest::newRow("no host") << "https:///appcast.xml";
}

void TstAppcast::refusedFeeds()
{
    QFETCH(QString, url);
    AutoUpdater updater;
    // A good address is set first to show that a refusal leaves the earlier feed in place.
    QVERIFY(updater.setFeedURL(QUrl("https://updates.example.com/appcast.xml")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing update feed"));
    QVERIFY(!updater.setFeedURL(QUrl(url)));
    QCOMPARE(updater.feedURL(), QUrl("https://updates.example.com/appcast.xml"));
}

void TstAppcast::defaultFeedFollowsTheConfiguration()
{
    // With no start options applied, the host comes from updateHost.
    QCOMPARE(
        AutoUpdater::defaultFeedUrl(),
        QUrl(QStringLiteral("https://") + AppConfiguration::updateHost() + QStringLiteral("/appcast.xml")));

    // An API base takes over: its scheme, host and port are kept, while its path gives way to the
    // feed's own. Port 8123 therefore stays and /api/v1/ goes.
    AppConfiguration::StartOptions loopback;
    loopback.apiBase = QStringLiteral("http://127.0.0.1:8123/api/v1/");
    AppConfiguration::apply(loopback);
    QCOMPARE(AutoUpdater::defaultFeedUrl(), QUrl("http://127.0.0.1:8123/appcast.xml"));

    // Applied with no reset in between, so the later options have to replace the earlier ones.
    AppConfiguration::StartOptions remote;
    remote.apiBase = QStringLiteral("https://staging.example.com/api/v1/");
    AppConfiguration::apply(remote);
    QCOMPARE(AutoUpdater::defaultFeedUrl(), QUrl("https://staging.example.com/appcast.xml"));
}

void TstAppcast::scheduleIsHourly()
{
    LocalHttpStub server;
    QVERIFY(server.listen());
    // The feed offers the same version that is set as running below, so the check ends with
    // noUpdateFound.
    server.answer(200, feed(enclosureItem("1.0.0")), "application/xml");

    AutoUpdater updater;
    // Zero stands for no schedule, which is the state of a new updater.
    QCOMPARE(updater.scheduledCheckInterval(), 0);
    QVERIFY(updater.setFeedURL(QUrl(server.url(QStringLiteral("/appcast.xml")))));
    updater.setScheduledCheckInterval(3600);
    QCOMPARE(updater.scheduledCheckInterval(), 3600);
    QVERIFY(updater.scheduleTimer().isActive());
    // The interval is given in seconds and the timer counts milliseconds: 3600 becomes 3,600,000.
    QCOMPARE(updater.scheduleTimer().intervalAsDuration(), std::chrono::milliseconds(3600 * 1000));

    // Each tick of the schedule is a background check.
    QSignalSpy none(&updater, &AutoUpdater::noUpdateFound);
    updater.setCurrentVersion(QStringLiteral("1.0.0"));
    // Fires the timer's signal by name instead of waiting an hour. The accessor returns a const
    // reference, hence the cast, and the direct connection runs the slots before the call returns.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&updater.scheduleTimer()), "timeout", Qt::DirectConnection);
    QTRY_COMPARE(none.count(), 1);
    // One request in total: the tick sent it, and setting the feed and the interval had sent none.
    QCOMPARE(server.requests().size(), 1);

    updater.setScheduledCheckInterval(0);
    QVERIFY(!updater.scheduleTimer().isActive());
}

// No GUI is needed, but the application object is: sockets and timers depend on its event loop.
QTEST_GUILESS_MAIN(TstAppcast)
#include "tst_appcast.moc"

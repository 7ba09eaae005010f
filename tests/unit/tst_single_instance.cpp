/*
 * Tests how several starts share one running instance: the first listens on a channel named after
 * its data folder and user, and a later one hands its link over and gets false from start().
 * Received links come out of LinkSource, one object for the whole process, whose listener appends
 * them to m_links; that list is emptied before every test. Both ends of a channel live in this
 * process, so arrivals are awaited with QTRY macros, which keep the event loop running. Other
 * tests cover channel names, message parsing, a leftover socket file and the form links take in
 * the log.
 */
#include "platform/links/link_source.h"
#include "platform/single_instance/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class TstSingleInstance : public QObject
{
    Q_OBJECT

    // The links this process was handed, in order.
    QStringList m_links;
    // Kept out of the private slots so that Qt Test does not run it as a test of its own; its
    // checks hold only while nobody listens.
    void linksWaitUntilSomeoneListens();

private Q_SLOTS:
    void initTestCase();
    void init();
    void secondInstanceHandsOverItsLink_data();
    void secondInstanceHandsOverItsLink();
    void differentDataFoldersRunSideBySide();
    void channelNameOfFolderAndUser_data();
    void channelNameOfFolderAndUser();
    void channelNameStaysAcrossVersions();
    void staleChannelIsRecovered();
    void parseMessage_data();
    void parseMessage();
    void malformedPeersAreDropped_data();
    void malformedPeersAreDropped();
    void oversizedStartLinkOnlyRaisesTheWindow();
    void linksInTheLogHideTheirCodes_data();
    void linksInTheLogHideTheirCodes();
};

// Access-course and referral codes stay out of logs; a course share is only a course id.
void TstSingleInstance::linksInTheLogHideTheirCodes_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("logged");
    QTest::newRow("access course") << "darvelacademy://open/access_course/ENR-SECRET-1"
                                   << "darvelacademy://open/access_course/***";
    // The query goes together with the code, as it can repeat it: here ?code=REF9 would give away
    // what *** hides.
    QTest::newRow("referral, query dropped") << "https://darvel.academy/user_referral/REF9?code=REF9#x"
                                             << "https://darvel.academy/user_referral/***";
    // The slash at the end must not be taken for an empty code, which would leave REF9 readable.
    QTest::newRow("trailing slash") << "https://darvel.academy/user_referral/REF9/"
                                    << "https://darvel.academy/user_referral/***";
    QTest::newRow("course share stays") << "darvelacademy://open/course_share/12"
                                        << "darvelacademy://open/course_share/12";
    QTest::newRow("no kind") << "darvelacademy://open"
                             << "darvelacademy://open";
}

void TstSingleInstance::linksInTheLogHideTheirCodes()
{
    QFETCH(QString, link);
    QFETCH(QString, logged);
    QCOMPARE(LinkSource::forLog(link), logged);
}

void TstSingleInstance::initTestCase()
{
    // Has to come before listen(): with a listener registered, the function returns at once and
    // checks nothing.
    linksWaitUntilSomeoneListens();
    // Passing this as the context object ties the registration to the test object, so it lasts for
    // all the tests.
    LinkSource::instance().listen(this, [this](const QString& link) { m_links << link; });
}

void TstSingleInstance::init()
{
    // Qt Test calls init before each test function and each data row, which lets the tests expect
    // exact counts in m_links.
    m_links.clear();
}

// Runs first (from initTestCase), before anything listens: a link handed over while the
// application is still starting waits for it, and is handed out once.
void TstSingleInstance::linksWaitUntilSomeoneListens()
{
    LinkSource& source = LinkSource::instance();
    if (source.listening())
        return;
    source.deliver(QStringLiteral("darvelacademy://open/course_share/1"));
    source.deliver(QStringLiteral("darvelacademy://open/course_share/2"));
    QCOMPARE(source.takeWaiting(),
             QStringList({ QStringLiteral("darvelacademy://open/course_share/1"),
                           QStringLiteral("darvelacademy://open/course_share/2") }));
    // Taking the links empties the queue, so a second call finds nothing.
    QVERIFY(source.takeWaiting().isEmpty());

    // A listener that goes away stops receiving; links wait again until the next one.
    QStringList got;
    {
        // The listener's lifetime is the registration: it ends at the closing brace, with no call
        // to unregister.
        QObject listener;
        source.listen(&listener, [&got](const QString& link) { got << link; });
        // No event loop runs between here and the check of got, so the link has to be delivered
        // within this call.
        source.deliver(QStringLiteral("a"));
    }
    QVERIFY(!source.listening());
    source.deliver(QStringLiteral("b"));
    QCOMPARE(got, QStringList({ QStringLiteral("a") }));
    // This also leaves nothing waiting for the listener that initTestCase registers next.
    QCOMPARE(source.takeWaiting(), QStringList({ QStringLiteral("b") }));
}

void TstSingleInstance::secondInstanceHandsOverItsLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("course share") << QStringLiteral("darvelacademy://open/course_share/42");
    QTest::newRow("referral, Arabic text") << QStringLiteral("https://darvel.academy/user_referral/كود-7");
    QTest::newRow("no link: just come forward") << QString();
}

void TstSingleInstance::secondInstanceHandsOverItsLink()
{
    QFETCH(QString, link);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A fresh folder gives a channel of its own, so an application already running with its usual
    // data folder does not interfere.
    SingleInstance first(dir.path());
    // True means that this process is the one to carry on and now owns the channel.
    QVERIFY(first.start(QString()));
    QVERIFY(first.isListening());
    // The spy has to exist before the second start, or it could miss the signal.
    QSignalSpy activated(&first, &SingleInstance::activated);

    SingleInstance second(dir.path());
    QCOMPARE(second.channelName(), first.channelName());
    // False tells the caller that another instance has taken over and this one should not go on.
    QVERIFY(!second.start(link));
    QVERIFY(!second.isListening());

    // Every hand-over activates the first instance once, with or without a link; the link is
    // checked separately below.
    QTRY_COMPARE(activated.count(), 1);
    if (link.isEmpty()) {
        QCOMPARE(m_links.size(), 0);
    } else {
        QCOMPARE(m_links.size(), 1);
        QCOMPARE(m_links.at(0), link);
    }
}

void TstSingleInstance::differentDataFoldersRunSideBySide()
{
    QTemporaryDir a;
    QTemporaryDir b;
    SingleInstance first(a.path());
    SingleInstance other(b.path());
    QVERIFY(first.channelName() != other.channelName());
    QVERIFY(first.start(QString()));
    // Having a link to open does not make this a second instance: nobody listens on the channel of
    // its folder, so it starts as the first one there.
    QVERIFY(other.start(QStringLiteral("darvelacademy://open/course_share/1")));
    QVERIFY(first.isListening());
    QVERIFY(other.isListening());

    // The same folder written differently is the same channel.
    QCOMPARE(SingleInstance::channelName(a.path() + QStringLiteral("/./sub/..")), first.channelName());
}

void TstSingleInstance::channelNameOfFolderAndUser_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("otherFolder");
    QTest::addColumn<QString>("otherUser");
    // The case rule is a parameter, so the Windows and Linux rows both run on every system.
    QTest::addColumn<Qt::CaseSensitivity>("folderCase");
    QTest::addColumn<bool>("sameChannel");

    const QString roaming = QStringLiteral("C:/Users/Sara/AppData/Roaming/Darvel Academy");
    const QString sara = QStringLiteral("DESKTOP-7Q2\\sara");
    QTest::newRow("Windows: the folder in another case")
        << roaming << sara << roaming.toUpper() << sara << Qt::CaseInsensitive << true;
    // The user is part of the name, so two accounts sharing a folder do not reach each other's
    // instance.
    QTest::newRow("Windows: another user, same folder")
        << roaming << sara << roaming << QStringLiteral("DESKTOP-7Q2\\omar") << Qt::CaseInsensitive << false;
    QTest::newRow("Windows: another folder")
        << roaming << sara << QStringLiteral("D:/Darvel") << sara << Qt::CaseInsensitive << false;
    // Only the Latin letters differ here, since Arabic has no case; the non-ASCII part must still
    // give the same name.
    QTest::newRow("Windows: Arabic folder in another case")
        << QStringLiteral("C:/Users/سارة/Darvel") << sara << QStringLiteral("c:/users/سارة/DARVEL") << sara
        << Qt::CaseInsensitive << true;
    QTest::newRow("Linux: the folder in another case is another folder")
        << QStringLiteral("/home/sara/.local/share/Darvel") << QStringLiteral("1000")
        << QStringLiteral("/home/sara/.local/share/darvel") << QStringLiteral("1000") << Qt::CaseSensitive
        << false;
    QTest::newRow("Linux: another user")
        << QStringLiteral("/srv/darvel") << QStringLiteral("1000") << QStringLiteral("/srv/darvel")
        << QStringLiteral("1001") << Qt::CaseSensitive << false;
}

// The name of the named pipe (\\.\pipe\<name>) on Windows, of the socket file elsewhere.
void TstSingleInstance::channelNameOfFolderAndUser()
{
    QFETCH(QString, folder);
    QFETCH(QString, user);
    QFETCH(QString, otherFolder);
    QFETCH(QString, otherUser);
    QFETCH(Qt::CaseSensitivity, folderCase);
    QFETCH(bool, sameChannel);
    const QString name = SingleInstance::channelName(folder, user, folderCase);
    // However long the folder is, the name has 15 + 24 = 39 characters, all plain ASCII without
    // slashes, so it fits a pipe name and the short path a Unix socket allows.
    QVERIFY2(QRegularExpression(QStringLiteral("^darvel-academy-[0-9a-f]{24}$")).match(name).hasMatch(),
             qPrintable(name));
    // Comparing the equality with sameChannel lets one line check both the rows that must match
    // and those that must differ.
    QCOMPARE(SingleInstance::channelName(otherFolder, otherUser, folderCase) == name, sameChannel);
}

// A newer version finds the channel of an older one still running: the name of a folder and a user
// never changes.
void TstSingleInstance::channelNameStaysAcrossVersions()
{
    // The expected name is written out in full, so any change to how folder, user and case rule
    // are turned into a name fails here.
    QCOMPARE(SingleInstance::channelName(QStringLiteral("C:/Users/Sara/AppData/Roaming/Darvel Academy"),
                                         QStringLiteral("DESKTOP-7Q2\\sara"), Qt::CaseInsensitive),
             QStringLiteral("darvel-academy-a47c235e003357f3c033b3fd"));
}

void TstSingleInstance::staleChannelIsRecovered()
{
#ifndef Q_OS_UNIX
    QSKIP("a channel outlives its process only where it is a socket file");
#else
    QTemporaryDir dir;
    const QString name = SingleInstance::channelName(dir.path());

    // Find where the channel's socket file lives, then leave one there that nobody listens on,
    // as a crashed instance does.
    QString socketPath;
    {
        // QLocalServer chooses the folder of the socket file, so the path is asked from a real
        // server. Its destruction at the closing brace removes the file again, which leaves the
        // path free for bind below.
        QLocalServer probe;
        QVERIFY(probe.listen(name));
        socketPath = probe.fullServerName();
    }
    const QByteArray encoded = QFile::encodeName(socketPath);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zero-initialised address
    // already holds after the copied bytes.
    QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
    memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // A plain socket is used because QLocalServer would delete its file when closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    // bind alone creates the file. As listen is never called and close does not remove the file,
    // what remains is a path that refuses connections.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Without the leftover file the start below would succeed trivially and prove nothing.
    QVERIFY(QFile::exists(socketPath));

    SingleInstance recovered(dir.path());
    QVERIFY(recovered.start(QString()));
    QVERIFY(recovered.isListening());

    // It really owns the channel now: a later start is handed to it.
    SingleInstance later(dir.path());
    QVERIFY(!later.start(QStringLiteral("darvelacademy://x/access_course/AB12")));
    QTRY_COMPARE(m_links.size(), 1);
    QCOMPARE(m_links.at(0), QStringLiteral("darvelacademy://x/access_course/AB12"));
#endif
}

void TstSingleInstance::parseMessage_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("link") << QByteArray("darvelacademy://open/course_share/42") << true;
    // An empty message is valid: it is a start without a link, which only brings the running
    // instance forward.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("UTF-8 Arabic") << QString::fromUtf8("https://h/user_referral/كود").toUtf8() << true;
    // The limit counts bytes, not characters, and is itself still allowed.
    QTest::newRow("exactly 4 KB") << QByteArray(SingleInstance::maxLinkBytes, 'a') << true;
    QTest::newRow("one byte over 4 KB") << QByteArray(SingleInstance::maxLinkBytes + 1, 'a') << false;
    // A line end separates messages on the channel, so none may appear inside a link.
    QTest::newRow("two lines") << QByteArray("a://b/c\nd://e/f") << false;
    QTest::newRow("carriage return") << QByteArray("a://b/c\r") << false;
    // The length is given because the constructor would otherwise stop at the NUL: five
    // characters, the NUL and c make 7.
    QTest::newRow("NUL") << QByteArray("a://b\0c", 7) << false;
    QTest::newRow("invalid UTF-8") << QByteArray("a://b/\xff\xfe") << false;
    // 0xD9 opens a two-byte sequence whose second byte is missing.
    QTest::newRow("truncated UTF-8 sequence") << QByteArray("a://b/\xd9") << false;
}

void TstSingleInstance::parseMessage()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    const auto parsed = SingleInstance::parseMessage(line);
    QCOMPARE(parsed.has_value(), accepted);
    // Encoding the result again must give the same bytes, which shows that nothing was trimmed or
    // replaced on the way.
    if (accepted)
        QCOMPARE(parsed->toUtf8(), line);
}

void TstSingleInstance::malformedPeersAreDropped_data()
{
    QTest::addColumn<QByteArray>("payload");
    // No line end ever comes, so the peer has to be dropped for its size alone instead of being
    // waited on.
    QTest::newRow("oversized, no line end") << QByteArray(SingleInstance::maxLinkBytes + 100, 'x');
    // Here the line is complete and just one byte too long, so the limit must also be applied to
    // finished lines.
    QTest::newRow("oversized line") << QByteArray(SingleInstance::maxLinkBytes + 1, 'x') + '\n';
    QTest::newRow("invalid UTF-8") << QByteArray("a://b/\xff\n");
    QTest::newRow("control character") << QByteArray("a://b/\x01\n");
}

void TstSingleInstance::malformedPeersAreDropped()
{
    QFETCH(QByteArray, payload);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.start(QString()));
    QSignalSpy activated(&first, &SingleInstance::activated);

    // A bare socket can send bytes that start() might not, so the receiving side is tested by
    // itself.
    QLocalSocket peer;
    peer.connectToServer(first.channelName());
    QVERIFY(peer.waitForConnected(2000));
    peer.write(payload);
    peer.flush();
    // The peer never disconnects by itself; reaching this state means that the first instance
    // closed the connection.
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(peer.readAll(), QByteArray()); // no "ok"
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_links.size(), 0);

    // The channel still serves well-formed starts.
    SingleInstance second(dir.path());
    QVERIFY(!second.start(QStringLiteral("darvelacademy://open/course_share/7")));
    // Exactly one link and one activation: the well-formed start is counted and the dropped
    // payload added nothing.
    QTRY_COMPARE(m_links.size(), 1);
    QCOMPARE(activated.count(), 1);
}

void TstSingleInstance::oversizedStartLinkOnlyRaisesTheWindow()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.start(QString()));
    QSignalSpy activated(&first, &SingleInstance::activated);

    SingleInstance second(dir.path());
    // Must be set up before the start that warns. Qt Test also fails the test if the expected
    // message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignoring a start link"));
    // The prefix has 34 characters, so the link is 5034 bytes long. start() still returns false,
    // because the running instance was reached even though the link was not passed on.
    QVERIFY(!second.start(QStringLiteral("darvelacademy://open/course_share/") + QString(5000, u'9')));
    QTRY_COMPARE(activated.count(), 1);
    // The link is left out entirely; a shortened one could point to a different course.
    QCOMPARE(m_links.size(), 0);
}

// Creates a QCoreApplication, whose event loop the local sockets need, without requiring a
// display.
QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_single_instance.moc"

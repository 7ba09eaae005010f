/*
 * Tests the free functions and the speed list of the video namespace without playing anything.
 * Addresses are tested for a YouTube id and, separately, for whether they count as YouTube
 * addresses, and an id is turned into an embed page. Failures take two steps: failureText builds
 * an error string from a kind and a description, and errorMessage maps that string to the Arabic
 * text for the user. The tables fix the exact results, including cases where the two address rules
 * disagree.
 */
#include "platform/video/video_rules.h"

#include <QTest>

// The chooser's address rule, the YouTube id rule, the failure texts and the speed labels.
class TestVideoRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void youtubeId_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("id"); // empty: none
        // Independent of the id: a row can have an id without the flag, or the flag without an id.
        QTest::addColumn<bool>("youtube"); // whether the chooser sees a YouTube address

        const QString id = QStringLiteral("dQw4w9WgXcQ");
        QTest::newRow("watch") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ" << id << true;
        QTest::newRow("watch, no www") << "https://youtube.com/watch?v=dQw4w9WgXcQ" << id << true;
        // Parameters after the id are left out of it, here "&t=42s" and in the embed row
        // "?start=3".
        QTest::newRow("watch, mobile") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ&t=42s" << id << true;
        QTest::newRow("watch, music") << "https://music.youtube.com/watch?v=dQw4w9WgXcQ" << id << true;
        QTest::newRow("watch, v not first")
            << "https://www.youtube.com/watch?feature=share&v=dQw4w9WgXcQ" << id << true;
        QTest::newRow("blanks around") << "  https://www.youtube.com/watch?v=dQw4w9WgXcQ \n" << id << true;
        QTest::newRow("shorts") << "https://www.youtube.com/shorts/dQw4w9WgXcQ" << id << true;
        QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ?start=3" << id << true;
        // The privacy-enhanced domain has an id, but its name is not the YouTube site's.
        QTest::newRow("privacy embed") << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << id << false;
        // The short domain satisfies neither rule, although the path holds a well-formed id.
        QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ" << QString() << false;
        // The id is found whatever the case of the host, but the address check is case-sensitive,
        // so the flag is false.
        QTest::newRow("capitals") << "https://www.YouTube.com/watch?v=dQw4w9WgXcQ" << id << false;
        // This id has 10 characters where 11 are needed. The next row has 11, but "!" is not
        // allowed in an id. Both still count as YouTube addresses.
        QTest::newRow("id too short") << "https://www.youtube.com/watch?v=dQw4w9WgXc" << QString() << true;
        QTest::newRow("id with a bad sign")
            << "https://www.youtube.com/watch?v=dQw4w9WgX!Q" << QString() << true;
        QTest::newRow("channel page") << "https://www.youtube.com/@academy" << QString() << true;
        // "youtube.com" appears only in the query, yet the flag is true: the check looks at the
        // text of the whole address, not just at the host.
        QTest::newRow("domain in the query")
            << "https://cdn.example.com/v.mp4?from=youtube.com" << QString() << true;
        QTest::newRow("media file") << "http://127.0.0.1:8080/uploads/media/sample.mp4" << QString() << false;
        QTest::newRow("empty") << "" << QString() << false;
    }

    void youtubeId()
    {
        QFETCH(QString, address);
        QFETCH(QString, id);
        QFETCH(bool, youtube);
        // value_or turns "no id" into an empty string, so the table can use a plain QString
        // column.
        QCOMPARE(video::youtubeId(address).value_or(QString()), id);
        QCOMPARE(video::isYoutubeAddress(address), youtube);
    }

    void embedPageIsThePrivacyEnhancedOne()
    {
        const QUrl url = video::youtubeEmbedUrl(QStringLiteral("dQw4w9WgXcQ"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("www.youtube-nocookie.com"));
        QCOMPARE(url.path(), QStringLiteral("/embed/dQw4w9WgXcQ"));
        // Only this one parameter is required, so others can be added to the query without
        // breaking the test.
        QVERIFY(url.query().contains(QLatin1String("autoplay=1")));
    }

    void errorMessage_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "NetworkError: Connection refused"
                                 << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
        // Keywords match in any case: "NETWORK" gives the same message as "NetworkError".
        QTest::newRow("network, capitals") << "NETWORK unreachable"
                                           << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
        QTest::newRow("timeout") << "Socket Timeout"
                                 << "انتهت مهلة تحميل الفيديو. تحقق من سرعة الإنترنت.";
        QTest::newRow("codec") << "No decoder for codec h265"
                               << "تنسيق الفيديو غير مدعوم.";
        QTest::newRow("format") << "FormatError: bad data"
                                << "تنسيق الفيديو غير مدعوم.";
        QTest::newRow("ends in 404") << "ResourceError: HTTP status 404"
                                     << "الفيديو غير موجود أو تم حذفه.";
        QTest::newRow("not found") << "Not Found"
                                   << "الفيديو غير موجود أو تم حذفه.";
        QTest::newRow("access denied") << "Access denied"
                                       << "ليس لديك صلاحية لمشاهدة هذا الفيديو.";
        // The first row that matches wins.
        QTest::newRow("network before 404") << "network error 404"
                                            << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
        // Text that matches no row is appended to a general message with its capitals intact, so
        // lower-casing may serve the comparison only and must not reach the output.
        QTest::newRow("other, case kept") << "Something Odd"
                                          << "حدث خطأ في تشغيل الفيديو: Something Odd";
        QTest::newRow("the empty address")
            << video::emptyAddressError() << "حدث خطأ في تشغيل الفيديو: Exception: URL الفيديو فارغ";
        // The player's own time-out text is Arabic and lacks the English word "timeout", so it
        // gets the general message and not the one in the "timeout" row. Adding an Arabic keyword
        // to the table could change this.
        QTest::newRow("the time-out")
            << video::timeoutError()
            << "حدث خطأ في تشغيل الفيديو: Exception: انتهت مهلة تحميل الفيديو. تحقق من اتصال الإنترنت.";
    }

    void errorMessage()
    {
        QFETCH(QString, error);
        QFETCH(QString, message);
        QCOMPARE(video::errorMessage(error), message);
    }

    // The descriptions are server reason phrases and player texts, not status numbers; the row
    // names give the HTTP status where there is one.
    void failureText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << "Not Found"
                             << "الفيديو غير موجود أو تم حذفه.";
        QTest::newRow("403") << "Forbidden"
                             << "ليس لديك صلاحية لمشاهدة هذا الفيديو.";
        // 401 and 403 share one message, so the user isn't told which of the two it was.
        QTest::newRow("401") << "Unauthorized"
                             << "ليس لديك صلاحية لمشاهدة هذا الفيديو.";
        QTest::newRow("cut") << "Server sent bad data."
                             << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
        QTest::newRow("refused") << "Could not connect: Connection refused"
                                 << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
        QTest::newRow("not a video") << "Could not determine type of stream."
                                     << "تنسيق الفيديو غير مدعوم.";
        // Shows how the parts are joined when nothing matches: kind, colon, description, giving
        // "ResourceError: Odd failure" behind the general prefix.
        QTest::newRow("unknown") << "Odd failure"
                                 << "حدث خطأ في تشغيل الفيديو: ResourceError: Odd failure";
    }

    // The player's failure text, through the message table.
    void failureText()
    {
        QFETCH(QString, description);
        QFETCH(QString, message);
        // Both functions run in sequence, so a change to the keywords in errorMessage can break
        // these rows even if failureText is untouched.
        QCOMPARE(video::errorMessage(video::failureText(QStringLiteral("ResourceError"), description)),
                 message);
    }

    void speedLabels()
    {
        QStringList labels;
        for (double speed : video::speeds)
            labels << video::speedLabel(speed);
        // Labels keep at least one decimal, so 1 becomes "1.0x", and a second only where needed,
        // as in "0.25x". The comparison also fixes the number of speeds and their ascending order.
        QCOMPARE(labels, QStringList({ "0.25x", "0.5x", "1.0x", "1.5x", "2.0x" }));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVideoRules)
#include "tst_video_rules.moc"

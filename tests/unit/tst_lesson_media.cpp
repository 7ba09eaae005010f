/*
 * Checks the lesson_media functions by plain calls, with no player, network or file involved.
 * Apart from the run of three taps, each test is a pair: the function ending in _data fills a
 * table, and the one with the same name runs once per row, fetches the row's columns and compares
 * one result. A new case is therefore a new row. The names and types given to QFETCH have to match
 * those given to addColumn. The tests share no state, so their order does not matter.
 */
#include "domain/models/lesson/lesson_media.h"

#include <QTest>

// The rules of the audio block's speed and times and of the document block's title and addresses.
class TestLessonMedia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The cycle is 1, 1.5, 2 and back to 1, and 0.5 enters it at 1. The other speeds listed, such
    // as the 0.75 that stepSpeed() can reach, are outside it and come back unchanged.
    void speedCycle_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("next");
        QTest::newRow("1 to 1.5") << 1.0 << 1.5;
        QTest::newRow("1.5 to 2") << 1.5 << 2.0;
        QTest::newRow("2 back to 1") << 2.0 << 1.0;
        QTest::newRow("0.5 to 1") << 0.5 << 1.0;
        QTest::newRow("0.75 stays") << 0.75 << 0.75;
        QTest::newRow("1.25 stays") << 1.25 << 1.25;
        QTest::newRow("0.25 stays") << 0.25 << 0.25;
    }

    void speedCycle()
    {
        QFETCH(double, speed);
        QFETCH(double, next);
        QCOMPARE(lesson_media::nextSpeed(speed), next);
    }

    void threeTapsFromTheStart()
    {
        QStringList shown;
        double speed = 1;
        // The assignment inside the call feeds each speed into the next tap: 1 gives 1.5, that
        // gives 2, and that gives 1 again.
        for (int i = 0; i < 3; ++i)
            shown << lesson_media::speedLabel(speed = lesson_media::nextSpeed(speed));
        QCOMPARE(shown, QStringList({ "x1.5", "x2", "x1" }));
    }

    // A step is 0.25 wide and the result stays between 0.25 and 2, so a step outwards from either
    // end returns the same speed.
    void speedSteps_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("result");
        QTest::newRow("faster") << 1.0 << 1 << 1.25;
        QTest::newRow("slower") << 1.0 << -1 << 0.75;
        QTest::newRow("not past the fastest") << 2.0 << 1 << 2.0;
        QTest::newRow("not past the slowest") << 0.25 << -1 << 0.25;
        // Simply adding 0.25 to 1.1 would give 1.35; the result has to be a multiple of 0.25, here
        // 1.25.
        QTest::newRow("off the grid moves onto it") << 1.1 << 1 << 1.25;
        // Comparisons with NaN are false, so a range check alone may let it through. The expected
        // result is what one step up from 1.0 gives.
        QTest::newRow("not a number") << qQNaN() << 1 << 1.25;
    }

    void speedSteps()
    {
        QFETCH(double, speed);
        QFETCH(int, steps);
        QFETCH(double, result);
        QCOMPARE(lesson_media::stepSpeed(speed, steps), result);
    }

    // A label has only the decimals its value needs: 1.0 is "x1", not "x1.0", while 0.75 keeps
    // both of its digits.
    void speedLabels_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << 1.0 << "x1";
        QTest::newRow("two") << 2.0 << "x2";
        QTest::newRow("one decimal") << 1.5 << "x1.5";
        QTest::newRow("half") << 0.5 << "x0.5";
        QTest::newRow("two decimals") << 0.75 << "x0.75";
    }

    void speedLabels()
    {
        QFETCH(double, speed);
        QFETCH(QString, label);
        QCOMPARE(lesson_media::speedLabel(speed), label);
    }

    void times_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        // Part of a second is cut off, not rounded: 999 ms is still 0:00.
        QTest::newRow("under a second") << qint64(999) << "0:00";
        QTest::newRow("two seconds") << qint64(2000) << "0:02";
        // 754000 ms is 754 s, which is 12 * 60 + 34.
        QTest::newRow("minutes") << qint64(754000) << "12:34";
        // 3723 s is 3600 + 2 * 60 + 3. Once there are hours, the minutes are padded to two digits;
        // without hours they are not, as in "0:02".
        QTest::newRow("hours") << qint64(3723000) << "1:02:03";
        QTest::newRow("negative") << qint64(-5000) << "0:00";
    }

    void times()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(lesson_media::timeText(ms), text);
    }

    void documentTitles_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::newRow("path") << true << "files/notes.pdf"
                              << "notes.pdf";
        QTest::newRow("address") << true << "https://academy.example/uploads/files/notes.pdf"
                                 << "notes.pdf";
        QTest::newRow("no slash") << true << "notes.pdf"
                                  << "notes.pdf";
        // The title is what follows the last slash, even when that is nothing; the folder's name
        // does not step in.
        QTest::newRow("trailing slash") << true << "files/"
                                        << "";
        QTest::newRow("arabic name") << true << "files/ملخص الدرس.pdf"
                                     << "ملخص الدرس.pdf";
        QTest::newRow("empty") << true << ""
                               << "";
        // The content of this row is not used: with present false, the test passes nullopt instead
        // of a text.
        QTest::newRow("null") << false << ""
                              << "";
    }

    void documentTitles()
    {
        QFETCH(bool, present);
        QFETCH(QString, content);
        QFETCH(QString, title);
        QCOMPARE(lesson_media::documentTitle(present ? std::optional<QString>(content) : std::nullopt),
                 title);
    }

    void pdfAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << "https://a.example/files/notes.pdf" << true;
        QTest::newRow("capitals") << "https://a.example/files/NOTES.PDF" << true;
        QTest::newRow("with a query") << "https://a.example/files/notes.pdf?v=2" << true;
        QTest::newRow("word document") << "https://a.example/files/notes.docx" << false;
        // The path decides, not the end of the whole address: here the path is /get, though the
        // text ends in ".pdf". The row with "?v=2" is the opposite case.
        QTest::newRow("pdf in the query only") << "https://a.example/get?name=notes.pdf" << false;
        QTest::newRow("pdf in a folder name") << "https://a.example/pdf/notes" << false;
    }

    void pdfAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, pdf);
        QCOMPARE(lesson_media::isPdf(QUrl(url)), pdf);
    }

    // An address needs both an http or https scheme, in either case of letters, and a host. Plain
    // http with a numeric host and a port is accepted.
    void openableAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://a.example/notes.pdf" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/uploads/media/sample.pdf" << true;
        QTest::newRow("capital scheme") << "HTTPS://a.example/notes.pdf" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("program") << "javascript:alert(1)" << false;
        QTest::newRow("other scheme") << "smb://server/share/notes.pdf" << false;
        QTest::newRow("relative") << "uploads/notes.pdf" << false;
        // Three slashes leave the host empty, so the right scheme is not enough.
        QTest::newRow("no host") << "https:///notes.pdf" << false;
        QTest::newRow("empty") << "" << false;
    }

    void openableAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(lesson_media::isOpenable(QUrl(url)), openable);
    }
};

QTEST_GUILESS_MAIN(TestLessonMedia)
#include "tst_lesson_media.moc"

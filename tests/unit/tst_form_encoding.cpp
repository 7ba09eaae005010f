/*
 * Pushes JSON bodies through form::flatten, which gives nested values bracketed field names, and
 * then through form::urlEncode, which joins those fields into bytes. Wrapping a body in
 * form::keepNulls before flattening changes what becomes of its nulls, and form::fileValue places
 * a file path in a body as a file field. Separate tables check which field names
 * form::isSecretName reports and which paths the EndPoints builders return for good and bad
 * identifiers. The tables live in the slots ending in _data, and no state passes from one test to
 * the next.
 */
#include "data/endpoints/end_points.h"
#include "data/sources/api/form_encoding.h"

#include <QTest>

using ordered_json = nlohmann::ordered_json;

// How bodies and queries become fields and bytes, and how identifiers become path segments.
class TestFormEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flattening_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected"); // name=value lines, unescaped

        // The decimal 150.0 keeps its ".0" while the integer 2 has none, so the JSON number type
        // shows in the text sent.
        QTest::newRow("plain values") << R"({"email":"a@b.c","page":2,"price":99.5,"whole":150.0})"
                                      << "email=a@b.c\npage=2\nprice=99.5\nwhole=150.0";
        // Flags are sent as digits, never as the words true and false.
        QTest::newRow("booleans as 1/0") << R"({"on":true,"off":false})"
                                         << "on=1\noff=0";
        QTest::newRow("null left out") << R"({"a":null,"b":"x"})"
                                       << "b=x";
        QTest::newRow("map in map")
            << R"({"additional_data":{"deviceName":"PC","osVersion":"Windows 10.0"}})"
            << "additional_data[deviceName]=PC\nadditional_data[osVersion]=Windows 10.0";
        // Maps inside a list need an index, or the question and answer of different entries could
        // not be matched up again.
        QTest::newRow("list of maps from 0")
            << R"({"answers":[{"question":5,"answer":"b"},{"question":6,"answer":"c"}]})"
            << "answers[0][question]=5\nanswers[0][answer]=b\nanswers[1][question]=6\nanswers[1][answer]=c";
        QTest::newRow("plain list repeats the name") << R"({"ids":[3,4,5]})"
                                                     << "ids=3\nids=4\nids=5";
        // Both rules in one body. The outer elements are lists, so they take an index; the plain 1
        // and 2 then repeat m[0]. The map in the second list takes an index of its own, which
        // gives m[1][0][k].
        QTest::newRow("nested lists") << R"({"m":[[1,2],[{"k":"v"}]]})"
                                      << "m[0]=1\nm[0]=2\nm[1][0][k]=v";
        QTest::newRow("deep maps") << R"({"a":{"b":{"c":"d"}}})"
                                   << "a[b][c]=d";
        // An empty list or map leaves no trace, so the receiver cannot tell it from a key that was
        // never set.
        QTest::newRow("empty containers give nothing") << R"({"a":[],"b":{},"c":"x"})"
                                                       << "c=x";
        // Fields need names, and a top-level list has none to give, so the result is empty and no
        // error is raised.
        QTest::newRow("not an object") << R"([1,2])"
                                       << "";
        QTest::newRow("null body") << "null"
                                   << "";
    }

    void flattening()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QStringList lines;
        for (const auto& f : form::flatten(ordered_json::parse(body.toStdString())))
            lines.append(f.name + u'=' + f.value);
        // Joining the lines checks order, repeats and count in one comparison.
        QCOMPARE(lines.join(u'\n'), expected);
    }

    void urlEncoding_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("simple") << R"({"email":"a@b.c","page":1})" << QByteArray("email=a%40b.c&page=1");
        // Each of the five letters takes two bytes in UTF-8, hence ten escapes.
        QTest::newRow("arabic as utf-8")
            << R"({"search":"برمجة"})" << QByteArray("search=%D8%A8%D8%B1%D9%85%D8%AC%D8%A9");
        // A literal plus must become %2B, because a bare "+" stands for a blank, as the next row
        // shows.
        QTest::newRow("reserved characters")
            << R"({"q":"a&b=c+d/e?f#g%h"})" << QByteArray("q=a%26b%3Dc%2Bd%2Fe%3Ff%23g%25h");
        QTest::newRow("blank as plus") << R"({"name":"Ali Omar"})" << QByteArray("name=Ali+Omar");
        QTest::newRow("unreserved stay") << R"({"v":"A-z_0.9~"})" << QByteArray("v=A-z_0.9~");
        // Escaping covers names as well as values: flatten gives a[b], and its brackets are
        // escaped here.
        QTest::newRow("brackets escaped") << R"({"a":{"b":"c"}})" << QByteArray("a%5Bb%5D=c");
        QTest::newRow("repeated name") << R"({"t":["x","y"]})" << QByteArray("t=x&t=y");
    }

    void urlEncoding()
    {
        QFETCH(QString, body);
        QFETCH(QByteArray, expected);
        QCOMPARE(form::urlEncode(form::flatten(ordered_json::parse(body.toStdString()))), expected);
    }

    // Nulls are left out unless the body keeps them: each is then its name alone, without "=".
    void keptNulls_data()
    {
        QTest::addColumn<QString>("body");
        // Expected bytes for the same body without and with keepNulls.
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("top level") << R"({"a":null,"b":"x"})" << QByteArray("b=x") << QByteArray("a&b=x");
        // The kept null stands before v, at its own place in the map, and carries the full
        // bracketed name.
        QTest::newRow("in a list of maps") << R"({"l":[{"k":null,"v":1}]})" << QByteArray("l%5B0%5D%5Bv%5D=1")
                                           << QByteArray("l%5B0%5D%5Bk%5D&l%5B0%5D%5Bv%5D=1");
        QTest::newRow("in a list of plain values repeats the name")
            << R"({"t":["x",null]})" << QByteArray("t=x") << QByteArray("t=x&t");
        // A null at the top has no name to send, so keepNulls makes no difference.
        QTest::newRow("a whole null body") << "null" << QByteArray() << QByteArray();
        // Empty text keeps its "=", which is what sets "a=" apart from the bare "a" of a kept
        // null.
        QTest::newRow("empty text is not null") << R"({"a":""})" << QByteArray("a=") << QByteArray("a=");
    }

    void keptNulls()
    {
        QFETCH(QString, body);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, kept);
        const ordered_json j = ordered_json::parse(body.toStdString());
        QCOMPARE(form::urlEncode(form::flatten(j)), plain);
        // The same parsed body serves both calls. The wrapping has to come before flatten, which
        // otherwise drops the nulls.
        QCOMPARE(form::urlEncode(form::flatten(form::keepNulls(j))), kept);
    }

    // keepNulls has to pass a file value through in a form that flatten still recognises, while it
    // marks the null beside it.
    void keptNullsLeaveFilesAlone()
    {
        ordered_json body = ordered_json::object();
        body["picture"] = form::fileValue(QStringLiteral("/tmp/pic.png"));
        body["note"] = nullptr;
        const auto fields = form::flatten(form::keepNulls(body));
        QCOMPARE(int(fields.size()), 2);
        QVERIFY(fields[0].isFile());
        QCOMPARE(fields[0].filePath, QStringLiteral("/tmp/pic.png"));
        // The value is empty, as it would be for empty text, so nameOnly is what tells the encoder
        // to leave out the "=".
        QVERIFY(fields[1].nameOnly);
        QCOMPARE(fields[1].name, QStringLiteral("note"));
        QCOMPARE(fields[1].value, QString());
    }

    void fileValuesAreFileFields()
    {
        // The nested braces make an object with one key, because nlohmann reads a list of pairs
        // that start with text as an object. That lets the next line add a key by name.
        ordered_json body = { { "name", "x" } };
        body["profile"] = form::fileValue(QStringLiteral("/tmp/pic.png"));
        const auto fields = form::flatten(body);
        QCOMPARE(int(fields.size()), 2);
        QVERIFY(!fields[0].isFile());
        QVERIFY(fields[1].isFile());
        QCOMPARE(fields[1].name, QStringLiteral("profile"));
        QCOMPARE(fields[1].filePath, QStringLiteral("/tmp/pic.png"));
        // A file cannot travel URL-encoded; it is left out there.
        QCOMPARE(form::urlEncode(fields), QByteArray("name=x"));
    }

    void secretNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        QTest::newRow("password") << "password" << true;
        QTest::newRow("confirmation") << "password_confirmation" << true;
        QTest::newRow("old") << "old_password" << true;
        // The last bracketed part decides, so user[password] counts as password. The row
        // password[x] at the end is judged by x and is not secret.
        QTest::newRow("flattened") << "user[password]" << true;
        QTest::newRow("deep flattened") << "a[0][old_password]" << true;
        QTest::newRow("token") << "token" << true;
        QTest::newRow("one-time code") << "code" << true;
        QTest::newRow("otp") << "otp" << true;
        // Case is ignored in the match.
        QTest::newRow("pin, any case") << "PIN" << true;
        // The name is not searched for fragments: "code" alone is secret, but referral_code, which
        // contains it, is not.
        QTest::newRow("referral code is shared, not secret") << "referral_code" << false;
        QTest::newRow("email") << "email" << false;
        QTest::newRow("password in a parent name only") << "password[x]" << false;
    }

    void secretNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(form::isSecretName(name), secret);
    }

    void endPoints_data()
    {
        // The builder runs while the row is added, so this column already holds its result and the
        // test slot only compares.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        QTest::newRow("showCourse") << EndPoints::showCourse("7") << "course/7";
        QTest::newRow("courseComments") << EndPoints::courseComments("7") << "course/7/comments";
        QTest::newRow("onlineStudent") << EndPoints::onlineStudent("7") << "course/7/online-students";
        QTest::newRow("courseQuestions") << EndPoints::courseQuestions("7") << "course/7/questions";
        QTest::newRow("lesson") << EndPoints::lesson("12") << "lesson/12";
        QTest::newRow("getExam") << EndPoints::getExam("3") << "exam/3";
        QTest::newRow("instructorDetails") << EndPoints::instructorDetails("4") << "instructors/4";
        QTest::newRow("instructorReviews") << EndPoints::instructorReviews("4") << "instructors/4/reviews";
        QTest::newRow("deleteCart") << EndPoints::deleteCart("9") << "cart/9";
        QTest::newRow("deleteDevice") << EndPoints::deleteDevice("2") << "devices/2";
        QTest::newRow("deleteNoification") << EndPoints::deleteNoification("abc-1") << "notification/abc-1";
        QTest::newRow("transactionsShow") << EndPoints::transactionsShow("11") << "transaction/11";
        QTest::newRow("cmsPage") << EndPoints::cmsPage("terms") << "page/terms";
        QTest::newRow("uuid") << EndPoints::deleteDevice("0f6c2a9e-1b2d-4c3e-8f90-a1b2c3d4e5f6")
                              << "devices/0f6c2a9e-1b2d-4c3e-8f90-a1b2c3d4e5f6";
        QTest::newRow("underscore") << EndPoints::transactionsShow("TRX_1a") << "transaction/TRX_1a";
        // Letters outside ASCII are accepted and escaped as UTF-8, while the hyphen stays as it
        // is.
        QTest::newRow("arabic slug") << EndPoints::cmsPage("من-نحن")
                                     << "page/%D9%85%D9%86-%D9%86%D8%AD%D9%86";
        // Identifiers that are not plain give no path at all: the HTTP service refuses it unsent.
        QTest::newRow("traversal") << EndPoints::showCourse("7/../../auth/logout") << "";
        // The percent sign itself is refused and not escaped again, so separators written as %2F
        // give no path either.
        QTest::newRow("encoded separators") << EndPoints::showCourse("7%2F..%2Fauth%2Flogout") << "";
        QTest::newRow("query") << EndPoints::lesson("1?x=y") << "";
        QTest::newRow("fragment") << EndPoints::getExam("1#top") << "";
        QTest::newRow("dot dot") << EndPoints::courseComments("..") << "";
        // One dot inside a number is enough to refuse the identifier, not just the ".." of the row
        // above.
        QTest::newRow("dot") << EndPoints::instructorDetails("4.5") << "";
        QTest::newRow("blank") << EndPoints::deleteCart("5 6") << "";
        QTest::newRow("backslash") << EndPoints::instructorReviews("4\\x") << "";
        // An empty identifier gives an empty result and not "notification/", which would be a
        // different path.
        QTest::newRow("empty") << EndPoints::deleteNoification("") << "";
        // U+FF0F looks like a slash but is not a letter, so accepting Arabic letters does not let
        // it in.
        QTest::newRow("fullwidth solidus") << EndPoints::showCourse(QStringLiteral("7\uFF0F8")) << "";
    }

    void endPoints()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }
};

// Needs no GUI application, since only text and bytes are compared.
QTEST_GUILESS_MAIN(TestFormEncoding)
#include "tst_form_encoding.moc"

// The home body's records: banners with their defaults and derived values, categories, and the
// home record that never writes its instructors back.
#include "configration.h"
#include "domain/models/home/banner_model.h"
#include "domain/models/home/categories_model.h"
#include "domain/models/home/home_model.h"

#include <QTest>

namespace {

// Throws on malformed text before a model is reached, so the rows for wrong types must be valid
// JSON.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// Leaves Arabic text unescaped and puts no blanks between tokens, so the expected strings must be
// written in the same compact form.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace

// Most slots take their rows from the partner ending in _data. The configuration is the only state
// they share, and cleanup restores it.
class TestHomeModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name after each test and each data row. Without it, an API
    // base applied by one row would stay in force for the tests that follow.
    void cleanup() { AppConfiguration::reset(); }

    void bannerActive_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("active");
        QTest::newRow("number 1") << R"({"is_active":1})" << true;
        QTest::newRow("true") << R"({"is_active":true})" << true;
        // The text "1" is not converted, but it does not throw either: is_active is read more
        // leniently than the text fields checked further down.
        QTest::newRow("text 1") << R"({"is_active":"1"})" << false;
        QTest::newRow("number 0") << R"({"is_active":0})" << false;
        QTest::newRow("false") << R"({"is_active":false})" << false;
        // Only the number 1 or true switches a banner on; other non-zero numbers do not.
        QTest::newRow("number 2") << R"({"is_active":2})" << false;
        // The decimal must not be cut down to 1 before the comparison, or this banner would become
        // active.
        QTest::newRow("decimal 1.5") << R"({"is_active":1.5})" << false;
        QTest::newRow("null") << R"({"is_active":null})" << false;
        QTest::newRow("absent") << R"({})" << false;
        // Even an object gives false here, where an object in media_url fails the whole record.
        QTest::newRow("object") << R"({"is_active":{}})" << false;
    }

    void bannerActive()
    {
        QFETCH(QString, input);
        QFETCH(bool, active);
        QCOMPARE(BannerModel::fromJson(parse(input)).isActive, active);
    }

    void bannerType_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("image");
        QTest::newRow("missing") << R"({})"
                                 << "image" << true;
        QTest::newRow("null") << R"({"type":null})"
                              << "image" << true;
        // The text is kept as received, and isImage ignores case when it compares.
        QTest::newRow("upper case") << R"({"type":"IMAGE"})"
                                    << "IMAGE" << true;
        QTest::newRow("video") << R"({"type":"video"})"
                               << "video" << false;
        // Empty text counts as a value, so the "image" default for missing and null does not
        // replace it, and the banner is not an image.
        QTest::newRow("empty") << R"({"type":""})"
                               << "" << false;
    }

    void bannerType()
    {
        QFETCH(QString, input);
        QFETCH(QString, type);
        QFETCH(bool, image);
        const BannerModel b = BannerModel::fromJson(parse(input));
        QCOMPARE(b.type, type);
        QCOMPARE(b.isImage(), image);
    }

    // Unlike is_active, these fields do not fall back to a default when the type is wrong: the
    // record fails.
    void bannerWrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("media_url number") << R"({"media_url":5})";
        QTest::newRow("media_url object") << R"({"media_url":{}})";
        QTest::newRow("type flag") << R"({"type":true})";
        QTest::newRow("title number") << R"({"title":1})";
        QTest::newRow("action_url array") << R"({"action_url":[]})";
    }

    void bannerWrongTypesFail()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, BannerModel::fromJson(parse(input)));
    }

    void bannerValidMediaUrl_data()
    {
        QTest::addColumn<QString>("apiBase"); // "" keeps the built-in base
        QTest::addColumn<QString>("mediaUrl");
        QTest::addColumn<QString>("expected"); // "%1" stands for the built-in host
        // A relative path gets https and the host in front of it, joined by one slash.
        QTest::newRow("relative, built-in host") << ""
                                                 << "uploads/b1.jpg"
                                                 << "https://%1/uploads/b1.jpg";
        // Scheme, host and port come from the applied base, but its path is dropped: /api/v1/ does
        // not appear before uploads.
        QTest::newRow("relative, loopback base") << "http://127.0.0.1:8123/api/v1/"
                                                 << "uploads/b1.jpg"
                                                 << "http://127.0.0.1:8123/uploads/b1.jpg";
        QTest::newRow("absolute https") << ""
                                        << "https://cdn.example.com/b.png"
                                        << "https://cdn.example.com/b.png";
        QTest::newRow("absolute http") << ""
                                       << "http://cdn.example.com/b.png"
                                       << "http://cdn.example.com/b.png";
        // An empty address stays empty and does not become the bare host, which would look like a
        // usable link.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void bannerValidMediaUrl()
    {
        QFETCH(QString, apiBase);
        QFETCH(QString, mediaUrl);
        QFETCH(QString, expected);
        // Starts each row from the built-in values, so the result does not depend on what ran
        // before.
        AppConfiguration::reset();
        if (!apiBase.isEmpty()) {
            AppConfiguration::StartOptions options;
            options.apiBase = apiBase;
            AppConfiguration::apply(options);
        }
        // Only rows with the marker are filled in, because QString::arg warns when there is
        // nothing to replace. The host is read after the configuration is set.
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(AppConfiguration::apiHost());
        BannerModel b;
        b.mediaUrl = mediaUrl;
        QCOMPARE(b.validMediaUrl(), expected);
    }

    void bannerDefaultsAndRoundTrip()
    {
        // A null media_url becomes empty text and the missing type becomes "image", while title,
        // description and action_url stay null and are written as null.
        const BannerModel empty = BannerModel::fromJson(parse(R"({"media_url":null})"));
        QCOMPARE(empty.mediaUrl, QString());
        QCOMPARE(
            dump(empty.toJson()),
            QStringLiteral(
                R"({"media_url":"","type":"image","is_active":false,"title":null,"description":null,"action_url":null})"));
        // The keys come in another order, is_active is the number 1, and "x" is unknown. The
        // output has a fixed order, true for the flag and no "x", so it is not a copy of the
        // input.
        const BannerModel full = BannerModel::fromJson(parse(
            R"({"action_url":"course_share/1","description":"d","title":"t","is_active":1,"type":"video","media_url":"m.mp4","x":1})"));
        QCOMPARE(
            dump(full.toJson()),
            QStringLiteral(
                R"({"media_url":"m.mp4","type":"video","is_active":true,"title":"t","description":"d","action_url":"course_share/1"})"));
    }

    void categories()
    {
        const Categories c = Categories::fromJson(parse(R"({"image_url":"c.png","name":"برمجة","id":12})"));
        // value() throws if the id was not read, so a missing id fails the test and no stray
        // number is compared.
        QCOMPARE(c.id.value(), 12);
        QCOMPARE(dump(c.toJson()), QStringLiteral(R"({"id":12,"name":"برمجة","image_url":"c.png"})"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Categories::fromJson(parse(R"({"id":"12"})")));
        // An empty category still writes its three keys as null, unlike the home record, which
        // leaves out missing lists.
        QCOMPARE(dump(Categories {}.toJson()), QStringLiteral(R"({"id":null,"name":null,"image_url":null})"));
    }

    void categoriesModel_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("count"); // -1: null
        QTest::newRow("two") << R"({"data":[{"id":1},{"id":2}],"status":true})" << 2;
        QTest::newRow("empty") << R"({"data":[]})" << 0;
        QTest::newRow("absent") << R"({"status":true})" << -1;
    }

    void categoriesModel()
    {
        QFETCH(QString, input);
        QFETCH(int, count);
        const CategoriesModel m = CategoriesModel::fromJson(parse(input));
        // A count of -1 expects no list at all, while 0 expects a list that is present and empty.
        QCOMPARE(m.data.has_value(), count >= 0);
        // An empty optional must not be dereferenced, so the size is read only for rows that
        // expect a list.
        if (count >= 0)
            QCOMPARE(int(m.data->size()), count);
    }

    void homeReadsTopLevelAndSkipsInstructorsOnWrite()
    {
        // The lists sit at the top level, not under "data". Instructor and course ids are text
        // while the category id is a number, so the sample has to keep those types.
        const HomeModel h = HomeModel::fromJson(parse(R"({
            "status":true,
            "banners":[{"media_url":"b.png","is_active":1}],
            "instructors":[{"id":"1","name":"م"}],
            "featured_courses":[{"id":"f"}],
            "courses":[{"id":"c1"},{"id":"c2"}],
            "categories":[{"id":3,"name":"x"}]})"));
        QCOMPARE(h.instructors->size(), std::size_t(1));
        QCOMPARE(h.courses->size(), std::size_t(2));
        QCOMPARE(h.courses->at(1).id.value(), QStringLiteral("c2"));
        const ordered_json out = h.toJson();
        // Iterating an ordered_json follows insertion order, so this list records the order in
        // which toJson wrote the keys, which differs from the input's order.
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({ "categories", "courses", "featured_courses", "banners" }));
        QVERIFY(!out.contains("instructors"));
        // The number 1 read from the body comes back as true, so nested banners are written
        // through their own model. The key check above comes first because indexing a const JSON
        // object by a missing key is undefined.
        QCOMPARE(dump(out["banners"][0]["is_active"]), QStringLiteral("true"));
    }

    void homeAbsentListsStayNull()
    {
        // An empty list and a missing one must stay apart through a read and a write: courses is
        // written as [], and the lists that were never sent get no key.
        const HomeModel h = HomeModel::fromJson(parse(R"({"courses":[]})"));
        QVERIFY(!h.banners.has_value());
        QVERIFY(!h.categories.has_value());
        QVERIFY(h.courses.has_value() && h.courses->empty());
        QCOMPARE(dump(h.toJson()), QStringLiteral(R"({"courses":[]})"));
    }

    void homeWrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("bad course") << R"({"courses":[{"price":"150"}]})";
        QTest::newRow("bad banner") << R"({"banners":[{"media_url":3}]})";
        QTest::newRow("banners not an array") << R"({"banners":{"x":1}})";
        // Instructors are left out on writing but are still type-checked on reading, so a text
        // rating fails the whole home record.
        QTest::newRow("bad instructor") << R"({"instructors":[{"rating":"5"}]})";
        QTest::newRow("category id as text") << R"({"categories":[{"id":"1"}]})";
    }

    void homeWrongTypesFail()
    {
        QFETCH(QString, input);
        // The fault may lie deep inside one element, and it still has to surface from
        // HomeModel::fromJson with nothing skipped.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, HomeModel::fromJson(parse(input)));
    }
};

// A core application is enough, since the models are read and written without widgets.
QTEST_GUILESS_MAIN(TestHomeModels)
#include "tst_home_models.moc"

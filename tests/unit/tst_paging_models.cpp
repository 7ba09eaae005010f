/*
 * Checks that paging records survive the way from JSON text to Meta or Links and back. Text is
 * parsed, turned into a record by fromJson(), written by toJson() and compared as a string, so key
 * order counts as well as values. A missing field is written as null, except links in Meta, whose
 * key is left out. A value of the wrong type throws instead of being converted.
 */
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <QTest>

// The paging envelope's records, to and from JSON.
class TestPagingModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaRoundTrip_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");

        // Input and output are the same here. The HTML entity in the label stays as plain text,
        // and a null url inside a link is kept as null.
        QTest::newRow("full")
            << R"({"current_page":2,"from":11,"last_page":2,"links":[{"url":null,"label":"&laquo; Previous","active":false},{"url":"http://x/api/v1/course?page=2","label":"2","active":true}],"path":"http://x/api/v1/course","per_page":10,"to":15,"total":15})"
            << R"({"current_page":2,"from":11,"last_page":2,"links":[{"url":null,"label":"&laquo; Previous","active":false},{"url":"http://x/api/v1/course?page=2","label":"2","active":true}],"path":"http://x/api/v1/course","per_page":10,"to":15,"total":15})";
        QTest::newRow("no links key")
            << R"({"current_page":1,"from":1,"last_page":1,"path":"p","per_page":10,"to":3,"total":3})"
            << R"({"current_page":1,"from":1,"last_page":1,"path":"p","per_page":10,"to":3,"total":3})";
        // An explicit null for links is treated like a missing key and is not written back, while
        // the other absent fields appear as null.
        QTest::newRow("links null")
            << R"({"links":null,"total":0})"
            << R"({"current_page":null,"from":null,"last_page":null,"path":null,"per_page":null,"to":null,"total":0})";
        QTest::newRow("empty object gives nulls")
            << "{}"
            << R"({"current_page":null,"from":null,"last_page":null,"path":null,"per_page":null,"to":null,"total":null})";
        // An empty list is kept as [], unlike null. The output follows the record's own order,
        // with links between last_page and path, whatever order the input had.
        QTest::newRow("keys put in order")
            << R"({"total":3,"links":[],"current_page":1})"
            << R"({"current_page":1,"from":null,"last_page":null,"links":[],"path":null,"per_page":null,"to":null,"total":3})";
        // A page past the end (3 of 2) has no first or last row, so from and to are null while
        // total still holds.
        QTest::newRow("empty page")
            << R"({"current_page":3,"from":null,"last_page":2,"per_page":10,"to":null,"total":15})"
            << R"({"current_page":3,"from":null,"last_page":2,"path":null,"per_page":10,"to":null,"total":15})";
    }

    void metaRoundTrip()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        const Meta meta = Meta::fromJson(ordered_json::parse(input.toStdString()));
        // ordered_json keeps keys in the order they were added, so the dump shows the order
        // toJson() writes them in.
        QCOMPARE(QString::fromStdString(meta.toJson().dump()), output);
    }

    void metaWithoutLinksHasNullLinks()
    {
        const Meta meta = Meta::fromJson(ordered_json::parse(R"({"current_page":1,"total":4})"));
        QVERIFY(!meta.links.has_value());
        QCOMPARE(meta.currentPage.value(), 1);
        QCOMPARE(meta.total.value(), 4);
        QVERIFY(!meta.toJson().contains("links"));
    }

    void linksFields()
    {
        // The unknown key "extra" is accepted but not carried into the output.
        const Links l
            = Links::fromJson(ordered_json::parse(R"({"url":"u","label":"2","active":true,"extra":1})"));
        QCOMPARE(l.url.value(), QStringLiteral("u"));
        QCOMPARE(l.label.value(), QStringLiteral("2"));
        QCOMPARE(l.active.value(), true);
        QCOMPARE(QString::fromStdString(l.toJson().dump()),
                 QStringLiteral(R"({"url":"u","label":"2","active":true})"));
        // Links leaves no key out: an empty object comes back with three nulls.
        const Links empty = Links::fromJson(ordered_json::object());
        QCOMPARE(QString::fromStdString(empty.toJson().dump()),
                 QStringLiteral(R"({"url":null,"label":null,"active":null})"));
    }

    void wrongTypesThrow_data()
    {
        // Each input is valid JSON, so parsing succeeds and the exception has to come from
        // fromJson().
        QTest::addColumn<QString>("input");
        QTest::newRow("page as text") << R"({"current_page":"1"})";
        // A decimal is refused, not cut down to 1.
        QTest::newRow("total as decimal") << R"({"total":1.5})";
        QTest::newRow("path as number") << R"({"path":5})";
        QTest::newRow("links as object") << R"({"links":{"url":"u"}})";
        QTest::newRow("link not an object") << R"({"links":["u"]})";
        // An error inside a link reaches the caller of Meta::fromJson(); the bad link is not
        // skipped.
        QTest::newRow("active as text") << R"({"links":[{"active":"true"}]})";
        QTest::newRow("label as number") << R"({"links":[{"label":2}]})";
        QTest::newRow("meta not an object") << R"([1])";
    }

    void wrongTypesThrow()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Meta::fromJson(ordered_json::parse(input.toStdString())));
    }
};

QTEST_GUILESS_MAIN(TestPagingModels)
#include "tst_paging_models.moc"

/*
 * Checks the contact form's rules, the JSON text of a contact message and the reading of content
 * pages. Each rule takes the typed text and returns an optional message: nothing when the text
 * passes, otherwise the Arabic line that says why not. The tables pair an input with that expected
 * optional, so a row fixes both whether a text is refused and with which words. Page records are
 * parsed from JSON, compared field by field and written back, which shows what survives a round
 * trip. The tests keep no state between them.
 */
#include "core/utils/contact_us_validation.h"
#include "domain/models/cms/cms_model.h"
#include "domain/requests/contact_us_dto.h"

#include <QTest>

using Message = std::optional<QString>;
// Makes the optional known to Qt's meta-type system, through which the test tables store a column
// and QFETCH takes it out.
Q_DECLARE_METATYPE(Message)

namespace {
const Message kValid = std::nullopt;
const QString kPhoneBad = QStringLiteral("يرجى إدخال رقم جوال صحيح (يبدأ بـ 5 أو 05 ويتكون من 10 أرقام)");
const QString kEmailBad = QStringLiteral("يرجى إدخال بريد إلكتروني صحيح");

QString repeated(int count)
{
    return QString(count, QLatin1Char('a'));
}
} // namespace

// The contact form's checks and the records of the contact message and the content pages.
class TestContactAndPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three length rules share their shape; each has its own limits and messages.
    void lengthRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        const struct
        {
            const char* field;
            // The longest length still accepted: with 120, a text of 120 passes and one of 121
            // gets longText.
            int max;
            const char* required;
            const char* shortText;
            const char* longText;
        } rules[] = {
            { "name", 120, "الاسم مطلوب", "الاسم يجب أن يكون 3 أحرف على الأقل",
              "الاسم يجب أن يكون أقل من 120 حرف" },
            { "title", 120, "العنوان مطلوب", "العنوان يجب أن يكون 3 أحرف على الأقل",
              "العنوان يجب أن يكون أقل من 120 حرف" },
            { "message", 500, "الموضوع مطلوب", "الموضوع يجب أن يكون 3 أحرف على الأقل",
              "الموضوع يجب أن يكون أقل من 500 حرف" },
        };
        for (const auto& r : rules) {
            const QString f = QString::fromLatin1(r.field);
            // Empty text is also shorter than three letters, so this row fixes that the required
            // message wins over the short one.
            QTest::addRow("%s empty", r.field) << f << QString() << Message(QString::fromUtf8(r.required));
            QTest::addRow("%s two letters", r.field)
                << f << QStringLiteral("مه") << Message(QString::fromUtf8(r.shortText));
            QTest::addRow("%s three letters", r.field) << f << QStringLiteral("مها") << kValid;
            // Blanks count as typed: nothing is trimmed.
            QTest::addRow("%s three blanks", r.field) << f << QStringLiteral("   ") << kValid;
            QTest::addRow("%s at the limit", r.field) << f << repeated(r.max) << kValid;
            QTest::addRow("%s one over", r.field)
                << f << repeated(r.max + 1) << Message(QString::fromUtf8(r.longText));
        }
        // An emoji is two UTF-16 code units, as the text field counts it.
        QTest::newRow("name: one letter and an emoji") << "name" << QStringLiteral("a😀") << kValid;
    }

    void lengthRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(Message, expected);
        // The three checks share one signature, so a pointer can pick among them. Any field name
        // other than name or title ends up at validateMessage, so a new rule needs its own branch
        // here.
        const auto check = field == QLatin1String("name") ? &ContactUsValidation::validateName
            : field == QLatin1String("title")             ? &ContactUsValidation::validateTitle
                                                          : &ContactUsValidation::validateMessage;
        QCOMPARE(check(value), expected);
    }

    void validateEmail_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << Message(QStringLiteral("البريد الإلكتروني مطلوب"));
        QTest::newRow("plain") << QStringLiteral("sara@darvel.academy") << kValid;
        QTest::newRow("no dot after the at sign") << QStringLiteral("sara@darvel") << Message(kEmailBad);
        QTest::newRow("two at signs") << QStringLiteral("sa@ra@darvel.academy") << Message(kEmailBad);
        QTest::newRow("a blank inside") << QStringLiteral("sa ra@darvel.academy") << Message(kEmailBad);
        // In a regular expression $ also matches before a final line break, so a pattern ended
        // that way would accept this text.
        QTest::newRow("a line break after it")
            << QStringLiteral("sara@darvel.academy\n") << Message(kEmailBad);
        // @d.co has 5 characters, so 115 letters bring the address to exactly 120. The last row
        // puts one b in front: 121, still well formed, so it is the length message that must
        // appear.
        const QString local120 = repeated(120 - QStringLiteral("@d.co").size());
        QTest::newRow("120 characters") << local120 + QStringLiteral("@d.co") << kValid;
        QTest::newRow("121 characters, well formed")
            << QStringLiteral("b") + local120 + QStringLiteral("@d.co")
            << Message(QStringLiteral("البريد الإلكتروني يجب أن يكون أقل من 120 حرف"));
    }

    void validateEmail()
    {
        QFETCH(QString, value);
        QFETCH(Message, expected);
        QCOMPARE(ContactUsValidation::validateEmail(value), expected);
    }

    void validatePhone_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << Message(QStringLiteral("رقم الجوال مطلوب"));
        QTest::newRow("5 and eight digits") << QStringLiteral("512345678") << kValid;
        QTest::newRow("05 and eight digits") << QStringLiteral("0512345678") << kValid;
        QTest::newRow("country code") << QStringLiteral("966512345678") << Message(kPhoneBad);
        QTest::newRow("a blank") << QStringLiteral("05 12345678") << Message(kPhoneBad);
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٥١٢٣٤٥٦٧٨") << Message(kPhoneBad);
        // Nine digits in total, as many as the valid 512345678, but with 05 in front ten are
        // needed; length alone does not decide.
        QTest::newRow("seven digits after 05") << QStringLiteral("051234567") << Message(kPhoneBad);
        QTest::newRow("a line break after it") << QStringLiteral("0512345678\n") << Message(kPhoneBad);
    }

    void validatePhone()
    {
        QFETCH(QString, value);
        QFETCH(Message, expected);
        QCOMPARE(ContactUsValidation::validatePhone(value), expected);
    }

    void contactMessageKeysInOrder()
    {
        // The fields are filled by position, so their order in the struct matters: name, email,
        // phone, title, message.
        const ContactUsDto dto { QStringLiteral("مها"), QStringLiteral("m@d.co"),
                                 QStringLiteral("0512345678"), QStringLiteral("سؤال"),
                                 QStringLiteral(" نص الرسالة ") };
        const ordered_json j = dto.toJson();
        // Comparing the dumped text, not the parsed object, fixes the key order too. The blanks
        // around the message have to survive, and dump() leaves Arabic unescaped.
        QCOMPARE(
            QString::fromStdString(j.dump()),
            QStringLiteral(
                R"({"name":"مها","email":"m@d.co","phone":"0512345678","title":"سؤال","message":" نص الرسالة "})"));
    }

    void cmsModelReads_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("written");
        QTest::newRow("page") << R"({"status":true,"data":{"title":"عن التطبيق","content":"<p>نص</p>"}})"
                              << true << "عن التطبيق"
                              << "<p>نص</p>"
                              << R"({"data":{"title":"عن التطبيق","content":"<p>نص</p>"}})";
        // A null title and a missing content are the same once read: both count as no value, and
        // both are written as null.
        QTest::newRow("null fields") << R"({"data":{"title":null}})" << true << ""
                                     << ""
                                     << R"({"data":{"title":null,"content":null}})";
        QTest::newRow("no data") << R"({"status":true})" << false << ""
                                 << ""
                                 << "{}";
        // A null data counts as no data, so the key is left out on writing, unlike the null fields
        // inside it.
        QTest::newRow("null data") << R"({"data":null})" << false << ""
                                   << ""
                                   << "{}";
    }

    void cmsModelReads()
    {
        QFETCH(QString, body);
        QFETCH(bool, hasData);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, written);
        const CmsModel m = CmsModel::fromJson(ordered_json::parse(body.toStdString()));
        QCOMPARE(m.data.has_value(), hasData);
        if (hasData) {
            QCOMPARE(m.data->title.value_or(QString()), title);
            QCOMPARE(m.data->content.value_or(QString()), content);
        }
        QCOMPARE(QString::fromStdString(m.toJson().dump()), written);
    }

    void cmsModelRefusesOtherTypes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("title a number") << R"({"data":{"title":5}})";
        // Missing and null are accepted as no data, but another type in the same place is refused
        // rather than read as empty.
        QTest::newRow("data a text") << R"({"data":"about"})";
        QTest::newRow("data a list") << R"({"data":[]})";
    }

    void cmsModelRefusesOtherTypes()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CmsModel::fromJson(ordered_json::parse(body.toStdString())));
    }
};

QTEST_GUILESS_MAIN(TestContactAndPages)
#include "tst_contact_and_pages.moc"

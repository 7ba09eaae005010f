/*
 * Pins down the form checks of Validation: which inputs pass, and which exact Arabic message each
 * refused input gets. Most checks are a pair of slots, where the _data slot fills a table and the
 * slot of the same name runs once per row on a default-constructed Validation. A result is an
 * optional string in which no value means the input is valid, so a row compares verdict and
 * wording at once.
 */
#include "core/utils/validation.h"

#include <QTest>

using Message = std::optional<QString>;
// Needed for the "expected" columns, which carry the optional through a QVariant.
Q_DECLARE_METATYPE(Message)

namespace {
// The expected texts are written out here instead of being read from Validation, so any change of
// wording there, even one letter, fails the rows that use it.
const QString kRequired = QStringLiteral("هذا الحقل مطلوب");
const QString kEmailEmpty = QStringLiteral("رجاء إدخال البريد الألكتروني");
const QString kEmailBad = QStringLiteral("إدخال البريد بشكل صحيح");
const QString kPhoneEmpty = QStringLiteral("رجاء إدخال رقم الجوال");
const QString kPhoneBad = QStringLiteral("أدخل رقم الجوال بشكل صحيح");
const QString kPasswordEmpty = QStringLiteral("برجاء أدخال كلمة المرور");
const QString kPasswordWeak = QStringLiteral("كلمة المرور ضعيفه");
const QString kPasswordMismatch = QStringLiteral("كلمة المرور غير متطابقة");
// An empty optional is the success value; a message, whatever its text, means refusal.
const Message kValid = std::nullopt;
} // namespace

class TestValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultValidation_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << Message(kRequired);
        // Blanks count as content here, unlike in the email and phone checks, where a value of
        // blanks only gets the "empty" message.
        QTest::newRow("three blanks pass (no trimming)") << QStringLiteral("   ") << kValid;
        QTest::newRow("a name") << QStringLiteral("أحمد") << kValid;
        QTest::newRow("one character") << QStringLiteral("x") << kValid;
    }
    void defaultValidation()
    {
        QFETCH(QString, value);
        QFETCH(Message, expected);
        QCOMPARE(Validation().defaultValidation(value), expected);
    }

    void emailValidation_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << Message(kEmailEmpty);
        // Trimming comes before the empty test, and a tab is trimmed like a space, so the user is
        // told to enter an address and not that it is badly formed.
        QTest::newRow("only blanks") << QStringLiteral("  \t ") << Message(kEmailEmpty);
        QTest::newRow("plain address") << QStringLiteral("student@darvel.academy") << kValid;
        QTest::newRow("blanks around are trimmed") << QStringLiteral("  student@darvel.academy  ") << kValid;
        QTest::newRow("dotted local part") << QStringLiteral("first.last@mail.example.com") << kValid;
        QTest::newRow("plus and digits") << QStringLiteral("a+1@x1-y.co") << kValid;
        // A blank is accepted inside a quoted local part, while the unquoted "us er" below is
        // refused.
        QTest::newRow("quoted local part") << QStringLiteral("\"john doe\"@example.com") << kValid;
        // A bracketed IPv4 address may stand in for the domain name and so needs no top level of
        // letters.
        QTest::newRow("bracketed IPv4 domain") << QStringLiteral("user@[192.168.1.10]") << kValid;
        QTest::newRow("domain without a dot") << QStringLiteral("user@localhost") << Message(kEmailBad);
        // The top level needs at least two letters: ".co" passes above, ".c" doesn't.
        QTest::newRow("one-letter top level") << QStringLiteral("user@example.c") << Message(kEmailBad);
        QTest::newRow("no at sign") << QStringLiteral("user.example.com") << Message(kEmailBad);
        QTest::newRow("two at signs") << QStringLiteral("a@b@example.com") << Message(kEmailBad);
        QTest::newRow("blank inside") << QStringLiteral("us er@example.com") << Message(kEmailBad);
        // The no-break space sits between letters, where trimming can't remove it, so the pattern
        // itself has to refuse it.
        QTest::newRow("no-break space inside")
            << QStringLiteral("us\u00a0er@example.com") << Message(kEmailBad);
        QTest::newRow("leading dot") << QStringLiteral(".user@example.com") << Message(kEmailBad);
        QTest::newRow("double dot") << QStringLiteral("us..er@example.com") << Message(kEmailBad);
        QTest::newRow("comma") << QStringLiteral("us,er@example.com") << Message(kEmailBad);
        QTest::newRow("backslash") << QStringLiteral("us\\er@example.com") << Message(kEmailBad);
        QTest::newRow("bracket") << QStringLiteral("us]er@example.com") << Message(kEmailBad);
        QTest::newRow("digits in top level") << QStringLiteral("user@example.c0m") << Message(kEmailBad);
        QTest::newRow("underscore in domain") << QStringLiteral("user@ex_ample.com") << Message(kEmailBad);
        // The newline is trimmed as whitespace before the pattern sees the address.
        QTest::newRow("trailing newline inside the trim") << QStringLiteral("user@example.com\n") << kValid;
    }
    void emailValidation()
    {
        QFETCH(QString, value);
        QFETCH(Message, expected);
        QCOMPARE(Validation().emailValidation(value), expected);
    }

    void customEmailPattern()
    {
        const Validation v(QStringLiteral("^[a-z]+@x\\.y$"));
        QCOMPARE(v.emailValidation(QStringLiteral("abc@x.y")), kValid);
        QCOMPARE(v.emailValidation(QStringLiteral("student@darvel.academy")), Message(kEmailBad));
    }

    // The accepted shape is an optional 0, then 5, then exactly eight digits: 512345678 is 5 and
    // 12345678, and 0512345678 only adds the 0. Country codes are refused, not stripped.
    void phoneValidation_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << Message(kPhoneEmpty);
        QTest::newRow("only blanks") << QStringLiteral("   ") << Message(kPhoneEmpty);
        QTest::newRow("nine digits starting with 5") << QStringLiteral("512345678") << kValid;
        QTest::newRow("ten digits starting with 05") << QStringLiteral("0512345678") << kValid;
        QTest::newRow("blanks around are trimmed") << QStringLiteral(" 0512345678 ") << kValid;
        QTest::newRow("country code 966") << QStringLiteral("966512345678") << Message(kPhoneBad);
        QTest::newRow("plus country code") << QStringLiteral("+966512345678") << Message(kPhoneBad);
        QTest::newRow("05 and nine digits") << QStringLiteral("05123456789") << Message(kPhoneBad);
        QTest::newRow("5 and seven digits") << QStringLiteral("51234567") << Message(kPhoneBad);
        QTest::newRow("starts with 6") << QStringLiteral("612345678") << Message(kPhoneBad);
        QTest::newRow("letter inside") << QStringLiteral("51234a678") << Message(kPhoneBad);
        // Only the ends are trimmed; a blank between digits is not removed.
        QTest::newRow("blank inside") << QStringLiteral("05 12345678") << Message(kPhoneBad);
        // These are the digits of 0512345678 in Arabic-Indic form. Unicode counts them as decimal
        // digits, so a pattern or digit test that is Unicode-aware would let them through.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٥١٢٣٤٥٦٧٨") << Message(kPhoneBad);
    }
    void phoneValidation()
    {
        QFETCH(QString, value);
        QFETCH(Message, expected);
        QCOMPARE(Validation().phoneValidation(value), expected);
    }

    // The rows fix the order of the checks: empty first, then length, then equality with the
    // password.
    void confirmPasswordValidation_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Message>("expected");
        QTest::newRow("empty") << QString() << QStringLiteral("secret123") << Message(kPasswordEmpty);
        // Equal values are still weak, so the length check doesn't depend on the comparison. The
        // next two rows set its limit: seven characters fail, eight pass.
        QTest::newRow("three letters, same as password")
            << QStringLiteral("abc") << QStringLiteral("abc") << Message(kPasswordWeak);
        QTest::newRow("seven characters")
            << QStringLiteral("1234567") << QStringLiteral("1234567") << Message(kPasswordWeak);
        QTest::newRow("eight characters, equal")
            << QStringLiteral("12345678") << QStringLiteral("12345678") << kValid;
        QTest::newRow("eight characters, different")
            << QStringLiteral("12345678") << QStringLiteral("12345679") << Message(kPasswordMismatch);
        QTest::newRow("differs only in case")
            << QStringLiteral("Password1") << QStringLiteral("password1") << Message(kPasswordMismatch);
        // Nothing is trimmed from a password; with trimming, these two would be equal.
        QTest::newRow("differs by a trailing blank")
            << QStringLiteral("password1 ") << QStringLiteral("password1") << Message(kPasswordMismatch);
        // Only length and equality count, so eight blanks pass, whereas blanks alone are "empty"
        // for an email or phone.
        QTest::newRow("eight blanks, equal")
            << QStringLiteral("        ") << QStringLiteral("        ") << kValid;
    }
    void confirmPasswordValidation()
    {
        QFETCH(QString, value);
        QFETCH(QString, password);
        QFETCH(Message, expected);
        // The order of arguments matters: the confirmation is checked for emptiness and length,
        // and the password is what it is compared with.
        QCOMPARE(Validation().confirmPasswordValidation(value, password), expected);
    }
};

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"

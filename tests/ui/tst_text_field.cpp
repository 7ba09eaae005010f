/*
 * Checks the app's text field as a one-line, multi-line and password editor, and the form object
 * that validates a group of fields. Each test builds its own fields from an options struct, drives
 * them with simulated keys, mouse moves or accessibility calls, then reads back text, form value,
 * error and border. Several tests turn on the difference between text(), which is what the editor
 * holds, and value(), which is what the user entered and what the validator judges. A validator
 * returns a message for a bad value and nullopt for a good one. initTestCase has to run first,
 * because it registers the resources and applies the theme.
 */
#include "core/themes/app_colors.h"
#include "core/utils/validation.h"
#include "presentation/app/my_app.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_text_field.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table for the
// slot it is named after, which then runs once per row. The class has no data members, so no test
// depends on what another left behind.
class TextFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Resources linked in from a static library have to be registered by hand, which this
        // macro does. It runs before the theme is applied and before the first field is built.
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
    }

    // In a page that scrolls by dragging, a mouse drag inside a text field selects its text and
    // leaves the page where it is; a drag anywhere else scrolls the page.
    void dragInsideAFieldSelects_data()
    {
        // The first column picks the widget to drag in, the second says whether the page is
        // expected to move.
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("multi-line field") << "multi" << false;
        QTest::newRow("one-line field") << "line" << false;
        QTest::newRow("the page around them") << "page" << true;
    }

    void dragInsideAFieldSelects()
    {
        QFETCH(QString, where);
        QFETCH(bool, scrolls);
        QWidget window;
        window.resize(600, 560);
        // The window on the stack owns everything below it: the scroll area is its child,
        // setWidget() hands the content to the area, and the layout makes the fields and the
        // filler children of the content. Nothing needs a delete.
        auto* area = new QScrollArea(&window);
        area->setGeometry(window.rect());
        area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* multi
            = new DefaultTextField({ .keyboardType = KeyboardType::multiline, .maxlines = 6, .minlines = 6 });
        auto* line = new DefaultTextField();
        auto* filler = new QLabel(QStringLiteral("نص"));
        // Much taller than the 560-pixel window, so the page has a range to scroll through.
        // Without it the scroll bar would stay at 0 in all three cases and the page row could not
        // pass.
        filler->setMinimumHeight(2000);
        column->addWidget(multi);
        column->addWidget(line);
        column->addWidget(filler);
        area->setWidget(content);
        const QString text = QStringLiteral("the first line of the message\nthe second line\nthe third line");
        multi->setText(text);
        line->setText(QStringLiteral("a single line of text to select"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(area->verticalScrollBar()->value(), 0);

        // The events must go to the widget that really receives the mouse. For a QPlainTextEdit
        // that is the viewport, not the edit itself.
        QWidget* target = where == u"multi" ? multi->textEdit()->viewport()
            : where == u"line"              ? static_cast<QWidget*>(line->lineEdit())
                                            : filler;
        // On the page: a point of the filler that shows in the window, below the fields.
        const QPoint from
            = where == u"page" ? filler->mapFrom(&window, QPoint(300, 500)) : QPoint(target->width() - 8, 8);
        // A hand's drag: the drag scroller follows the pointer frame by frame, on the real clock.
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        // Each step goes 20 pixels left and 2 down, so inside a field the tenth step is at (-200,
        // 20) from the press, far enough to select text. On the page each step also goes up by 25,
        // which puts the tenth at 20 - 250 = -230. The release below repeats that last position.
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            QTest::mouseMove(target,
                             from + QPoint(-step * 20, step * 2 - (where == u"page" ? step * 25 : 0)));
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(-200, where == u"page" ? -230 : 20));

        // Dragging upwards moves the content up, so the scroll value grows. It is polled because
        // the scroller works over several frames.
        if (scrolls) {
            QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
            return;
        }
        if (where == u"multi")
            QVERIFY(multi->textEdit()->textCursor().hasSelection());
        else
            QVERIFY(line->lineEdit()->hasSelectedText());
        // Whatever animation a drag could have started has had its time.
        QTest::qWait(300);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    void validatesOnlyWhenTheFormIsValidated()
    {
        // The validator lambda captures this object by reference, so it is declared before the
        // field and outlives it. The form comes after the field for the same reason: it is
        // destroyed first.
        Validation v;
        DefaultTextField field({ .validate = [&v](const QString& s) { return v.defaultValidation(s); } });
        field.show();
        FormValidator form;
        form.add(&field);

        // isVisibleTo() asks whether the label would show inside the field, so the answer does not
        // depend on the window having reached the screen.
        QVERIFY(!field.errorLabel()->isVisibleTo(&field));
        QCOMPARE(field.borderColor(), AppColors::grey());

        // Nothing has been typed, so the required rule fails. One call to the form is expected to
        // set the message, show the label and make the border red and 2 wide.
        QVERIFY(!form.validate());
        QCOMPARE(field.errorText(), std::optional<QString>(QStringLiteral("هذا الحقل مطلوب")));
        QVERIFY(field.errorLabel()->isVisibleTo(&field));
        QCOMPARE(field.errorLabel()->text(), QStringLiteral("هذا الحقل مطلوب"));
        QCOMPARE(field.borderColor(), AppColors::red());
        QCOMPARE(field.borderWidth(), 2.0);

        // Typing does not validate by itself: the message stays until the next validation.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("abc"));
        QVERIFY(field.errorLabel()->isVisibleTo(&field));
        QVERIFY(form.validate());
        QVERIFY(!field.errorLabel()->isVisibleTo(&field));
        QCOMPARE(field.borderColor(), AppColors::grey());
    }

    void errorTextIsRedAndSmall()
    {
        // This validator rejects any text, so the label can be examined without typing anything.
        DefaultTextField field(
            { .validate = [](const QString&) { return std::optional<QString>(QStringLiteral("خطأ")); } });
        QVERIFY(!field.validate());
        QCOMPARE(field.errorLabel()->palette().color(QPalette::WindowText), AppColors::red());
        QCOMPARE(field.errorLabel()->font().pixelSize(), ui::dp(12));
    }

    void textPlacedByCodeValidatesAsEmpty()
    {
        Validation v;
        DefaultTextField field({ .validate = [&v](const QString& s) { return v.emailValidation(s); } });
        // setText() fills the editor but leaves value() empty. The e-mail rule therefore answers
        // with its message for a missing address, although a well-formed one is on show.
        field.setText(QStringLiteral("student@darvel.academy"));
        QCOMPARE(field.text(), QStringLiteral("student@darvel.academy"));
        QCOMPARE(field.value(), QString());
        QVERIFY(!field.validate());
        QCOMPARE(field.errorText(), std::optional<QString>(QStringLiteral("رجاء إدخال البريد الألكتروني")));

        // Once the user edits the field, the form value follows the edit.
        field.lineEdit()->setFocus();
        // The cursor goes to the end without selecting, so Backspace removes just the final "y"
        // and the next key puts it back. The text ends up exactly as before, which shows that it
        // is the user's edit, not a different text, that brings value() up to date.
        field.lineEdit()->end(false);
        QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("y"));
        QCOMPARE(field.value(), QStringLiteral("student@darvel.academy"));
        QVERIFY(field.validate());
    }

    // A screen reader or dictation tool sets the text through the accessibility interface; that
    // is the user's entry and the form value follows it.
    void textSetByAssistiveTechnologyIsTheValue_data()
    {
        // The number is used for both maxlines and minlines: 1 gives a line edit and 2 a
        // multi-line editor, each with its own accessibility interface.
        QTest::addColumn<int>("minlines");
        QTest::addColumn<bool>("password");
        QTest::newRow("line") << 1 << false;
        QTest::newRow("password") << 1 << true;
        QTest::newRow("multi-line") << 2 << false;
    }

    void textSetByAssistiveTechnologyIsTheValue()
    {
        QFETCH(int, minlines);
        QFETCH(bool, password);
        Validation v;
        QStringList changes;
        DefaultTextField field(
            { .validate = [&v](const QString& s) { return v.defaultValidation(s); },
              .keyboardType = password ? std::optional(KeyboardType::visiblePassword) : std::nullopt,
              .maxlines = minlines,
              .minlines = minlines,
              .onChange = [&](const QString& t) { changes << t; } });
        field.show();
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field.editor());
        QVERIFY(editor);
        QVERIFY(editor->editableTextInterface());
        // The range from 0 to the character count covers the whole content, as when a tool
        // replaces everything at once.
        editor->editableTextInterface()->replaceText(0, editor->textInterface()->characterCount(),
                                                     QStringLiteral("Darvel@2026"));
        QCOMPARE(field.text(), QStringLiteral("Darvel@2026"));
        QCOMPARE(field.value(), QStringLiteral("Darvel@2026"));
        QVERIFY(!changes.isEmpty());
        // Just the last entry is compared, so an editor may report the replacement in more than
        // one change.
        QCOMPARE(changes.last(), QStringLiteral("Darvel@2026"));
        QVERIFY(field.validate());

        // Text placed by code afterwards is still not the user's.
        field.setText(QString());
        QCOMPARE(field.value(), QStringLiteral("Darvel@2026"));
    }

    void validatorSeesTypedValue_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: valid

        // The address is valid with two blanks on each side, so the e-mail rule has to ignore
        // surrounding blanks.
        QTest::newRow("email ok with blanks") << "email"
                                              << "  a@b.co  "
                                              << "";
        QTest::newRow("email without dot") << "email"
                                           << "a@b"
                                           << "إدخال البريد بشكل صحيح";
        QTest::newRow("email empty") << "email"
                                     << ""
                                     << "رجاء إدخال البريد الألكتروني";
        QTest::newRow("phone 9 digits") << "phone"
                                        << "512345678"
                                        << "";
        // The same nine digits as in the row above, with 966 in front, are refused: the rule wants
        // the number without that prefix.
        QTest::newRow("phone 966") << "phone"
                                   << "966512345678"
                                   << "أدخل رقم الجوال بشكل صحيح";
        // Three blanks pass the required rule, which rejects an empty value but does not trim. The
        // next row is the empty case.
        QTest::newRow("required blanks") << "default"
                                         << "   "
                                         << "";
        QTest::newRow("required empty") << "default"
                                        << ""
                                        << "هذا الحقل مطلوب";
    }

    void validatorSeesTypedValue()
    {
        QFETCH(QString, rule);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Validation v;
        DefaultTextField::Validator validator;
        if (rule == "email")
            validator = [&v](const QString& s) { return v.emailValidation(s); };
        else if (rule == "phone")
            validator = [&v](const QString& s) { return v.phoneValidation(s); };
        else
            validator = [&v](const QString& s) { return v.defaultValidation(s); };
        QStringList changes;
        // The change action needs the field, but it is created inside the field's own initializer.
        // It captures this pointer by reference, and the pointer is set before the first key is
        // sent.
        DefaultTextField* fieldPtr = nullptr;
        DefaultTextField field({ .validate = validator, .onChange = [&](const QString& t) {
                                    // The form value is already updated when the change action runs.
                                    QCOMPARE(fieldPtr->value(), t);
                                    changes << t;
                                } });
        fieldPtr = &field;
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(changes.size(), typed.size());
        QCOMPARE(field.validate(), message.isEmpty());
        // A valid field has no error at all. value_or() turns that into an empty string, which is
        // how the table writes a valid row.
        QCOMPARE(field.errorText().value_or(QString()), message);
    }

    void passwordStartsObscuredAndEyeShowsIt()
    {
        DefaultTextField field({ .keyboardType = KeyboardType::visiblePassword });
        field.show();
        QVERIFY(field.isPassword());
        QVERIFY(field.obscure());
        QTest::keyClicks(field.lineEdit(), QStringLiteral("Secret1"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        // Seven bullets, one for each character of "Secret1". displayText() is what is drawn,
        // while text() would give the password itself.
        QCOMPARE(field.lineEdit()->displayText(), QString(7, QChar(0x2022)));

        auto* eye = field.findChild<QToolButton*>(QStringLiteral("eyeButton"));
        QVERIFY(eye);
        // The icon names what a click will do, not the present state: "visibility" while the text
        // is hidden, "visibility_off" once it shows.
        QCOMPARE(eye->property("iconName").toString(), QStringLiteral("visibility"));
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!field.obscure());
        QCOMPARE(field.lineEdit()->displayText(), QStringLiteral("Secret1"));
        QCOMPARE(eye->property("iconName").toString(), QStringLiteral("visibility_off"));
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(field.obscure());
        QCOMPARE(field.lineEdit()->displayText(), QString(7, QChar(0x2022)));
    }

    void plainFieldHasNoEye()
    {
        DefaultTextField field({ .hintText = QStringLiteral("xxxxxx") });
        QVERIFY(!field.isPassword());
        // The button must not exist in a plain field; a hidden one would still be found here.
        QVERIFY(!field.findChild<QToolButton*>(QStringLiteral("eyeButton")));
        QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("xxxxxx"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
    }

    void multiLineAndDisabled()
    {
        // A field has one of the two editors, and the accessor of the other returns null. Code
        // that handles both kinds has to test for null or use editor().
        DefaultTextField multi({ .maxlines = 4, .minlines = 2 });
        QVERIFY(!multi.lineEdit());
        QVERIFY(multi.textEdit());
        QTest::keyClicks(multi.textEdit(), QStringLiteral("line"));
        QCOMPARE(multi.value(), QStringLiteral("line"));

        DefaultTextField disabled({ .enable = false });
        QVERIFY(!disabled.lineEdit()->isEnabled());
        QCOMPARE(disabled.borderColor(), AppColors::lightGrey());
    }

    void formValidatesEveryFieldAndSkipsDestroyed()
    {
        Validation v;
        auto rule = [&v](const QString& s) { return v.defaultValidation(s); };
        DefaultTextField a({ .validate = rule });
        DefaultTextField b({ .validate = rule });
        // Created on the heap so that it can be destroyed while the form still lists it.
        auto* c = new DefaultTextField({ .validate = rule });
        FormValidator form;
        form.setFields({ &a, &b, c });
        QTest::keyClicks(a.lineEdit(), QStringLiteral("x"));
        QVERIFY(!form.validate());
        // Every field shows its own message, not only the first invalid one.
        QVERIFY(!a.errorText());
        QVERIFY(b.errorText());
        QVERIFY(c->errorText());
        delete c;
        QTest::keyClicks(b.lineEdit(), QStringLiteral("y"));
        // The destroyed field was empty and would have failed, so success here shows that the form
        // dropped it instead of keeping its old result or a dangling pointer.
        QVERIFY(form.validate());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TextFieldTest)
#include "tst_text_field.moc"

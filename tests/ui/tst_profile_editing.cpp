/*
 * Drives the profile editor and the password page with simulated typing and clicks, then checks
 * both what the demo server received and what the pages show. A typical test calls signUp() to
 * make an account and load its user, then openOverProfile() to put the page under test above the
 * profile, and then clicks a button. The effect is read from the request log, the snack messages
 * and the cubit state. Pictures come from FakePicker, registered in the locator in place of a real
 * picker. The server and the account counter last for the whole run, while the client and the
 * picker are renewed for each test.
 */
#include "configration.h"
#include "core/routes/route_names.h"
#include "core/utils/holders.h"
#include "core/utils/image_picker.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/images/image_cache.h"
#include "presentation/componants/custom_text.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/update_user_data/cubit/update_data_cubit.h"
#include "presentation/screens/update_user_data/update_user_data_screen.h"
#include "presentation/screens/update_user_data/widgets/user_data_widget.h"
#include "presentation/screens/update_user_data/widgets/user_image_widget.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/typing.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::json;

namespace {
// Hands out whatever the test put in `next`, as a user choosing that file (or closing the picker).
class FakePicker : public ImagePicker
{
public:
    std::optional<QString> next;
    // Counts the calls, so a test can tell that one click asked for a picture exactly once.
    int asked = 0;
    QCoro::Task<std::optional<QString>> pickImage() override
    {
        // The answer is copied from the member, so `next` stays set and a second call gets the
        // same file until the test changes it.
        ++asked;
        co_return next;
    }
};

// Replaces the whole text of a field by typing, as a user selecting all and typing over it.
void retype(UserDataWidget* w, const QString& text)
{
    QLineEdit* edit = w->field()->lineEdit();
    edit->setFocus();
    // Select-all and Backspace empty the field before anything is typed, so an empty `text` leaves
    // an empty field, which emptiedNameIsStillSent() relies on.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}
} // namespace

// The profile editor and the password page in the real window against the demo server.
class TestProfileEditing : public QObject, ScreenFixture
{
    Q_OBJECT

    std::shared_ptr<FakePicker> m_picker;
    // Lives as long as the test object, so a picture chosen in a test stays on the disk while its
    // pages show it. Both upload rows write chosen.png here, the second over the first.
    QTemporaryDir m_files;
    // Not reset in init(): the server is started once for all tests, and a count that began anew
    // would offer it the same address twice.
    int m_accounts = 0;

    HomeLayoutCubit& layoutCubit() { return AppHolders::get<HomeLayoutCubit>(); }
    // Null when the top page is of another type. Ask again after a push or pop, since the result
    // is the page that was on top at the time of the call.
    UpdateUserDataScreen* editor() const { return qobject_cast<UpdateUserDataScreen*>(top()); }
    ChangeUserPasswordScreen* passwordPage() const { return qobject_cast<ChangeUserPasswordScreen*>(top()); }

    // A new account, signed in, with its user loaded as the layout loads it.
    QString signUp()
    {
        const QString email = QStringLiteral("editor%1@example.com").arg(++m_accounts);
        // Failure is reported as an empty string because QVERIFY expands to a bare return, which a
        // function with a result can't use. Callers have to check for it.
        if (!signUpNewAccount(m_server, email, QStringLiteral("05%1").arg(60000000 + m_accounts)))
            return {};
        // The editor copies the user into its fields only when it opens, so the user has to be
        // loaded before that page is pushed.
        await(layoutCubit().getUserData());
        return email;
    }

    // The profile page with a page of `route` over it.
    void openOverProfile(const QString& route)
    {
        // The profile is opened first so that a pop() from the pushed page lands on it;
        // savingSendsTheTextsAsTheyStand() reads the new name there.
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        nav()->pushNamed(route);
    }

    QString pngFile(const QString& name, QColor colour)
    {
        // A new QImage holds uninitialised pixels, hence the fill. An empty path is returned when
        // the file can't be written, and the caller checks for it.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        QVERIFY(newClientWithDevice());
        m_picker = std::make_shared<FakePicker>();
        // The factory holds its own shared pointer to the same picker, so a test that sets
        // m_picker->next steers the object the application gets. It is registered before any
        // window opens, and the test can still change the answer up to the click.
        locator().registerLazySingleton<ImagePicker>([picker = m_picker] { return picker; });
    }

    void cleanup() { closeClient(); }

    void editorIsFilledOnceFromTheUser()
    {
        // No account is made here: token and user are written straight into memory, so the
        // expected texts are fixed by the test itself.
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel.name = QStringLiteral("سارة");
        layoutCubit().userModel.email = QStringLiteral("sara@darvel.academy");
        openOverProfile(Routes::updateUserData);
        QVERIFY(editor());
        QCOMPARE(editor()->nameField()->text(), QStringLiteral("سارة"));
        QCOMPARE(editor()->emailField()->text(), QStringLiteral("sara@darvel.academy"));
        // No phone: an empty field showing its hint.
        QCOMPARE(editor()->phoneField()->text(), QString());
        QCOMPARE(editor()->phoneField()->field()->lineEdit()->placeholderText(),
                 QStringLiteral("5XXXXXXXXX"));
        QVERIFY(editor()->phoneField()->field()->lineEdit()->isVisible());

        // A later change of the user does not reach the fields.
        layoutCubit().userModel.name = QStringLiteral("غيرها");
        // Assigning the name above calls no cubit method. This call does, and the field must still
        // hold the old text after it.
        layoutCubit().changeTab(0);
        QCOMPARE(editor()->nameField()->text(), QStringLiteral("سارة"));
    }

    void savingSendsTheTextsAsTheyStand()
    {
        const QString email = signUp();
        QVERIFY(!email.isEmpty());
        openOverProfile(Routes::updateUserData);
        // Only the name is retyped, so the email and phone expected below have to be the ones the
        // editor was filled with.
        retype(editor()->nameField(), QStringLiteral("اسم جديد"));
        m_server.clearRequests();
        click(QStringLiteral("saveButton"));
        // The snack comes with the server's answer, so once it is there the request is in the log
        // and can be read without waiting.
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم تحديث البيانات بنجاح")));
        const Json sent = requestsTo(m_server, "PUT", "auth/profile");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(
            sent[0]["form"],
            Json::array({ Json::array({ "email", email.toStdString() }), Json::array({ "name", "اسم جديد" }),
                          Json::array({ "phone", layoutCubit().userModel.phone->toStdString() }) }));
        // The whole application gets the new data; the editor stays open.
        QTRY_COMPARE(layoutCubit().userModel.name.value_or(QString()), QStringLiteral("اسم جديد"));
        QVERIFY(UpdateDataCubit::get(top()).state().is<UpdateUserSuccessState>());
        QCOMPARE(nav()->topRoute(), Routes::updateUserData);

        // Closing the editor shows the new name on the profile page.
        nav()->pop();
        QTRY_COMPARE(top()->findChild<CustomText*>(QStringLiteral("profileName"))->text(),
                     QStringLiteral("اسم جديد"));
    }

    void emptiedNameIsStillSent()
    {
        QVERIFY(!signUp().isEmpty());
        openOverProfile(Routes::updateUserData);
        retype(editor()->nameField(), QString());
        QCOMPARE(editor()->nameField()->text(), QString());
        m_server.clearRequests();
        click(QStringLiteral("saveButton"));
        QTRY_COMPARE(requestsTo(m_server, "PUT", "auth/profile").size(), size_t(1));
        // The form is logged as ordered [key, value] pairs: email, name, phone. Index 1 is
        // therefore the name, sent with an empty value and not left out.
        QCOMPARE(requestsTo(m_server, "PUT", "auth/profile")[0]["form"][1], Json::array({ "name", "" }));
        // The server refuses it and says why; the typed texts stay.
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("الاسم مطلوب")));
        QVERIFY(UpdateDataCubit::get(top()).state().is<UpdateUserErrorState>());
        QCOMPARE(editor()->emailField()->text(), *layoutCubit().userModel.email);
    }

    void chosenPictureShowsAndUploads_data()
    {
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("upload accepted") << false;
        QTest::newRow("upload refused") << true;
    }

    void chosenPictureShowsAndUploads()
    {
        QFETCH(bool, uploadFails);
        QVERIFY(!signUp().isEmpty());
        // Taken before the upload, as the refused row must end with this same picture on show.
        const QString serverPicture = layoutCubit().userModel.profile.value_or(QString());
        openOverProfile(Routes::updateUserData);
        UserImageWidget* image = editor()->imageWidget();
        QVERIFY(!image->showsPickedImage());

        const QString file = pngFile(QStringLiteral("chosen.png"), Qt::darkCyan);
        QVERIFY(!file.isEmpty());
        m_picker->next = file;
        if (uploadFails)
            m_server.setFault({ { "method", "POST" },
                                { "path", "auth/profile-image" },
                                { "times", 1 },
                                { "status", 500 } });
        m_server.clearRequests();
        click(image->cameraButton());
        // Both rows reach this state, the refused one too; what tells them apart is whether
        // pickedImage is still set.
        QTRY_VERIFY(UpdateDataCubit::get(top()).state().is<UpdateUserProfileSuccess>());
        QCOMPARE(m_picker->asked, 1);
        const Json sent = requestsTo(m_server, "POST", "auth/profile-image");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0]["files"][0][0], "profile");
        // The file name goes out without its directory, although the picker returned the full
        // path.
        QCOMPARE(sent[0]["files"][0][1], "chosen.png");
        if (uploadFails) {
            // The picture goes back to the server's.
            QVERIFY(!UpdateDataCubit::get(top()).pickedImage);
            QVERIFY(!image->showsPickedImage());
            QCOMPARE(image->shownSource(), AppConfiguration::mediaUrl(serverPicture));
            return;
        }
        QCOMPARE(UpdateDataCubit::get(top()).pickedImage, std::optional<QString>(file));
        QVERIFY(image->showsPickedImage());
        QCOMPARE(image->shownSource(), file);
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم تحديث الصورة بنجاح")));

        // The chosen picture still shows on the next visit.
        nav()->pop();
        nav()->pushNamed(Routes::updateUserData);
        // The editor is looked up anew, because `image` belongs to the page that was just popped.
        QVERIFY(editor()->imageWidget()->showsPickedImage());
    }

    void closingThePickerSendsNothing()
    {
        QVERIFY(!signUp().isEmpty());
        openOverProfile(Routes::updateUserData);
        m_picker->next.reset();
        m_server.clearRequests();
        click(editor()->imageWidget()->cameraButton());
        // An empty choice ends in the error state without a snack. Waiting for that state first
        // gives the empty request log below its meaning: the click has been dealt with by then.
        QTRY_VERIFY(UpdateDataCubit::get(top()).state().is<UpdateUserProfileError>());
        QVERIFY(requestsTo(m_server, "POST", "auth/profile-image").empty());
        QVERIFY(snackMessages().isEmpty());
    }

    void passwordsThatDifferSendNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("one character") << "Other#1234"
                                       << "Other#1235";
        QTest::newRow("letter case") << "Other#1234"
                                     << "other#1234";
        // Shows that the two texts are compared untrimmed: with the blank removed they would be
        // equal and the request would go out.
        QTest::newRow("a trailing blank") << "Other#1234"
                                          << "Other#1234 ";
    }

    void passwordsThatDifferSendNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QVERIFY(!signUp().isEmpty());
        openOverProfile(Routes::changePassword);
        QVERIFY(passwordPage());
        // The old password is the right one, so the mismatch is the only thing left that can stop
        // the request.
        typeText(passwordPage()->oldPasswordField()->field()->lineEdit(), kNewAccountPassword);
        typeText(passwordPage()->passwordField()->field()->lineEdit(), password);
        typeText(passwordPage()->confirmationField()->field()->lineEdit(), confirmation);
        m_server.clearRequests();
        click(QStringLiteral("saveButton"));
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("كلمة المرور غير متطابقه")));
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "PUT", "auth/password").empty());
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("snack");
        QTest::newRow("right old password") << kNewAccountPassword << "تم تغيير كلمة المرور بنجاح";
        QTest::newRow("wrong old password") << "Wrong#0000"
                                            << "كلمة المرور الحالية غير صحيحة";
    }

    void passwordChange()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, snack);
        QVERIFY(!signUp().isEmpty());
        openOverProfile(Routes::changePassword);
        const QString next = QStringLiteral("Next#2026a");
        typeText(passwordPage()->oldPasswordField()->field()->lineEdit(), oldPassword);
        typeText(passwordPage()->passwordField()->field()->lineEdit(), next);
        typeText(passwordPage()->confirmationField()->field()->lineEdit(), next);
        // The password fields hide what is typed.
        QCOMPARE(passwordPage()->passwordField()->field()->lineEdit()->echoMode(), QLineEdit::Password);
        m_server.clearRequests();
        click(QStringLiteral("saveButton"));
        QTRY_COMPARE(requestsTo(m_server, "PUT", "auth/password").size(), size_t(1));
        // The server's request log keeps the field names and masks passwords; the answer below
        // (accepted with the right old password, refused with a wrong one) shows what was sent.
        QCOMPARE(requestsTo(m_server, "PUT", "auth/password")[0]["form"],
                 Json::array({ Json::array({ "old_password", "***" }), Json::array({ "password", "***" }),
                               Json::array({ "password_confirmation", "***" }) }));
        // The expected snack also picks the check. The accepted row's text starts with this word
        // and is judged by the cubit's state; the refused row's starts with another word and is
        // looked for among the snacks.
        if (snack.startsWith(QStringLiteral("تم")))
            QTRY_VERIFY(AuthCubit::get(top()).state().is<ChangePasswordSuccessState>());
        else
            QTRY_VERIFY(snackMessages().contains(snack));
        // The page stays as it was, fields filled.
        QCOMPARE(nav()->topRoute(), Routes::changePassword);
        QCOMPARE(passwordPage()->passwordField()->text(), next);
    }

    void screenshots_data() { addShotWidths({ 800, 1400 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        QVERIFY(!signUp().isEmpty());
        // Keeps a shape of 8 to 5: width 800 gives a height of 500, and 1400 gives 875.
        openWindow(Routes::userProfile, {}, QSize(width, width * 5 / 8));
        nav()->pushNamed(Routes::updateUserData);
        // Pictures still loading would be missing from the shot, so the wait is longer than QTRY's
        // usual five seconds. The short pause after it leaves time for painting.
        QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().pendingCount() == 0, 20000);
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/profile-edit-%1.png").arg(width)));
        nav()->pop();
        nav()->pushNamed(Routes::changePassword);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/password-change-%1.png").arg(width)));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below, after the
// class.
QTEST_MAIN(TestProfileEditing)
#include "tst_profile_editing.moc"

/*
 * Runs the profile page in a real application window against a demo server and checks what it
 * shows, which pages its rows open and which requests it sends. Test functions get a fresh client,
 * while one server serves them all, so tests that count requests empty its log first. A signed-in
 * user comes about in two ways: a real login with the demo student, or a made-up token put
 * straight into Utiles::userToken beside a hand-filled userModel in the shared HomeLayoutCubit.
 * Either way that state is set before the page opens. The page is opened over the layout when the
 * navigation stack or the layout matters, and alone otherwise.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/images/image_cache.h"
#include "domain/repo/auth/auth_repository.h"
#include "domain/repo/general/general_repo.h"
#include "presentation/app/page_factory.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/share_sheet.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/layout/home_layout.h"
#include "presentation/layout/modern_nav_item.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/user_profile/referral_snapshot.h"
#include "presentation/screens/user_profile/user_profile_screen.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/url_catcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>

using Json = nlohmann::json;

// QTest::addColumn and QFETCH pass values through QVariant, so a column type needs to be known to
// Qt's meta-type system; without these declarations the data functions below do not compile.
Q_DECLARE_METATYPE(AuthModel)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// An empty optional stands for a field the user does not have, while QString() stands for one that
// is present but empty. headerFallbacks needs both cases, so they are kept apart here.
AuthModel userWith(std::optional<QString> name, std::optional<QString> email)
{
    AuthModel user;
    user.name = std::move(name);
    user.email = std::move(email);
    return user;
}
} // namespace

// The profile page in the real window against the demo server.
class TestUserProfile : public QObject, ScreenFixture
{
    Q_OBJECT

    HomeLayoutCubit& layoutCubit() { return AppHolders::get<HomeLayoutCubit>(); }

    // The object names of the menu rows, top to bottom.
    QStringList menuRows() const
    {
        // Without a profileMenu the list comes back empty, so a comparison with the expected rows
        // fails with a readable message instead of a crash.
        QStringList out;
        QWidget* menu = find<QWidget>(QStringLiteral("profileMenu"));
        if (!menu)
            return out;
        // Looks at direct children alone, in the order Qt keeps them, which is the order they were
        // added. Layout objects and nameless widgets drop out, and isVisibleTo leaves out rows
        // hidden on purpose without needing the window itself to be on screen.
        for (QObject* child : menu->children())
            if (auto* w = qobject_cast<QWidget*>(child);
                w && !w->objectName().isEmpty() && w->isVisibleTo(menu))
                out << w->objectName();
        return out;
    }

    QString shownText(const QString& objectName) const
    {
        auto* t = find<CustomText>(objectName);
        return t ? t->text() : QStringLiteral("<none>");
    }

    // The student signed in through the auth holder, as the sign-in page leaves it.
    void signInStudent()
    {
        // The login has to finish first, because the user request that follows goes out with the
        // token it leaves in Utiles::userToken.
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
        // This load counts as one GET of auth/user-data in the server's log;
        // closingProfileEditingReloadsTheUser reckons with it. The e-mail check shows that the
        // model was really filled.
        await(layoutCubit().getUserData());
        QVERIFY(layoutCubit().userModel.email.has_value());
    }

    // The profile page over the layout, as the bottom bar opens it.
    void openProfile(QSize size = QSize(800, 600))
    {
        // The layout becomes the first route and the profile is pushed on it, so the stack reads
        // layout, userProfile. Tests that compare routeNames() depend on this order.
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::userProfile);
        QVERIFY(qobject_cast<UserProfileScreen*>(top()));
    }

    // Gives null when another route is on top, so a sheet that failed to open shows up as a null
    // pointer rather than as the page beneath it.
    QWidget* sheetOnTop() const
    {
        return nav()->topRoute() == Dialogs::referralSheet ? nav()->topContent() : nullptr;
    }

    // The tab buttons of the layout on top work and its bar shows the selected tab.
    void checkLayoutTabsWork()
    {
        auto* layout = qobject_cast<HomeLayout*>(top());
        QVERIFY(layout);
        // The cubit outlives a layout, so after a sign-out has replaced the layout it must point
        // at the new one's controller; otherwise tab changes would go to the wrong place.
        QCOMPARE(layoutCubit().tabController.data(), layout->tabController());
        auto* myCourses = find<ModernNavItem>(QStringLiteral("navMyCourses"));
        QVERIFY(myCourses);
        click(myCourses);
        // The "my courses" button belongs to the last tab, so the expected index is worked out
        // from tabCount() and holds when tabs are added before it.
        QCOMPARE(layout->tabs()->currentIndex(), layout->tabCount() - 1);
        QVERIFY(myCourses->isSelected());
        QVERIFY(!find<ModernNavItem>(QStringLiteral("navHome"))->isSelected());
    }

private Q_SLOTS:
    // Runs once before the first test. The server and what is stored in it carry over from one
    // test to the next.
    void initTestCase() { QVERIFY(startServer()); }

    // QtTest calls this before each test function and again before each data row, so rows do not
    // inherit a signed-in client.
    void init()
    {
        QVERIFY(newClientWithDevice());
        // The switch is static and outlives the client. The "switch off" row leaves it false, so
        // it is put back here for whatever runs next.
        Utiles::isEnabled = true;
    }

    // QtTest runs this after a failed test too, so an early return from a check does not leave the
    // window open for the next one.
    void cleanup() { closeClient(); }

    void guestSeesSharedRowsAndSignInButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("route");
        QTest::newRow("sign in") << "loginButton" << Routes::loginSeparate;
        QTest::newRow("create account") << "registerButton" << Routes::registerSeparate;
    }

    void guestSeesSharedRowsAndSignInButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, route);
        openProfile();
        // Nobody has signed in, so the header shows the word for "guest" in place of a name.
        QCOMPARE(shownText(QStringLiteral("profileName")), QStringLiteral("ضيف"));
        // These widgets must not exist at all for a guest; being hidden would not be enough, since
        // findChild returns hidden widgets as well.
        QVERIFY(!top()->findChild<QWidget*>(QStringLiteral("profileEmailLine")));
        QVERIFY(!top()->findChild<QWidget*>(QStringLiteral("profilePicture")));
        QVERIFY(top()->findChild<QWidget*>(QStringLiteral("defaultAvatar")));
        // The five rows guests share with signed-in users. The deletion row is missing because
        // there is no account to delete.
        QCOMPARE(menuRows(),
                 QStringList(
                     { "menuContactUs", "menuTerms", "menuAbout", "menuCheckUpdates", "menuCrashReports" }));
        QVERIFY(!top()->findChild<QWidget*>(QStringLiteral("logoutButton")));
        QCOMPARE(find<DefaultButton>(QStringLiteral("loginButton"))->text(), QStringLiteral("تسجيل الدخول"));
        QCOMPARE(find<DefaultButton>(QStringLiteral("registerButton"))->text(),
                 QStringLiteral("إنشاء حساب جديد"));
        QVERIFY(find<DefaultButton>(QStringLiteral("registerButton"))->isOutlined());

        click(button);
        // The sign-in page is pushed over the profile, not put in its place, so going back returns
        // to the profile.
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::layout, Routes::userProfile, route }));
    }

    void signedInMenuFollowsTheFeatureSwitch_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("rows");
        // The guest's five rows plus account deletion, which is why this list has six entries. It
        // follows the account rows in both cases.
        const QStringList shared { "menuContactUs",    "menuTerms",        "menuAbout",
                                   "menuCheckUpdates", "menuCrashReports", "menuDeleteAccount" };
        // The plus binds tighter than <<, so both lists are joined first and reach the "rows"
        // column as one value: 5 + 6 = 11 rows here, and 10 with the switch off, where
        // menuTransactions is missing.
        QTest::newRow("switch on") << true
                                   << QStringList { "menuEditProfile", "menuTransactions", "menuDevices",
                                                    "menuReferrals", "menuChangePassword" }
                + shared;
        QTest::newRow("switch off") << false
                                    << QStringList { "menuEditProfile", "menuDevices", "menuReferrals",
                                                     "menuChangePassword" }
                + shared;
    }

    void signedInMenuFollowsTheFeatureSwitch()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, rows);
        signInStudent();
        // Set after the sign-in and before the page opens, so the menu is built with the value of
        // this data row.
        Utiles::isEnabled = enabled;
        openProfile();
        QCOMPARE(menuRows(), rows);
        // The expected name is read from the loaded user, whereas the e-mail is compared with the
        // address used to log in. Together they show that the page displays the account that
        // signed in.
        QCOMPARE(shownText(QStringLiteral("profileName")), *layoutCubit().userModel.name);
        QCOMPARE(shownText(QStringLiteral("profileEmail")), kStudent);
        QVERIFY(find<DefaultButton>(QStringLiteral("logoutButton")));
        QVERIFY(!top()->findChild<QWidget*>(QStringLiteral("loginButton")));
        // The deletion row is the one drawn in red.
        auto* deleteTitle = find<QWidget>(QStringLiteral("menuDeleteAccount"))
                                ->findChild<CustomText*>(QStringLiteral("menuTitle"));
        QCOMPARE(deleteTitle->text(), QStringLiteral("حذف حسابي"));
        QCOMPARE(deleteTitle->textColor(), AppColors::red());
    }

    void headerFallbacks_data()
    {
        QTest::addColumn<AuthModel>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email"); // empty: no e-mail line
        // A missing name is replaced by a placeholder, while an e-mail that is missing or empty
        // takes its whole line away. The last two rows expect the same result from those two
        // different inputs.
        QTest::newRow("no name") << userWith(std::nullopt, QStringLiteral("a@b.co")) << "اسم المستخدم"
                                 << "a@b.co";
        QTest::newRow("empty e-mail") << userWith(QStringLiteral("سارة"), QString()) << "سارة"
                                      << "";
        QTest::newRow("no e-mail") << userWith(QStringLiteral("سارة"), std::nullopt) << "سارة"
                                   << "";
    }

    void headerFallbacks()
    {
        QFETCH(AuthModel, user);
        QFETCH(QString, name);
        QFETCH(QString, email);
        // A token that is not empty is enough for the page to take its signed-in form. This one is
        // made up, so no login takes place and the user model is filled by hand.
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel = user;
        // Opened without the layout beneath, which would ask the server for the user as it opens;
        // here the hand-made user is what the page has to show.
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        QCOMPARE(shownText(QStringLiteral("profileName")), name);
        // Turns the pointer into "is it there", to be compared with "is an e-mail expected". With
        // an expected e-mail of "" both sides are false.
        QCOMPARE(bool(top()->findChild<QWidget*>(QStringLiteral("profileEmailLine"))), !email.isEmpty());
        if (!email.isEmpty())
            QCOMPARE(shownText(QStringLiteral("profileEmail")), email);
        // Without a picture the default avatar stands in the ring.
        QVERIFY(find<QWidget>(QStringLiteral("defaultAvatar"))->isVisible());
    }

    void pictureThatFailsGivesWayToTheDefaultAvatar()
    {
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel = userWith(QStringLiteral("سارة"), std::nullopt);
        // The path names a picture that cannot be loaded, so the page starts with a picture to
        // fetch and has to recover when that fails.
        layoutCubit().userModel.profile = QStringLiteral("storage/profiles/missing.png");
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        // The failure arrives later, through the event loop, so the check is repeated until the
        // avatar appears or QtTest's time limit runs out.
        QTRY_VERIFY(find<QWidget>(QStringLiteral("defaultAvatar"))->isVisible());
        // Here the picture widget exists and is merely hidden, unlike the guest page, which has
        // none. That is why this asks for visibility rather than for a null pointer.
        QVERIFY(!find<QWidget>(QStringLiteral("profilePicture"))->isVisible());
    }

    void turnsIntoTheGuestFormOnTheNextLayoutState()
    {
        signInStudent();
        openProfile();
        QVERIFY(find<DefaultButton>(QStringLiteral("logoutButton")));
        // Clearing a plain string notifies nobody. The page looks at the token again when the
        // cubit emits its next state, which changeTab brings about.
        Utiles::userToken.clear();
        layoutCubit().changeTab(0);
        // There is no waiting here, so the page must have rebuilt itself by the time changeTab
        // returns.
        QCOMPARE(shownText(QStringLiteral("profileName")), QStringLiteral("ضيف"));
        QVERIFY(find<DefaultButton>(QStringLiteral("loginButton")));
        QCOMPARE(menuRows(),
                 QStringList(
                     { "menuContactUs", "menuTerms", "menuAbout", "menuCheckUpdates", "menuCrashReports" }));
    }

    void menuRowsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageKey"); // the content page's key, for "/cmsPage"
        QTest::newRow("transactions") << "menuTransactions" << Routes::transactions << "";
        QTest::newRow("devices") << "menuDevices" << Routes::myDevices << "";
        QTest::newRow("password") << "menuChangePassword" << Routes::changePassword << "";
        QTest::newRow("contact") << "menuContactUs" << Routes::contactUs << "";
        // Terms and about open the same route, so the route alone cannot tell them apart; the page
        // key does.
        QTest::newRow("terms") << "menuTerms" << Routes::cmsPage << "terms-conditions";
        QTest::newRow("about") << "menuAbout" << Routes::cmsPage << "about";
    }

    void menuRowsOpenTheirPages()
    {
        QFETCH(QString, row);
        QFETCH(QString, route);
        QFETCH(QString, pageKey);
        signInStudent();
        openProfile();
        QString givenKey;
        // Wraps the usual page builder to note the key a content page is given, then builds the
        // page as usual so that navigation goes on unchanged.
        WidgetNavigator::setPageBuilder([&givenKey](const Route& r, QWidget* parent) {
            if (const auto* args = r.arg<CmsPageArrguments>())
                givenKey = args->value;
            return PageFactory::build(r, parent);
        });
        click(row);
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once.
        // The builder is set for the whole navigator class and the lambda refers to the local
        // givenKey, so it must not outlive this function.
        WidgetNavigator::setPageBuilder(&PageFactory::build);
        QCOMPARE(nav()->topRoute(), route);
        // For routes without CmsPageArrguments givenKey is still a null string, which QString
        // treats as equal to the empty key in the data row.
        QCOMPARE(givenKey, pageKey);
    }

    // A menu row reached by the keyboard carries the client's focus ring; a clicked one does not.
    void menuRowsMarkOnlyTheKeyboardFocus_data()
    {
        // The focus reason travels as an int and is cast back in the test, which spares declaring
        // another column type.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("click") << int(Qt::MouseFocusReason) << false;
    }

    void menuRowsMarkOnlyTheKeyboardFocus()
    {
        QFETCH(int, reason);
        QFETCH(bool, marked);
        signInStudent();
        openProfile();
        auto* row = find<QAbstractButton>(QStringLiteral("menuDevices"));
        QVERIFY(row);
        FocusRing* ring = FocusRing::of(row);
        QVERIFY(ring);
        // Focus is set from code with the reason under test. A real click would also open the
        // devices page and take the row out of view.
        row->setFocus(Qt::FocusReason(reason));
        // Focus is granted once the window is active, which may take a few turns of the event
        // loop, so the ring is looked at after the row really has it.
        QTRY_VERIFY(row->hasFocus());
        QCOMPARE(ring->isVisible(), marked);
        QCOMPARE(ring->keyboardFocus(), marked);
    }

    void closingProfileEditingReloadsTheUser()
    {
        signInStudent();
        openProfile();
        // The user asked for at sign-in, then by the layout as it opens.
        QTRY_COMPARE(requestsTo(m_server, "GET", "auth/user-data").size(), size_t(2));
        click(QStringLiteral("menuEditProfile"));
        QCOMPARE(nav()->topRoute(), Routes::updateUserData);
        // Done after both earlier requests have arrived; a late one would otherwise be counted as
        // the reload expected below.
        m_server.clearRequests();
        // Connected before the pop, so a state emitted while the editor closes is counted too.
        QSignalSpy states(&layoutCubit(), &CubitBase::changed);
        nav()->pop();
        QTRY_COMPARE(requestsTo(m_server, "GET", "auth/user-data").size(), size_t(1));
        QTRY_VERIFY(layoutCubit().state().is<HomeLayoutGetUserDataSuccessState>());
        // The success state could be left from an earlier load, so the spy also has to have seen a
        // change since the editor was closed.
        QVERIFY(states.count() >= 1);
        QCOMPARE(nav()->topRoute(), Routes::userProfile);
    }

    void referralSheet_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("link");
        QTest::addColumn<std::optional<qint64>>("count");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("shownLink");
        QTest::addColumn<QString>("shownCount");
        QTest::addColumn<bool>("canShare");
        // Whether sharing is possible follows the link alone: a link without a code can be shared,
        // a code without a link cannot. A missing count is shown as "0", just like a real zero.
        const QString link = QStringLiteral("https://darvel.academy/user_referral/K9");
        QTest::newRow("everything") << std::optional<QString>("K9") << std::optional(link)
                                    << std::optional<qint64>(4) << "K9" << link << "4" << true;
        QTest::newRow("no count") << std::optional<QString>("K9") << std::optional(link)
                                  << std::optional<qint64>() << "K9" << link << "0" << true;
        // With no code, this link and a count of 1, the sheet shows the noCode placeholder, the
        // link and "1", and the share button is enabled.
        QTest::newRow("link without code")
            << std::optional<QString>() << std::optional(link) << std::optional<qint64>(1)
            << ReferralSnapshot::noCode << link << "1" << true;
        QTest::newRow("code without link")
            << std::optional<QString>("K9") << std::optional<QString>() << std::optional<qint64>(0) << "K9"
            << ReferralSnapshot::noLink << "0" << false;
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>()
                                 << std::optional<qint64>() << ReferralSnapshot::noCode
                                 << ReferralSnapshot::noLink << "0" << false;
    }

    void referralSheet()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, link);
        QFETCH(std::optional<qint64>, count);
        QFETCH(QString, shownCode);
        QFETCH(QString, shownLink);
        QFETCH(QString, shownCount);
        QFETCH(bool, canShare);
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel = userWith(QStringLiteral("سارة"), std::nullopt);
        layoutCubit().userModel.referralCode = code;
        layoutCubit().userModel.referralLink = link;
        layoutCubit().userModel.referralsCount = count;
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        click(QStringLiteral("menuReferrals"));
        // Taken once and kept, since the checks below concern this very sheet even after the user
        // model has changed.
        QWidget* sheet = sheetOnTop();
        QVERIFY(sheet);

        // Later changes of the user do not reach the open sheet.
        layoutCubit().userModel.referralCode = QStringLiteral("CHANGED");

        QCOMPARE(sheet->findChild<CustomText*>(QStringLiteral("referralCount"))->text(), shownCount);
        // The colour doubles as a marker: an invalid QColor() means a real value, whose colour is
        // not checked, and a valid grey means a placeholder. The code field also proves the
        // snapshot, as it would read "CHANGED" if the sheet followed the live user.
        const struct
        {
            const char* field;
            QString text;
            QColor colour;
        } fields[] = {
            { "referralCodeField", shownCode,
              shownCode == ReferralSnapshot::noCode ? AppColors::greyShade(500) : QColor() },
            { "referralLinkField", shownLink,
              shownLink == ReferralSnapshot::noLink ? AppColors::greyShade(500) : QColor() },
        };
        for (const auto& f : fields) {
            QWidget* box = sheet->findChild<QWidget*>(QString::fromLatin1(f.field));
            // Names the field in the failure message, because both fields run through the same
            // lines.
            QVERIFY2(box, f.field);
            auto* shown = box->findChild<CustomText*>(QStringLiteral("copyableText"));
            QCOMPARE(shown->text(), f.text);
            const bool placeholder = f.colour.isValid();
            // Placeholders are grey and have no copy button.
            QCOMPARE(bool(box->findChild<QWidget*>(QStringLiteral("copyButton"))), !placeholder);
            if (placeholder)
                QCOMPARE(shown->textColor(), f.colour);
        }
        auto* share = sheet->findChild<DefaultButton*>(QStringLiteral("referralShare"));
        // Without a link the button stays on the sheet but is disabled.
        QCOMPARE(share->isEnabled(), canShare);

        click(sheet->findChild<QWidget*>(QStringLiteral("referralClose")));
        QCOMPARE(nav()->topRoute(), Routes::userProfile);
    }

    void copyPutsTheShownTextOnTheClipboard_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code") << "referralCodeField"
                              << "DARVEL26";
        QTest::newRow("link") << "referralLinkField"
                              << "https://darvel.academy/user_referral/DARVEL26";
    }

    void copyPutsTheShownTextOnTheClipboard()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel.referralCode = QStringLiteral("DARVEL26");
        layoutCubit().userModel.referralLink
            = QStringLiteral("https://darvel.academy/user_referral/DARVEL26");
        // The clipboard outlives the client, so text left by an earlier test or row could pass for
        // a successful copy.
        QApplication::clipboard()->clear();
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        click(QStringLiteral("menuReferrals"));
        // Both fields hold a button called copyButton, so the search starts in the field under
        // test and not in the sheet.
        QWidget* box = sheetOnTop()->findChild<QWidget*>(field);
        click(box->findChild<QWidget*>(QStringLiteral("copyButton")));
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم نسخ النص إلى الحافظة")));
    }

    void shareTextIsOneSentence_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("expected");
        const QString link = QStringLiteral("https://darvel.academy/user_referral/K9");
        QTest::newRow("code and link")
            << std::optional<QString>("K9")
            << QStringLiteral(
                   "استخدم كود الإحالة الخاص بي \"K9\" للتسجيل في أكاديمية دارفل أو قم بزيارة الرابط: ")
                + link;
        // A missing code puts the placeholder between the quotation marks and leaves the sentence
        // as it is, with the link still at the end.
        QTest::newRow("link only")
            << std::optional<QString>()
            << QStringLiteral(
                   "استخدم كود الإحالة الخاص بي \"لا يوجد كود إحالة\" للتسجيل في أكاديمية دارفل أو قم بزيارة "
                   "الرابط: ")
                + link;
    }

    void shareTextIsOneSentence()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, expected);
        AuthModel user;
        user.referralCode = code;
        user.referralLink = QStringLiteral("https://darvel.academy/user_referral/K9");
        // Builds the text straight from a user without opening a window, so the wording is fixed
        // here and shareButtonOffersTheSentence can use shareText() as its expected value.
        QCOMPARE(ReferralSnapshot::of(user).shareText(), expected);
    }

    // The text reaches each address whole, whatever it holds.
    void shareTargetsCarryTheTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("sentence") << QStringLiteral(
            "استخدم كود \"K9\" https://darvel.academy/user_referral/K9");
        // Holds the characters that have a meaning in an address. Left unescaped, "&body=b" would
        // start a second query item, "#c" would start the fragment, and "%20" would come back as a
        // space; it has to travel as "%2520" to be decoded to "%20".
        QTest::newRow("delimiters") << QStringLiteral("a&body=b#c+d %20 e?f=g");
        QTest::newRow("line break") << QStringLiteral("first\nsecond");
    }

    void shareTargetsCarryTheTextWhole()
    {
        QFETCH(QString, text);
        const QList<ShareSheet::Target> targets = ShareSheet::targets(text);
        QStringList ids;
        for (const ShareSheet::Target& t : targets) {
            ids << t.id;
            // Copying goes to the clipboard and opens no address, so this target must have an
            // empty URL and skips the address checks.
            if (t.id == QStringLiteral("copy")) {
                QVERIFY(t.url.isEmpty());
                continue;
            }
            QVERIFY2(t.url.isValid(), qPrintable(t.url.errorString()));
            const QUrlQuery query(t.url);
            // A single item shows that no "&" in the text split it, and the decoded value must
            // then equal the input, line breaks included.
            QCOMPARE(query.queryItems().size(), 1);
            QCOMPARE(query.queryItems(QUrl::FullyDecoded).at(0).second, text);
            QVERIFY(t.url.fragment().isEmpty());
        }
        // Fixes the order as well as the set. The indexes 1 to 3 below rely on it, and a shorter
        // list ends the test here before they are used.
        QCOMPARE(ids, QStringList({ "copy", "email", "whatsapp", "telegram" }));
        QCOMPARE(targets.at(1).url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(targets.at(2).url.host(), QStringLiteral("wa.me"));
        QCOMPARE(targets.at(3).url.host(), QStringLiteral("t.me"));
    }

    void shareButtonOffersTheSentence()
    {
        Utiles::userToken = QStringLiteral("held");
        layoutCubit().userModel.referralCode = QStringLiteral("K9");
        layoutCubit().userModel.referralLink = QStringLiteral("https://darvel.academy/user_referral/K9");
        // Taken from the same user the sheet is about to show, before the window opens.
        const QString sentence = ReferralSnapshot::of(layoutCubit().userModel).shareText();
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        click(QStringLiteral("menuReferrals"));
        click(sheetOnTop()->findChild<QWidget*>(QStringLiteral("referralShare")));
        QMenu* menu = sheetOnTop()->findChild<QMenu*>(QStringLiteral("shareSheet"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());

        // In place before the action runs, so that the mailto address ends up in catcher.opened,
        // where its body can be read.
        UrlCatcher catcher(QStringLiteral("mailto"));
        // Triggering the action directly does not close the menu as a click on it would, so the
        // copy entry can be tried on the same menu afterwards.
        menu->findChild<QAction*>(QStringLiteral("email"))->trigger();
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(QUrlQuery(catcher.opened.at(0)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 sentence);

        QApplication::clipboard()->clear();
        menu->findChild<QAction*>(QStringLiteral("copy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), sentence);
    }

    // Sign-out from the profile page: the token leaves memory and the store, one fresh layout for a
    // guest is all that is left (nothing of the signed-in pages beneath), its tabs work, and the next
    // request goes out without a token.
    void signOut()
    {
        signInStudent();
        openProfile();
        // Copied now because signing out empties the static token, and the header check below
        // needs the old value.
        const QString token = Utiles::userToken;
        m_server.clearRequests();
        click(QStringLiteral("logoutButton"));
        // Signing out waits for the server's answer, so the stack is polled. Once it is down to
        // the one layout, the checks that follow can run without waiting.
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        QCOMPARE(requestsTo(m_server, "POST", "auth/logout").size(), size_t(1));
        // The server was told with the token as it was: that session has ended there too.
        QCOMPARE(headerOf(requestsTo(m_server, "POST", "auth/logout").at(0), "Authorization"),
                 std::optional<QString>(bearerDigest(token)));
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(layoutCubit().userModel, AuthModel {});
        QCOMPARE(find<CustomText>(QStringLiteral("appBarGreeting"))->text(), QStringLiteral("مرحباً بك"));
        QVERIFY(!find<QWidget>(QStringLiteral("appBarSignedInArea"))->isVisible());
        checkLayoutTabsWork();

        // Leaves the log empty so that at(0) below is the request made next and not one sent by
        // the new layout.
        m_server.clearRequests();
        QVERIFY(await(GeneralRepo::isEnanbeld()).has_value());
        const Json next = requestsTo(m_server, "GET", "is-enabled").at(0);
        // With an empty token the header is reduced to the bare scheme word, and trimming removes
        // the space after it. A missing header becomes an empty string and fails the comparison.
        QCOMPARE(headerOf(next, "Authorization").value_or(QString()).trimmed(), QStringLiteral("Bearer"));
    }

    // A session the server has already ended: signing out meets "Unauthenticated" and the client
    // opens the sign-in page on its own, without the token.
    void signOutAfterTheSessionEnded()
    {
        signInStudent();
        openProfile();
        // The session ends after the page has opened, so the logout request is the one that meets
        // the refusal.
        m_server.expireTokens();
        click(QStringLiteral("logoutButton"));
        // Unlike an ordinary sign-out, which ends on the guest layout, this one ends with the
        // sign-in page as the sole route.
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::authScreen }));
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
    }

    // The server cannot be told (it fails, or it cannot be reached): the user is signed out here
    // all the same, and the token does not stay on disk.
    void signOutWhenTheServerFails_data()
    {
        // The rows hold just what differs between the faults; the test adds the method, the path
        // and, where it is missing, the number of times.
        QTest::addColumn<Json>("fault");
        QTest::newRow("server error") << Json({ { "status", 500 } });
        // Qt sends a request once more when its connection drops: both attempts are dropped.
        QTest::newRow("connection dropped") << Json({ { "drop", true }, { "times", 2 } });
    }

    void signOutWhenTheServerFails()
    {
        QFETCH(Json, fault);
        signInStudent();
        openProfile();
        fault["method"] = "POST";
        fault["path"] = "auth/logout";
        // The server error is given once. The dropped connection keeps its own 2, since a single
        // drop would let the repeated attempt through and the logout would succeed.
        if (!fault.contains("times"))
            fault["times"] = 1;
        m_server.setFault(fault);
        click(QStringLiteral("logoutButton"));
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        // Asks for at least one request and no exact number, because the dropped connection can
        // lead to a second attempt.
        QVERIFY(!requestsTo(m_server, "POST", "auth/logout").empty());
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(layoutCubit().userModel, AuthModel {});
        QVERIFY(!find<QWidget>(QStringLiteral("appBarSignedInArea"))->isVisible());
        // The gateway said why the server was not told.
        QTRY_VERIFY(!snackMessages().isEmpty());
        checkLayoutTabsWork();
    }

    void refusingDeletionClosesTheDialog()
    {
        signInStudent();
        openProfile();
        click(QStringLiteral("menuDeleteAccount"));
        QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        QWidget* dialog = nav()->topContent();
        auto* no = dialog->findChild<QAbstractButton*>(QStringLiteral("noButton"));
        QVERIFY(no);
        QCOMPARE(no->text(), QStringLiteral("لا"));
        click(no);
        QCOMPARE(nav()->topRoute(), Routes::userProfile);
        // Gives a request that was wrongly queued the chance to go out, so that the empty log
        // below means something.
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "DELETE", "auth/delete-account").empty());
    }

    void deletingTheAccount_data()
    {
        QTest::addColumn<int>("refusal"); // the server's status, 0: it accepts
        QTest::newRow("accepted") << 0;
        QTest::newRow("refused with 403") << 403;
        // An empty 204 answer does not count as acceptance for the client, so this row shares the
        // expectations of the 403 row: the dialog stays open and the token is kept.
        QTest::newRow("answered 204") << 204;
    }

    void deletingTheAccount()
    {
        QFETCH(int, refusal);
        static int accounts = 0;
        const QString email = QStringLiteral("profile%1@example.com").arg(++accounts);
        QVERIFY(signUpNewAccount(m_server, email, QStringLiteral("05%1").arg(70000000 + accounts)));
        await(layoutCubit().getUserData());
        const QString token = Utiles::userToken;
        openProfile();
        // With 0 no fault is set and the server really deletes the account. Otherwise the next
        // DELETE is answered with the given status, and for 204 with an empty body as well.
        if (refusal)
            m_server.setFault({ { "method", "DELETE" },
                                { "path", "auth/delete-account" },
                                { "times", 1 },
                                { "status", refusal },
                                { "empty", refusal == 204 } });
        click(QStringLiteral("menuDeleteAccount"));
        auto* yes = nav()->topContent()->findChild<QAbstractButton*>(QStringLiteral("yesButton"));
        QVERIFY(yes);
        QCOMPARE(yes->text(), QStringLiteral("نعم"));
        click(yes);
        // Shows that the request has reached the server; the client may still have to handle the
        // answer, which the steps below allow for.
        QTRY_COMPARE(requestsTo(m_server, "DELETE", "auth/delete-account").size(), size_t(1));
        if (refusal) {
            QCoreApplication::processEvents();
            QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
            // A refused deletion must leave the user signed in, so the token is compared with the
            // one from before the click.
            QCOMPARE(Utiles::userToken, token);
            return;
        }
        // One fresh layout for a guest, the sign-in page over it.
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout, Routes::authScreen }));
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(layoutCubit().userModel, AuthModel {});
        // The address being free again shows that the account is gone on the server and not just
        // forgotten by the client.
        QCOMPARE(await(AuthRepository::checkEmailUniqueness(email)), std::optional<bool>(true));
        // Closing the sign-in page uncovers a working layout that greets a guest.
        nav()->pop();
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        QVERIFY(!find<QWidget>(QStringLiteral("appBarSignedInArea"))->isVisible());
        checkLayoutTabsWork();
    }

    void screenshots_data() { addShotWidths({ 800, 1400 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        // Integer arithmetic gives an 8 to 5 window: 800 becomes 800 by 500, and 1400 becomes 1400
        // by 875.
        const QSize size(width, width * 5 / 8);
        openProfile(size);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/profile-guest-%1.png").arg(width)));
        // The guest picture is done, so a second client is started for the signed-in ones.
        // cleanup() closes that one at the end.
        closeClient();
        QVERIFY(newClientWithDevice());
        signInStudent();
        openProfile(size);
        // Waits up to 20 seconds for pictures still loading; the short pause after it gives the
        // page time to draw them before it is grabbed.
        QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().pendingCount() == 0, 20000);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/profile-user-%1.png").arg(width)));
        click(QStringLiteral("menuReferrals"));
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/profile-referrals-%1.png").arg(width)));
        // Closes the referral sheet so that the deletion row beneath it can be clicked.
        nav()->pop();
        // A tap reaches only what lies on the 800 by 600 offscreen screen.
        if (width > 800)
            return;
        click(QStringLiteral("menuDeleteAccount"));
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/profile-delete-%1.png").arg(width)));
    }
};

// Supplies main() with the application object that the widgets and the clipboard need. The moc
// file is included after it because the Q_OBJECT class lives in this source file and its generated
// code needs the full class definition.
QTEST_MAIN(TestUserProfile)
#include "tst_user_profile.moc"

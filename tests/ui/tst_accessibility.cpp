/*
 * Drives the client's real window through Qt's accessibility interfaces and through simulated
 * keys, against the demo server. A recursive walk gathers the visible controls and what is wrong
 * with them, and data-driven tests run it over pages, dialogs and sheets once a named widget shows
 * that the screen is ready. Other tests find a control by role and name, or reach it with Tab,
 * press it, and compare the navigator's top route, the layout's tab or the focused widget. A test
 * that needs the window opens it itself, after signing in where it needs an account; init and
 * cleanup give it a new client.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "presentation/app/page_factory.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/fitted_picture.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/lottie_view.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/componants/svg_icon.h"
#include "presentation/componants/toast_host.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/layout/home_layout.h"
#include "presentation/layout/modern_nav_item.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/notfication/cubit/notification_cubit.h"
#include "presentation/screens/notfication/notfication_screen.h"
#include "presentation/screens/questions/widgets/result_dialog.h"
#include "presentation/shared/card_icon.h"
#include "presentation/shared/new_course_item_horizontal.h"
#include "presentation/shared/tap_handler.h"
#include "support/screen_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

// The page table below has a std::any column for the route's argument, and this makes the type
// known to the meta-type system that QTest columns go through. It has to stand outside the unnamed
// namespace, because the macro specializes a template of Qt's.
Q_DECLARE_METATYPE(std::any)

namespace {
// What the walk over a tree found: the controls it checked, by "role: name", and every problem.
struct Audit
{
    // Kept in the order of the walk, a parent before its children, with duplicates left in. A
    // control without a name still gets an entry: its role, the colon and nothing after it.
    QStringList controls;
    // One line per fault, beginning with the path down to the element, so that a failed test tells
    // where to look. One control can add two lines, for a missing name and for a missing action.
    QStringList problems;
};

// Tells by widget type alone whether something is a picture. A picture that can be tapped is no
// decoration, but that is left to audit(), which also asks for a TapHandler.
bool isPicture(QObject* o)
{
    // dynamic_cast goes by the C++ type and needs no Q_OBJECT in the target class, while
    // qobject_cast asks the meta-object.
    return dynamic_cast<FittedPicture*>(o) || qobject_cast<NetworkImagesWidgets*>(o)
        || qobject_cast<IconView*>(o) || qobject_cast<CardIcon*>(o) || qobject_cast<SvgIcon*>(o)
        || qobject_cast<LottieView*>(o);
}

// These words are what the expected lists in the data tables use before the colon, so changing one
// here means changing it there as well.
QString roleName(QAccessible::Role role)
{
    // A role without a word of its own falls through to its number: QAccessible::Client becomes
    // "role 10". Such text shows up in paths, and in the controls list when an element with an
    // unlisted role can be pressed.
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::Link:
        return QStringLiteral("link");
    case QAccessible::PageTab:
        return QStringLiteral("tab");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::ListItem:
        return QStringLiteral("list item");
    case QAccessible::MenuItem:
        return QStringLiteral("menu item");
    case QAccessible::EditableText:
        return QStringLiteral("text field");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::ButtonMenu:
        return QStringLiteral("menu button");
    default:
        return QStringLiteral("role %1").arg(int(role));
    }
}

// A list item acts when its list does something with a press; a list that only shows rows (the
// notifications) has items that are read, not pressed, and needs only their names.
bool listActivates(QAccessibleInterface* item)
{
    // A row's parent in the accessibility tree is the list, and the object behind that interface
    // is the view widget.
    QAccessibleInterface* list = item->parent();
    auto* view = list ? qobject_cast<ItemListView*>(list->object()) : nullptr;
    // Without a parent, or with a parent that is no ItemListView, the answer is true, so audit()
    // then demands a press action. Rows are let off just when their view itself says that it does
    // not activate items.
    return !view || view->activatesItems();
}

// Walks the shown part of the tree under `iface` as a screen reader does and notes every control
// that one could not use: no name, or no way to act on it through the accessibility interface.
void audit(QAccessibleInterface* iface, const QString& path, Audit& out)
{
    // A hidden element ends the walk for everything beneath it. The order of the tests matters:
    // the pointer and its validity come before state(), which must not be asked of a dead
    // interface.
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    // A name made of spaces counts as missing. The trimmed form is also what goes into the
    // controls list, so expected names are written without outer spaces.
    const QString name = iface->text(QAccessible::Name).trimmed();
    const QAccessible::State state = iface->state();
    QAccessibleActionInterface* actions = iface->actionInterface();
    // An element without an action interface gets an empty list, so the checks below need no null
    // test of their own.
    const QStringList names = actions ? actions->actionNames() : QStringList();
    const bool presses = names.contains(QAccessibleActionInterface::pressAction());
    // Grows by one step per level, for example "/button (unnamedIcon)" after the parent's path. An
    // interface without an object behind it adds its role alone.
    const QString where = path + QLatin1Char('/') + roleName(role)
        + (iface->object() ? QStringLiteral(" (%1)").arg(iface->object()->objectName()) : QString());

    // An element with one of these roles has to be usable even if it offers no action at all; that
    // is how a control whose action was forgotten gets noticed.
    static const QList<QAccessible::Role> controlRoles
        = { QAccessible::Button,    QAccessible::Link,         QAccessible::PageTab,
            QAccessible::CheckBox,  QAccessible::RadioButton,  QAccessible::ListItem,
            QAccessible::MenuItem,  QAccessible::EditableText, QAccessible::ComboBox,
            QAccessible::ButtonMenu };
    // The second condition brings in an element whose role is not listed but which can be pressed.
    // It then needs a name like the others.
    const bool control = controlRoles.contains(role) || presses;
    if (control) {
        out.controls << roleName(role) + QStringLiteral(": ") + name;
        if (name.isEmpty())
            out.problems << where + QStringLiteral(": no name");
        // A disabled control must still have a name, but nothing is asked of its actions.
        if (!state.disabled) {
            // Press is the rule, and the branches adapt it to the role. A check box or radio
            // button may offer toggle instead, and a menu button may show its menu. A text field
            // has to accept the focus, and a press action would not make up for that. A row of a
            // list that does not activate items passes with no action.
            bool usable = presses;
            if (role == QAccessible::CheckBox || role == QAccessible::RadioButton)
                usable = presses || names.contains(QAccessibleActionInterface::toggleAction());
            else if (role == QAccessible::EditableText)
                usable = names.contains(QAccessibleActionInterface::setFocusAction());
            else if (role == QAccessible::ButtonMenu)
                usable = presses || names.contains(QAccessibleActionInterface::showMenuAction());
            else if (role == QAccessible::ListItem && !listActivates(iface))
                usable = true;
            // The actions that were offered are put in the brackets, so an element with none ends
            // in "no action ()", while one with the wrong kind shows which it has.
            if (!usable)
                out.problems << where + QStringLiteral(" \"") + name + QStringLiteral("\": no action (")
                        + names.join(u',') + QLatin1Char(')');
        }
    }
    // A picture that only decorates is not announced and not stopped at.
    if (QObject* o = iface->object(); o && isPicture(o) && !TapHandler::of(o)
        && (!name.isEmpty() || (o->isWidgetType() && static_cast<QWidget*>(o)->focusPolicy() != Qt::NoFocus)))
        out.problems << where + QStringLiteral(": a decorative picture is announced or focusable");

    // Children are visited whatever the parent turned out to be, so a control nested in another
    // control is judged on its own too.
    for (int i = 0; i < iface->childCount(); ++i)
        audit(iface->child(i), where, out);
}

// Searches depth first, a parent before its children, so among controls of equal role and name the
// first in tree order is returned, and null when there is none. Hidden subtrees are skipped as in
// audit(). The name must match exactly, without trimming. The tree is read once and not waited
// for, so a caller has to wait first when the control comes with loaded data.
QAccessibleInterface* findControl(QAccessibleInterface* iface, QAccessible::Role role, const QString& name)
{
    if (!iface || !iface->isValid() || iface->state().invisible)
        return nullptr;
    if (iface->role() == role && iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* found = findControl(iface->child(i), role, name))
            return found;
    return nullptr;
}

// Every control shown under `iface` with `role` and `name`, in the order of the tree.
void findControls(QAccessibleInterface* iface, QAccessible::Role role, const QString& name,
                  QList<QAccessibleInterface*>& out)
{
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    // Unlike in findControl(), a match does not end the search: its children and the rest of the
    // tree are still visited. Matches are appended, so the caller passes an empty list.
    if (iface->role() == role && iface->text(QAccessible::Name) == name)
        out << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        findControls(iface->child(i), role, name, out);
}

// Presses as a screen reader would, without mouse or key events. The checks take in the null that
// findControl() gives for a miss. A failed QVERIFY returns from this helper alone, so the calling
// test goes on to its next line with the failure already recorded.
void press(QAccessibleInterface* iface)
{
    QVERIFY(iface);
    QVERIFY(iface->actionInterface());
    // doAction() returns nothing, so asking for an action that is not offered could pass
    // unnoticed; the list of names is therefore checked beforehand.
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The first visible T under `root`, or null. The default null name matches widgets of whatever
// name. isVisible() also needs the ancestors to be shown, so a widget on a page that is not
// showing is passed over. Null on a miss makes it fit for QTRY_VERIFY, which calls it again until
// it finds something.
template <class T> T* shown(QWidget* root, const QString& name = QString())
{
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}
} // namespace

// The screens as a screen reader and a keyboard user meet them: in the real window, against the
// demo server.
class TestAccessibility : public QObject, ScreenFixture
{
    Q_OBJECT

    std::shared_ptr<ManualClock> m_clock;
    // Written by the page builder that recordOpenedCourses() sets. It keeps the id from the latest
    // course page built since then and stays empty when there was none.
    QString m_openedCourse;

    // Asks AppHolders at each call instead of keeping a reference, which could outlive the client
    // of one test and dangle in the next.
    static HomeLayoutCubit& layoutCubit() { return AppHolders::get<HomeLayoutCubit>(); }

    // Hides the fixture's method of the same name. It signs in the same way but also loads the
    // user record, and it leaves the requests in the server's log.
    void signInStudent()
    {
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        // On a failed sign-in this leaves the helper before the user record is asked for. The test
        // that called it still runs on, with the failure recorded.
        QVERIFY(!Utiles::userToken.isEmpty());
        await(layoutCubit().getUserData());
    }

    // Records the course each course-details page is opened for.
    void recordOpenedCourses()
    {
        // The builder notes the id and then passes the route to PageFactory, so navigation works
        // as usual. Pages built before this call leave no trace, which is why the tests call it
        // before the press they want to observe. The lambda holds `this`, so it relies on the test
        // object being alive whenever a page is built.
        WidgetNavigator::setPageBuilder([this](const Route& route, QWidget* parent) {
            // The argument is null for a route that carries something else, and then the id noted
            // before is kept.
            if (const auto* args = route.arg<CourseDetailsArgs>())
                m_openedCourse = args->id;
            return PageFactory::build(route, parent);
        });
    }

    // The root is the whole window and not the top page, so searches and walks also reach a dialog
    // or sheet opened over the page. Needs an open window.
    QAccessibleInterface* window() const { return QAccessible::queryAccessibleInterface(m_app.get()); }

    // The window on the layout's home page, loaded.
    void openLoadedHome()
    {
        openWindow(Routes::layout, {}, QSize(1000, 800));
        // Two waits, because the state tells that the data has arrived and the second one that a
        // course card made from it is showing. A walk with Tab or a search by title that began
        // earlier could miss the cards.
        QTRY_VERIFY(AppHolders::get<HomePageCubit>().state().is<LoadedHome>());
        QTRY_VERIFY(shown<NewCourseItemHorizontal>(top()));
    }

    // Null while no widget of the application has the keyboard, so callers check it before use.
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Walks the window's tree: no control a screen reader cannot use, and each of `expected`
    // ("role: name") among them.
    void auditWindow(const QStringList& expected)
    {
        // Problems are judged before the expected names, so a control that is there but unusable
        // is reported first. Controls beyond the expected ones are fine, and their order is not
        // compared. On a miss the message lists what the walk did find.
        Audit found;
        audit(window(), QString(), found);
        QVERIFY2(found.problems.isEmpty(), qPrintable(found.problems.join(u'\n')));
        for (const QString& control : expected)
            QVERIFY2(found.controls.contains(control),
                     qPrintable(control + QStringLiteral(" not among ")
                                + found.controls.join(QStringLiteral(" | "))));
    }

    // Presses Tab (or Shift+Tab) until `wanted` says yes for the focused widget; at most `limit` times.
    QWidget* tabTo(const std::function<bool(QWidget*)>& wanted, bool forward = true, int limit = 200)
    {
        // The limit ends the search when `wanted` fits nothing in the round; the answer is then
        // null.
        for (int i = 0; i < limit; ++i) {
            // With nothing focused the key goes to the window itself, which lets a test start
            // tabbing right after opening it.
            QWidget* from = focused() ? focused() : m_app.get();
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            // The test comes after the key press, so the widget focused at the start is not
            // considered until the round returns to it. With a limit of 1 the call gives the very
            // next stop if it is wanted, and null otherwise.
            if (focused() && wanted(focused()))
                return focused();
        }
        return nullptr;
    }

private Q_SLOTS:
    // One server serves the whole run. When this fails, QTest runs none of the test functions,
    // which could not load their pages anyway.
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        // The device is registered here, before the test function. When init() fails QTest leaves
        // out the test function.
        QVERIFY(newClientWithDevice());
        Utiles::isEnabled = true;
        // Installed before a test opens its window, so what the window builds finds this clock
        // from the start.
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
        // The fixture knows nothing of this member. Left over from an earlier test, an id would
        // satisfy the check in keysPressTheFocusedControl() that some course was opened.
        m_openedCourse.clear();
    }

    void cleanup()
    {
        // QTest calls cleanup() after a failed test too, so neither this test's clock nor its
        // window is left installed for the next one.
        Clock::install(nullptr);
        closeClient();
    }

    // Tests the walk itself on a page built by hand. If audit() overlooked a kind of fault, the
    // screen tests below would pass without proving anything.
    void theWalkFindsWhatAScreenReaderCannotUse()
    {
        // A small page with one fault of each kind next to controls that are right.
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        // An empty name on a real button: it can be pressed, so the missing name is its one fault.
        auto* unnamedIcon = new IconButton(QString(), &page);
        unnamedIcon->setObjectName(QStringLiteral("unnamedIcon"));
        auto* namedIcon = new IconButton(QStringLiteral("بحث"), &page);
        auto* silentCard = new QWidget(&page);
        silentCard->setObjectName(QStringLiteral("silentCard"));
        // The empty callback is enough, since having a handler is what makes a plain widget appear
        // as a button. With no text inside, this one has nothing to take a name from.
        TapHandler::attach(silentCard, [] {});
        auto* card = new QWidget(&page);
        // The label's text becomes the name of the card around it, so this card passes without an
        // accessible name being set.
        new QLabel(QStringLiteral("دورة"), card);
        TapHandler::attach(card, [] {});
        auto* picture = new FittedPicture(QStringLiteral(":/assets/images/logo.png"), &page);
        picture->setObjectName(QStringLiteral("namedPicture"));
        // Here the name is the fault: no TapHandler is attached, so the picture counts as
        // decoration and should not be announced.
        picture->setAccessibleName(QStringLiteral("شعار"));
        // The casts give the entries one common type, without which the braced list could not be
        // deduced.
        for (QWidget* w : { static_cast<QWidget*>(unnamedIcon), static_cast<QWidget*>(namedIcon), silentCard,
                            card, static_cast<QWidget*>(picture) })
            column->addWidget(w);
        // The walk skips what is invisible, so on a page not yet shown it would find nothing.
        page.show();

        Audit found;
        audit(QAccessible::queryAccessibleInterface(&page), QString(), found);
        // One fault each from the nameless button, the silent card and the named picture, in the
        // order of the walk. The named button and the card with a label add none.
        QCOMPARE(found.problems.size(), 3);
        QVERIFY(found.problems[0].contains(QStringLiteral("unnamedIcon")));
        QVERIFY(found.problems[1].contains(QStringLiteral("silentCard")));
        QVERIFY(found.problems[2].contains(QStringLiteral("namedPicture")));
        // Four entries for five widgets: the picture has neither a control's role nor a press
        // action. The two faulty controls are listed with an empty name after the colon.
        QCOMPARE(found.controls, (QStringList { "button: ", "button: بحث", "button: ", "button: دورة" }));
    }

    // A row holds the route, its argument, whether the student signs in, the object name whose
    // showing means the page is ready, and some controls that must be there. The last list is a
    // sample: the walk judges whatever control is visible, listed or not.
    void everyControlHasANameAndAnAction_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<std::any>("argument");
        QTest::addColumn<bool>("signedIn");
        // A widget that shows once the screen has its data.
        QTest::addColumn<QString>("ready");
        // Controls the walk must meet, as "role: name".
        QTest::addColumn<QStringList>("expected");

        // Shared by the three layout rows, which add their own controls to it.
        const QStringList bar { "tab: الرئيسية", "tab: التصنيفات", "tab: السلة", "tab: دوراتي",
                                "tab: الملف الشخصي" };
        QTest::newRow("layout with home, guest")
            << Routes::layout << std::any() << false << "newCourseItemHorizontal"
            << bar
                + QStringList { "link: عرض المزيد: التصنيفات", "link: عرض المزيد: احدث الدورات",
                                "link: عرض المزيد: الدورات المميزة",
                                "link: عرض المزيد: المحاضرين المتميزين" };
        QTest::newRow("layout with home, signed in")
            << Routes::layout << std::any() << true << "newCourseItemHorizontal"
            << bar + QStringList { "button: الإشعارات", "button: الملف الشخصي" };
        // The argument 2 is the index of the tab to start on, the same number that the bar test
        // below expects for this tab.
        QTest::newRow("layout with my courses")
            << Routes::layout << std::any(2) << true << "pendingListView"
            << bar + QStringList { "tab: مذاكرة", "tab: منتهية", "button: اكمل الدورة" };
        CoursesScreenArgs all;
        all.mode = QStringLiteral("all");
        QTest::newRow("course list") << Routes::coursesScreen << std::any(all) << false << "coursesListView"
                                     << QStringList { "button: رجوع", "button: بحث" };
        QTest::newRow("categories") << Routes::categoriesScreen << std::any() << false << "categoryGridItem"
                                    << QStringList { "button: رجوع" };
        QTest::newRow("sign-in") << Routes::authScreen << std::any() << false << "loginButton"
                                 << QStringList { "tab: تسجيل الدخول",
                                                  "tab: انشاء الحساب",
                                                  "text field: البريد الالكتروني",
                                                  "text field: كلمة المرور",
                                                  "button: إظهار كلمة المرور",
                                                  "link: نسيت كلمة المرور",
                                                  "button: تسجيل دخول" };
        QTest::newRow("sign-up") << Routes::registerScreen << std::any() << false << "registerButton"
                                 << QStringList { "text field: اسم المستخدم", "text field: رقم الجوال",
                                                  "check box: اوافق علي الشروط والاحكام",
                                                  "link: الشروط والاحكام" };
        QTest::newRow("sign-in page") << Routes::loginSeparate << std::any() << false << "loginButton"
                                      << QStringList { "link: انشئ حساب جديد" };
        QTest::newRow("sign-up page") << Routes::registerSeparate << std::any() << false << "registerButton"
                                      << QStringList { "text field: تأكيد كلمة المرور", "link: تسجيل دخول" };
        QTest::newRow("one-time code") << Routes::otpScreen << std::any() << false << "verifyButton"
                                       << QStringList { "text field: رمز التحقق", "button: تحقق" };
        QTest::newRow("password recovery") << Routes::forgetPass << std::any() << false << "forgetButton"
                                           << QStringList { "text field: عنوان البريد الالكتروني" };
        QTest::newRow("new password")
            << Routes::resetPassword << std::any() << false << "resetButton"
            << QStringList { "text field: الكود المرسل", "text field: تاكيد كلمة المرور" };
        // An empty list demands no particular control, but the walk must still find no problem on
        // the page.
        QTest::newRow("splash") << Routes::splash << std::any() << false << "splashLogo" << QStringList {};
        QTest::newRow("onboarding") << Routes::onboarding << std::any() << false << "nextButton"
                                    << QStringList { "link: تخطي", "button: التالي" };
        QTest::newRow("profile, guest") << Routes::userProfile << std::any() << false << "menuContactUs"
                                        << QStringList { "button: تواصل معنا", "button: تسجيل الدخول",
                                                         "button: إنشاء حساب جديد", "button: رجوع" };
        QTest::newRow("profile, signed in") << Routes::userProfile << std::any() << true << "menuDevices"
                                            << QStringList { "button: أجهزتي", "button: تسجيل الخروج" };
        QTest::newRow("profile editor") << Routes::updateUserData << std::any() << true << "saveButton"
                                        << QStringList { "button: تغيير الصورة", "text field: رقم الهاتف" };
        QTest::newRow("password page") << Routes::changePassword << std::any() << true << "saveButton"
                                       << QStringList { "text field: الرقم السري القديم" };
        QTest::newRow("devices") << Routes::myDevices << std::any() << true << "deviceCard"
                                 << QStringList { "button: تحديث", "button: حذف الجهاز" };
        QTest::newRow("notifications") << Routes::notification << std::any() << true
                                       << "notificationsListView" << QStringList { "button: حذف الإشعار" };
        QTest::newRow("transactions")
            << Routes::transactions << std::any() << true << "transactionsListView"
            << QStringList { "button: رجوع", "tab: الكل", "tab: مكتملة", "tab: معلقة", "tab: ملغية" };
        QTest::newRow("transaction details")
            << Routes::transactionDetails << std::any(QStringLiteral("T1")) << true << "printButton"
            << QStringList { "button: رجوع", "button: طباعة" };
        QTest::newRow("bank transfer") << Routes::banckScreen << std::any() << false << "copyAccountNumber"
                                       << QStringList { "button: رجوع", "button: نسخ رقم الحساب" };
        QTest::newRow("contact") << Routes::contactUs << std::any() << false << "contactSend"
                                 << QStringList { "text field: الاسم", "text field: الموضوع",
                                                  "button: ارسال" };
        QTest::newRow("content page")
            << Routes::cmsPage << std::any(CmsPageArrguments { QStringLiteral("about") }) << false
            << "cmsContent" << QStringList { "button: رجوع" };
        QTest::newRow("lesson") << Routes::lesson << std::any(LessonArgs { QStringLiteral("101") }) << false
                                << "audioPlay"
                                << QStringList { "button: رجوع",        "button: تشغيل درس الفيديو",
                                                 "button: تشغيل",       "button: سرعة التشغيل x1",
                                                 "button: مستوى الصوت", "button: sample.pdf" };
        // QTest builds the rows after initTestCase() and before init(), so the server's address is
        // known here while no client exists yet. Anything that needs a client has to wait for the
        // test function.
        QTest::newRow("video page")
            << Routes::videoPlayer
            << std::any(VideoPlayerArgs { m_server.root() + QStringLiteral("uploads/media/sample.mp4"), {} })
            << false << "videoPlayButton"
            << QStringList { "button: رجوع", "button: تشغيل", "menu button: سرعة التشغيل" };
        QTest::newRow("web page") << Routes::webPage
                                  << std::any(QUrl(m_server.root() + QStringLiteral("guide"))) << false
                                  << "webPageOpenOutside"
                                  << QStringList { "button: رجوع", "button: فتح في المتصفح" };
        // The ready widget is the retry button, so this row audits the reader in its failed state;
        // the address is meant not to deliver a document.
        QTest::newRow("document reader")
            << Routes::pdfReader
            << std::any(
                   PdfReaderArgs { QStringLiteral("http://127.0.0.1:9/none.pdf"), QStringLiteral("ملف") })
            << false << "pdfRetry"
            << QStringList { "button: رجوع", "button: فتح في التطبيق الخارجي", "button: إعادة المحاولة" };
        // The last name includes an amount, so this row also depends on what the demo server has
        // in the student's cart.
        QTest::newRow("cart") << Routes::cart << std::any() << true << "cartListView"
                              << QStringList { "button: رجوع", "button: حذف من السلة",
                                               "text field: رمز الكوبون", "button: تطبيق",
                                               "button: اشتري الآن (99.5)" };
        QTest::newRow("course page, guest")
            << Routes::courseDetails << std::any(CourseDetailsArgs { QStringLiteral("3") }) << false
            << "courseContentList"
            << QStringList { "button: رجوع",      "button: مشاركة الدورة",    "button: أضف إلى السلة",
                             "button: التعليقات", "button: عرض الملف الشخصي", "tab: الدروس",
                             "tab: التعليقات",    "tab: اضافة تقيم",          "button: اشتري الان" };
        // The same page as in the row before, met by a signed-in student on another course. The
        // controls it offers differ, so both states need a row.
        QTest::newRow("course page, enrolled")
            << Routes::courseDetails << std::any(CourseDetailsArgs { QStringLiteral("1") }) << true
            << "courseContentList"
            << QStringList { "button: اسأل المحاضر", "button: الطلاب المشتركون", "button: واتساب",
                             "button: الصفحة التالية من الغلاف" };
        QTest::newRow("exam") << Routes::questions << std::any(ExamArgs { QStringLiteral("3") }) << true
                              << "questionWidget"
                              << QStringList { "button: رجوع", "radio button: Python", "radio button: منطقية",
                                               "button: ارسال" };
        QTest::newRow("exam introduction")
            << Routes::assignments << std::any(ExamArgs { QStringLiteral("3") }) << false << "startExamButton"
            << QStringList { "button: رجوع", "button: ابدأ الامتحان", "button: تخطي الامتحان" };
        // Filled by hand so that no exam has to be taken first. The figures agree with the
        // questions below: two in all, the first answered correctly and the second not.
        SheetData sheet;
        sheet.examTitle = QStringLiteral("اختبار البرمجة");
        sheet.correctAnswers = 1;
        sheet.total = 2;
        sheet.questions
            = std::vector<QuestionsSheet> { { QStringLiteral("س1"), true }, { QStringLiteral("س2"), false } };
        QTest::newRow("result sheet") << Routes::sheet << std::any(SheetArgs { SheetModel { sheet } })
                                      << false << "sheetRow" << QStringList { "button: رجوع" };
        // The ready widget and the expected link both belong to the refusal, so the row passes
        // just when the code is turned down.
        QTest::newRow("enrolment by link, refused")
            << Routes::linkRolls << std::any(EnrollFromLinkArgs { QStringLiteral("DARVEL-EXPIRED-14") })
            << true << "enrolmentErrorHome" << QStringList { "link: الذهاب للشاشة الرئيسية" };
        QTest::newRow("course students")
            << Routes::studentEnrollments << std::any(CmsPageArrguments { QStringLiteral("1") }) << true
            << "studentsListView" << QStringList { "button: رجوع" };
        // The page gets by with a course that has an id and a title; nothing else is set.
        auto asked = std::make_shared<Course>();
        asked->id = QStringLiteral("1");
        asked->title = QStringLiteral("أساسيات البرمجة");
        QTest::newRow("question to the instructor")
            << Routes::askQuestion << std::any(AskQuestionArgs { asked }) << true << "sendQuestionButton"
            << QStringList { "button: رجوع", "text field: سؤالك للمدرب", "button: إرسال السؤال" };
        QTest::newRow("payment page")
            << Routes::payment << std::any(PaymentArgs { m_server.root() + QStringLiteral("guide") }) << false
            << "paymentView" << QStringList { "button: رجوع" };
        QTest::newRow("instructors") << Routes::mentors << std::any() << false << "mentorsGridView"
                                     << QStringList { "button: رجوع", "text field: ابحث عن مدرب...",
                                                      "list item: د. أحمد الشمري" };
        // The counts in the tab names come from the demo server's data for this instructor, so a
        // change to that data shows up here.
        QTest::newRow("instructor page")
            << Routes::mentorDetails << std::any(MentorDetailsArgs { QStringLiteral("1") }) << false
            << "mentorCoursesListView"
            << QStringList { "button: رجوع", "button: تحديث", "tab: الدورات (1)", "tab: التقييمات (12)" };
        // The route is opened without the argument it normally gets. The page then shows a body of
        // its own, which must still offer the way back.
        QTest::newRow("instructor page without id") << Routes::mentorDetails << std::any() << false
                                                    << "mentorIdRequired" << QStringList { "button: رجوع" };
        QTest::newRow("unknown route")
            << QStringLiteral("/nowhere") << std::any() << false << "unknownRouteBody" << QStringList {};
    }

    void everyControlHasANameAndAnAction()
    {
        QFETCH(QString, route);
        QFETCH(std::any, argument);
        QFETCH(bool, signedIn);
        QFETCH(QString, ready);
        QFETCH(QStringList, expected);
        // Signing in comes before the window is opened, so the layout is built for a signed-in
        // student from the start.
        if (signedIn)
            signInStudent();
        // Over the layout, as the client opens them, so the back arrows have somewhere to go.
        openWindow(Routes::layout);
        // Three cases: another route goes on top of the layout, the layout with an argument
        // replaces the whole stack, and the layout without one is already showing and is left as
        // it is.
        if (route != Routes::layout)
            nav()->pushNamed(route, argument);
        else if (argument.has_value())
            nav()->pushNamedAndRemoveAll(route, argument);
        // Retried, because pages fill from the server's answers. The message names the widget that
        // did not come.
        QTRY_VERIFY2(shown<QWidget>(top(), ready), qPrintable(ready));
        // A list can be showing before its first rows arrive. Walking it then would leave the rows
        // and their buttons unchecked, so the walk waits for at least one.
        if (auto* list = qobject_cast<QListView*>(shown<QWidget>(top(), ready)))
            QTRY_VERIFY(list->model()->rowCount() > 0);

        auditWindow(expected);
    }

    // `opened` serves twice: it picks the way of opening in the test below, and it is the route
    // name expected on top afterwards.
    void dialogsAndSheetsToo_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("course search")
            << "searchCoursesDialog"
            << QStringList { "text field: البحث في الدورات", "button: إلغاء", "button: بحث" };
        QTest::newRow("confirmation") << "yesOrNoDialog" << QStringList { "button: نعم", "button: لا" };
        QTest::newRow("referral sheet")
            << "referralSheet"
            << QStringList { "button: إغلاق", "button: نسخ كود الإحالة", "button: مشاركة كود الإحالة" };
        QTest::newRow("sign-in required") << "loginRequiredSheet" << QStringList { "button: تسجيل الدخول" };
        QTest::newRow("exam result") << "resultDialog" << QStringList { "link: حسنا" };
    }

    void dialogsAndSheetsToo()
    {
        QFETCH(QString, opened);
        QFETCH(QStringList, expected);
        // The other cases here work for a guest, so the account is needed for the referral sheet
        // alone.
        if (opened == QLatin1String("referralSheet"))
            signInStudent();
        openWindow(Routes::layout);
        // The layout, kept before another page is pushed: the confirmation and the sign-in sheet
        // are opened from it.
        QWidget* page = top();
        if (opened == QLatin1String("searchCoursesDialog")) {
            CoursesScreenArgs all;
            all.mode = QStringLiteral("all");
            nav()->pushNamed(Routes::coursesScreen, all);
            // Nothing is waited for, because the search button belongs to the page and not to the
            // data it loads.
            press(findControl(window(), QAccessible::Button, QStringLiteral("بحث")));
        } else if (opened == QLatin1String("yesOrNoDialog")) {
            // The callbacks do nothing, since neither answer is given here; the dialog is just
            // looked at.
            OverLays::yesOrNoDialog(
                page, [] {}, QStringLiteral("نعم"), [] {}, QStringLiteral("لا"),
                QStringLiteral("حذف الجهاز"));
        } else if (opened == QLatin1String("referralSheet")) {
            nav()->pushNamed(Routes::userProfile);
            QTRY_VERIFY(shown<QWidget>(top(), QStringLiteral("menuReferrals")));
            // The menu entry is waited for by its object name but pressed by the name a screen
            // reader hears, so the name is tested along the way.
            press(findControl(window(), QAccessible::Button, QStringLiteral("الإحالات الخاصة بي")));
        } else if (opened == QLatin1String("resultDialog")) {
            // An empty result is enough to show the dialog and its link.
            ResultDialog::open(SheetModel {});
        } else {
            showLoginRequiredBottomSheet(page);
        }
        // Dialogs and sheets are entries on the navigator too, so their name appears as the top
        // route.
        QTRY_COMPARE(nav()->topRoute(), opened);
        // topContent() is the dialog's own widget. A screen reader announces its role and name
        // when it opens, so both must be set on it and not just on the controls inside.
        QAccessibleInterface* modal = QAccessible::queryAccessibleInterface(nav()->topContent());
        QCOMPARE(modal->role(), QAccessible::Dialog);
        QVERIFY(!modal->text(QAccessible::Name).isEmpty());

        auditWindow(expected);
    }

    void aCourseCardPressedByAScreenReaderOpensTheCourse()
    {
        openLoadedHome();
        recordOpenedCourses();
        // A copy, so the values compared after the press do not depend on the model staying as it
        // was. Reading it relies on openLoadedHome() having waited for the data.
        const Course course = AppHolders::get<HomePageCubit>().homeModel->courses->front();
        // Finds the first button with that title; the check on its object below makes sure it is
        // the card and not another control of the same name.
        QAccessibleInterface* card = findControl(window(), QAccessible::Button, *course.title);
        QVERIFY(card);
        QVERIFY(qobject_cast<NewCourseItemHorizontal*>(card->object()));
        // The rest of the card follows the title.
        QVERIFY(card->text(QAccessible::Description).contains(QStringLiteral("ريال")));
        press(card);
        // Compared at once, without a retry: the press has to open the page before doAction()
        // returns.
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        QCOMPARE(m_openedCourse, *course.id);
    }

    void aListRowPressedByAScreenReaderOpensTheCourse()
    {
        openWindow(Routes::layout);
        recordOpenedCourses();
        CoursesScreenArgs all;
        all.mode = QStringLiteral("all");
        nav()->pushNamed(Routes::coursesScreen, all);
        auto& cubit = CoursesCubit::get(top()->findChild<QListView*>());
        // More than one row is needed, as the second is the one pressed. A list that opened its
        // first row whatever was pressed would pass with row 0.
        QTRY_VERIFY(cubit.courseController->rowCount() > 1);
        const Course second = cubit.courseController->itemAt(1);
        QAccessibleInterface* row = findControl(window(), QAccessible::ListItem, *second.title);
        QVERIFY(row);
        QCOMPARE(row->parent()->role(), QAccessible::List);
        // The place in the accessibility tree has to equal the row in the controller, counted from
        // 0, with nothing else slipped in among the rows.
        QCOMPARE(row->parent()->indexOfChild(row), 1);
        press(row);
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        QCOMPARE(m_openedCourse, *second.id);
    }

    // `tab` is the layout's index afterwards and `route` the one on top. The first two rows switch
    // the tab in place. The last two open a page over the layout, whose tab therefore stays at 0.
    void aBarTabPressedByAScreenReaderChangesTheTab_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("route");
        QTest::newRow("my courses") << "دوراتي" << 2 << Routes::layout;
        QTest::newRow("cart") << "السلة" << 1 << Routes::layout;
        QTest::newRow("categories") << "التصنيفات" << 0 << Routes::categoriesScreen;
        QTest::newRow("profile") << "الملف الشخصي" << 0 << Routes::userProfile;
    }

    void aBarTabPressedByAScreenReaderChangesTheTab()
    {
        QFETCH(QString, name);
        QFETCH(int, tab);
        QFETCH(QString, route);
        openWindow(Routes::layout);
        auto* layout = qobject_cast<HomeLayout*>(top());
        QVERIFY(layout);
        // Both interfaces are looked up before the press and read again after it. Once a page has
        // opened over the layout, the bar could no longer be found by a search of what is visible.
        QAccessibleInterface* item = findControl(window(), QAccessible::PageTab, name);
        QAccessibleInterface* home = findControl(window(), QAccessible::PageTab, QStringLiteral("الرئيسية"));
        QVERIFY(item && home);
        QCOMPARE(item->parent()->role(), QAccessible::PageTabList);
        QVERIFY(home->state().selected);
        press(item);
        QCOMPARE(nav()->topRoute(), route);
        QCOMPARE(layout->tabs()->currentIndex(), tab);
        // The selection follows what shows; buttons that open a page select nothing.
        QCOMPARE(bool(item->state().selected), route == Routes::layout);
        // Pressing the cart gives tab 1, so the home tab must lose its mark; pressing the profile
        // leaves tab 0, so home keeps it. The state flags are integer bit fields, and bool() gives
        // both sides of the comparison one type.
        QCOMPARE(bool(home->state().selected), tab == 0);
    }

    void tabFollowsTheReadingOrderAndWraps()
    {
        openLoadedHome();
        // One round of Tab from the page itself: every stop once, then back to the first.
        QList<QWidget*> round;
        // Whatever is focused is accepted, so this is simply the first stop after one press of
        // Tab.
        QWidget* first = tabTo([](QWidget*) { return true; });
        QVERIFY(first);
        round << first;
        // 300 is a bound and not an expected count: it ends the loop if the walk never gets back
        // to `first`, and the check after the loop then fails.
        while (round.size() < 300) {
            QWidget* next = tabTo([](QWidget*) { return true; }, true, 1);
            QVERIFY(next);
            if (next == first)
                break;
            // Meeting an earlier stop other than the first would mean that Tab is caught in a
            // smaller circle and the rest of the page is out of reach.
            QVERIFY2(!round.contains(next), qPrintable(next->objectName()));
            round << next;
        }
        QVERIFY(round.size() < 300);
        // The page is checked as a whole, so a stop elsewhere in the window fails even if the
        // round closes properly.
        for (QWidget* w : round)
            QVERIFY2(top()->isAncestorOf(w), qPrintable(w->objectName()));

        // The bar's tabs close the round, from the start edge of the bar (the right) to its end.
        QStringList names;
        for (QWidget* w : round.mid(round.size() - 5))
            names << w->objectName();
        QCOMPARE(names,
                 (QStringList { "navHome", "navCategories", "navCart", "navMyCourses", "navProfile" }));
        // Compares each tab with the one before it, starting at the second of the five: in a round
        // of 20 stops, i runs from 16 to 19. A smaller x means further left, as the right-to-left
        // layout requires. Global positions are used so that the parents of the widgets do not
        // matter.
        for (int i = round.size() - 4; i < round.size(); ++i)
            QVERIFY(round[i]->mapToGlobal(QPoint()).x() < round[i - 1]->mapToGlobal(QPoint()).x());
        // The latest courses are met right to left, each once, after their section link.
        QList<QWidget*> cards;
        // The parent's object name picks the cards of that one strip and leaves out cards of the
        // same type elsewhere on the page.
        for (QWidget* w : round)
            if (auto* card = qobject_cast<NewCourseItemHorizontal*>(w);
                card && card->parentWidget()->objectName() == "rowStrip")
                cards << card;
        QVERIFY(cards.size() >= 2);
        QVERIFY(cards[1]->mapToGlobal(QPoint()).x() < cards[0]->mapToGlobal(QPoint()).x());

        // Shift+Tab walks the same round backwards.
        QWidget* back = tabTo([](QWidget*) { return true; }, false, 1);
        // The forward walk stopped on `first`, so one step back has to land on the last stop, and
        // the next step on the one before it.
        QCOMPARE(back, round.last());
        QCOMPARE(tabTo([](QWidget*) { return true; }, false, 1), round[round.size() - 2]);
    }

    // A row gives the control's object name, the key, and the route and tab expected afterwards.
    // Key_Return is the main key and Key_Enter the one on the keypad, so both appear next to
    // Space.
    void keysPressTheFocusedControl_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::newRow("course card, Enter")
            << "newCourseItemHorizontal" << int(Qt::Key_Return) << Routes::courseDetails << 0;
        QTest::newRow("course card, Space")
            << "newCourseItemHorizontal" << int(Qt::Key_Space) << Routes::courseDetails << 0;
        QTest::newRow("category tile, Enter")
            << "newCategoryItem" << int(Qt::Key_Enter) << Routes::coursesScreen << 0;
        QTest::newRow("section link, Space")
            << "sectionMore" << int(Qt::Key_Space) << Routes::categoriesScreen << 0;
        QTest::newRow("bar tab, Space") << "navMyCourses" << int(Qt::Key_Space) << Routes::layout << 2;
        QTest::newRow("bar tab, Enter") << "navCart" << int(Qt::Key_Return) << Routes::layout << 1;
        QTest::newRow("bar button, Enter") << "navProfile" << int(Qt::Key_Return) << Routes::userProfile << 0;
    }

    void keysPressTheFocusedControl()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(QString, route);
        QFETCH(int, tab);
        openLoadedHome();
        // openLoadedHome() waits for a course card; one row aims at a category tile, which is
        // waited for here.
        QTRY_VERIFY(shown<QWidget>(top(), QStringLiteral("newCategoryItem")));
        recordOpenedCourses();
        // Taken while the layout is on top. After the key press top() may be another page, but the
        // layout's tab is still to be compared.
        auto* layout = qobject_cast<HomeLayout*>(top());
        // Several widgets can share the name; the one Tab meets first is used.
        QWidget* control = tabTo([&](QWidget* w) { return w->objectName() == target; });
        QVERIFY2(control, qPrintable(target));
        // Marked, and scrolled into view.
        QVERIFY(FocusRing::of(control) && FocusRing::of(control)->isVisible());
        // The bar's controls lie outside the scroll area and are not subject to this check. For
        // the others, isAncestorOf() also makes the mapTo() below legal, as it needs an ancestor.
        if (auto* area = layout->findChild<QScrollArea*>(QStringLiteral("homeScroll"));
            area->isAncestorOf(control)) {
            const QRect inView(control->mapTo(area->viewport(), QPoint()), control->size());
            // Touching the visible part is enough, so a control larger than the viewport can pass
            // too.
            QVERIFY(area->viewport()->rect().intersects(inView));
        }
        QTest::keyClick(control, Qt::Key(key));
        QCOMPARE(nav()->topRoute(), route);
        QCOMPARE(layout->tabs()->currentIndex(), tab);
        if (route == Routes::courseDetails)
            QVERIFY(!m_openedCourse.isEmpty());
    }

    void aClickLeavesNoFocusMark()
    {
        openLoadedHome();
        auto* item = top()->findChild<ModernNavItem*>(QStringLiteral("navMyCourses"));
        QTest::mouseClick(item, Qt::LeftButton);
        // The mark is for the keyboard: the same control must stay unmarked after a click and be
        // marked once Tab has reached it.
        QVERIFY(!FocusRing::of(item)->isVisible());
        // Tabbing starts with a key press, so if the click gave the item the focus, the walk
        // leaves it first and comes back all the way round. The mark is then judged on an arrival
        // by key.
        QWidget* reached = tabTo([&](QWidget* w) { return w == item; }, false);
        QCOMPARE(reached, item);
        QVERIFY(FocusRing::of(item)->isVisible());
    }

    void escClosesDialogsAndSheetsAndKeepsTheKeyboardInside_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("course search") << "searchCoursesDialog";
        QTest::newRow("confirmation") << "yesOrNoDialog";
        QTest::newRow("referral sheet") << "referralSheet";
        QTest::newRow("sign-in required") << "loginRequiredSheet";
    }

    void escClosesDialogsAndSheetsAndKeepsTheKeyboardInside()
    {
        QFETCH(QString, opened);
        if (opened == QLatin1String("referralSheet"))
            signInStudent();
        openWindow(Routes::layout);
        // The route that must be on top again after Esc. It is the layout unless a case below
        // pushes a page first.
        QString under = Routes::layout;
        // Each is opened from the keyboard, from the control that opens it.
        QString opener;
        if (opened == QLatin1String("searchCoursesDialog")) {
            CoursesScreenArgs all;
            all.mode = QStringLiteral("all");
            nav()->pushNamed(Routes::coursesScreen, all);
            under = Routes::coursesScreen;
            opener = QStringLiteral("coursesSearch");
        } else if (opened == QLatin1String("referralSheet")) {
            nav()->pushNamed(Routes::userProfile);
            under = Routes::userProfile;
            opener = QStringLiteral("menuReferrals");
        }
        // Stays null for the two that are opened by a direct call. They have no opener to return
        // the focus to, so the last check asks less of them.
        QWidget* from = nullptr;
        if (!opener.isEmpty()) {
            QTRY_VERIFY(shown<QWidget>(top(), opener));
            from = tabTo([&](QWidget* w) { return w->objectName() == opener; });
            QVERIFY(from);
            QTest::keyClick(from, Qt::Key_Return);
        } else if (opened == QLatin1String("yesOrNoDialog")) {
            OverLays::yesOrNoDialog(
                top(), [] {}, QStringLiteral("نعم"), [] {}, QStringLiteral("لا"),
                QStringLiteral("حذف الجهاز"));
        } else {
            showLoginRequiredBottomSheet(top());
        }
        QTRY_COMPARE(nav()->topRoute(), opened);
        QWidget* modal = nav()->topContent();
        // The focus may rest on the dialog itself at first, which is accepted here as long as it
        // has left the page beneath.
        QTRY_VERIFY(focused() && (focused() == modal || modal->isAncestorOf(focused())));

        // Tab goes round the dialog's controls and never reaches the page beneath.
        QSet<QWidget*> stops;
        // Twelve presses are more than the controls the audit rows above name for these dialogs,
        // three at the most, so the walk should pass the last control and come round again.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY2(modal->isAncestorOf(focused()), qPrintable(focused()->objectName()));
            stops << focused();
        }
        QVERIFY(!stops.isEmpty());

        QTest::keyClick(focused(), Qt::Key_Escape);
        // Esc has to take away the dialog alone; had it also closed the page beneath, the route
        // would be the layout for the search and referral cases.
        QCOMPARE(nav()->topRoute(), under);
        // The keyboard is back where it was.
        if (from)
            QCOMPARE(focused(), from);
        else
            QVERIFY(focused() && (focused() == top() || top()->isAncestorOf(focused())));
    }

    // Delete buttons are met one after another; each says in its description which row it deletes:
    // the device cards' (widgets) and the notifications' (painted by the list's delegate).
    void deleteButtonsSayWhatTheyDelete_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::newRow("notification") << Routes::notification << "حذف الإشعار";
        QTest::newRow("device") << Routes::myDevices << "حذف الجهاز";
    }

    void deleteButtonsSayWhatTheyDelete()
    {
        QFETCH(QString, route);
        QFETCH(QString, name);
        signInStudent();
        openWindow(Routes::layout);
        nav()->pushNamed(route);
        // The list is read in one go afterwards, so at least one button has to be there first.
        QTRY_VERIFY(findControl(window(), QAccessible::Button, name));
        QList<QAccessibleInterface*> buttons;
        findControls(window(), QAccessible::Button, name, buttons);
        QStringList descriptions;
        QStringList expected;
        // Both text lists grow in the order of the buttons. Comparing them whole therefore also
        // catches descriptions that are right in themselves but sit on the wrong row.
        for (QAccessibleInterface* button : buttons) {
            descriptions << button->text(QAccessible::Description);
            // A painted button has no widget behind it, so the cast gives null and the other
            // branch applies.
            if (auto* widget = qobject_cast<QWidget*>(button->object())) {
                // A card's button: the card's type and system, as it shows them.
                QWidget* card = widget->parentWidget();
                // Climbs until the card is found, since the button need not be its direct child.
                // Reaching the top without one leaves null, and the check below fails.
                while (card && card->objectName() != QLatin1String("deviceCard"))
                    card = card->parentWidget();
                QVERIFY(card);
                expected << card->findChild<QLabel*>(QStringLiteral("deviceType"))->text()
                        + QStringLiteral("، ") + card->findChild<QLabel*>(QStringLiteral("deviceOs"))->text();
            } else {
                // A painted row's action: the title of the notification of its row, as the server sent it.
                QAccessibleInterface* item = button->parent();
                QVERIFY(item && item->role() == QAccessible::ListItem);
                // The list's child index doubles as the controller's row, which is how a painted
                // button is traced back to its notification.
                const int row = item->parent()->indexOfChild(item);
                const DataNotfiy& n
                    = qobject_cast<NotficationScreen*>(top())->cubit()->pagingController->itemAt(row);
                // A notification without data or without a title gives an empty text, which its
                // button's description must then match.
                expected << (n.data ? n.data->title.value_or(QString()) : QString());
                QVERIFY(button->actionInterface()
                        && button->actionInterface()->actionNames().contains(
                            QAccessibleActionInterface::pressAction()));
            }
        }
        QCOMPARE(descriptions, expected);
        QVERIFY(!buttons.isEmpty());
        // Empty texts on both sides would compare equal, so at least one row has to carry a real
        // description.
        QVERIFY(!expected.join(QString()).isEmpty());
    }

    // A long list is one Tab stop. Down reads its rows one after another, each scrolled into view,
    // with the keyboard on the row's delete button, which a screen reader reads with the row's
    // title; the next page comes as the keyboard nears the end. Tab leaves the list and Shift+Tab
    // comes back to the same row.
    void arrowsReadEveryRowOfALongList()
    {
        signInStudent();
        // Smaller than the default window, so that fewer rows fit and reading on has to scroll.
        openWindow(Routes::layout, {}, QSize(800, 600));
        nav()->pushNamed(Routes::notification);
        auto* screen = qobject_cast<NotficationScreen*>(top());
        QVERIFY(screen && screen->list());
        auto* rows = screen->cubit()->pagingController;
        QTRY_VERIFY(rows->rowCount() > 0);
        // Kept to show at the end that further pages were loaded while the keyboard moved.
        const int firstPage = rows->rowCount();
        ItemListView* view = screen->list()->listView();
        const auto titleOf = [&](int row) {
            const DataNotfiy& n = rows->itemAt(row);
            return n.data ? n.data->title.value_or(QString()) : QString();
        };
        // The back arrow is the stop just before the list, so a single Tab from here has to land
        // on the list.
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("appBarBack"); }));

        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), view);
        QVERIFY(view->showsFocus());
        QStringList read;
        // A bound in case Down never stops moving; the loop normally ends at the break on the last
        // row.
        for (int i = 0; i < 200; ++i) {
            const int row = view->currentIndex().row();
            // The whole row must be inside the viewport, not just part of it.
            QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
            // The widget with the focus remains the view. What a screen reader should read is the
            // child that the view names as focused, here the painted delete button.
            QAccessibleInterface* on = QAccessible::queryAccessibleInterface(view)->focusChild();
            QVERIFY(on);
            QCOMPARE(on->role(), QAccessible::Button);
            QCOMPARE(on->text(QAccessible::Name), QStringLiteral("حذف الإشعار"));
            QCOMPARE(on->text(QAccessible::Description), titleOf(row));
            QVERIFY(on->state().focused);
            QCOMPARE(on->parent()->role(), QAccessible::ListItem);
            QCOMPARE(on->parent()->parent()->indexOfChild(on->parent()), row);
            // Ids are collected and not titles, as two notifications may bear the same title.
            read << rows->itemAt(row).id.value_or(QString());
            QTest::keyClick(view, Qt::Key_Down);
            // Down may start loading the next page. Waiting for the answer lets the list settle
            // before the test decides whether the row moved.
            QTRY_VERIFY(!rows->isFetching());
            // On the last row Down leaves the index alone, and that is the sign of the end.
            if (view->currentIndex().row() == row)
                break;
        }
        QCOMPARE(rows->status(), PagingControllerBase::Status::completed);
        QVERIFY2(rows->rowCount() > firstPage, "the list must be longer than its first page");
        QStringList all;
        for (int row = 0; row < rows->rowCount(); ++row)
            all << rows->itemAt(row).id.value_or(QString());
        // Equal lists mean that no row was skipped, repeated or read out of turn, including those
        // around the page borders.
        QCOMPARE(read, all);

        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(focused() && focused() != view && top()->isAncestorOf(focused()));
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), view);
        // The loop ended on the last row, so coming back has to find that row current and not
        // start again from the first.
        QCOMPARE(view->currentIndex().row(), rows->rowCount() - 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(view)->focusChild()->text(QAccessible::Description),
                 titleOf(rows->rowCount() - 1));
    }

    void keysStayOnThePageWhenTheFocusedControlGoes()
    {
        signInStudent();
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::userProfile);
        QTRY_VERIFY(shown<QWidget>(top(), QStringLiteral("menuDevices")));
        QWidget* row = tabTo([](QWidget* w) { return w->objectName() == QLatin1String("menuDevices"); });
        QVERIFY(row);
        // A new user record rebuilds the page: the focused row is deleted with the old body.
        QPointer<QWidget> gone(row);
        await(layoutCubit().getUserData());
        // Retried, since the old body may be deleted from the event loop some time after the new
        // record has arrived.
        QTRY_VERIFY(!gone);
        // The page keeps the keyboard, and no control was marked on its own.
        QTRY_COMPARE(focused(), top());
        // The focus went to the page because its control vanished, not through a key, so no
        // control may look as if it had been chosen.
        for (FocusRing* ring : top()->findChildren<FocusRing*>())
            QVERIFY2(!ring->isVisible(), qPrintable(ring->parentWidget()->objectName()));
        // Tab and Esc work on the page from there.
        QWidget* first = tabTo([&](QWidget* w) { return top()->isAncestorOf(w); }, true, 1);
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("appBarBack"));
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    void aClickThatDropsTheFocusLeavesTheKeysOnThePage()
    {
        // The home page takes the focus away on a press outside its controls (a window that fits
        // the offscreen screen, for the drag scroller).
        openWindow(Routes::layout, {}, QSize(780, 580));
        QTRY_VERIFY(AppHolders::get<HomePageCubit>().state().is<LoadedHome>());
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("sectionMore"); }));
        auto* area = top()->findChild<QScrollArea*>(QStringLiteral("homeScroll"));
        // Four pixels from the left edge and half way down, a spot meant to lie beside the
        // controls.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(4, area->viewport()->height() / 2));
        QTRY_COMPARE(focused(), top());
        // Focus on the page is worth keeping just if the keys still lead on from there, so one Tab
        // has to find a control.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(focused() && top()->isAncestorOf(focused()));
    }

    void theCodeInputReadsAsATextField()
    {
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::otpScreen);
        QAccessibleInterface* code
            = findControl(window(), QAccessible::EditableText, QStringLiteral("رمز التحقق"));
        QVERIFY(code);
        // A screen reader should meet one field and not the parts it may be drawn from.
        QCOMPARE(code->childCount(), 0);
        QVERIFY(code->state().focused);
        // The letter is dropped: "12a3" leaves "123", hence three characters and the cursor at 3.
        QTest::keyClicks(focused(), QStringLiteral("12a3"));
        QCOMPARE(code->text(QAccessible::Value), QStringLiteral("123"));
        QAccessibleTextInterface* text = code->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 3);
        QCOMPARE(text->text(0, 3), QStringLiteral("123"));
        QCOMPARE(text->cursorPosition(), 3);
    }

    void aScrollAreaChecksTheIndexItIsAskedFor()
    {
        // Called directly because this test opens no client window and still needs the
        // accessibility support in place.
        accessibility::install();
        QScrollArea area;
        area.resize(200, 200);
        auto* content = new QWidget;
        // 1000 is taller than the 200 of the area, so the vertical bar is needed, while 100 fits
        // the width and no horizontal bar appears. That gives the two children counted below.
        content->setFixedSize(100, 1000);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&area);
        QCOMPARE(iface->role(), QAccessible::Client);
        // The viewport, then the vertical bar's container.
        QCOMPARE(iface->childCount(), 2);
        QCOMPARE(iface->child(0)->object(), area.viewport());
        QCOMPARE(iface->indexOfChild(iface->child(1)), 1);
        // One past the end and one before the start both have to give null, not the nearest child
        // or an access out of range.
        QVERIFY(!iface->child(2));
        QVERIFY(!iface->child(-1));
        // The content gets shorter and the bar hides; a reader that counted two children a moment
        // ago asks for the second, and gets none.
        content->setFixedSize(100, 10);
        QTRY_VERIFY(!area.verticalScrollBar()->isVisible());
        QCOMPARE(iface->childCount(), 1);
        // The same interface object is asked before and after the change, so the count must follow
        // what shows now and not be remembered.
        QVERIFY(!iface->child(1));
        QCOMPARE(iface->child(0)->object(), area.viewport());
    }

    void snacksAreAlerts()
    {
        openWindow(Routes::layout);
        OverLays::snack(SnakState::failed, QStringLiteral("تعذر الاتصال"));
        // Both parts are tested, as the host may not exist yet or may hold no toast, and first()
        // on an empty list is invalid.
        QTRY_VERIFY(ToastHost::instance() && !ToastHost::instance()->toasts().isEmpty());
        QAccessibleInterface* snack
            = QAccessible::queryAccessibleInterface(ToastHost::instance()->toasts().first());
        // With the alert role assistive software can announce the message though it does not get
        // the focus.
        QCOMPARE(snack->role(), QAccessible::AlertMessage);
        QCOMPARE(snack->text(QAccessible::Name), QStringLiteral("تعذر الاتصال"));
    }

    void focusScreenshots()
    {
        // Comes first, so that without a folder the test ends before it signs in or opens a
        // window.
        SHOTS_DIR_OR_SKIP(dir);
        signInStudent();
        openLoadedHome();
        const auto save = [&](const QString& name) {
            // Lets pending changes of focus and layout be handled before the window is grabbed. A
            // failed save leaves the lambda alone, and the remaining pictures are still tried.
            QCoreApplication::processEvents();
            QVERIFY(m_app->grab().save(dir + QStringLiteral("/focus-%1.png").arg(name)));
        };
        // The pictures are to show the focus mark, so each control is reached with Tab and not by
        // setting the focus from code.
        QVERIFY(tabTo([](QWidget* w) { return qobject_cast<NewCourseItemHorizontal*>(w); }));
        save(QStringLiteral("course-card"));
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("navCategories"); }));
        save(QStringLiteral("bottom-bar"));
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("appBarNotifications"); }));
        save(QStringLiteral("bell"));

        nav()->pushNamed(Routes::userProfile);
        QTRY_VERIFY(shown<QWidget>(top(), QStringLiteral("menuDevices")));
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("menuDevices"); }));
        save(QStringLiteral("profile-menu"));
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("logoutButton"); }));
        save(QStringLiteral("profile-button"));

        nav()->pushNamedAndRemoveAll(Routes::authScreen);
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("tab1"); }));
        save(QStringLiteral("sign-in-tab"));
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("forgotPasswordButton"); }));
        save(QStringLiteral("sign-in-link"));

        CoursesScreenArgs all;
        all.mode = QStringLiteral("all");
        nav()->pushNamed(Routes::coursesScreen, all);
        // Waits for more than two rows so that Down has somewhere to go and the picture shows a
        // marked row among others.
        QTRY_VERIFY(top()->findChild<QListView*>()->model()->rowCount() > 2);
        QVERIFY(tabTo([](QWidget* w) { return qobject_cast<ItemListView*>(w); }));
        QTest::keyClick(focused(), Qt::Key_Down);
        save(QStringLiteral("course-row"));

        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("coursesSearch"); }));
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_COMPARE(nav()->topRoute(), Dialogs::searchCoursesDialog);
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("searchCancel"); }));
        save(QStringLiteral("search-dialog"));
        // Closes the dialog, so the profile page that follows is pushed over the course list and
        // not over the dialog.
        QTest::keyClick(focused(), Qt::Key_Escape);

        nav()->pushNamed(Routes::userProfile);
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("menuReferrals"); }));
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_COMPARE(nav()->topRoute(), Dialogs::referralSheet);
        QVERIFY(tabTo([](QWidget* w) { return w->objectName() == QLatin1String("copyButton"); }));
        save(QStringLiteral("referral-sheet"));
    }
};

// The macro creates the application in its main(). The graphics attribute from the fixture header
// is set earlier, while static objects are initialized. Since the Q_OBJECT class sits in a source
// file, its generated meta-object code has to be included below.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

/*
 * Runs the client's start-up against a demo server: registering the device, fetching the settings
 * and the feature switch, loading the stored sign-in, then opening the layout or the page of a
 * link. SplashCubit::getId() does the work, while a recording navigator and a hand-moved clock let
 * tests check routes and delays without real waiting. Each test gets a new environment, and
 * newProcess() imitates a restart that keeps the stored data but loses everything in memory. The
 * server and the link source outlive the tests, so init() and cleanup() put them back. The first
 * test must stay first, since it needs a link source nobody has listened to yet.
 */
#include "client_env.h"
#include "configration.h"
#include "core/routes/route_arguments.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "demo_account.h"
#include "demo_server.h"
#include "platform/links/link_source.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"
#include "request_log.h"

#include <QTest>

// `json` names the record readers' namespace.
using Json = nlohmann::json;

namespace {
// The code carried by the arguments of the last push, whichever record they are.
QString argumentCode(const std::any& a)
{
    // Given a pointer, any_cast returns null for another type instead of throwing, so the records
    // can be tried in turn. The prefix keeps them apart: code 12 in course arguments becomes
    // "course:12", in enrolment arguments "enrol:12".
    if (auto* c = std::any_cast<CourseDetailsArgs>(&a))
        return "course:" + c->id;
    if (auto* e = std::any_cast<EnrollFromLinkArgs>(&a))
        return "enrol:" + e->code;
    if (auto* r = std::any_cast<RegisterSeparateArgs>(&a))
        return "referral:" + r->referralCode;
    // No arguments give an empty text, while a record of an unknown type gives "other", so an
    // unexpected one cannot pass for none.
    return a.has_value() ? QStringLiteral("other") : QString();
}
} // namespace

// The server lives as long as the test object; the environment is rebuilt for each test, and the
// clock and splash holder for each imitated process.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    DemoServer m_server;
    std::unique_ptr<ClientEnv> m_env;
    // Shared with the global Clock, so that advance() here moves the time the client's own delays
    // are counted in.
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<SplashCubit> m_splash;

    QStringList routes() const { return m_env->navigator.routeNames(); }

    // A new process on the same data folder: fresh globals, holders, registry and clock.
    void newProcess()
    {
        // The old holder goes first, so that it does not live on into the globals of the next
        // process.
        m_splash.reset();
        m_env->setUp(m_server.apiBase());
        // The stack begins with the splash, as in a real start. That is the entry the layout has
        // to replace, and a start that stops leaves it in place.
        m_env->navigator.setStack({ QStringLiteral("splash") });
        // A new clock starts with no delays waiting, so advancing it later cannot fire one left
        // from the process before.
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
    }

    void start()
    {
        m_splash = std::make_unique<SplashCubit>();
        // Returns when the requests are done, not when the layout is open: without a link, the
        // three-second delay still waits on the manual clock.
        await(m_splash->getId());
    }

    void signIn()
    {
        // The sign-in goes through the real login, so the token is also stored, which the tests
        // that restart afterwards depend on.
        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // A new environment has no stored device id or sign-in, so a test begins as a first start
        // unless it makes an earlier one itself.
        m_env = std::make_unique<ClientEnv>();
        // One server serves all the tests, so faults, changed settings and recorded requests from
        // the last one are removed before the new process begins.
        m_server.clearFaults();
        m_server.resetSettings();
        m_server.clearRequests();
        LinkSource::instance().setInitialLink(QString());
        newProcess();
    }

    void cleanup()
    {
        // The holder is destroyed while the clock and environment it was made with are still
        // there. The link source belongs to the whole process, so its starting link is emptied
        // last.
        m_splash.reset();
        Clock::install(nullptr);
        m_env.reset();
        LinkSource::instance().setInitialLink(QString());
    }

    // Runs before any other start in this process, while nothing listens for links yet: links that
    // a second instance hands over during start-up are not lost. The first opens like a starting
    // link (no command-line link here) and the next one follows it.
    void linksHandedOverWhileStarting()
    {
        // Fails if any test that calls start() is moved above this one: the listening that a start
        // sets up stays on after its splash holder is gone.
        QVERIFY(!LinkSource::instance().listening());
        LinkSource::instance().deliver(QStringLiteral("https://darvel.academy/course_share/31"));
        LinkSource::instance().deliver(QStringLiteral("https://darvel.academy/course_share/32"));
        start();
        // Both links open a page over a single layout. The arguments below are those of the last
        // push, so 32 shows that the order was kept.
        QCOMPARE(routes(), QStringList({ "/layout", "/courseDetails", "/courseDetails" }));
        QCOMPARE(argumentCode(m_env->navigator.lastArguments), QStringLiteral("course:32"));
        // Well past the splash delay: a link has already brought the layout, and it must not come
        // a second time.
        m_clock->advance(5000);
        QCOMPARE(routes(), QStringList({ "/layout", "/courseDetails", "/courseDetails" }));
        // Nothing is left in the queue that a later start could open again.
        QVERIFY(LinkSource::instance().takeWaiting().isEmpty());
    }

    void firstStart()
    {
        start();
        const Json devices = requestsTo(m_server, "POST", "devices");
        QCOMPARE(devices.size(), std::size_t(1));
        QStringList fields;
        for (const Json& pair : devices[0]["form"])
            fields << QString::fromStdString(pair[0].get<std::string>());
        // The form is recorded as a list of pairs, so this checks the order of the fields as well
        // as their names.
        QCOMPARE(fields,
                 QStringList({ "vendor_id", "os", "device_type", "version", "mobile_token",
                               "additional_data[deviceName]", "additional_data[osVersion]",
                               "additional_data[model]", "additional_data[manufacturer]",
                               "additional_data[appName]", "additional_data[packageName]",
                               "additional_data[buildNumber]" }));
        // There is no identifier to send yet: it comes with the reply to this very request, and
        // the requests after it carry it.
        QVERIFY(!headerOf(devices[0], "X-Device"));

        const QString id = AppConfiguration::xDevice();
        QVERIFY(!id.isEmpty());
        // The stored copy is what lets the next start skip the registration.
        QCOMPARE(storedText("xDeviceKey"), id);
        for (const char* path : { "settings", "is-enabled" }) {
            const Json sent = requestsTo(m_server, "GET", path);
            // Exactly one request each, so a start that asked twice would fail here too.
            QCOMPARE(sent.size(), std::size_t(1));
            QCOMPARE(headerOf(sent[0], "X-Device"), std::optional<QString>(id));
        }
        QVERIFY(m_splash->state().is<GetSettingSuccessState>());
        QVERIFY(Utiles::settingModel.settings.has_value());

        // The layout replaces the splash three seconds later, and not before.
        QCOMPARE(routes(), QStringList({ "splash" }));
        // One millisecond short of the delay nothing may have moved; the single step after it
        // reaches 3000 and opens the layout.
        m_clock->advance(2999);
        QCOMPARE(routes(), QStringList({ "splash" }));
        m_clock->advance(1);
        QCOMPARE(routes(), QStringList({ "/layout" }));
        // Replaced, not pushed, so that going back from the layout cannot return to the splash.
        QCOMPARE(m_env->navigator.calls.last().kind, QStringLiteral("replace"));
    }

    void secondStartSignedIn()
    {
        start();
        const QString id = AppConfiguration::xDevice();
        signIn();
        const QString token = Utiles::userToken;

        newProcess();
        // The first start's registration is still in the server's record and would spoil the check
        // that this start sends none.
        m_server.clearRequests();
        // Shows that the restart really emptied the memory, so the token found after start() can
        // only have come from storage.
        QVERIFY(Utiles::userToken.isEmpty());
        start();
        QVERIFY(requestsTo(m_server, "POST", "devices").empty());
        QCOMPARE(AppConfiguration::xDevice(), id);
        QCOMPARE(requestsTo(m_server, "GET", "settings").size(), std::size_t(1));
        QCOMPARE(requestsTo(m_server, "GET", "is-enabled").size(), std::size_t(1));
        // The user is asked for before the token is loaded, so not at all on a fresh process.
        QVERIFY(requestsTo(m_server, "GET", "auth/user-data").empty());
        QCOMPARE(Utiles::userToken, token);
        m_clock->advance(3000);
        QCOMPARE(routes(), QStringList({ "/layout" }));
    }

    void settingsAndSwitchInFlightTogether_data()
    {
        // Both ways into the requests are covered: straight after a registration, and with an
        // identifier that is already stored.
        QTest::addColumn<bool>("registered");
        QTest::newRow("first start") << false;
        QTest::newRow("second start") << true;
    }
    void settingsAndSwitchInFlightTogether()
    {
        QFETCH(bool, registered);
        // A complete earlier start leaves the stored identifier. Its requests are cleared, or its
        // own "is-enabled" would satisfy the wait below at once.
        if (registered) {
            start();
            newProcess();
            m_server.clearRequests();
        }
        // The server holds the reply back for 1.5 seconds of real time, which the manual clock
        // does not affect.
        m_server.setFault(
            { { "method", "GET" }, { "path", "settings" }, { "times", 1 }, { "delay_ms", 1500 } });
        // start() is not used here because it returns only when everything has ended, and this
        // test has to look in between.
        m_splash = std::make_unique<SplashCubit>();
        auto task = m_splash->getId();
        // The switch is asked for while the settings reply is still held back by the server.
        QTRY_VERIFY(!requestsTo(m_server, "GET", "is-enabled").empty());
        // Still loading means that the settings reply has not arrived, so the two requests
        // overlapped instead of following each other.
        QVERIFY(m_splash->state().is<GetSettingLoadingState>());
        // The task is run to its end before the test leaves, so that it does not outlast the
        // holder it works on.
        await(std::move(task));
        QVERIFY(m_splash->state().is<GetSettingSuccessState>());
    }

    void failedRegistration()
    {
        m_server.setFault({ { "method", "POST" },
                            { "path", "devices" },
                            { "times", 1 },
                            { "status", 500 },
                            { "json", { { "message", "down for maintenance" } } } });
        start();
        // The user sees the server's own message, once.
        QCOMPARE(m_env->feedback.failedMessages(), QStringList({ "down for maintenance" }));
        QVERIFY(AppConfiguration::xDevice().isEmpty());
        QCOMPARE(storedText("xDeviceKey"), QStringLiteral("<absent>"));
        // Without an identifier the start goes no further, so not even the settings are asked for.
        QVERIFY(requestsTo(m_server, "GET", "settings").empty());
        // More than three times the splash delay, to show that no opening of the layout was left
        // waiting.
        m_clock->advance(10000);
        QCOMPARE(routes(), QStringList({ "splash" }));
        QVERIFY(m_env->navigator.calls.isEmpty());

        // Nothing was kept, so the next start registers again.
        newProcess();
        start();
        // Two in all: newProcess() does not clear the server's record, so the failed request
        // counts along with the new one. The fault was set for one time only, so the second
        // succeeds.
        QCOMPARE(requestsTo(m_server, "POST", "devices").size(), std::size_t(2));
        QVERIFY(!AppConfiguration::xDevice().isEmpty());
    }

    // A registration that the server answers without an identifier to keep stops the start-up on
    // the splash like a failed one: the user sees why, nothing is kept, the next start registers.
    void registrationWithoutAnId_data()
    {
        // The column holds JSON, not text, so that a row can leave the identifier out or give it
        // another type.
        QTest::addColumn<Json>("reply");
        QTest::newRow("no id") << Json({ { "status", true } });
        QTest::newRow("id a number") << Json({ { "status", true }, { "id", 5 } });
        QTest::newRow("id empty") << Json({ { "status", true }, { "id", "" } });
        // Here the identifier is a text and not empty, and is refused for its characters alone.
        QTest::newRow("id with a separator") << Json({ { "status", true }, { "id", "a/../b" } });
        // The identifier is sent as the X-Device header, where a line break would end the value
        // and make "X-Team: b" a header of its own.
        QTest::newRow("id with a line break") << Json({ { "status", true }, { "id", "a\r\nX-Team: b" } });
    }
    void registrationWithoutAnId()
    {
        QFETCH(Json, reply);
        // Only the body is replaced and no error status is set, so the call succeeds and the
        // message below comes from reading the reply.
        m_server.setFault({ { "method", "POST" }, { "path", "devices" }, { "times", 1 }, { "json", reply } });
        start();
        QCOMPARE(m_env->feedback.failedMessages(), QStringList({ "Unexpected response from the server." }));
        QVERIFY(AppConfiguration::xDevice().isEmpty());
        QCOMPARE(storedText("xDeviceKey"), QStringLiteral("<absent>"));
        QVERIFY(requestsTo(m_server, "GET", "settings").empty());
        m_clock->advance(10000);
        QCOMPARE(routes(), QStringList({ "splash" }));

        newProcess();
        start();
        // The unusable answer was not stored, so the second process registers again: one request
        // from each start.
        QCOMPARE(requestsTo(m_server, "POST", "devices").size(), std::size_t(2));
        QVERIFY(!AppConfiguration::xDevice().isEmpty());
    }

    void failedSettingsContinue()
    {
        // A colour unlike the default 0xff016241, so that keeping the value can be told from
        // falling back to the default.
        Utiles::primaryColorValue = 0xff123456;
        m_server.setFault({ { "method", "GET" },
                            { "path", "settings" },
                            { "times", 1 },
                            { "status", 500 },
                            { "empty", true } });
        start();
        QVERIFY(m_splash->state().is<GetSettingErrorState>());
        QCOMPARE(Utiles::primaryColorValue, qint64(0xff123456));
        QVERIFY(!Utiles::settingModel.settings.has_value());
        // Unlike a failed registration, missing settings do not stop the start: the layout opens
        // after the usual delay.
        m_clock->advance(3000);
        QCOMPARE(routes(), QStringList({ "/layout" }));
    }

    void appColorFromServer_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<qint64>("argb");
        // The same number in decimal: 0xff000000 is 4278190080 and 0x016241 is 90689, together
        // 4278280769.
        QTest::newRow("decimal") << Json("4278280769") << qint64(0xff016241);
        QTest::newRow("hexadecimal") << Json("0xff2a9d8f") << qint64(0xff2a9d8f);
        // The text is read as a plain number and no opacity is added, so the top byte stays 00.
        QTest::newRow("six hex digits: transparent") << Json("0x016241") << qint64(0x00016241);
        // A text that is no number, and null below, give the default colour, which is the one the
        // decimal row spells out.
        QTest::newRow("not a number") << Json("green") << qint64(0xff016241);
        QTest::newRow("null") << Json(nullptr) << qint64(0xff016241);
    }
    void appColorFromServer()
    {
        QFETCH(Json, value);
        QFETCH(qint64, argb);
        // Set to 0 so that the default expected in the last two rows must be written by this start
        // and cannot be a value left standing.
        Utiles::primaryColorValue = 0;
        m_server.setSettings({ { "app_color", value } });
        start();
        QCOMPARE(Utiles::primaryColorValue, argb);
        QVERIFY(Utiles::settingModel.settings.has_value());
        // An unreadable colour must not cost the rest of the record, so another field is checked
        // as well.
        QCOMPARE(Utiles::settingModel.settings->bankName, QStringLiteral("مصرف الراجحي"));
    }

    void featureSwitch_data()
    {
        QTest::addColumn<Json>("served");
        QTest::addColumn<bool>("faulty");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // Where the switch should change, "before" is the opposite of "after", so a start that
        // never wrote it would fail.
        QTest::newRow("false hides the commerce parts") << Json(false) << false << true << false;
        QTest::newRow("absent shows them") << Json(nullptr) << false << false << true;
        QTest::newRow("true") << Json(true) << false << false << true;
        // The server is set to false, but the call fails before that can be delivered, so the
        // earlier true has to stay.
        QTest::newRow("failed call keeps the value") << Json(false) << true << true << true;
    }
    void featureSwitch()
    {
        QFETCH(Json, served);
        QFETCH(bool, faulty);
        QFETCH(bool, before);
        QFETCH(bool, after);
        m_server.setSettings({ { "is_enabled", served } });
        if (faulty)
            m_server.setFault({ { "method", "GET" },
                                { "path", "is-enabled" },
                                { "times", 1 },
                                { "status", 503 },
                                { "empty", true } });
        // Set after init() has made the new process, which resets the globals, and before the
        // start that may change it.
        Utiles::isEnabled = before;
        start();
        QCOMPARE(Utiles::isEnabled, after);
        m_clock->advance(3000);
        QCOMPARE(routes(), QStringList({ "/layout" }));
    }

    void switchOfWrongTypeKeepsTheValue()
    {
        m_server.setSettings({ { "is_enabled", "yes" } });
        // False is the telling choice: a missing value would give true, so staying false shows
        // that "yes" was taken neither as true nor as absent.
        Utiles::isEnabled = false;
        start();
        QVERIFY(!Utiles::isEnabled);
    }

    void startingLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("expectedRoutes");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("pending");
        // The page a link opens lies over the layout, which replaces the splash at once.
        QTest::newRow("course share") << "https://darvel.academy/course_share/12"
                                      << QStringList({ "/layout", "/courseDetails" }) << "course:12"
                                      << "";
        // The code is the last segment, 99, and the kind stands just before it; the leading "x"
        // has no effect.
        QTest::newRow("unknown kind is a course share")
            << "https://darvel.academy/x/promo/99" << QStringList({ "/layout", "/courseDetails" })
            << "course:99"
            << "";
        // The path is split before it is decoded. The other way round the code would be "b", the
        // last of several segments, and not "a/../b".
        QTest::newRow("escaped slash stays in the code")
            << "https://darvel.academy/course_share/a%2F..%2Fb"
            << QStringList({ "/layout", "/courseDetails" }) << "course:a/../b"
            << "";
        // A signed-out user cannot enrol yet, so the code is kept as pending while the sign-in
        // page opens. The query is not part of the code.
        QTest::newRow("access course, signed out") << "darvelacademy://open/access_course/ENR-1?utm=x"
                                                   << QStringList({ "/layout", "/loginSeparate" }) << ""
                                                   << "ENR-1";
        QTest::newRow("referral, signed out")
            << "https://darvel.academy/user_referral/REF9" << QStringList({ "/layout", "/registerSeparate" })
            << "referral:REF9"
            << "";
        // No kind segment: ignored, and the start goes on to the layout.
        QTest::newRow("one segment") << "https://darvel.academy/course_share" << QStringList({ "/layout" })
                                     << ""
                                     << "";
        QTest::newRow("no path") << "darvelacademy://" << QStringList({ "/layout" }) << ""
                                 << "";
    }
    void startingLink()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, expectedRoutes);
        QFETCH(QString, argument);
        QFETCH(QString, pending);
        // Must come before start(), which is where the starting link is picked up.
        LinkSource::instance().setInitialLink(link);
        start();
        // Serves both kinds of row: an ignored link needs the delay to reach the layout, and a
        // handled one must not get a second layout from it.
        m_clock->advance(5000);
        QCOMPARE(routes(), expectedRoutes);
        QCOMPARE(argumentCode(m_env->navigator.lastArguments), argument);
        QCOMPARE(Utiles::pendingEnrollCode, pending);
    }

    void laterLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("expectedRoutes");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("pending");
        QTest::newRow("course share") << "https://darvel.academy/course_share/5" << false
                                      << QStringList({ "/layout", "/courseDetails" }) << "course:5"
                                      << "";
        QTest::newRow("access course, signed out") << "https://darvel.academy/access_course/C1" << false
                                                   << QStringList({ "/layout", "/loginSeparate" }) << ""
                                                   << "C1";
        QTest::newRow("access course, signed in") << "https://darvel.academy/access_course/C2" << true
                                                  << QStringList({ "/layout", "/linkRolls" }) << "enrol:C2"
                                                  << "";
        QTest::newRow("referral, signed out")
            << "https://darvel.academy/user_referral/R1" << false
            << QStringList({ "/layout", "/registerSeparate" }) << "referral:R1"
            << "";
        // Nothing to register for: the routes stay as they are and no code is kept.
        QTest::newRow("referral, signed in")
            << "https://darvel.academy/user_referral/R2" << true << QStringList({ "/layout" }) << ""
            << "";
        QTest::newRow("one segment is ignored")
            << "https://darvel.academy/R3" << false << QStringList({ "/layout" }) << ""
            << "";
    }
    void laterLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, expectedRoutes);
        QFETCH(QString, argument);
        QFETCH(QString, pending);
        // An ordinary start without a link, brought to the layout first, so that the link meets a
        // client that is already open.
        start();
        m_clock->advance(3000);
        QCOMPARE(routes(), QStringList({ "/layout" }));
        if (signedIn)
            signIn();
        // The subscription outlives the splash holder.
        m_splash.reset();
        // Drops what the start and the sign-in did, so that the count and arguments below belong
        // to the link alone.
        m_env->navigator.calls.clear();
        m_env->navigator.lastArguments.reset();

        LinkSource::instance().deliver(link);
        // Compared without waiting or moving the clock: a delivered link is handled before
        // deliver() returns.
        QCOMPARE(routes(), expectedRoutes);
        QCOMPARE(argumentCode(m_env->navigator.lastArguments), argument);
        QCOMPARE(Utiles::pendingEnrollCode, pending);
        // One handling per link, however many starts this process has seen.
        const bool ignored = argument.isEmpty() && pending.isEmpty() && !signedIn;
        // Two kinds of row end on the layout alone and differ only here. The single segment makes
        // no call, so 0 is expected; the referral of a signed-in user makes one, although the
        // routes look the same afterwards.
        QCOMPARE(m_env->navigator.calls.size(), ignored ? 0 : 1);
    }

    // A signed-in user who starts the client from a link stays signed in: the stored sign-in is
    // loaded before the link is handled.
    void startingLinkWhileSignedIn_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("expectedRoutes");
        QTest::addColumn<QString>("argument");
        QTest::newRow("course share") << "darvelacademy://open/course_share/12"
                                      << QStringList({ "/layout", "/courseDetails" }) << "course:12";
        QTest::newRow("access course") << "darvelacademy://open/access_course/ENR-2"
                                       << QStringList({ "/layout", "/linkRolls" }) << "enrol:ENR-2";
        // Sign-up makes no sense for a signed-in user: the layout alone.
        QTest::newRow("referral") << "darvelacademy://open/user_referral/REF1" << QStringList({ "/layout" })
                                  << "";
    }
    void startingLinkWhileSignedIn()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, expectedRoutes);
        QFETCH(QString, argument);
        // The first process registers the device and signs in, which leaves both in storage for
        // the second one, where the link arrives.
        start();
        signIn();
        const QString token = Utiles::userToken;

        newProcess();
        // Set only now, so that the first process starts without a link.
        LinkSource::instance().setInitialLink(link);
        start();
        // Checked along with the routes: had the token been loaded after the link was handled, the
        // access link would have led to the sign-in page.
        QCOMPARE(Utiles::userToken, token);
        QCOMPARE(routes(), expectedRoutes);
        QCOMPARE(argumentCode(m_env->navigator.lastArguments), argument);
        // The user is already signed in, so the enrolment opens directly and no code has to wait.
        QVERIFY(Utiles::pendingEnrollCode.isEmpty());
        // Nothing more happens when the splash delay would have passed.
        m_clock->advance(5000);
        QCOMPARE(routes(), expectedRoutes);
    }

    void accessCourseLinkThenSignIn()
    {
        LinkSource::instance().setInitialLink(QStringLiteral("https://darvel.academy/access_course/ENR-7"));
        start();
        QCOMPARE(routes(), QStringList({ "/layout", "/loginSeparate" }));
        // The code waits here while the user signs in; the login below picks it up.
        QCOMPARE(Utiles::pendingEnrollCode, QStringLiteral("ENR-7"));

        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        // The enrolment page is pushed on top, so the sign-in page stays beneath it.
        QCOMPARE(routes(), QStringList({ "/layout", "/loginSeparate", "/linkRolls" }));
        QCOMPARE(argumentCode(m_env->navigator.lastArguments), QStringLiteral("enrol:ENR-7"));
        // Taken out once used, or a later sign-in would open the same enrolment again.
        QVERIFY(Utiles::pendingEnrollCode.isEmpty());
    }
};

// Runs the tests with a QCoreApplication: they need an event loop for the network but no display.
// The moc file is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

/*
 * Drives the devices page through the real client against a demo server, and checks what the page
 * shows, which states its cubit passes through and which requests reach the server. A test signs
 * in first (the guest test does not), may set a one-time fault that changes the server's next
 * matching answer, and only then opens the page, because opening it sends the list request.
 * Helpers find the cards by object name and read their texts, so the tests depend on those names.
 * The server is started once for the whole run while each test gets a fresh client, so accounts
 * made by one test still exist for the next.
 */
#include "configration.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/my_devices/cubit/my_devices_cubit.h"
#include "presentation/screens/my_devices/my_devices_screen.h"
#include "presentation/screens/my_devices/widgets/device_card.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using Json = nlohmann::json;
using namespace my_devices;

namespace {
// Which of the holder's states a name stands for, for readable sequences in failures.
QString stateName(const MyDevicesStates& s)
{
    // The answer is used in sequence comparisons, so a state that is not listed here turns up as
    // "?" and makes the comparison fail instead of going unnoticed.
    if (s.is<MyDevicesInitialState>())
        return QStringLiteral("initial");
    if (s.is<LoadingState>())
        return QStringLiteral("loading");
    if (s.is<ErrorState>())
        return QStringLiteral("error");
    if (s.is<MyDevicesLoadedState>())
        return QStringLiteral("loaded");
    if (s.is<DeleteDeviceLoadingState>())
        return QStringLiteral("deleting");
    if (s.is<DeleteDeviceSuccessState>())
        return QStringLiteral("deleted");
    if (s.is<DeleteDeviceErrorState>())
        return QStringLiteral("delete failed");
    return QStringLiteral("?");
}

// The kinds of the snacks showing now, oldest first.
QList<SnakState> snackStates()
{
    // With no toast host there is nothing to read and the list stays empty. Toasts that are not a
    // SnackDesgin are left out, so the result can be shorter than the host's own list.
    QList<SnakState> out;
    if (auto* host = ToastHost::instance())
        for (QWidget* w : host->toasts())
            if (auto* s = qobject_cast<SnackDesgin*>(w))
                out << s->state();
    return out;
}

// The two devices of an account: the one signed in from (the current one) and the other.
struct TwoDevices
{
    // Both identifiers are empty when the sign-up or the sign-in failed, which is why the tests
    // check current before they use either.
    QString other;
    QString current;
};
} // namespace

// The devices page in the real window against the demo server.
class TestMyDevices : public QObject, ScreenFixture
{
    Q_OBJECT

    MyDevicesCubit& cubit() { return AppHolders::get<MyDevicesCubit>(); }

    // Null when the top page is another one, so openDevices checks it once before a test relies on
    // it.
    MyDevicesScreen* page() const { return qobject_cast<MyDevicesScreen*>(top()); }

    // The cards of the list shown now, top to bottom.
    QList<DeviceCard*> cards() const
    {
        // A missing scroll area gives an empty list and not a failure, so a test that needs cards
        // has to check the size before it indexes. The positions follow the order in which the
        // content widget holds its children.
        auto* scroll = find<QScrollArea>(QStringLiteral("devicesScroll"));
        if (!scroll || !scroll->widget())
            return {};
        return scroll->widget()->findChildren<DeviceCard*>();
    }

    static QString textOf(QWidget* card, const char* name)
    {
        auto* t = card->findChild<CustomText*>(QString::fromLatin1(name));
        return t ? t->text() : QStringLiteral("<none>");
    }

    void signInStudent()
    {
        // Waits for the whole login before going on. The token is the sign of success here, and a
        // failure ends only this helper, not the test that called it.
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

    // A new account used from this machine and then from another one, signed in from the other:
    // the server lists both, the second as the current one.
    TwoDevices signInFromASecondMachine()
    {
        // The server outlives a single test, so each call needs an email and a phone number not
        // used before. The first call gets devices1 and 0580000001, the second devices2 and
        // 0580000002. QVERIFY cannot be used in a function that returns a value, so a failure is
        // reported as an empty pair.
        static int accounts = 0;
        ++accounts;
        const QString email = QStringLiteral("devices%1@example.com").arg(accounts);
        // Read before the second registration, because this is the device the account is created
        // from and the one the server later lists as not current.
        const QString first = AppConfiguration::xDevice();
        if (!signUpNewAccount(m_server, email, QStringLiteral("05%1").arg(80000000 + accounts)))
            return {};
        // The second device is registered before the login, so that the session belongs to it.
        // Logging in first would leave the first machine as the one asking.
        const QString second = registerDevice(QStringLiteral("other-machine-%1").arg(accounts));
        await(AuthCubit::get(nullptr).login(email, kNewAccountPassword));
        if (Utiles::userToken.isEmpty())
            return {};
        // Drops the requests of the sign-up and login, so that a test counts just what the page
        // itself sends.
        m_server.clearRequests();
        return { first, second };
    }

    void openDevices(QSize size = QSize(800, 600))
    {
        // The layout goes under the devices page, so there is a page to return to when it is
        // popped. Any fault for the list request has to be set before this call.
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::myDevices);
        QVERIFY(page());
    }

    void waitForList()
    {
        // The state is polled because the answer arrives through the event loop. The area is
        // compared afterwards without waiting, so the page must have switched by the time the
        // cubit says loaded.
        QTRY_VERIFY(cubit().state().is<MyDevicesLoadedState>());
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
    }

    // The colour a card's outline is painted with, in the middle of its top edge.
    static QColor edgeColour(QWidget* card)
    {
        // A grab holds device pixels, which can outnumber the widget's own units on a scaled
        // screen, so the middle is taken from the image's width and not from the card's.
        const QImage image = card->grab().toImage();
        return image.pixelColor(image.width() / 2, 1);
    }

private Q_SLOTS:
    // Qt Test calls this once before the first test, and a failure here keeps the tests from
    // running at all.
    void initTestCase() { QVERIFY(startServer()); }

    // Runs before each test and each data row, so no signed-in user, held list or open window
    // carries over from the one before.
    void init() { QVERIFY(newClientWithDevice()); }

    void cleanup() { closeClient(); }

    // Checks three cards side by side: another device, the current one and a record with most of
    // its values missing. This covers the order, the badge, the delete button, the outline and the
    // fallback texts in one load.
    void currentDeviceAndOthers()
    {
        const TwoDevices devices = signInFromASecondMachine();
        QVERIFY(!devices.current.isEmpty());
        QVERIFY(devices.current != devices.other);
        // A third registration, which the server gives without the flag.
        Json extra = { { "id", "extra" },
                       { "ip", nullptr },
                       { "device_type", "ios" },
                       { "created_at", "yesterday" },
                       { "is_current", nullptr } };
        // The first patch fixes the date of the first record, since the real one depends on when
        // the test runs. In the second, "-" is the JSON Pointer for the place after an array's
        // last element, so the extra record is appended and the server's two become three.
        m_server.setFault({ { "method", "GET" },
                            { "path", "devices" },
                            { "times", 1 },
                            { "patch",
                              Json::array({ { { "pointer", "/data/0/created_at" },
                                              { "value", "2024-11-09T08:00:00.000000Z" } },
                                            { { "pointer", "/data/-" }, { "value", extra } } }) } });
        openDevices();
        waitForList();
        // The cards keep the order of the answer: the older device first, the current one second,
        // the appended record last. The checks by index below rest on this.
        const QList<DeviceCard*> shown = cards();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0]->property("deviceId").toString(), devices.other);
        QCOMPARE(shown[1]->property("deviceId").toString(), devices.current);
        QCOMPARE(shown[2]->property("deviceId").toString(), QStringLiteral("extra"));

        // Indexed like the cards. The null flag of the third record has to count as not current,
        // the same as an explicit false.
        const bool current[] = { false, true, false };
        for (int i = 0; i < 3; ++i) {
            DeviceCard* card = shown[i];
            QCOMPARE(card->isCurrent(), current[i]);
            auto* badge = card->findChild<QWidget*>(QStringLiteral("currentDeviceBadge"));
            // The badge must be absent on the other cards, not just hidden, because the search by
            // name would find a hidden one too.
            QCOMPARE(bool(badge), current[i]);
            if (badge)
                QCOMPARE(badge->findChild<CustomText*>()->text(), QStringLiteral("الجهاز الحالي"));
            QToolButton* remove = card->deleteButton();
            // The current device cannot be deleted from here: its button stays visible but is
            // disabled and grey.
            QCOMPARE(remove->isEnabled(), !current[i]);
            QCOMPARE(remove->property("inkColor").value<QColor>(),
                     current[i] ? AppColors::greyShade(400) : AppColors::red());
            QVERIFY(remove->isVisible());
            QVERIFY(!card->showsProgress());
            // The current card is outlined in the primary colour; the others are plain white.
            const QColor edge = edgeColour(card);
            // The outline is compared loosely, with green within 40 of the primary colour and red
            // below 80. A plain white edge still fails, since its red is 255.
            if (current[i])
                QVERIFY2(qAbs(edge.green() - AppColors::primiry().green()) < 40 && edge.red() < 80,
                         qPrintable(edge.name()));
            else
                QCOMPARE(edge, AppColors::white());
        }

        // What the demo server recorded for this machine.
        QCOMPARE(textOf(shown[0], "deviceType"), QStringLiteral("desktop"));
        QCOMPARE(textOf(shown[0], "deviceIp"), QStringLiteral("عنوان IP: 127.0.0.1"));
        // The date is written day first and without leading zeros, so 2024-11-09 becomes
        // 9/11/2024. The text "yesterday" further down is no date and is shown as it came.
        QCOMPARE(textOf(shown[0], "deviceCreatedAt"), QStringLiteral("تاريخ التسجيل: 9/11/2024"));
        // The record without values.
        QCOMPARE(textOf(shown[2], "deviceOs"), QStringLiteral("غير محدد"));
        // The address was sent as null, while the system above was left out of the record
        // altogether. Both ways of having no value lead to a fallback text.
        QCOMPARE(textOf(shown[2], "deviceIp"), QStringLiteral("عنوان IP: غير متوفر"));
        QCOMPARE(textOf(shown[2], "deviceCreatedAt"), QStringLiteral("تاريخ التسجيل: yesterday"));
        QCOMPARE(shown[2]->findChild<IconView*>(QStringLiteral("deviceIcon"))->iconName(),
                 QStringLiteral("phone_iphone"));
        // The requests carried the device that asked, which is how the server tells the current one.
        const Json asked = requestsTo(m_server, "GET", "devices");
        // Exactly one request also shows that opening the page does not load the list twice.
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(headerOf(asked.at(0), QStringLiteral("X-Device")), std::optional<QString>(devices.current));
    }

    // The type is matched without regard to case but not trimmed, so "dEsKtOp" is a desktop while
    // " desktop" is unknown. The text beside the icon keeps the server's spelling, and just null
    // is replaced by the fallback. The column is Json because a QString could not carry null apart
    // from the empty string.
    void deviceTypeIcon_data()
    {
        QTest::addColumn<Json>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mobile") << Json("mobile") << "phone_android"
                                << "mobile";
        QTest::newRow("Mobile") << Json("Mobile") << "phone_android"
                                << "Mobile";
        QTest::newRow("tablet") << Json("TABLET") << "tablet"
                                << "TABLET";
        QTest::newRow("Desktop") << Json("Desktop") << "desktop_windows"
                                 << "Desktop";
        QTest::newRow("dEsKtOp") << Json("dEsKtOp") << "desktop_windows"
                                 << "dEsKtOp";
        QTest::newRow("laptop") << Json("laptop") << "laptop"
                                << "laptop";
        QTest::newRow("iOS") << Json("iOS") << "phone_iphone"
                             << "iOS";
        QTest::newRow("outside the table") << Json("smart-tv") << "device_unknown"
                                           << "smart-tv";
        QTest::newRow("with blanks") << Json(" desktop") << "device_unknown"
                                     << " desktop";
        QTest::newRow("empty") << Json("") << "device_unknown"
                               << "";
        QTest::newRow("null") << Json(nullptr) << "device_unknown"
                              << "غير محدد";
    }

    void deviceTypeIcon()
    {
        QFETCH(Json, type);
        QFETCH(QString, icon);
        QFETCH(QString, shown);
        signInStudent();
        // Patching the first record lets every row use the same account, whatever type the server
        // stored for it.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "devices" },
              { "times", 1 },
              { "patch", Json::array({ { { "pointer", "/data/0/device_type" }, { "value", type } } }) } });
        openDevices();
        waitForList();
        QVERIFY(!cards().isEmpty());
        DeviceCard* card = cards().at(0);
        QCOMPARE(card->findChild<IconView*>(QStringLiteral("deviceIcon"))->iconName(), icon);
        QCOMPARE(textOf(card, "deviceType"), shown);
        // The mapping is also called directly, to show that the card and the function agree. Null
        // has to be turned into an empty optional first, since reading a string from a null Json
        // throws.
        QCOMPARE(MyDevicesScreen::_getDeviceIcon(
                     type.is_null() ? std::nullopt
                                    : std::optional(QString::fromStdString(type.get<std::string>()))),
                 icon);
    }

    // Follows one deletion from the button through the dialog and the overlay to the reloaded
    // list.
    void deletingADevice()
    {
        const TwoDevices devices = signInFromASecondMachine();
        QVERIFY(!devices.current.isEmpty());
        openDevices();
        waitForList();
        QCOMPARE(cards().size(), 2);

        // Card 0 is the other device. The current one is second and has its button disabled, so it
        // could not start this.
        click(cards().at(0)->deleteButton());
        QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        QWidget* dialog = nav()->topContent();
        QCOMPARE(dialog->findChild<CustomText*>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("حذف الجهاز"));
        auto* yes = dialog->findChild<QAbstractButton*>(QStringLiteral("yesButton"));
        QCOMPARE(yes->text(), QStringLiteral("حذف"));
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("noButton"))->text(),
                 QStringLiteral("إلغاء"));

        QStringList states;
        // Connected after the list has loaded, so the sequence holds the steps of the deletion and
        // not those of the first load.
        connect(&cubit(), &CubitBase::changed, this, [&] { states << stateName(cubit().state()); });
        // The server takes a moment, so the page can be seen while the deletion is under way.
        m_server.setFault(
            { { "method", "DELETE" }, { "path", "devices/*" }, { "times", 1 }, { "delay_ms", 300 } });
        click(yes);
        QTRY_COMPARE(nav()->topRoute(), Dialogs::loading);
        QVERIFY(cubit().state().is<DeleteDeviceLoadingState>());
        // The list must not disappear during the deletion. Each card shows progress and hides its
        // button, including the one that is not being deleted, so no second deletion can be
        // started from a card.
        QCOMPARE(cards().size(), 2);
        for (DeviceCard* c : cards()) {
            QVERIFY(c->showsProgress());
            QVERIFY(!c->deleteButton()->isVisible());
        }
        // Loaded is the last step, reached after the list has been fetched again. Waiting for
        // "deleted" would look at the page too early.
        QTRY_VERIFY(states.contains(QStringLiteral("loaded")));
        disconnect(&cubit(), &CubitBase::changed, this, nullptr);

        QCOMPARE(states, QStringList({ "deleting", "deleted", "loading", "loaded" }));
        QVERIFY(snackMessages().contains(QStringLiteral("تم حذف الجهاز بنجاح")));
        QVERIFY(snackStates().contains(SnakState::success));
        QCOMPARE(nav()->topRoute(), Routes::myDevices);
        const Json removed = requestsTo(m_server, "DELETE", "devices/" + devices.other.toStdString());
        QCOMPARE(removed.size(), size_t(1));
        // One request from opening the page and one from the reload after the deletion: the
        // shorter list comes from the server and is not cut down locally.
        QCOMPARE(requestsTo(m_server, "GET", "devices").size(), size_t(2));
        const QList<DeviceCard*> left = cards();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0)->property("deviceId").toString(), devices.current);
        QVERIFY(!left.at(0)->showsProgress());
    }

    void refusingTheDialogKeepsTheDevice()
    {
        const TwoDevices devices = signInFromASecondMachine();
        QVERIFY(!devices.current.isEmpty());
        openDevices();
        waitForList();
        click(cards().at(0)->deleteButton());
        click(nav()->topContent()->findChild<QAbstractButton*>(QStringLiteral("noButton")));
        QCOMPARE(nav()->topRoute(), Routes::myDevices);
        // Lets queued work run before the absence of a request is checked. Without it, a request
        // that was about to be sent would be missed.
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "DELETE", "devices/" + devices.other.toStdString()).empty());
        QVERIFY(cubit().state().is<MyDevicesLoadedState>());
        QCOMPARE(cards().size(), 2);
    }

    // A bare status 500 and a refusal with a message take the same path: neither may remove the
    // card or close the dialog.
    void failedDeletionKeepsTheDialogAndTheList_data()
    {
        QTest::addColumn<Json>("fault");
        QTest::newRow("server error") << Json({ { "status", 500 } });
        QTest::newRow("refused") << Json(
            { { "status", 422 }, { "json", { { "status", false }, { "message", "لا يمكن" } } } });
    }

    void failedDeletionKeepsTheDialogAndTheList()
    {
        QFETCH(Json, fault);
        const TwoDevices devices = signInFromASecondMachine();
        QVERIFY(!devices.current.isEmpty());
        openDevices();
        waitForList();
        // The rows describe just the answer. The request it applies to is the same for each and is
        // added here, for one deletion.
        fault["method"] = "DELETE";
        fault["path"] = "devices/*";
        fault["times"] = 1;
        m_server.setFault(fault);
        click(cards().at(0)->deleteButton());
        click(nav()->topContent()->findChild<QAbstractButton*>(QStringLiteral("yesButton")));
        QTRY_VERIFY(cubit().state().is<DeleteDeviceErrorState>());
        // The loading overlay closes and uncovers the dialog, which is still open, so the user can
        // try again or cancel.
        QTRY_COMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        // Only the HTTP service's failure snack.
        QCOMPARE(snackStates(), QList<SnakState>({ SnakState::failed }));
        // Still the single request of the opening: a failed deletion does not load the list again.
        QCOMPARE(requestsTo(m_server, "GET", "devices").size(), size_t(1));
        const QList<DeviceCard*> still = cards();
        QCOMPARE(still.size(), 2);
        QCOMPARE(still.at(0)->property("deviceId").toString(), devices.other);
        QVERIFY(!still.at(0)->showsProgress());
        QVERIFY(still.at(0)->deleteButton()->isEnabled());
    }

    // Three different failures: an HTTP error, valid JSON with a number where the identifier
    // should be text, and a body that is not JSON. Each has to end in the same error state and
    // text.
    void loadFailureShowsTheErrorAndRefreshRetries_data()
    {
        QTest::addColumn<Json>("fault");
        QTest::newRow("server error") << Json({ { "status", 500 } });
        QTest::newRow("wrong type") << Json(
            { { "patch", Json::array({ { { "pointer", "/data/0/id" }, { "value", 5 } } }) } });
        QTest::newRow("not JSON") << Json(
            { { "body", "<html>oops</html>" }, { "content_type", "text/html" } });
    }

    void loadFailureShowsTheErrorAndRefreshRetries()
    {
        QFETCH(Json, fault);
        signInStudent();
        fault["method"] = "GET";
        fault["path"] = "devices";
        fault["times"] = 1;
        m_server.setFault(fault);
        openDevices();
        QTRY_VERIFY(cubit().state().is<ErrorState>());
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::error);
        auto* error = find<CustomText>(QStringLiteral("loadingAndErrorText"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("يوجد مشكله فى البيانات"));

        // The fault was used up by the first request, so this one gets the server's real answer
        // and the page recovers without being reopened.
        click(page()->refreshButton());
        waitForList();
        QCOMPARE(requestsTo(m_server, "GET", "devices").size(), size_t(2));
        const QList<DeviceCard*> shown = cards();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(std::count_if(shown.begin(), shown.end(), [](DeviceCard* c) { return c->isCurrent(); }), 1);
    }

    // The delay keeps the answer away long enough for the placeholder to be checked straight after
    // opening. The wait at the end lets the request finish before the client is closed.
    void placeholderWhileLoading()
    {
        signInStudent();
        m_server.setFault(
            { { "method", "GET" }, { "path", "devices" }, { "times", 1 }, { "delay_ms", 400 } });
        openDevices();
        QVERIFY(cubit().state().is<LoadingState>());
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::loading);
        QVERIFY(find<QWidget>(QStringLiteral("listShimmer"))->isVisible());
        waitForList();
    }

    // An answer that lacks the list is not an error: the model is held with its meta and no data,
    // the page counts as loaded, and no snack appears.
    void answerWithoutDataShowsAnEmptyList()
    {
        signInStudent();
        m_server.setFault({ { "method", "GET" },
                            { "path", "devices" },
                            { "times", 1 },
                            { "remove", Json::array({ "/data" }) } });
        openDevices();
        waitForList();
        QVERIFY(cubit().deviceModel.has_value());
        QVERIFY(!cubit().deviceModel->data.has_value());
        QVERIFY(cubit().deviceModel->meta.has_value());
        QVERIFY(cards().isEmpty());
        QVERIFY(snackMessages().isEmpty());
    }

    // No sign-in has taken place, so the token is empty. The page opens all the same but sends
    // nothing, and its cubit stays in the initial state without a placeholder or an error.
    void guestLoadsNothing()
    {
        QVERIFY(Utiles::userToken.isEmpty());
        openDevices();
        QCOMPARE(nav()->topRoute(), Routes::myDevices);
        QCOMPARE(find<CustomText>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("أجهزتي"));
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "GET", "devices").empty());
        QVERIFY(cubit().state().is<MyDevicesInitialState>());
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        QVERIFY(cards().isEmpty());
    }

    // The holder serves every visit: a new visit shows the list the last one loaded until its own
    // load replaces it.
    void aLaterVisitStartsFromTheHeldList()
    {
        signInStudent();
        openDevices();
        waitForList();
        const size_t held = cards().size();
        QVERIFY(held > 0);
        nav()->pop();
        // The second load is made to fail on purpose. A successful one would replace the list, and
        // then the held one could not be told from the new one.
        m_server.setFault({ { "method", "GET" }, { "path", "devices" }, { "times", 1 }, { "status", 500 } });
        nav()->pushNamed(Routes::myDevices);
        QTRY_VERIFY(cubit().state().is<ErrorState>());
        QVERIFY(cubit().deviceModel.has_value());
        QCOMPARE(cubit().deviceModel->data->size(), held);
        QCOMPARE(requestsTo(m_server, "GET", "devices").size(), size_t(2));
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1400") << 1400;
    }

    void screenshots()
    {
        QFETCH(int, width);
        // Pictures are written just when the variable names a folder. Otherwise the test is
        // skipped, so an ordinary run leaves no files behind.
        const QString dir = qEnvironmentVariable("DARVEL_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("set DARVEL_SHOTS_DIR to write the screenshots");
        QDir().mkpath(dir);
        // Keeps the window at 8 to 5: 800 gives 800 by 500, and 1400 gives 1400 by 875.
        const QSize size(width, width * 5 / 8);
        const TwoDevices devices = signInFromASecondMachine();
        QVERIFY(!devices.current.isEmpty());
        Json extra = { { "id", "extra" },
                       { "ip", nullptr },
                       { "device_type", "mobile" },
                       { "os", "Android 14" },
                       { "created_at", "2024-03-05T10:00:00.000000Z" },
                       { "is_current", false } };
        m_server.setFault({ { "method", "GET" },
                            { "path", "devices" },
                            { "times", 1 },
                            { "patch", Json::array({ { { "pointer", "/data/-" }, { "value", extra } } }) } });
        openDevices(size);
        waitForList();
        QTest::qWait(200);
        // The test pointer rests in the top corner, over the refresh button; a picture of the page
        // at rest has it elsewhere.
        QTest::mouseMove(m_app.get(), QPoint(size.width() / 2, size.height() - 4));
        QTest::qWait(50);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/devices-%1.png").arg(width)));

        // The answer takes 1500 ms and the picture is taken after about 300, so it shows the page
        // while it is still loading.
        m_server.setFault(
            { { "method", "GET" }, { "path", "devices" }, { "times", 1 }, { "delay_ms", 1500 } });
        click(page()->refreshButton());
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/devices-loading-%1.png").arg(width)));
        waitForList();
        // The dialog is captured at the narrow width alone. It is never answered, so nothing is
        // deleted.
        if (width > 800)
            return;
        click(cards().at(0)->deleteButton());
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/devices-delete-%1.png").arg(width)));
    }
};

// Supplies main() with an application object and runs the slots above. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestMyDevices)
#include "tst_my_devices.moc"

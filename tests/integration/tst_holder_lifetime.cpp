// A state holder that goes (deleted with its page) or is closed while one of its calls is under way
// is not touched by the late reply: no state, no snack, no navigation, no follow-up request. The
// calls run against the demo server, which holds each reply back for a moment.
#include "client_env.h"
#include "core/routes/route_names.h"
#include "core/utils/utiles.h"
#include "demo_account.h"
#include "demo_server.h"
#include "domain/repo/notification/notification_repo.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/cmspage/cubit/cms_cubit.h"
#include "presentation/screens/contact_us/cubit/contact_us_cubit.h"
#include "presentation/screens/lesson/cubit/lesson_cubit.h"
#include "presentation/screens/notfication/cubit/notification_cubit.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "presentation/screens/update_user_data/cubit/update_data_cubit.h"
#include "request_log.h"

#include <QSignalSpy>
#include <QTest>

#include <coroutine>

using Json = nlohmann::json;

namespace {

// A stand-in for a call whose answer the test releases by hand.
struct Held
{
    // Points to a handle owned by the test, which must live until the coroutine is resumed.
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return false; }
    // Returning void keeps the coroutine suspended after its handle is stored, so it goes on only
    // when the test calls resume().
    void await_suspend(std::coroutine_handle<> h) const { *slot = h; }
    void await_resume() const noexcept { }
};

// The probe starts as ProbeWaiting and becomes ProbeDone only past the guard, so the state alone
// tells whether the coroutine went on.
struct ProbeStates : StateBase
{
};
struct ProbeWaiting : ProbeStates
{
};
struct ProbeDone : ProbeStates
{
};

// A holder with one coroutine that notes, outside itself, how far it got.
class ProbeCubit : public Cubit<ProbeStates>
{
public:
    ProbeCubit() : Cubit(std::make_shared<ProbeWaiting>()) { }

    // Both results go through pointers into the test and not into members, as the holder may be
    // deleted before the coroutine resumes and could not be asked afterwards.
    QCoro::Task<void> run(std::coroutine_handle<>* slot, bool* reachedEnd)
    {
        // Must be taken before the first co_await, while the holder surely exists. It lives in the
        // coroutine's frame, so it can still be read after the holder is gone; emit() below uses
        // the holder itself and may run only once the guard has been checked.
        const HolderGuard alive = guard();
        co_await Held { slot };
        if (!alive)
            co_return;
        *reachedEnd = true;
        emit(std::make_shared<ProbeDone>());
    }
};

} // namespace

// The first test checks the guard alone, with a coroutine resumed by hand; the second checks real
// calls. There the reply is delayed, the call started, its holder closed or deleted, and the call
// then awaited to its end, so that anything the late reply sets off would show in the navigator,
// the feedback or the server's log.
class TestHolderLifetime : public QObject
{
    Q_OBJECT

    DemoServer m_server;
    // Rebuilt for each test while the server runs through all of them, so the requests and faults
    // kept there have to be cleared separately.
    std::unique_ptr<ClientEnv> m_env;

    // The holder and its call, started; the call waits for the server's reply.
    struct Started
    {
        // Owned by the test, which deletes it either while the call waits or after the checks.
        // Null means that the call could not be started.
        CubitBase* holder = nullptr;
        QCoro::Task<void> call;
    };

    // Wraps the holder's call as a Task<void>, the type Started keeps. The id is taken by value so
    // that it lives in the coroutine's frame, and the holder is not touched after the wait, when
    // it may be gone.
    static QCoro::Task<void> deleting(NotificationCubit* holder, QString id)
    {
        co_await holder->deleteNotification(std::move(id));
    }

    static QCoro::Task<void> loadingLesson(LessonCubit* holder, QString id)
    {
        // QTest::qFail() is called directly below because QVERIFY contains a plain return
        // statement, which a coroutine may not have.
        const std::optional<std::vector<LessonContent>> blocks = co_await holder->getLesson(std::move(id));
        // A holder that went answers with nothing.
        if (blocks)
            QTest::qFail("a lesson came back for a holder that went", __FILE__, __LINE__);
    }

    static QCoro::Task<void> loadingTransactions(TransactionsCubit* holder)
    {
        const std::vector<Transaction> page = co_await holder->fetchTransactions(1);
        // A holder that went answers with an empty page.
        if (!page.empty())
            QTest::qFail("a page of transactions came back for a holder that went", __FILE__, __LINE__);
    }

    // Turns a row's name into a new holder and its running call. The holders are made with new,
    // apart from the shared ones of AppHolders, so that the test is free to delete them. An
    // unknown name, or a notification page with nothing to delete, gives a Started without a
    // holder.
    Started start(const QString& call)
    {
        if (call == QLatin1String("contact form")) {
            auto* holder = new ContactUsCubit;
            ContactUsDto dto { QStringLiteral("طالب"), kStudent, QStringLiteral("0551234567"),
                               QStringLiteral("سؤال"), QStringLiteral("متى تبدأ الدورة؟") };
            return { holder, holder->contactUs(std::move(dto)) };
        }
        if (call == QLatin1String("content page")) {
            auto* holder = new CmsCubit;
            return { holder, holder->cmsPage(QStringLiteral("about")) };
        }
        if (call == QLatin1String("lesson")) {
            auto* holder = new LessonCubit;
            return { holder, loadingLesson(holder, QStringLiteral("101")) };
        }
        if (call == QLatin1String("sign-in")) {
            auto* holder = new AuthCubit;
            return { holder, holder->login(kStudent, kStudentPassword) };
        }
        if (call == QLatin1String("password recovery")) {
            auto* holder = new AuthCubit;
            return { holder, holder->forgetPassword(kStudent) };
        }
        if (call == QLatin1String("sign-out")) {
            auto* holder = new AuthCubit;
            return { holder, holder->logout() };
        }
        if (call == QLatin1String("profile edit")) {
            auto* holder = new UpdateDataCubit;
            return { holder,
                     holder->updateUserData(kStudent, QStringLiteral("اسم آخر"),
                                            QStringLiteral("0551234567")) };
        }
        if (call == QLatin1String("notification deletion")) {
            // Deleting needs an id the server knows, so the first page is loaded and its first
            // entry used. The delay set by the test is for DELETE and does not touch this GET.
            const std::optional<NotificationModel> page = await(NotificationRepo::getNotifcation(1));
            if (!page || !page->data || page->data->empty())
                return Started();
            // Drops the GET just made; otherwise the test's later check that the notifications
            // were not loaded again would find it.
            m_server.clearRequests();
            // Gives a late reply something to close: with a dialog on top of two pages, a wrongly
            // made pop would change the route names compared at the end.
            m_env->navigator.setStack({ Routes::layout, Routes::notification, Dialogs::yesOrNoDialog });
            auto* holder = new NotificationCubit;
            return { holder, deleting(holder, page->data->front().id.value_or(QString())) };
        }
        if (call == QLatin1String("transactions page")) {
            auto* holder = new TransactionsCubit;
            return { holder, loadingTransactions(holder) };
        }
        if (call == QLatin1String("transaction details")) {
            auto* holder = new TransactionsCubit;
            return { holder, holder->getTransactionDetails(QStringLiteral("T1")) };
        }
        return Started();
    }

    void signIn()
    {
        // Signs in through the shared holder, so the holder under test is not involved. The routes
        // and requests this leaves behind are cleared, as the checks would otherwise take them for
        // effects of the late reply.
        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
        m_env->navigator.clear();
        m_server.clearRequests();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_env = std::make_unique<ClientEnv>();
        m_env->setUp(m_server.apiBase());
        // A fault that its test never used up would otherwise hit a request of the next one.
        m_server.clearFaults();
        QVERIFY(!registerDevice(QStringLiteral("lifetime-test-machine")).isEmpty());
        m_server.clearRequests();
    }

    // Destroys the environment here and not in the next init(), where the new one would be built
    // before the old one is released.
    void cleanup() { m_env.reset(); }

    void guardFollowsTheHolder_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("continues");
        QTest::newRow("still open") << "none" << true;
        QTest::newRow("closed") << "close" << false;
        QTest::newRow("deleted") << "delete" << false;
    }

    void guardFollowsTheHolder()
    {
        QFETCH(QString, end);
        QFETCH(bool, continues);
        auto* holder = new ProbeCubit;
        // Becomes null when the holder is deleted, which lets the test tell below whether there is
        // still a state to read.
        QPointer<ProbeCubit> watch(holder);
        std::coroutine_handle<> waiting;
        bool reachedEnd = false;
        QCoro::Task<void> call = holder->run(&waiting, &reachedEnd);
        // A stored handle proves that run() has already reached its wait, and so has taken its
        // guard, before the holder is ended.
        QVERIFY(waiting);
        if (end == QLatin1String("close"))
            holder->close();
        else if (end == QLatin1String("delete"))
            delete holder;
        // Runs the rest of the coroutine right here, without an event loop, so its outcome can be
        // compared on the next line.
        waiting.resume();
        QCOMPARE(reachedEnd, continues);
        // A closed holder still exists: its state must have stayed ProbeWaiting, and the test has
        // to delete it. After "delete" there is nothing left to look at.
        if (watch) {
            QCOMPARE(watch->state().is<ProbeDone>(), continues);
            delete watch.data();
        }
    }

    void lateReplyLeavesAGoneHolderAlone_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("deleted");
        // Each call gives two rows, one with the holder deleted and one with it closed, so the ten
        // calls make 20. A path ending in * stands for any id, as the notification to delete is
        // known only at run time.
        const struct
        {
            const char* call;
            bool signedIn;
            const char* method;
            const char* path;
        } calls[] = {
            { "contact form", false, "POST", "contact-us" },
            { "content page", false, "GET", "page/about" },
            { "lesson", false, "GET", "lesson/101" },
            { "sign-in", false, "POST", "auth/login" },
            { "password recovery", false, "POST", "auth/forget-password" },
            { "sign-out", true, "POST", "auth/logout" },
            { "profile edit", true, "PUT", "auth/profile" },
            { "notification deletion", true, "DELETE", "notification/*" },
            { "transactions page", true, "GET", "transaction" },
            { "transaction details", true, "GET", "transaction/T1" },
        };
        for (const auto& c : calls) {
            QTest::addRow("%s, deleted", c.call) << c.call << c.signedIn << c.method << c.path << true;
            QTest::addRow("%s, closed", c.call) << c.call << c.signedIn << c.method << c.path << false;
        }
    }

    void lateReplyLeavesAGoneHolderAlone()
    {
        QFETCH(QString, call);
        QFETCH(bool, signedIn);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, deleted);
        // Signing in comes before the token is noted and before the delay is set, so the delay is
        // left for the call under test.
        if (signedIn)
            signIn();
        const QString tokenBefore = Utiles::userToken;
        // Must be in place before the call starts. The one matching request is held back for 100
        // ms, which leaves the call waiting while its holder is ended.
        m_server.setFault({ { "method", method.toStdString() },
                            { "path", path.toStdString() },
                            { "times", 1 },
                            { "delay_ms", 100 } });
        Started started = start(call);
        QVERIFY2(started.holder, "the call could not be started");
        // The route names are saved and put back around clear(), so the list of navigator calls
        // starts empty on an unchanged stack. Whatever the call did before its first wait is not
        // counted.
        const QStringList routesBefore = m_env->navigator.routeNames();
        m_env->navigator.clear();
        m_env->navigator.setStack(routesBefore);
        m_env->feedback.clear();
        // Created after the call has started, so a state published at the start, such as a loading
        // one, is not recorded.
        QSignalSpy published(started.holder, &CubitBase::changed);
        if (deleted)
            delete started.holder;
        else
            started.holder->close();

        // The call must still run to its end without its holder. Only then are the checks below
        // meaningful, as the reply has been dealt with.
        await(std::move(started.call));

        // The request went out and its reply came back ...
        const std::string logged = path.endsWith(u'*') ? path.chopped(1).toStdString() : path.toStdString();
        bool sent = false;
        for (const auto& r : m_server.requests())
            if (r["method"] == method.toStdString() && r["path"].get<std::string>().rfind(logged, 0) == 0)
                sent = true;
        QVERIFY(sent);
        // ... and nothing of the holder's answer to it happened.
        QVERIFY(m_env->navigator.calls.isEmpty());
        QCOMPARE(m_env->navigator.routeNames(), routesBefore);
        QVERIFY(m_env->feedback.successMessages().isEmpty());
        // These two GETs would be follow-ups: loading the user's data, and loading the
        // notifications again.
        QVERIFY(requestsTo(m_server, "GET", "auth/user-data").empty());
        QVERIFY(requestsTo(m_server, "GET", "notification").empty());
        // A sign-in that came back for nobody keeps nothing; a sign-out lets the token go at once,
        // before its request leaves.
        if (call == QLatin1String("sign-out"))
            QVERIFY(Utiles::userToken.isEmpty());
        else
            QCOMPARE(Utiles::userToken, tokenBefore);
        // Only a closed holder can have its signals counted and be deleted here; in the other rows
        // the pointer is already dangling and must not be used.
        if (!deleted) {
            QCOMPARE(published.size(), 0);
            delete started.holder;
        }
    }
};

QTEST_GUILESS_MAIN(TestHolderLifetime)
#include "tst_holder_lifetime.moc"

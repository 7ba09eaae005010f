/*
 * Drives the update and crash report dialogs end to end: the updater reads a feed from the local
 * test server, the cubits turn results into states, and the navigator shows dialogs that the tests
 * find by route and object name. A fresh client, recording launcher, manual clock and updater are
 * set up before a test function or data row runs, and taken down after it. Update tests attach the
 * updater to the cubit before they check for updates; crash tests write a report before the crash
 * cubit starts up. Results come through the event loop, so most waits are QTRY macros, while
 * retries and the splash wait for the manual clock to be advanced.
 */
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/locator.h"
#include "data/sources/local/cache_helper.h"
#include "platform/crash/crash_reporter.h"
#include "platform/updater/auto_updater.h"
#include "platform/updater/update_hand_over.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"
#include "presentation/screens/updates/cubit/update_cubit.h"
#include "presentation/screens/updates/update_progress_dialog.h"
#include "support/desktop_session.h"
#include "support/screen_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {
// Takes the place of the real launcher: it starts no process, reports success and keeps the
// command line, so a test can prove that nothing was handed to an installer.
class RecordingLauncher : public UpdateLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // One entry per call with the program first: startDetached("a", {"b", "c"}) appends {"a",
        // "b", "c"}.
        started << (QStringList { program } + arguments);
        return true;
    }
    QList<QStringList> started;
};

// These must equal the route names the navigator reports, since dialogs are recognised by
// comparing with topRoute() and routeNames().
const QString kOffer = QStringLiteral("updateOfferDialog");
const QString kProgress = QStringLiteral("updateProgressDialog");
const QString kConsent = QStringLiteral("crashReportConsentDialog");
} // namespace

// The update offer, the download with its outcome and the crash report question in the real
// window against the demo academy: when they appear, what they say, and their use from the
// keyboard and through the accessibility interface.
class TestPlatformPrompts : public QObject, ScreenFixture
{
    Q_OBJECT

    std::unique_ptr<AutoUpdater> m_updater;
    // Shared with the locator's factory, so the entries recorded by the code under test can be
    // read here.
    std::shared_ptr<RecordingLauncher> m_launcher;
    // Time on this clock moves when a test calls advance(); pending() above zero tells that
    // something is waiting on it.
    std::shared_ptr<ManualClock> m_clock;

    // Looked up at each use instead of being stored, so no reference is carried from one test's
    // client to the next.
    UpdateCubit& updates() { return UpdateCubit::get(); }
    CrashReportCubit& crashes() { return CrashReportCubit::get(); }

    // Gives the content only while the route is on top. A dialog covered by a page also yields
    // nullptr, so tests that need to know a dialog is gone look at routeNames() instead.
    QWidget* dialog(const QString& route) const
    {
        return nav()->topRoute() == route ? nav()->topContent() : nullptr;
    }
    // Null means either that the dialog is not on top or that it has no descendant of this type
    // and name. Callers that dereference the result at once rely on having waited for the dialog
    // first.
    template <class T> T* inDialog(const QString& route, const QString& name) const
    {
        QWidget* d = dialog(route);
        return d ? d->findChild<T*>(name) : nullptr;
    }
    // The placeholder makes a missing label show up as a readable QCOMPARE mismatch instead of a
    // null dereference.
    QString text(const QString& route, const QString& name) const
    {
        auto* t = inDialog<QLabel>(route, name);
        return t ? t->text() : QStringLiteral("<none>");
    }

    void backgroundCheck()
    {
        // Both spies exist before the check starts, so a signal emitted during the call itself is
        // counted too.
        QSignalSpy found(m_updater.get(), &AutoUpdater::updateFound);
        QSignalSpy none(m_updater.get(), &AutoUpdater::noUpdateFound);
        m_updater->checkForUpdatesInBackground();
        // Either outcome ends the wait, so callers must check for themselves which one came. A
        // timeout returns from this helper alone; the calling test carries on.
        QTRY_COMPARE(found.count() + none.count(), 1);
    }

    // A crash report of an earlier run, as the crash handler writes it, from a user's home.
    void writeCrashReport()
    {
        const QString folder = CrashReporter::reportsFolder(m_env->dataDir());
        // QFile::open() does not create missing folders, so the path has to exist first.
        QVERIFY(QDir().mkpath(folder));
        // Named by the time of the crash, as the handler names it; a recent one is not pruned.
        static int count = 0;
        // The counter lives across tests and moves each report one second on, so two written
        // within the same second get different names: calls at 10:00:00 give 09:59:00 and then
        // 09:59:01.
        const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-60 + count++);
        // The quoted parts are copied literally; without quotes the letter t would be read as a
        // time zone field. 2026-01-02 03:04:05 becomes 20260102T030405Z.txt.
        QFile file(folder + u'/' + time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z.txt'")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The time inside the text is fixed and independent of the file name. The file is flushed
        // and closed when it goes out of scope, before the caller lets the cubit look for reports.
        file.write(
            "Darvel Academy crash report\ntime: 2026-01-01T10:00:00Z\nversion: 1.0.0 (build 1)\nos: debian\n"
            "signal: 11 SIGSEGV\nbacktrace:\n/opt/darvel/bin/darvel-academy(+0x1a2b)[0x55d0c0de1a2b]\n");
    }

    void press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

    // Every text of the dialog has the height its lines need at its width, and the dialog lies
    // inside the window.
    void expectTextsFit(const QString& route)
    {
        QWidget* d = dialog(route);
        QVERIFY(d);
        // Layout requests are posted events; they must run before sizes and positions are read.
        QCoreApplication::processEvents();
        const QRect window = m_app->rect();
        // Mapped into the window's coordinates, because the dialog's own geometry is relative to
        // its parent.
        const QRect box(d->mapTo(m_app.get(), QPoint(0, 0)), d->size());
        QVERIFY2(window.contains(box), qPrintable(route));
        const auto texts = d->findChildren<CustomText*>();
        // Without this, a dialog with no texts would pass the loop unchecked.
        QVERIFY(!texts.isEmpty());
        for (CustomText* t : texts) {
            // Hidden texts take no part in the layout, so their geometry says nothing.
            if (!t->isVisible())
                continue;
            // Catches wrapped text that is cut off: a label that needs three lines of 20 pixels at
            // its width wants 60, so a height of 40 fails.
            QVERIFY2(t->height() >= t->heightForWidth(t->width()),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(t->text())
                                    .arg(t->height())
                                    .arg(t->heightForWidth(t->width()))));
            // A text can have its full height and still stick out of the dialog, so its position
            // is checked as well.
            QVERIFY2(d->rect().contains(QRect(t->mapTo(d, QPoint(0, 0)), t->size())), qPrintable(t->text()));
        }
    }

    // A desktop session without a package installer.
    DesktopSession m_session;

private Q_SLOTS:
    // One server serves the whole run. If it fails to start, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(startServer()); }

    // Runs before each test function and each data row. The launcher and clock are put in place
    // before the updater and any window exist, so that whatever these look up later finds the
    // test's versions.
    void init()
    {
        QVERIFY(newClientWithDevice());
        m_launcher = std::make_shared<RecordingLauncher>();
        // The lambda holds its own shared pointer, so the locator and the test use the same
        // recorder.
        locator().registerLazySingleton<UpdateLauncher>([launcher = m_launcher] { return launcher; });
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
        m_updater = std::make_unique<AutoUpdater>();
        // Lower than both 1.1.0 and 1.2.0 in the feed, so either can be offered; profileMenuRows()
        // raises it to get the opposite result.
        m_updater->setCurrentVersion(QStringLiteral("1.0.0"));
        QVERIFY(m_updater->setFeedURL(QUrl(m_server.root() + QStringLiteral("appcast.xml"))));
    }

    // Order matters: the client goes first, because the cubit was given a raw pointer to the
    // updater, which must outlive its use. The manual clock is taken out last.
    void cleanup()
    {
        closeClient();
        m_updater.reset();
        Clock::install(nullptr);
    }

    void offerWaitsForTheSplash()
    {
        openWindow(Routes::splash);
        updates().attach(m_updater.get());
        backgroundCheck();
        QVERIFY(updates().state().is<UpdateAvailableState>());
        // Gives an offer that came too early the chance to show itself, so the next check does not
        // pass merely for lack of time.
        QCoreApplication::processEvents();
        QCOMPARE(nav()->topRoute(), Routes::splash);
        // The splash hands over to the layout on the clock; the offer follows.
        QTRY_VERIFY(m_clock->pending() > 0);
        // The wait above comes first because a step scheduled after the advance would still be
        // waiting for its time.
        m_clock->advance(5000);
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout, kOffer }));
    }

    // Goes through the offer twice: the first time it is put off, the second time skipped. The
    // second offer appearing at all shows that Esc did not store the version.
    void offerFromTheKeyboard()
    {
        openWindow(Routes::layout);
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        QCOMPARE(text(kOffer, QStringLiteral("updateVersions")),
                 QStringLiteral("الإصدار 1.2.0 متاح الآن، ولديك الإصدار 1.0.0."));
        auto* notes = inDialog<QTextBrowser>(kOffer, QStringLiteral("updateNotes"));
        QVERIFY(notes);
        // Compared as plain text, so the markup of the notes does not matter.
        QVERIFY(notes->toPlainText().contains(QStringLiteral("عُدّلت حزمتها بعد توقيعها")));

        // The first action has the keyboard; Tab goes through the others.
        QTRY_COMPARE(QApplication::focusWidget(), inDialog<QWidget>(kOffer, QStringLiteral("updateNow")));
        // The focused widget is asked for again before each key, since Tab has just moved the
        // focus.
        press(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("updateLater"));
        press(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("updateSkip"));

        // Esc puts the offer off.
        press(QApplication::focusWidget(), Qt::Key_Escape);
        // Closing goes through the event loop, hence the wait.
        QTRY_VERIFY(!nav()->routeNames().contains(kOffer));
        QVERIFY(updates().state().is<UpdateIdleState>());
        // Putting off must leave no trace in the cache; a null value means that the key was never
        // written.
        QVERIFY(CacheHelper::loadData(UpdateCubit::skippedVersionKey).isNull());

        // Enter on "skip" remembers the version.
        updates().checkForUpdates();
        QTRY_VERIFY(dialog(kOffer));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("updateNow"));
        // Two steps from the first action: updateNow to updateLater, then to updateSkip.
        press(QApplication::focusWidget(), Qt::Key_Tab);
        press(QApplication::focusWidget(), Qt::Key_Tab);
        press(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!nav()->routeNames().contains(kOffer));
        // The stored value is the offered version itself, not a mere flag.
        QCOMPARE(CacheHelper::loadData(UpdateCubit::skippedVersionKey).toString(), QStringLiteral("1.2.0"));
    }

    void dialogsSpeakArabicToScreenReaders()
    {
        openWindow(Routes::layout);
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog(kOffer));
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::Dialog);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("يتوفر إصدار جديد من البرنامج"));
        const QStringList names { QStringLiteral("تحديث الآن"), QStringLiteral("لاحقاً"),
                                  QStringLiteral("تخطي هذا الإصدار") };
        const QStringList objects { QStringLiteral("updateNow"), QStringLiteral("updateLater"),
                                    QStringLiteral("updateSkip") };
        // The two lists are matched by index, so they must keep the same order and length.
        for (int i = 0; i < names.size(); ++i) {
            QAccessibleInterface* button
                = QAccessible::queryAccessibleInterface(inDialog<QWidget>(kOffer, objects.at(i)));
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), names.at(i));
            // Checked before use, because an interface without actions returns null here.
            QVERIFY(button->actionInterface());
            QVERIFY(
                button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }

        // "Update now", pressed through the accessibility interface, opens the download.
        m_server.setFault(
            { { "path", "downloads/DarvelAcademy-1.2.0.deb" }, { "cut_after", 400000 }, { "times", 1 } });
        // The fault is set before this press, since the press starts the download that it has to
        // hit.
        QAccessible::queryAccessibleInterface(inDialog<QWidget>(kOffer, QStringLiteral("updateNow")))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(dialog(kProgress));
        // A waiting timer shows that the connection has dropped and a retry is scheduled. Progress
        // stands still until the clock moves, so the bar can be read without a race.
        QTRY_VERIFY(m_clock->pending() > 0);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(
            inDialog<QWidget>(kProgress, QStringLiteral("updateProgressBar")));
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::ProgressBar);
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("تقدم تنزيل التحديث"));
        QVERIFY(bar->valueInterface());
        QVERIFY(bar->valueInterface()->currentValue().toInt() > 0);
        QAccessibleInterface* cancel = QAccessible::queryAccessibleInterface(
            inDialog<QWidget>(kProgress, QStringLiteral("updateCancel")));
        QCOMPARE(cancel->text(QAccessible::Name), QStringLiteral("إلغاء"));
    }

    void downloadShowsProgressAndEscCancels()
    {
        openWindow(Routes::layout);
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        // The connection drops after 400,000 bytes; the next try waits on the clock.
        m_server.setFault(
            { { "path", "downloads/DarvelAcademy-1.2.0.deb" }, { "cut_after", 400000 }, { "times", 1 } });
        click(inDialog<QWidget>(kOffer, QStringLiteral("updateNow")));
        QTRY_VERIFY(dialog(kProgress));
        QTRY_VERIFY(m_clock->pending() > 0);
        // Points into the cubit's current state, so its uses come before Esc changes that state.
        auto* state = dynamic_cast<const UpdateDownloadingState*>(&updates().state());
        QVERIFY(state);
        QCOMPARE(state->received, 400000);
        QCOMPARE(text(kProgress, QStringLiteral("updateProgressDialogTitle")),
                 QStringLiteral("جارٍ تنزيل التحديث"));
        QCOMPARE(text(kProgress, QStringLiteral("updateSize")),
                 UpdateProgressDialog::sizeText(400000, state->total));
        // The comparison above uses the same function as the dialog and would miss a fault in its
        // format; this one pins the text: 400,000 bytes read as 0.4, out of a total that starts
        // with 2.
        QVERIFY(text(kProgress, QStringLiteral("updateSize")).startsWith(QStringLiteral("0.4 من 2.")));
        auto* bar = inDialog<QProgressBar>(kProgress, QStringLiteral("updateProgressBar"));
        // The bar counts in thousandths. With a total of 2,500,000 the value would be 160;
        // multiplying first matters, because 400000 / total is 0 in integers.
        QCOMPARE(bar->value(), int(400000LL * 1000 / state->total));

        QTRY_COMPARE(QApplication::focusWidget(),
                     inDialog<QWidget>(kProgress, QStringLiteral("updateCancel")));
        press(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!nav()->routeNames().contains(kProgress));
        // Cancelling ends in the idle state, not in the failed one.
        QVERIFY(updates().state().is<UpdateIdleState>());
        QTRY_COMPARE(
            snackMessages(),
            QStringList { QStringLiteral("أُوقف تنزيل التحديث، وسيُستأنف من حيث توقف عند طلبه مرة أخرى.") });
    }

    void outcomesOfTheDownload()
    {
        openWindow(Routes::layout);
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        // 1.2.0 is altered after signing: refused, with the reason, and no retry.
        click(inDialog<QWidget>(kOffer, QStringLiteral("updateNow")));
        // The whole package is fetched and verified here, so the wait is longer than the five
        // seconds QTRY macros allow by default.
        QTRY_VERIFY_WITH_TIMEOUT(updates().state().is<UpdateFailedState>(), 20000);
        QTRY_COMPARE(text(kProgress, QStringLiteral("updateProgressDialogTitle")),
                     QStringLiteral("تعذّر تحديث البرنامج"));
        QVERIFY(text(kProgress, QStringLiteral("updateMessage"))
                    .contains(QStringLiteral("توقيع التحديث غير صحيح")));
        QVERIFY(!inDialog<QWidget>(kProgress, QStringLiteral("updateRetry")));
        // Unlike the retry button, the bar is still in the dialog after a failure and is merely
        // hidden.
        QVERIFY(!inDialog<QWidget>(kProgress, QStringLiteral("updateProgressBar"))->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(),
                     inDialog<QWidget>(kProgress, QStringLiteral("updateClose")));
        press(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!nav()->routeNames().contains(kProgress));
        // A package with a bad signature must not reach the launcher.
        QVERIFY(m_launcher->started.isEmpty());

        // 1.1.0 is offered next, verified and handed over.
        updates().checkForUpdates();
        // The feed is the same as before, so 1.1.0 comes up only if the refusal of 1.2.0 is
        // remembered.
        QTRY_VERIFY(dialog(kOffer));
        QCOMPARE(text(kOffer, QStringLiteral("updateVersions")),
                 QStringLiteral("الإصدار 1.1.0 متاح الآن، ولديك الإصدار 1.0.0."));
        click(inDialog<QWidget>(kOffer, QStringLiteral("updateNow")));
        QTRY_VERIFY_WITH_TIMEOUT(updates().state().is<UpdateReadyState>(), 20000);
        QTRY_COMPARE(text(kProgress, QStringLiteral("updateProgressDialogTitle")),
                     QStringLiteral("التحديث جاهز"));
        // This session has no package installer: the client says where the package is.
        auto* ready = dynamic_cast<const UpdateReadyState*>(&updates().state());
        // The cast is used without a null check because the wait above has already established the
        // state's type.
        QCOMPARE(ready->action, UpdateHandOver::Action::showLocation);
        QVERIFY(m_launcher->started.isEmpty());
        QCOMPARE(text(kProgress, QStringLiteral("updateMessage")), ready->message);
        // With nothing launched, the message is how the user learns where the package lies, so it
        // must contain the path.
        QVERIFY(ready->message.contains(ready->path));
        QVERIFY(inDialog<QWidget>(kProgress, QStringLiteral("updateCopyPath")));
        click(inDialog<QWidget>(kProgress, QStringLiteral("updateClose")));
        QTRY_VERIFY(!nav()->routeNames().contains(kProgress));
    }

    void questionGoesAloneFromUnderAPage()
    {
        openWindow(Routes::layout);
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        // A link opens a page over the offer; the offer is then withdrawn from under it.
        nav()->pushNamed(Routes::contactUs);
        // With the page on top, dialog(kOffer) would return null although the offer is still
        // there, so the whole stack is compared.
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::layout, kOffer, Routes::contactUs }));
        // Withdrawing must remove the offer by its route; popping the top would close the contact
        // page instead.
        updates().later();
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout, Routes::contactUs }));
    }

    // The report is on disk before startUp(), and startUp() runs before the window opens, so the
    // question has to wait for a layout to appear over.
    void crashQuestionIsAskedOnce()
    {
        writeCrashReport();
        crashes().startUp();
        openWindow(Routes::layout);
        QTRY_VERIFY(dialog(kConsent));
        QCOMPARE(text(kConsent, QStringLiteral("crashReportConsentDialogTitle")),
                 QStringLiteral("أُغلق البرنامج بشكل غير متوقع"));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog(kConsent));
        QCOMPARE(box->role(), QAccessible::Dialog);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("أُغلق البرنامج بشكل غير متوقع"));
        QTRY_COMPARE(QApplication::focusWidget(),
                     inDialog<QWidget>(kConsent, QStringLiteral("crashConsentAllow")));
        // Space activates the focused button, which answers yes.
        press(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!nav()->routeNames().contains(kConsent));
        // Consent has three values: empty while no choice has been made, then true or false.
        QCOMPARE(CrashReportCubit::consent(), std::optional<bool>(true));
        // The expression is evaluated anew on each poll, so the server is asked again until the
        // upload has arrived.
        QTRY_COMPARE(m_server.control("GET", QStringLiteral("crash-reports")).size(), size_t(1));
        // Sent reports have to leave the folder, or they would count as pending at the next start.
        QTRY_COMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 0);

        // At the next start, a new report leaves without a question.
        writeCrashReport();
        crashes().startUp();
        // Checked at once, without waiting: with consent stored, the cubit must not pass through a
        // state that asks.
        QVERIFY(crashes().state().is<CrashReportIdleState>());
        // The server's list accumulates: one report from the first start and one from this.
        QTRY_COMPARE(m_server.control("GET", QStringLiteral("crash-reports")).size(), size_t(2));
        QTRY_COMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 0);
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
    }

    void profileMenuRows()
    {
        // Equal to the newest release in the feed, so the check finds nothing to offer.
        m_updater->setCurrentVersion(QStringLiteral("1.2.0"));
        updates().attach(m_updater.get());
        openWindow(Routes::userProfile);
        QWidget* row = find<QWidget>(QStringLiteral("menuCheckUpdates"));
        QVERIFY(row);
        auto* subtitle = row->findChild<CustomText*>(QStringLiteral("menuSubtitle"));
        QCOMPARE(subtitle->text(), QStringLiteral("الإصدار 1.2.0"));
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(access->role(), QAccessible::Button);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("التحقق من التحديثات"));

        // Enter on the focused row checks; nothing newer than 1.2.0 is said so.
        row->setFocus(Qt::TabFocusReason);
        press(row, Qt::Key_Return);
        // The list must hold exactly this message, so a second snack would fail the test too.
        QTRY_COMPARE(snackMessages(),
                     QStringList { QStringLiteral("لديك أحدث إصدار من البرنامج (الإصدار 1.2.0).") });

        QWidget* reports = find<QWidget>(QStringLiteral("menuCrashReports"));
        QCOMPARE(reports->findChild<CustomText*>(QStringLiteral("menuSubtitle"))->text(),
                 QStringLiteral("لم تختر بعد"));
        click(reports);
        QTRY_VERIFY(dialog(kConsent));
        QCOMPARE(text(kConsent, QStringLiteral("crashReportConsentDialogTitle")),
                 QStringLiteral("تقارير الأعطال"));
        QCOMPARE(text(kConsent, QStringLiteral("crashConsentCurrent")), QStringLiteral("لم تختر بعد."));
        click(inDialog<QWidget>(kConsent, QStringLiteral("crashConsentDeny")));
        QTRY_VERIFY(!nav()->routeNames().contains(kConsent));
        // A refusal is stored as false, which differs from the empty value of a question not yet
        // answered.
        QCOMPARE(CrashReportCubit::consent(), std::optional<bool>(false));
        // The row is looked up again on each poll, so the check does not depend on the earlier
        // pointer staying valid if the menu is rebuilt.
        QTRY_COMPARE(find<QWidget>(QStringLiteral("menuCrashReports"))
                         ->findChild<CustomText*>(QStringLiteral("menuSubtitle"))
                         ->text(),
                     QStringLiteral("لا تُرسل"));

        // Asked again, the dialog says what was chosen; Esc leaves it so.
        click(find<QWidget>(QStringLiteral("menuCrashReports")));
        QTRY_VERIFY(dialog(kConsent));
        QCOMPARE(text(kConsent, QStringLiteral("crashConsentCurrent")),
                 QStringLiteral("اختيارك الحالي: عدم الإرسال."));
        // Any focused widget will do, since Esc is meant to close the dialog from wherever the
        // focus is.
        QTRY_VERIFY(QApplication::focusWidget());
        press(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!nav()->routeNames().contains(kConsent));
        QCOMPARE(CrashReportCubit::consent(), std::optional<bool>(false));
    }

    // Adds one row per width; the test below fetches it from the column named width.
    void questionsFitTheWindow_data() { addShotWidths({ 420, 1000, 2560 }); }

    void questionsFitTheWindow()
    {
        QFETCH(int, width);
        writeCrashReport();
        crashes().startUp();
        openWindow(Routes::layout, {}, QSize(width, 800));
        QTRY_VERIFY(dialog(kConsent));
        expectTextsFit(kConsent);
        // A failed check inside the helper returns from the helper only, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        // The consent dialog must be gone before the offer is examined, because dialog() sees
        // nothing but the top route.
        crashes().dismiss();
        QTRY_VERIFY(!nav()->routeNames().contains(kConsent));

        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        expectTextsFit(kOffer);
    }

    void screenshots_data() { addShotWidths({ 1000, 420 }); }

    // Takes the three dialogs in turn within one window, clearing each away before the next. The
    // width is part of the file name, so the rows do not overwrite each other:
    // update-offer-1000.png and update-offer-420.png.
    void screenshots()
    {
        SHOTS_DIR_OR_SKIP(dir);
        QFETCH(int, width);
        openWindow(Routes::layout, {}, QSize(width, 800));
        updates().attach(m_updater.get());
        backgroundCheck();
        QTRY_VERIFY(dialog(kOffer));
        // Lets pending layout and paint events run, so the picture shows the finished dialog.
        QCoreApplication::processEvents();
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/update-offer-%1.png").arg(width)));

        m_server.setFault(
            { { "path", "downloads/DarvelAcademy-1.2.0.deb" }, { "cut_after", 900000 }, { "times", 1 } });
        click(inDialog<QWidget>(kOffer, QStringLiteral("updateNow")));
        // Once the retry is waiting on the clock, the bar stays where the cut at 900,000 bytes
        // left it, and the picture does not depend on the speed of the download.
        QTRY_VERIFY(m_clock->pending() > 0);
        QTRY_VERIFY(dialog(kProgress));
        QCoreApplication::processEvents();
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/update-progress-%1.png").arg(width)));
        updates().cancelDownload();
        QTRY_VERIFY(!nav()->routeNames().contains(kProgress));
        // The snack about the cancelled download goes before the next picture.
        m_clock->advance(10000);
        // Snacks expire on the manual clock, so without the advance this one would stay in the
        // picture.
        QTRY_VERIFY(snackMessages().isEmpty());

        writeCrashReport();
        crashes().startUp();
        QTRY_VERIFY(dialog(kConsent));
        QCoreApplication::processEvents();
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/crash-consent-%1.png").arg(width)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file, and it must follow the class
// definition.
QTEST_MAIN(TestPlatformPrompts)
#include "tst_platform_prompts.moc"

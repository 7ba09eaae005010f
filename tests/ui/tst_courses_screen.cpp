/*
 * Drives the course list page in the real window against a demo server and compares what it asks
 * for, shows and paints. A test opens the page through the navigator with its arguments, waits on
 * the paging controller, then reads the server's request log. The server is started once and
 * shared by the tests, while each test or data row gets its own client and window. Where a test
 * cares about the requests of a later step, it first waits for the earlier ones to arrive and then
 * clears the log, so the order of those steps matters.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/paging_controller.h"
#include "core/utils/utiles.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/courses/courses_screen.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/courses/widgets/course_item_delegate.h"
#include "presentation/screens/courses/widgets/search_courses_dialog.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

// The data tables keep their cells as QVariant, so the struct has to be a known metatype for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(CoursesScreenArgs)

namespace {
// "path?k=v&k=v" of every list request the server received, in order.
QStringList listRequests(DemoServer& server)
{
    QStringList out;
    for (const auto& r : server.requests()) {
        const std::string path = r.value("path", "");
        // Paths are compared whole, so a request for a single course, such as "course/1", is left
        // out. An entry without a method or a path reads as an empty string and is skipped too.
        if (r.value("method", "") != "GET" || (path != "course" && path != "featured-courses"))
            continue;
        out << QString::fromStdString(path) + u'?' + queryText(r);
    }
    return out;
}
} // namespace

class TestCoursesScreen : public QObject, ScreenFixture
{
    Q_OBJECT

private:
    // Gives null when the page on top is not the course list. The cast follows the push at once,
    // so the page has to be on top by the time pushNamed returns.
    CoursesScreen* open(const CoursesScreenArgs& args)
    {
        m_app->navigator()->pushNamed(Routes::coursesScreen, args);
        return qobject_cast<CoursesScreen*>(m_app->navigator()->topPage());
    }

    // The tests poll this controller to learn how far the list has come, instead of guessing from
    // the widgets.
    static PagingController<Course>* controller(CoursesScreen* screen)
    {
        return screen->cubit()->courseController;
    }

    // An unset argument and an empty one are different inputs: {} leaves the optional without a
    // value, QString() gives it an empty string.
    static CoursesScreenArgs args(std::optional<QString> category, std::optional<QString> title,
                                  std::optional<QString> mode)
    {
        CoursesScreenArgs a;
        a.categoryId = std::move(category);
        a.title = std::move(title);
        a.mode = std::move(mode);
        return a;
    }

    // Opens the search dialog from the bar, types `text` and presses "بحث".
    void search(CoursesScreen* screen, const QString& text)
    {
        QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("coursesSearch")),
                          Qt::LeftButton);
        auto* dialog = qobject_cast<SearchCoursesDialog*>(m_app->navigator()->topContent());
        QVERIFY(dialog);
        QLineEdit* line = dialog->field()->lineEdit();
        // The dialog opens with the last searched text in it, so the old text is removed first.
        // With an empty `text` nothing is typed afterwards and the field is submitted empty.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        typeText(line, text);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("searchSubmit")),
                          Qt::LeftButton);
        QTRY_VERIFY(!qobject_cast<SearchCoursesDialog*>(m_app->navigator()->topContent()));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    // Runs before every test function and every data row, so no row sees the window or the client
    // of the row before it.
    void init()
    {
        newClient();
        openWindow();
    }

    void cleanup() { closeClient(); }

    void requestAndTitlePerMode_data()
    {
        QTest::addColumn<CoursesScreenArgs>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("request");
        QTest::newRow("no arguments") << CoursesScreenArgs {} << "جميع الدورات"
                                      << "course?page=1";
        // The same request as without arguments; only the title tells the two apart.
        QTest::newRow("latest") << args({}, {}, QStringLiteral("latest")) << "أحدث الدورات"
                                << "course?page=1";
        QTest::newRow("featured") << args({}, {}, QStringLiteral("featured")) << "الدورات المميزة"
                                  << "featured-courses?page=1";
        // The title is put after "دورات", and the category follows the page number in the query.
        QTest::newRow("category 3") << args(QStringLiteral("3"), QStringLiteral("تسويق"),
                                            QStringLiteral("all"))
                                    << "دورات تسويق"
                                    << "course?page=1&category=3";
        // The title is present but empty here, so it must count as not given: the page shows the
        // title of its mode, not "دورات" with nothing behind it.
        QTest::newRow("empty title falls back to the mode")
            << args({}, QString(), QStringLiteral("featured")) << "الدورات المميزة"
            << "featured-courses?page=1";
    }

    void requestAndTitlePerMode()
    {
        QFETCH(CoursesScreenArgs, input);
        QFETCH(QString, title);
        QFETCH(QString, request);
        CoursesScreen* screen = open(input);
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("coursesTitle"))->text(), title);
        QCOMPARE(CoursesScreen::screenTitle(input), title);
        // Items in the controller mean that the first request has been answered, so the log can be
        // read without a further wait.
        QTRY_VERIFY(!controller(screen)->items().empty());
        // value(0) gives an empty string for an empty log, which fails the comparison instead of
        // reading out of range. Only the first entry counts, as the list may already have asked
        // for page 2.
        QCOMPARE(listRequests(m_server).value(0), request);
        // The rows are painted by the delegate from the controller, not by a widget per row.
        QListView* view = screen->list()->listView();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->itemDelegate(), static_cast<QAbstractItemDelegate*>(screen->delegate()));
        // Painting happens in a later turn of the event loop, hence the wait.
        QTRY_VERIFY(screen->delegate()->paintedRows() > 0);
        QCOMPARE(view->indexWidget(view->model()->index(0, 0)), nullptr);
    }

    void searchRequests_data()
    {
        QTest::addColumn<CoursesScreenArgs>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("request");
        const auto category = args(QStringLiteral("12"), QStringLiteral("برمجة"), QStringLiteral("all"));
        QTest::newRow("category with search") << category << "Qt"
                                              << "course?page=1&search=Qt&category=12";
        // The blank at the end must reach the server: the text is not trimmed.
        QTest::newRow("text sent as typed") << args({}, {}, QStringLiteral("all")) << "Qt "
                                            << "course?page=1&search=Qt ";
        QTest::newRow("empty search removes the filter") << category << ""
                                                         << "course?page=1&category=12";
        // The featured list has its own path and sends no search, yet the page still remembers the
        // text, since searchText() is compared for this row too.
        QTest::newRow("featured ignores the search") << args({}, {}, QStringLiteral("featured")) << "Qt"
                                                     << "featured-courses?page=1";
    }

    void searchRequests()
    {
        QFETCH(CoursesScreenArgs, input);
        QFETCH(QString, text);
        QFETCH(QString, request);
        CoursesScreen* screen = open(input);
        // The opening request has to be over, whatever its result, before the log is cleared.
        // Otherwise it could be taken for the request of the search.
        QTRY_VERIFY(controller(screen)->status() != PagingControllerBase::Status::loadingFirstPage);
        m_server.clearRequests();
        search(screen, text);
        // A later page of the previous list may still be on its way; the search starts at page 1.
        const auto firstPages = [this] { return listRequests(m_server).filter(QStringLiteral("?page=1")); };
        QTRY_VERIFY(!firstPages().isEmpty());
        QCOMPARE(firstPages().value(0), request);
        QCOMPARE(screen->searchText(), text);
    }

    void dialogKeepsTheLastTextAndCancelChangesNothing()
    {
        CoursesScreen* screen = open(args({}, {}, QStringLiteral("all")));
        QTRY_VERIFY(controller(screen)->status() != PagingControllerBase::Status::loadingFirstPage);
        search(screen, QStringLiteral("تصميم"));
        // Waits for the first search to reach the server, so that clearing the log below really
        // removes it.
        QTRY_VERIFY(!listRequests(m_server).filter(QStringLiteral("search=")).isEmpty());
        m_server.clearRequests();

        QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("coursesSearch")),
                          Qt::LeftButton);
        auto* dialog = qobject_cast<SearchCoursesDialog*>(m_app->navigator()->topContent());
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("searchDialogTitle"))->text(),
                 QStringLiteral("البحث في الدورات"));
        QCOMPARE(dialog->field()->text(), QStringLiteral("تصميم"));
        QCOMPARE(dialog->field()->lineEdit()->placeholderText(), QStringLiteral("ابحث عن دورة..."));
        QTRY_VERIFY(dialog->field()->lineEdit()->hasFocus());
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("searchCancel")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_app->navigator()->topPage(), static_cast<QWidget*>(screen));
        QTRY_VERIFY(!qobject_cast<SearchCoursesDialog*>(m_app->navigator()->topContent()));
        // The log was cleared before the dialog opened, so a list request found here would come
        // from opening or cancelling it.
        QVERIFY(listRequests(m_server).isEmpty());
    }

    // A plain server error ends in noItemsFound, not in firstPageError, so no retry view appears.
    // The error widgets may exist as hidden children, which is why visibility is tested and not
    // their number.
    void failedFirstPageLeavesAnEmptyArea()
    {
        m_server.setFault({ { "method", "GET" }, { "path", "course" }, { "status", 500 } });
        CoursesScreen* screen = open(args({}, {}, QStringLiteral("all")));
        QTRY_COMPARE(controller(screen)->status(), PagingControllerBase::Status::noItemsFound);
        QVERIFY(controller(screen)->items().empty());
        for (auto* error : screen->findChildren<ErrorWidgetWithTryAgain*>())
            QVERIFY(!error->isVisible());
    }

    void wronglyTypedPageShowsTheRetryView()
    {
        // The answer itself succeeds, but the first course carries its price as the text "150",
        // and that makes the page fail. The fault holds for one request, so the retry gets a good
        // page.
        m_server.setFault({ { "method", "GET" },
                            { "path", "course" },
                            { "times", 1 },
                            { "patch", { { { "pointer", "/data/0/price" }, { "value", "150" } } } } });
        CoursesScreen* screen = open(args({}, {}, QStringLiteral("all")));
        QTRY_COMPARE(controller(screen)->status(), PagingControllerBase::Status::firstPageError);
        ErrorWidgetWithTryAgain* shownError = nullptr;
        for (auto* error : screen->findChildren<ErrorWidgetWithTryAgain*>())
            if (error->isVisible())
                shownError = error;
        QVERIFY(shownError);
        QTest::mouseClick(shownError->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!controller(screen)->items().empty());
        QTRY_VERIFY(!shownError->isVisible());
    }

    void rowTapOpensTheCourse()
    {
        CoursesScreen* screen = open(args({}, {}, QStringLiteral("all")));
        QTRY_VERIFY(!controller(screen)->items().empty());
        QListView* view = screen->list()->listView();
        QTRY_VERIFY(view->isVisible());
        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the view around it.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
        QTRY_COMPARE(m_app->navigator()->topRoute(), Routes::courseDetails);
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestCoursesScreen)
#include "tst_courses_screen.moc"

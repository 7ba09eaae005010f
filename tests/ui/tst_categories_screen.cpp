/*
 * Drives the categories screen through a real app window against a local test server. The fixture
 * starts the server once, and each test gets a new client and window before it and closes them
 * after it. Tests that need a particular answer plant a fault in the server first, then open the
 * screen, wait with the QTRY macros until the load settles, and read the grid, labels and
 * navigator. The planted answers cover missing fields, an empty list, a server error and a single
 * category whose click leads to the courses screen.
 */
#include "core/routes/route_names.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/screens/categories/categories_screen.h"
#include "presentation/screens/categories/cubit/categories_cubit.h"
#include "presentation/screens/categories/widgets/category_grid_item.h"
#include "presentation/screens/categories/widgets/cell_grid.h"
#include "presentation/screens/courses/courses_screen.h"
#include "support/screen_fixture.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QLabel>
#include <QPointer>
#include <QTest>

// QObject stands first among the bases because moc requires it. ScreenFixture is inherited
// privately and supplies m_app, m_server and the window helpers.
class TestCategoriesScreen : public QObject, ScreenFixture
{
    Q_OBJECT

private:
    CategoriesScreen* open()
    {
        // A page underneath, so the screen can be closed.
        m_app->navigator()->pushNamed(QStringLiteral("/testBase"));
        m_app->navigator()->pushNamed(Routes::categoriesScreen);
        // The cast gives null when the page on top is of another class, so a failed push shows up
        // as a null screen.
        return qobject_cast<CategoriesScreen*>(m_app->navigator()->topPage());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        newClient();
        openWindow();
    }

    void cleanup() { closeClient(); }

    void loadsIntoTheGrid()
    {
        CategoriesScreen* screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("categoriesTitle"))->text(),
                 QStringLiteral("التصنيفات"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("categoriesHeading"))->text(),
                 QStringLiteral("استكشف جميع التصنيفات"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("categoriesSubheading"))->text(),
                 QStringLiteral("اختر التصنيف المناسب لك وابدأ رحلة التعلم"));
        // Loading: eight placeholder cells in two columns.
        QCOMPARE(screen->gridArea()->shown(), LoadingAndError::Shown::loading);
        // No event loop has run since open(), so the answer cannot have replaced the placeholders
        // yet.
        auto* placeholder = screen->findChild<CellGrid*>(QStringLiteral("categoriesLoadingGrid"));
        QCOMPARE(placeholder->cells().size(), 8);
        // Cells 0 and 1 share a top edge and cell 2 sits lower, which makes two columns.
        QCOMPARE(placeholder->cells().at(0)->geometry().top(), placeholder->cells().at(1)->geometry().top());
        QVERIFY(placeholder->cells().at(2)->geometry().top() > placeholder->cells().at(0)->geometry().top());

        QTRY_COMPARE(screen->gridArea()->shown(), LoadingAndError::Shown::child);
        const auto& categories = screen->cubit()->categories;
        QVERIFY(!categories.empty());
        const QList<QWidget*> cells = screen->grid()->cells();
        QCOMPARE(cells.size(), int(categories.size()));
        // A category with no name shows "--", which would not equal the empty fallback used here,
        // so the served data has to name each one.
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(qobject_cast<CategoryGridItem*>(cells[i])->nameText(),
                     categories[i].name.value_or(QString()));
        // Three square cells to a row.
        QTRY_VERIFY(cells.first()->width() > 0);
        QCOMPARE(cells.first()->width(), cells.first()->height());
        // The row check reads cells[3], so it needs at least four categories: cell 2 ends the
        // first row and cell 3 starts the second.
        if (cells.size() > 3) {
            QCOMPARE(cells[2]->geometry().top(), cells[0]->geometry().top());
            QVERIFY(cells[3]->geometry().top() > cells[0]->geometry().top());
        }
    }

    void missingNameAndPicture()
    {
        // The fault goes in before open(), because opening the screen sends the request. Id 3
        // comes without a name or picture, id 4 with a name only.
        m_server.setFault({ { "method", "GET" },
                            { "path", "categories" },
                            { "json",
                              { { "status", true },
                                { "data", { { { "id", 3 } }, { { "id", 4 }, { "name", "تصميم" } } } } } } });
        CategoriesScreen* screen = open();
        QTRY_COMPARE(screen->grid()->cells().size(), 2);
        auto* unnamed = qobject_cast<CategoryGridItem*>(screen->grid()->cells().at(0));
        QCOMPARE(unnamed->nameText(), QStringLiteral("--"));
        auto* picture = unnamed->findChild<NetworkImagesWidgets*>(QStringLiteral("categoryPicture"));
        QTRY_COMPARE(picture->state(), NetworkImagesWidgets::State::failed);
    }

    void emptyAnswerShowsAnEmptyGrid()
    {
        // json::array() is spelled out because empty braces would not give an empty JSON array.
        m_server.setFault({ { "method", "GET" },
                            { "path", "categories" },
                            { "json", { { "status", true }, { "data", nlohmann::json::array() } } } });
        CategoriesScreen* screen = open();
        // An empty list counts as a finished load: the area switches to its child, not to the
        // error text.
        QTRY_COMPARE(screen->gridArea()->shown(), LoadingAndError::Shown::child);
        QVERIFY(screen->grid()->cells().isEmpty());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("categoriesHeading"))->isVisible());
    }

    void failedLoadShowsTheErrorText()
    {
        m_server.setFault({ { "method", "GET" }, { "path", "categories" }, { "status", 500 } });
        CategoriesScreen* screen = open();
        QTRY_COMPARE(screen->gridArea()->shown(), LoadingAndError::Shown::error);
        // The error label can exist while hidden, so the text counts only on a visible label.
        bool found = false;
        for (QLabel* label : screen->gridArea()->findChildren<QLabel*>())
            found |= label->isVisible() && label->text() == QStringLiteral("يوجد مشكله فى البيانات");
        QVERIFY(found);
    }

    void categoryOpensItsCourses()
    {
        m_server.setFault(
            { { "method", "GET" },
              { "path", "categories" },
              { "json", { { "status", true }, { "data", { { { "id", 7 }, { "name", "لغات" } } } } } } });
        CategoriesScreen* screen = open();
        QTRY_COMPARE(screen->grid()->cells().size(), 1);
        // Empties the log so that the requests read below are those made from the click onwards.
        m_server.clearRequests();
        QTest::mouseClick(screen->grid()->cells().at(0), Qt::LeftButton);
        QTRY_COMPARE(m_app->navigator()->topRoute(), Routes::coursesScreen);
        auto* courses = qobject_cast<CoursesScreen*>(m_app->navigator()->topPage());
        QVERIFY(courses);
        QCOMPARE(courses->findChild<QLabel*>(QStringLiteral("coursesTitle"))->text(),
                 QStringLiteral("دورات لغات"));
        QTRY_VERIFY(!m_server.requests().empty());
        // The first page is asked for the category (later pages follow as the list fills the window).
        nlohmann::json first;
        // If no course request was logged, first stays null and the comparison after the loop
        // fails.
        for (const auto& r : m_server.requests())
            if (r.value("path", "") == "course") {
                first = r["query"];
                break;
            }
        // The query is an ordered list of name and value pairs. Without json::array() the braces
        // would turn into an object, since each pair begins with a string.
        QCOMPARE(first, nlohmann::json::array({ { "page", "1" }, { "category", "7" } }));
    }

    void closingTheScreenClosesItsHolder()
    {
        CategoriesScreen* screen = open();
        // QPointer turns null when the cubit is destroyed. The check retries because the
        // destruction may come only after the event loop has run.
        QPointer<CategoriesCubit> cubit = screen->cubit();
        m_app->navigator()->pop();
        QTRY_VERIFY(!cubit);
    }
};

QTEST_MAIN(TestCategoriesScreen)
#include "tst_categories_screen.moc"

/*
 * Opens web pages through the window's navigator and checks what the screen holds after a good
 * load, a refused address and a failed load. Server, window and navigator come from ScreenFixture:
 * the server starts once, while init and cleanup run around each test function and each data row.
 * Load results arrive later through the screen's loaded signal, so those tests wait on a
 * QSignalSpy; the address table calls the static opens function and needs no window.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/componants/server_html_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/widgets/text_widget.h"
#include "presentation/screens/web_page/web_page_screen.h"
#include "support/screen_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Json = nlohmann::json;

// A link of a lesson's text opens a web page inside the window.
class TestWebPage : public QObject, ScreenFixture
{
    Q_OBJECT

    QUrl guide() const { return QUrl(m_server.root() + QStringLiteral("guide")); }

private Q_SLOTS:
    // QVERIFY makes a server that does not start fail initTestCase, and Qt Test then skips the
    // test functions.
    void initTestCase() { QVERIFY(startServer()); }
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void aLinkOfALessonTextOpensThePageInTheWindow()
    {
        // The reply body is filled in afterwards, because the link inside it needs the server's
        // root, known only at run time.
        Json fault = Json::parse(R"({"method":"GET","path":"lesson/101","times":1})");
        const std::string html
            = "<p>اقرأ <a href=\"" + guide().toString().toStdString() + "\">دليل الطالب</a></p>";
        fault["json"] = { { "status", true },
                          { "data", Json::array({ { { "type", "text" }, { "content", html } } }) } };
        m_server.setFault(fault);
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        // The text widget appears some time after the route is pushed, so the lookup is repeated
        // until it succeeds.
        QTRY_VERIFY(top()->findChild<TextWidget*>());
        auto* text = top()->findChild<ServerHtmlView*>(QStringLiteral("lessonTextContent"));
        QVERIFY(text);
        // Emitting the signal stands in for a mouse click and does not depend on where the link is
        // laid out. The route is compared right after, so the handler has to push the page before
        // the emit returns.
        Q_EMIT text->anchorClicked(guide());
        QCOMPARE(nav()->topRoute(), Routes::webPage);
        auto* page = qobject_cast<WebPageScreen*>(top());
        QVERIFY(page);
        QVERIFY2(page->page(), qPrintable(embedded_web::loadError()));
        // No event loop has run since the page was pushed, so a result delivered by the loop
        // cannot have slipped past this spy.
        QSignalSpy loaded(page, &WebPageScreen::loaded);
        QVERIFY(loaded.wait(60000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QTRY_COMPARE(page->appBar()->title(), QStringLiteral("دليل الطالب"));
        QVERIFY(!page->errorPanel());
        QCOMPARE(page->openOutsideButton()->accessibleName(), QStringLiteral("فتح في المتصفح"));
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://darvel.academy/guide" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/guide" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:team@darvel.academy" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // The scheme alone is not enough: this address is https but its host is empty.
        QTest::newRow("no host") << "https:///guide" << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QCOMPARE(WebPageScreen::opens(QUrl(address)), opens);
    }

    void aRefusedAddressShowsWhy()
    {
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::webPage, QUrl(QStringLiteral("file:///etc/passwd")));
        auto* page = qobject_cast<WebPageScreen*>(top());
        QVERIFY(page);
        // A refusal is settled while the screen is being pushed: no web page is created and the
        // panel is there without any waiting.
        QVERIFY(!page->page());
        QVERIFY(page->errorPanel());
        QVERIFY(page->errorPanel()->isVisible());
    }

    void aFailedLoadOffersARetry()
    {
        openWindow(Routes::layout);
        // A port nobody listens on.
        nav()->pushNamed(Routes::webPage, QUrl(QStringLiteral("http://127.0.0.1:9/")));
        auto* page = qobject_cast<WebPageScreen*>(top());
        QSignalSpy loaded(page, &WebPageScreen::loaded);
        QVERIFY(loaded.wait(60000));
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(page->errorPanel());
        auto* retry = page->errorPanel()->findChild<DefaultButton*>(QStringLiteral("webPageRetry"));
        QVERIFY(retry);
        click(retry);
        // The panel has to go as soon as the retry starts. The button was its child, so the
        // pointer is not used after this.
        QVERIFY(!page->errorPanel());
        // Loaded again, and failed again.
        QVERIFY(loaded.wait(60000));
        // The same spy collects both results: first() is still the original failure, last() the
        // one of the retry.
        QCOMPARE(loaded.last().first().toBool(), false);
        QVERIFY(page->errorPanel());
    }
};

QTEST_MAIN(TestWebPage)

#include "tst_web_page.moc"

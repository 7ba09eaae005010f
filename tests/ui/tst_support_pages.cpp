/*
 * Checks the contact form and the server-written content pages by opening them in the window and
 * comparing what they show with what the demo server received. Form tests go through openContact()
 * and fill(), press the send button, then read the field errors, the request log and the route.
 * Content tests open the page with a key and wait for its area to leave the loading state; faults
 * set on the server beforehand replace its answer. The last group checks which links are opened
 * and which picture sources are accepted, first as bare URLs and then in a whole page.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/server_html_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/cmspage/cms_screen.h"
#include "presentation/screens/contact_us/contact_us_screen.h"
#include "presentation/screens/contact_us/widgets/contact_us_widget.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/server_html_probe.h"
#include "support/typing.h"
#include "support/url_catcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

using Json = nlohmann::json;

namespace {
// The texts for one filling of the contact form. Tests build it with plain braces, so the order of
// the members is the order of the arguments; an empty string leaves that field blank.
struct Typed
{
    QString name, email, phone, title, message;
};
} // namespace

// The contact form and the content pages in the real window against the demo server.
class TestSupportPages : public QObject, ScreenFixture
{
    Q_OBJECT

    ContactUsScreen* contact() const { return qobject_cast<ContactUsScreen*>(top()); }

    // Types each text into its field in form order. It does not clear a field first, so it is
    // meant for a freshly opened page. The QVERIFY inside returns from this helper alone, so a
    // calling test runs on after a failure here.
    void fill(const Typed& t)
    {
        ContactUsScreen* page = contact();
        QVERIFY(page);
        const std::pair<ContactUsWidget*, QString> fields[] = {
            { page->nameField(), t.name },       { page->emailField(), t.email },
            { page->phoneField(), t.phone },     { page->titleField(), t.title },
            { page->messageField(), t.message },
        };
        for (const auto& [w, text] : fields) {
            // Taken as a plain QWidget because the message field is a multi-line text edit, while
            // typing works the same way for all five.
            QWidget* editor = w->field()->editor();
            editor->setFocus();
            typeText(editor, text);
        }
    }

    // The contact page over the profile, as its menu opens it.
    void openContact()
    {
        openWindow(Routes::userProfile, {}, QSize(800, 600));
        nav()->pushNamed(Routes::contactUs);
        QVERIFY(contact());
    }

    // Gives one entry for each field in form order, with an empty string where no error shows. The
    // list thus has five entries whatever happens, and the position tells which field an error
    // belongs to.
    static QStringList shownErrors(ContactUsScreen* page)
    {
        QStringList out;
        for (ContactUsWidget* w : { page->nameField(), page->emailField(), page->phoneField(),
                                    page->titleField(), page->messageField() })
            out << w->field()->errorText().value_or(QString());
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void contactFormShowsEveryMessageAndSendsNothing()
    {
        openContact();
        // Four fields break a rule each: a name of two letters, an address whose domain has no
        // dot, a phone of twelve digits starting with 9, and an empty title. The message is valid,
        // so the last expected error is empty.
        fill({ QStringLiteral("مه"), QStringLiteral("maha@darvel"), QStringLiteral("966512345678"), QString(),
               QStringLiteral("نص الرسالة") });
        click(QStringLiteral("contactSend"));
        QCOMPARE(shownErrors(contact()),
                 QStringList({ "الاسم يجب أن يكون 3 أحرف على الأقل", "يرجى إدخال بريد إلكتروني صحيح",
                               "يرجى إدخال رقم جوال صحيح (يبدأ بـ 5 أو 05 ويتكون من 10 أرقام)",
                               "العنوان مطلوب", "" }));
        // Lets queued work run before the log is read, so that a request started by the click has
        // a chance to show up.
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "POST", "contact-us").empty());
        QCOMPARE(nav()->topRoute(), Routes::contactUs);
    }

    void acceptedMessageThanksAndCloses()
    {
        openContact();
        // The message is a multi-line field of six lines.
        QVERIFY(contact()->messageField()->field()->textEdit());
        // The message has a blank at each end on purpose: the form compared below must still
        // contain both, so trimming anywhere on the way would fail the test.
        fill({ QStringLiteral("مها علي"), QStringLiteral("maha@darvel.academy"), QStringLiteral("0512345678"),
               QStringLiteral("سؤال عن دورة"), QStringLiteral(" أريد معرفة موعد البدء ") });
        click(QStringLiteral("contactSend"));
        // A single route left means that the contact page has closed. That happens after the
        // server has accepted the message, so the log can be read at once.
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::userProfile }));
        const Json sent = requestsTo(m_server, "POST", "contact-us");
        QCOMPARE(sent.size(), size_t(1));
        // Five form fields in their order, exactly as typed.
        QCOMPARE(sent[0]["form"],
                 Json::parse(R"([["name","مها علي"],["email","maha@darvel.academy"],)"
                             R"(["phone","0512345678"],["title","سؤال عن دورة"],)"
                             R"(["message"," أريد معرفة موعد البدء "]])"));
        // Only the start is compared, because a multipart header goes on with a boundary text.
        QVERIFY(headerOf(sent[0], "Content-Type").value_or(QString()).startsWith("multipart/form-data"));
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("شكرا لك سوف يتم التواصل فى اقرب وقت")));
    }

    void otherAnswersLeaveTheFormFilled_data()
    {
        // The fault is kept as JSON text, which the test parses just before handing it to the
        // server.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("snack"); // empty: no snack at all
        // A 200 is not taken as acceptance even though its body says status true: the page stays
        // open and no snack appears.
        QTest::newRow("200 instead of 201")
            << R"({"method":"POST","path":"contact-us","times":1,"status":200,"json":{"status":true,"message":"ok"}})"
            << "";
        QTest::newRow("refused")
            << R"({"method":"POST","path":"contact-us","times":1,"status":422,"json":{"status":false,"message":"تعذر الإرسال"}})"
            << "تعذر الإرسال";
    }

    void otherAnswersLeaveTheFormFilled()
    {
        QFETCH(QString, fault);
        QFETCH(QString, snack);
        openContact();
        // The phone is given in its short form, nine digits starting with 5. It passes the check,
        // as the request does go out; the accepted message above uses the form starting with 05.
        fill({ QStringLiteral("مها علي"), QStringLiteral("maha@darvel.academy"), QStringLiteral("512345678"),
               QStringLiteral("سؤال"), QStringLiteral("رسالة") });
        // Has to be set before the click, since it changes the answer to the next matching
        // request.
        m_server.setFault(Json::parse(fault.toStdString()));
        click(QStringLiteral("contactSend"));
        // Without a snack in the first row there is nothing on screen to wait for, so the logged
        // request is the signal that the click has taken effect.
        QTRY_COMPARE(requestsTo(m_server, "POST", "contact-us").size(), size_t(1));
        if (!snack.isEmpty())
            QTRY_VERIFY(snackMessages().contains(snack));
        QCoreApplication::processEvents();
        QCOMPARE(nav()->topRoute(), Routes::contactUs);
        // Checked after the events have run, because an absence proves little while an answer may
        // still be on its way.
        if (snack.isEmpty())
            QVERIFY(snackMessages().isEmpty());
        QCOMPARE(contact()->nameField()->text(), QStringLiteral("مها علي"));
        QCOMPARE(contact()->messageField()->text(), QStringLiteral("رسالة"));
    }

    void contentPages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        // The key is the last part of the request path, so this row asks for page/about; the title
        // is expected back from the server.
        QTest::newRow("about") << "about"
                               << "عن التطبيق";
        QTest::newRow("terms") << "terms-conditions"
                               << "الشروط والأحكام";
    }

    void contentPages()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        openWindow(Routes::layout, {}, QSize(800, 600));
        nav()->pushNamed(Routes::cmsPage, CmsPageArrguments { key });
        auto* page = qobject_cast<CmsScreen*>(top());
        QVERIFY(page);
        // The progress ring shows until the page arrives.
        QCOMPARE(page->area()->shown(), LoadingAndError::Shown::loading);
        // Waiting here runs the event loop, which is what lets the answer arrive. The check for
        // the ring therefore has to stand before it and must not wait.
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        QCOMPARE(requestsTo(m_server, "GET", "page/" + key.toStdString()).size(), size_t(1));
        QCOMPARE(page->appBar()->title(), title);
        QVERIFY(!page->browser()->toPlainText().trimmed().isEmpty());
        QVERIFY(page->browser()->isVisible());
    }

    void contentPageWithoutDataIsEmpty()
    {
        // The answer reports success but has no data. That counts as a loaded page with an empty
        // title and text, not as an error. The fault is set before the window opens because
        // opening the page sends the request.
        m_server.setFault(
            Json::parse(R"({"method":"GET","path":"page/about","times":1,"json":{"status":true}})"));
        openWindow(Routes::cmsPage, CmsPageArrguments { QStringLiteral("about") }, QSize(800, 600));
        auto* page = qobject_cast<CmsScreen*>(top());
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        QCOMPARE(page->appBar()->title(), QString());
        QCOMPARE(page->browser()->toPlainText(), QString());
    }

    void contentPageThatFailsShowsTheErrorAlone()
    {
        m_server.setFault(Json::parse(R"({"method":"GET","path":"page/about","times":1,"status":500})"));
        openWindow(Routes::cmsPage, CmsPageArrguments { QStringLiteral("about") }, QSize(800, 600));
        auto* page = qobject_cast<CmsScreen*>(top());
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::error);
        // The error covers the whole page: no top bar.
        QVERIFY(!page->appBar()->isVisible());
    }

    // A page's links open in the browser or the mail client; other schemes are not followed.
    void contentLinks_data() { addServerLinkRows(); }

    void contentLinks()
    {
        QFETCH(QString, href);
        QFETCH(bool, opened);
        openWindow(Routes::cmsPage, CmsPageArrguments { QStringLiteral("about") }, QSize(800, 600));
        auto* page = qobject_cast<CmsScreen*>(top());
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        UrlCatcher catcher(QUrl(href).scheme());
        // The signal is emitted directly, so the link need not occur in the page's HTML. The
        // catcher is created first, for the scheme of this link, to be in place when the handler
        // runs.
        Q_EMIT page->browser()->anchorClicked(QUrl(href));
        QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
    }

    // Where a resource named in server HTML may come from: the network over https (http on a
    // loopback host), relative addresses on the academy's host, the bundled resources; never this
    // machine's files or shares.
    void serverHtmlSources_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("loadedFrom"); // "" when refused
        // Data functions run after initTestCase(), so the server is up and its address known. The
        // root ends with a slash: "/dev/zero" is expected as root + "dev/zero".
        const QString root = m_server.root();
        QTest::newRow("https") << "https://cdn.darvel.academy/a.png"
                               << "https://cdn.darvel.academy/a.png";
        QTest::newRow("loopback http") << root + "uploads/a.png" << root + "uploads/a.png";
        QTest::newRow("relative path: the academy's host") << "uploads/a.png" << root + "uploads/a.png";
        QTest::newRow("absolute path: the academy's host, not this disk") << "/dev/zero" << root + "dev/zero";
        QTest::newRow("bundled") << "qrc:/assets/images/logo.png"
                                 << "qrc:/assets/images/logo.png";
        QTest::newRow("file URL") << "file:///etc/passwd"
                                  << "";
        QTest::newRow("file URL to a share") << "file://server/share/a.png"
                                             << "";
        // Written without escapes this is \\server\share\a.png, the Windows form of the share in
        // the row above.
        QTest::newRow("windows share") << "\\\\server\\share\\a.png"
                                       << "";
        QTest::newRow("windows path") << "C:\\Users\\a.png"
                                      << "";
        // QUrl reads this as a URL with the scheme "c" and the path /Users/a.png. It is thus not a
        // relative address and must not be placed under the academy's host.
        QTest::newRow("drive letter URL") << "c:/Users/a.png"
                                          << "";
        QTest::newRow("plain http elsewhere") << "http://example.com/a.png"
                                              << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("ftp") << "ftp://example.com/a.png"
                             << "";
    }

    void serverHtmlSources()
    {
        QFETCH(QString, src);
        QFETCH(QString, loadedFrom);
        const std::optional<QUrl> source = ServerHtmlView::allowedSource(QUrl(src));
        // A refused source is an empty optional, turned into "" here to match the table.
        QCOMPARE(source ? source->toString() : QString(), loadedFrom);
    }

    // A content page whose HTML names local files shows without them (and without hanging on a
    // device file): no picture of the page keeps a local name, nothing local is read, and its
    // picture from the academy's host arrives through the image cache.
    void contentPageLoadsNothingLocal()
    {
        // Stays until the end of the test, so the directory named in the HTML exists during all
        // the checks.
        QTemporaryDir dir;
        const QString remote = m_server.root() + QStringLiteral("uploads/avatars/1.png");
        const QString html = htmlNamingLocalFiles(dir.path(), remote, QStringLiteral("نص الصفحة"));
        QVERIFY(!html.isEmpty());
        Json fault = Json::parse(R"({"method":"GET","path":"page/about","times":1})");
        // The HTML is put in as a value and not pasted into the JSON text, which leaves the
        // quoting of its quotes and line breaks to the library.
        fault["json"] = { { "data", { { "title", "عن التطبيق" }, { "content", html.toStdString() } } } };
        m_server.setFault(fault);
        openWindow(Routes::cmsPage, CmsPageArrguments { QStringLiteral("about") }, QSize(800, 600));
        auto* page = qobject_cast<CmsScreen*>(top());
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        QTextDocument* doc = page->browser()->document();
        // The picture arrives later than the page, hence the wait. A missing image has width 0, so
        // a width above 1 rules out that and a one-pixel picture.
        QTRY_VERIFY(doc->resource(QTextDocument::ImageResource, QUrl(remote)).value<QImage>().width() > 1);
        QVERIFY(page->browser()->toPlainText().contains(QStringLiteral("نص الصفحة")));
        // Every picture's name is the academy's host or nothing, and none is the picture on this disk.
        verifyNothingLocal(doc, m_server.root(), remote);
        // A failed check inside the helper ends only the helper, so the failure has to be asked
        // for here to stop the test.
        if (QTest::currentTestFailed())
            return;
        // The page is painted as the user sees it, pictures and all, without reading the disk.
        QVERIFY(!m_app->grab().isNull());
    }

    void screenshots_data() { addShotWidths({ 800, 1400 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        openWindow(Routes::cmsPage, CmsPageArrguments { QStringLiteral("terms-conditions") },
                   QSize(width, width * 5 / 8));
        auto* page = qobject_cast<CmsScreen*>(top());
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/cms-%1.png").arg(width)));
        nav()->pushNamed(Routes::contactUs);
        // The narrow shot shows the form with its error messages: the name is too short, the
        // address incomplete and the phone empty. The wide shot shows the form untouched.
        if (width == 800) {
            fill({ QStringLiteral("مه"), QStringLiteral("maha@darvel"), QString(), QStringLiteral("سؤال"),
                   QStringLiteral("نص الرسالة") });
            click(QStringLiteral("contactSend"));
        }
        // Gives the pushed page, and any errors just raised, time to be laid out and painted
        // before the grab.
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/contact-%1.png").arg(width)));
    }
};

QTEST_MAIN(TestSupportPages)
#include "tst_support_pages.moc"

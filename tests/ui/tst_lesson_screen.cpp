#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/holders.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/divider_line.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/componants/server_html_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/cubit/lesson_cubit.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/widgets/lesson_content_widget.h"
#include "presentation/screens/lesson/widgets/text_widget.h"
#include "presentation/screens/web_page/web_page_screen.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/server_html_probe.h"
#include "support/url_catcher.h"

#include <QApplication>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

using Json = nlohmann::json;

namespace {
// The rows of the lesson's column from top to bottom: "block:TYPE" or "line".
QStringList rowsOf(LessonScreen* page)
{
    QList<QWidget*> rows;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (qobject_cast<LessonContentWidget*>(w) || qobject_cast<DividerLine*>(w))
            rows << w;
    // Created top to bottom; a block that shows nothing shares its place with the line below it.
    std::stable_sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QStringList out;
    for (QWidget* w : rows)
        if (auto* block = qobject_cast<LessonContentWidget*>(w))
            out << QStringLiteral("block:") + block->block().type.value_or(QStringLiteral("-"));
        else
            out << QStringLiteral("line");
    return out;
}

// A lesson reply of these blocks, once, for lesson 101.
Json lessonFault(const Json& blocks)
{
    Json fault = Json::parse(R"({"method":"GET","path":"lesson/101","times":1})");
    fault["json"] = { { "status", true }, { "data", blocks } };
    return fault;
}
} // namespace

// The lesson page in the real window against the demo server.
class TestLessonScreen : public QObject, ScreenFixture
{
    Q_OBJECT

    LessonScreen* page() const { return qobject_cast<LessonScreen*>(top()); }

    // The lesson over the layout, as the course outline opens it, shown once its request ended.
    LessonScreen* openLesson(const QString& id, QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::lesson, LessonArgs { id });
        LessonScreen* lesson = page();
        if (!lesson)
            return nullptr;
        // The progress ring shows until the lesson arrives.
        if (lesson->area()->shown() != LoadingAndError::Shown::loading)
            return nullptr;
        if (!QTest::qWaitFor([&] { return lesson->area()->shown() != LoadingAndError::Shown::loading; }))
            return nullptr;
        // The blocks show, and are laid out, once the window has handled their arrival.
        if (!QTest::qWaitFor([&] {
                const QList<LessonContentWidget*> blocks = lesson->blockViews();
                return std::all_of(blocks.begin(), blocks.end(), [](QWidget* w) { return w->isVisible(); });
            }))
            return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return lesson;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void blocksInTheOrderOfTheReplyWithLinesBetween()
    {
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        QCOMPARE(lesson->area()->shown(), LoadingAndError::Shown::child);
        QCOMPARE(lesson->lessonId(), QStringLiteral("101"));
        QCOMPARE(lesson->appBar()->title(), QStringLiteral("ملزمة الشرح"));
        QCOMPARE(requestsTo(m_server, "GET", "lesson/101").size(), size_t(1));
        QVERIFY(snackMessages().isEmpty());
        // The reply's order (its "sort" says 1, 3, 2, ...), one line between two blocks.
        QCOMPARE(
            rowsOf(lesson),
            QStringList({ "block:text", "line", "block:video", "line", "block:video", "line", "block:image",
                          "line", "block:audio", "line", "block:file", "line", "block:exam" }));
        QCOMPARE(lesson->blockViews().size(), 7);
        QCOMPARE(int(lesson->lessonList().size()), 7);
        QCOMPARE(lesson->lessonList()[1].sort, std::optional<std::int64_t>(3));
        QVERIFY(qobject_cast<TextWidget*>(lesson->blockViews()[0]->view()));
        QVERIFY(lesson->blockViews()[3]->view());
        QCOMPARE(LessonCubit::get(lesson).state().is<LessonSuccess>(), true);
    }

    // Only the six types, spelt exactly, have a view; the others keep their place and show nothing,
    // so two lines can stand one above the other.
    void blocksOfUnknownTypesShowNothing_data()
    {
        QTest::addColumn<QString>("type"); // "null" for a JSON null
        QTest::newRow("capital T") << "Text";
        QTest::newRow("all capitals") << "IMAGE";
        QTest::newRow("other kind") << "quiz";
        QTest::newRow("empty") << "";
        QTest::newRow("null") << "null";
    }

    void blocksOfUnknownTypesShowNothing()
    {
        QFETCH(QString, type);
        const Json odd = type == QLatin1String("null") ? Json(nullptr) : Json(type.toStdString());
        m_server.setFault(lessonFault(Json::array({
            { { "type", "text" }, { "content", "<p>قبل</p>" } },
            { { "type", odd }, { "content", "<p>نص لا يظهر</p>" } },
            { { "type", "image" }, { "content", "uploads/courses/1.png" } },
        })));
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        const QList<LessonContentWidget*> blocks = lesson->blockViews();
        QCOMPARE(blocks.size(), 3);
        QVERIFY(blocks[0]->view());
        QVERIFY(!blocks[1]->view());
        QCOMPARE(blocks[1]->height(), 0);
        QVERIFY(blocks[2]->view());
        const QList<DividerLine*> lines = lesson->findChildren<DividerLine*>();
        QCOMPARE(lines.size(), 2);
        // The two lines touch: nothing stands between them.
        QList<int> tops { lines[0]->y(), lines[1]->y() };
        std::sort(tops.begin(), tops.end());
        QCOMPARE(tops[1] - tops[0], lines[0]->height());
        QVERIFY(!lesson->grab().isNull());
    }

    void emptyLessonShowsNoBlockAndNoLine()
    {
        m_server.setFault(lessonFault(Json::array()));
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        QCOMPARE(lesson->area()->shown(), LoadingAndError::Shown::child);
        QVERIFY(lesson->blockViews().isEmpty());
        QVERIFY(lesson->findChildren<DividerLine*>().isEmpty());
        QVERIFY(snackMessages().isEmpty());
    }

    // A lesson that cannot be loaded: the failure snack, then the error text in place of the
    // blocks; the top bar stays so the user can go back.
    void failedLessonShowsTheError_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("snack");
        QTest::newRow("unknown lesson") << "999999" << QString() << "الدرس غير موجود";
        QTest::newRow("another shape")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"json":{"data":{"type":"text"}}})"
            << "Unexpected response from the server.";
        QTest::newRow("server error") << "101"
                                      << R"({"method":"GET","path":"lesson/101","times":1,"status":500})"
                                      << "";
    }

    void failedLessonShowsTheError()
    {
        QFETCH(QString, id);
        QFETCH(QString, fault);
        QFETCH(QString, snack);
        if (!fault.isEmpty())
            m_server.setFault(Json::parse(fault.toStdString()));
        LessonScreen* lesson = openLesson(id);
        QVERIFY(lesson);
        QCOMPARE(lesson->area()->shown(), LoadingAndError::Shown::error);
        QTRY_COMPARE(snackMessages().size(), 1);
        if (!snack.isEmpty())
            QCOMPARE(snackMessages().front(), snack);
        QVERIFY(lesson->appBar()->isVisible());
        QVERIFY(lesson->blockViews().isEmpty());
        // No retry of its own: one request.
        QCoreApplication::processEvents();
        QCOMPARE(requestsTo(m_server, "GET", "lesson/" + id.toStdString()).size(), size_t(1));
        click(lesson->appBar()->backButton());
        QTRY_COMPARE(nav()->topRoute(), Routes::layout);
    }

    // The picture across the card's whole width, 200 high, covering the box, on a flat card.
    void imageBlockGeometry_data() { addShotWidths({ 1000, 1600 }); }

    void imageBlockGeometry()
    {
        QFETCH(int, width);
        LessonScreen* lesson = openLesson(QStringLiteral("101"), QSize(width, 800));
        QVERIFY(lesson);
        LessonContentWidget* block = lesson->blockViews()[3];
        QCOMPARE(block->block().type, std::optional<QString>(QStringLiteral("image")));
        auto* card = qobject_cast<RoundedBox*>(block->view());
        QVERIFY(card);
        auto* image = card->findChild<NetworkImagesWidgets*>(QStringLiteral("lessonImage"));
        QVERIFY(image);
        QCOMPARE(image->url(), m_server.root() + QStringLiteral("uploads/courses/1.png"));
        QCOMPARE(image->fit(), NetworkImagesWidgets::Fit::cover);
        QCOMPARE(image->height(), ui::dp(200));
        QCOMPARE(image->width(), card->width());
        QCOMPARE(card->width(), block->width());
        // Full width of the lesson's column, which is never narrower than the text beside it.
        QCOMPARE(block->width(), lesson->blockViews()[0]->width());
        QTRY_COMPARE(image->state(), NetworkImagesWidgets::State::loaded);
        // A decorative picture: not announced and not a Tab stop.
        QVERIFY(image->accessibleName().isEmpty());
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    }

    void textBlockAtSize15AsTallAsItsText()
    {
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        auto* text = qobject_cast<TextWidget*>(lesson->blockViews()[0]->view());
        QVERIFY(text);
        ServerHtmlView* browser = text->browser();
        QCOMPARE(browser->font().pixelSize(), ui::font(15, 400).pixelSize());
        QCOMPARE(browser->document()->defaultFont().pixelSize(), browser->font().pixelSize());
        QVERIFY(browser->toPlainText().contains(QStringLiteral("مرحباً بك في الدورة")));
        // Nothing is hidden inside the block: the page scrolls, not the text.
        QCOMPARE(browser->verticalScrollBar()->maximum(), 0);
        QVERIFY(browser->height() >= qCeil(browser->document()->size().height()));
        QVERIFY(browser->document()->size().height() > 3 * browser->fontMetrics().height());
        // A narrower window wraps the text anew, and the block grows with it.
        const int before = browser->height();
        m_app->resize(420, 800);
        QTRY_VERIFY(browser->height() > before);
        QCOMPARE(browser->verticalScrollBar()->maximum(), 0);
    }

    // Links of a text block open in a web page inside the window, a mail address in the mail client;
    // other schemes are not followed.
    void textLinks_data() { addServerLinkRows(); }

    void textLinks()
    {
        QFETCH(QString, href);
        QFETCH(bool, opened);
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        auto* text = qobject_cast<TextWidget*>(lesson->blockViews()[0]->view());
        QVERIFY(text);
        const QUrl url(href);
        UrlCatcher catcher(url.scheme());
        Q_EMIT text->browser()->anchorClicked(url);
        if (opened && WebPageScreen::opens(url)) {
            QCOMPARE(nav()->topRoute(), Routes::webPage);
            QCOMPARE(qobject_cast<WebPageScreen*>(top())->url().host(), url.host());
            QCOMPARE(catcher.opened.size(), 0);
        } else {
            QCOMPARE(nav()->topRoute(), Routes::lesson);
            QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
        }
    }

    // The lesson's own link from the keyboard, as a user reaches it: Tab onto the text block (marked),
    // Tab again onto its link, then Enter.
    void textLinkFromTheKeyboard()
    {
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        auto* text = qobject_cast<TextWidget*>(lesson->blockViews()[0]->view());
        QVERIFY(text);
        ServerHtmlView* browser = text->browser();
        for (int i = 0; i < 20 && QApplication::focusWidget() != browser; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_app.get(),
                            Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(browser));
        QVERIFY(FocusRing::of(browser) && FocusRing::of(browser)->isVisible());
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(browser));
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("دليل الطالب"));
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(nav()->topRoute(), Routes::webPage);
        QCOMPARE(qobject_cast<WebPageScreen*>(top())->url(),
                 QUrl(QStringLiteral("https://darvel.academy/guide")));
    }

    // A text block whose HTML names local files shows without them: no picture keeps a local name,
    // nothing of this machine is read, and its picture from the academy's host arrives.
    void textBlockLoadsNothingLocal()
    {
        QTemporaryDir dir;
        const QString remote = m_server.root() + QStringLiteral("uploads/avatars/1.png");
        const QString html = htmlNamingLocalFiles(dir.path(), remote, QStringLiteral("نص الدرس"));
        QVERIFY(!html.isEmpty());
        m_server.setFault(
            lessonFault(Json::array({ { { "type", "text" }, { "content", html.toStdString() } } })));
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        auto* text = qobject_cast<TextWidget*>(lesson->blockViews()[0]->view());
        QVERIFY(text);
        QTextDocument* doc = text->browser()->document();
        QTRY_VERIFY(doc->resource(QTextDocument::ImageResource, QUrl(remote)).value<QImage>().width() > 1);
        QVERIFY(text->browser()->toPlainText().contains(QStringLiteral("نص الدرس")));
        verifyNothingLocal(doc, m_server.root(), remote);
        if (QTest::currentTestFailed())
            return;
        // The block grew to hold the picture that arrived.
        QTRY_VERIFY(text->browser()->height() >= qCeil(doc->size().height()));
        QVERIFY(!m_app->grab().isNull());
    }

    // The wheel over a text block scrolls the lesson, as anywhere else on the page.
    void wheelOverTextScrollsThePage()
    {
        // A lesson longer than the window.
        Json blocks = Json::array();
        for (int i = 0; i < 40; ++i)
            blocks.push_back(
                { { "type", "text" },
                  { "content", "<p>فقرة من الدرس تشرح فكرة واحدة بوضوح.</p><p>ومثال عليها.</p>" } });
        m_server.setFault(lessonFault(blocks));
        LessonScreen* lesson = openLesson(QStringLiteral("101"));
        QVERIFY(lesson);
        auto* scroll = lesson->findChild<QScrollArea*>(QStringLiteral("lessonScroll"));
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto* text = qobject_cast<TextWidget*>(lesson->blockViews()[0]->view());
        QWidget* viewport = text->browser()->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        LessonScreen* lesson = openLesson(QStringLiteral("101"), QSize(width, width * 5 / 8));
        QVERIFY(lesson);
        auto* image = lesson->findChild<NetworkImagesWidgets*>(QStringLiteral("lessonImage"));
        QTRY_COMPARE(image->state(), NetworkImagesWidgets::State::loaded);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/lesson-%1.png").arg(width)));
        // Scrolled to the picture.
        auto* scroll = lesson->findChild<QScrollArea*>(QStringLiteral("lessonScroll"));
        scroll->ensureWidgetVisible(image, 0, 0);
        QTest::qWait(50);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/lesson-%1-image.png").arg(width)));
    }
};

QTEST_MAIN(TestLessonScreen)
#include "tst_lesson_screen.moc"

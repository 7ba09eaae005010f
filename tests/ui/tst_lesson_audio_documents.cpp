#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "data/sources/local/cache_helper.h"
#include "data/sources/local/playback_memory.h"
#include "platform/video/video_engine.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/pdf_reader_screen.h"
#include "presentation/screens/lesson/widgets/audio_widget.h"
#include "presentation/screens/lesson/widgets/lesson_content_widget.h"
#include "presentation/screens/lesson/widgets/pdf_file_widget.h"
#include "presentation/shared/tap_handler.h"
#include "support/screen_fixture.h"
#include "support/url_catcher.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMenu>
#include <QPdfView>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using Json = nlohmann::json;

namespace {
// A lesson reply of these blocks, once, for lesson 101.
Json lessonFault(const Json& blocks)
{
    Json fault = Json::parse(R"({"method":"GET","path":"lesson/101","times":1})");
    fault["json"] = { { "status", true }, { "data", blocks } };
    return fault;
}

constexpr int kMediaWaitMs = 15000;
} // namespace

// The audio block, the document block and the document reader in the real window against the demo
// server. Sound goes nowhere: the media back-end's sinks for real devices are ranked out, so its
// automatic choice falls to the null sink, as on a machine without a sound card.
class TestLessonAudioDocuments : public QObject, ScreenFixture
{
    Q_OBJECT

    LessonScreen* lessonPage() const { return qobject_cast<LessonScreen*>(top()); }

    // The lesson over the layout, shown once its blocks are laid out.
    LessonScreen* openLesson(QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        LessonScreen* lesson = lessonPage();
        if (!lesson
            || !QTest::qWaitFor([&] { return lesson->area()->shown() == LoadingAndError::Shown::child; }))
            return nullptr;
        if (!QTest::qWaitFor(
                [&] { return !lesson->blockViews().isEmpty() && lesson->blockViews().back()->isVisible(); }))
            return nullptr;
        return lesson;
    }

    AudioWidget* audioOf(LessonScreen* lesson) const
    {
        return lesson ? lesson->findChild<AudioWidget*>() : nullptr;
    }

    // The audio block of a lesson of one block at `content`, shown.
    AudioWidget* openAudio(const QString& content)
    {
        m_server.setFault(
            lessonFault(Json::array({ { { "type", "audio" }, { "content", content.toStdString() } } })));
        LessonScreen* lesson = openLesson();
        AudioWidget* audio = audioOf(lesson);
        if (audio)
            lesson->findChild<QScrollArea*>()->ensureWidgetVisible(audio);
        return audio;
    }

    static bool waitReady(AudioWidget* audio)
    {
        return QTest::qWaitFor([audio] { return audio->shown() != AudioWidget::Shown::loading; },
                               kMediaWaitMs)
            && audio->shown() == AudioWidget::Shown::ready;
    }

    PdfReaderScreen* reader() const { return qobject_cast<PdfReaderScreen*>(top()); }

    // Closes the window, so its blocks keep where they were, and leaves the store open.
    void closeWindowKeepingTheStore()
    {
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv(
            "GST_PLUGIN_FEATURE_RANK",
            "pulsesink:NONE,alsasink:NONE,jackaudiosink:NONE,oss4sink:NONE,osssink:NONE,pipewiresink:NONE,"
            "pulsedeviceprovider:NONE,alsadeviceprovider:NONE,pipewiredeviceprovider:NONE");
        VideoEngine::initialize();
        QVERIFY(startServer());
    }
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    // The lesson's audio block loads the demo academy's file: a ring first, then the controls with
    // the file's length; the seek bar runs right to left.
    void audioLoadsToTheReadyDisplay()
    {
        LessonScreen* lesson = openLesson();
        QVERIFY(lesson);
        AudioWidget* audio = audioOf(lesson);
        QVERIFY(audio);
        QCOMPARE(lesson->blockViews()[4]->view(), static_cast<QWidget*>(audio));
        QCOMPARE(lesson->blockViews()[4]->blockKey(), PlaybackMemory::blockKey(QStringLiteral("101"), 4));
        QCOMPARE(audio->source().toString(), m_server.root() + QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(waitReady(audio));
        QVERIFY(qAbs(*audio->duration() - 2000) <= 100);
        QCOMPARE(audio->durationLabel()->text(), QStringLiteral("0:02"));
        QCOMPARE(audio->positionLabel()->text(), QStringLiteral("0:00"));
        QCOMPARE(audio->seekBar()->maximum(), int(*audio->duration()));
        QCOMPARE(audio->seekBar()->layoutDirection(), Qt::RightToLeft);
        // The position under the start of the bar (right), the length under its end.
        QVERIFY(audio->positionLabel()->mapTo(audio, QPoint()).x()
                > audio->durationLabel()->mapTo(audio, QPoint()).x());
        QCOMPARE(audio->speedButton()->text(), QStringLiteral("x1"));
        QVERIFY(audio->playButton()->isVisible());
        QVERIFY(!audio->pauseButton()->isVisible());
        QVERIFY(!audio->replayButton()->isVisible());
        QVERIFY(!audio->errorRow()->isVisible());
        QVERIFY(!audio->startOverButton()->isVisible());
        QCOMPARE(audio->volumeIconName(), QStringLiteral("volume_up"));
    }

    void speedCycleFromTheLabel()
    {
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            click(audio->speedButton());
            shown << audio->speedButton()->text();
            QCOMPARE(audio->player()->playbackRate(), audio->speed());
            QCOMPARE(PlaybackMemory::speed(), audio->speed());
        }
        QCOMPARE(shown, QStringList({ "x1.5", "x2", "x1" }));
        QCOMPARE(audio->speedButton()->accessibleName(), QStringLiteral("سرعة التشغيل x1"));
    }

    // The volume menu opens under its button with the upright slider; the icon follows the volume.
    void volumeIcon_data()
    {
        QTest::addColumn<int>("step"); // of five
        QTest::addColumn<QString>("icon");
        QTest::newRow("silent") << 0 << "volume_off";
        QTest::newRow("0.2") << 1 << "volume_up";
        QTest::newRow("full") << 5 << "volume_up";
    }

    void volumeIcon()
    {
        QFETCH(int, step);
        QFETCH(QString, icon);
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        QVERIFY(!audio->volumSlider());
        QString seenIcon;
        double seenVolume = -1;
        bool upright = false, under = false;
        // The menu keeps its own loop while open: act inside it, then close it.
        QTimer::singleShot(200, audio, [&] {
            if (VolumSlider* slider = audio->volumSlider()) {
                upright = slider->slider()->orientation() == Qt::Vertical
                    && !slider->slider()->invertedAppearance() && slider->slider()->maximum() == 5;
                const QPoint below
                    = audio->volumeButton()->mapToGlobal(QPoint(0, audio->volumeButton()->height()));
                under = audio->volumeMenu()->geometry().top() >= below.y() - 2;
                slider->slider()->setValue(step == 5 ? 0 : 5);
                slider->slider()->setValue(step);
                seenIcon = audio->volumeIconName();
                seenVolume = audio->player()->audioOutput()->volume();
                QCOMPARE(slider->value(), step / 5.0);
            }
            audio->volumeMenu()->close();
        });
        click(audio->volumeButton());
        QTRY_VERIFY(!audio->volumeMenu()->isVisible());
        QVERIFY(upright);
        QVERIFY(under);
        QCOMPARE(seenIcon, icon);
        QVERIFY(qAbs(seenVolume - step / 5.0) < 0.001);
        QCOMPARE(audio->volume(), step / 5.0);
    }

    // Played to its end: the replay button shows; it returns the bar to the start and plays again.
    void playToTheEndThenReplay()
    {
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        audio->player()->setPosition(*audio->duration() - 300);
        click(audio->playButton());
        QTRY_VERIFY_WITH_TIMEOUT(audio->replayButton()->isVisible(), kMediaWaitMs);
        QCOMPARE(audio->player()->mediaStatus(), QMediaPlayer::EndOfMedia);
        QVERIFY(audio->seekBar()->value() > 1000);
        click(audio->replayButton());
        QVERIFY(audio->seekBar()->value() < 500);
        QCOMPARE(audio->positionLabel()->text(), QStringLiteral("0:00"));
        QTRY_VERIFY_WITH_TIMEOUT(audio->pauseButton()->isVisible(), kMediaWaitMs);
        QVERIFY(!audio->replayButton()->isVisible());
    }

    // An address that answers 404: the error row with its retry, which loads the audio anew.
    void missingAudioShowsTheErrorRow()
    {
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/missing.wav"));
        QVERIFY(audio);
        QTRY_COMPARE_WITH_TIMEOUT(audio->shown(), AudioWidget::Shown::failed, kMediaWaitMs);
        QVERIFY(audio->errorRow()->isVisible());
        auto* text = audio->errorRow()->findChild<CustomText*>(QStringLiteral("audioErrorText"));
        QCOMPARE(text->text(), QStringLiteral("حدث خطأ في مقطع الصوت "));
        QCOMPARE(text->textColor(), AppColors::red());
        QVERIFY(audio->retryButton()->isVisible());
        QMediaPlayer* before = audio->player();
        click(audio->retryButton());
        QCOMPARE(audio->shown(), AudioWidget::Shown::loading);
        QVERIFY(audio->findChild<QWidget*>(QStringLiteral("audioLoading"))->isVisible());
        QVERIFY(audio->player() != before);
        QTRY_COMPARE_WITH_TIMEOUT(audio->shown(), AudioWidget::Shown::failed, kMediaWaitMs);
    }

    // A block's address that names a file of this machine is a path on the academy's host, never a
    // file read here.
    void localAudioAddressStaysOnTheAcademy()
    {
        AudioWidget* audio = openAudio(QStringLiteral("file:///etc/hostname"));
        QVERIFY(audio);
        QTRY_COMPARE_WITH_TIMEOUT(audio->shown(), AudioWidget::Shown::failed, kMediaWaitMs);
        QCOMPARE(audio->player()->source().scheme(), QStringLiteral("http"));
        QVERIFY(audio->player()->source().toString().startsWith(m_server.root()));
    }

    // Where the block was left (kept in the store by an earlier session) is where it continues, with
    // a way to start over that forgets it.
    void resumesWhereItWasLeft()
    {
        const QString url = m_server.root() + QStringLiteral("uploads/media/sample.wav");
        const QString key = PlaybackMemory::blockKey(QStringLiteral("101"), 0);
        const Json kept
            = Json::array({ { { "k", key.toStdString() }, { "u", url.toStdString() }, { "p", 1500 } } });
        QCoro::waitFor(
            CacheHelper::saveData(QStringLiteral("playbackPositions"), QString::fromStdString(kept.dump())));
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_env->dataDir()));
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        QCOMPARE(audio->seekBar()->value(), 1500);
        QCOMPARE(audio->positionLabel()->text(), QStringLiteral("0:01"));
        QVERIFY(audio->startOverButton()->isVisible());
        QCOMPARE(audio->startOverButton()->text(), QStringLiteral("البدء من جديد"));
        click(audio->startOverButton());
        QVERIFY(!audio->startOverButton()->isVisible());
        QCOMPARE(audio->seekBar()->value(), 0);
        QCOMPARE(PlaybackMemory::position(key, url), qint64(0));
        // Another block, or the same block at another address, does not resume.
        QCOMPARE(PlaybackMemory::position(PlaybackMemory::blockKey(QStringLiteral("101"), 1), url),
                 qint64(0));
    }

    // The block's keys, from the seek bar.
    void keyboard()
    {
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        QWidget* bar = audio->seekBar();
        bar->setFocus(Qt::TabFocusReason);
        QVERIFY(audio->toolTip().contains(QStringLiteral("مسافة")));
        QTest::keyClick(bar, Qt::Key_Space);
        QTRY_VERIFY(audio->pauseButton()->isVisible());
        QTest::keyClick(bar, Qt::Key_Space);
        QTRY_VERIFY(audio->playButton()->isVisible());
        QTest::keyClick(bar, Qt::Key_Down);
        QCOMPARE(audio->volume(), 0.8);
        QTest::keyClick(bar, Qt::Key_M);
        QCOMPARE(audio->volume(), 0.0);
        QCOMPARE(audio->volumeIconName(), QStringLiteral("volume_off"));
        QTest::keyClick(bar, Qt::Key_M);
        QCOMPARE(audio->volume(), 0.8);
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Up);
        QCOMPARE(audio->volume(), 1.0);
        QTest::keyClick(bar, '>');
        QCOMPARE(audio->speedButton()->text(), QStringLiteral("x1.25"));
        QTest::keyClick(bar, '<');
        QTest::keyClick(bar, '<');
        QCOMPARE(audio->speedButton()->text(), QStringLiteral("x0.75"));
        QCOMPARE(PlaybackMemory::speed(), 0.75);
        // Left is toward the end of a right-to-left bar: forward (to the end of this short file).
        QCOMPARE(audio->seekBar()->value(), 0);
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(audio->seekBar()->value(), int(*audio->duration()));
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(audio->seekBar()->value(), 0);
        // Enter and Space on a button press that button.
        audio->speedButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(audio->speedButton(), Qt::Key_Space);
        QCOMPARE(audio->speedButton()->text(), QStringLiteral("x0.75")); // 0.75 is not in the cycle
    }

    // The remembered speed applies to the next audio, also in a new session of the store.
    void speedSurvivesANewStoreSession()
    {
        AudioWidget* audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QVERIFY(waitReady(audio));
        click(audio->speedButton());
        QCOMPARE(audio->speed(), 1.5);
        closeWindowKeepingTheStore();
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_env->dataDir()));
        audio = openAudio(QStringLiteral("uploads/media/sample.wav"));
        QVERIFY(audio);
        QCOMPARE(audio->speedButton()->text(), QStringLiteral("x1.5"));
        QVERIFY(waitReady(audio));
        QCOMPARE(audio->player()->playbackRate(), 1.5);
    }

    // A lesson's document row: the icon, the name after the last "/", in the primary colour.
    void documentTitles_data()
    {
        QTest::addColumn<QString>("content"); // "null" for a JSON null
        QTest::addColumn<QString>("title");
        QTest::newRow("path") << "files/notes.pdf"
                              << "notes.pdf";
        QTest::newRow("no slash") << "notes.pdf"
                                  << "notes.pdf";
        QTest::newRow("null") << "null"
                              << "";
    }

    void documentTitles()
    {
        QFETCH(QString, content);
        QFETCH(QString, title);
        const Json value = content == QLatin1String("null") ? Json(nullptr) : Json(content.toStdString());
        m_server.setFault(lessonFault(Json::array({ { { "type", "file" }, { "content", value } } })));
        LessonScreen* lesson = openLesson();
        QVERIFY(lesson);
        auto* row = lesson->findChild<PdfFileWidget*>();
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->titleText()->textColor(), AppColors::primiry());
        QVERIFY(TapHandler::of(row->findChild<QWidget*>(QStringLiteral("pdfFileRow"))));
    }

    // Documents that are not PDFs go to the system's application; addresses that are not http(s)
    // go nowhere.
    void otherDocumentsOpenInTheSystem_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("opened");
        QTest::newRow("word document") << "uploads/media/notes.docx" << true;
        // A name of a local file or another scheme is a path on the academy's host.
        QTest::newRow("local file") << "file:///etc/passwd" << true;
        QTest::newRow("other scheme") << "smb://server/notes.docx" << true;
        QTest::newRow("http without a host") << "http:notes.docx" << false;
    }

    void otherDocumentsOpenInTheSystem()
    {
        QFETCH(QString, content);
        QFETCH(bool, opened);
        m_server.setFault(
            lessonFault(Json::array({ { { "type", "file" }, { "content", content.toStdString() } } })));
        LessonScreen* lesson = openLesson();
        QVERIFY(lesson);
        auto* row = lesson->findChild<PdfFileWidget*>();
        QVERIFY(row);
        UrlCatcher http(QStringLiteral("http")), file(QStringLiteral("file")), smb(QStringLiteral("smb"));
        click(row->findChild<QWidget*>(QStringLiteral("pdfFileRow")));
        QCOMPARE(http.opened.size(), opened ? 1 : 0);
        QVERIFY(file.opened.isEmpty());
        QVERIFY(smb.opened.isEmpty());
        if (opened) {
            QCOMPARE(http.opened.front().scheme(), QStringLiteral("http"));
            QCOMPARE(http.opened.front().host(), QUrl(m_server.root()).host());
        }
        QCOMPARE(nav()->topRoute(), Routes::lesson);
    }

    // The lesson's PDF opens in the reader: downloaded, its pages counted, paged, zoomed, and back.
    void pdfOpensInTheReader()
    {
        LessonScreen* lesson = openLesson();
        QVERIFY(lesson);
        auto* row = lesson->findChild<PdfFileWidget*>();
        QVERIFY(row);
        QCOMPARE(row->title(), QStringLiteral("sample.pdf"));
        click(row->findChild<QWidget*>(QStringLiteral("pdfFileRow")));
        QCOMPARE(nav()->topRoute(), Routes::pdfReader);
        PdfReaderScreen* page = reader();
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QStringLiteral("sample.pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(page->shown(), PdfReaderScreen::Shown::document, kMediaWaitMs);
        QCOMPARE(page->pageCount(), 3);
        QCOMPARE(page->pageText(), QStringLiteral("صفحة 1 من 3"));
        QVERIFY(!page->previousButton()->isEnabled());
        QTest::keyClick(page->view(), Qt::Key_PageDown);
        QTRY_COMPARE(page->pageText(), QStringLiteral("صفحة 2 من 3"));
        click(page->nextButton());
        QTRY_COMPARE(page->pageText(), QStringLiteral("صفحة 3 من 3"));
        QVERIFY(!page->nextButton()->isEnabled());
        QTest::keyClick(page->view(), Qt::Key_PageUp);
        QTRY_COMPARE(page->pageText(), QStringLiteral("صفحة 2 من 3"));
        const double before = page->zoom();
        // The keys work wherever the window's keyboard is.
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : m_app.get();
        QTest::keyClick(keys, Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(page->zoom() > before);
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(page->zoom() < before);
        UrlCatcher http(QStringLiteral("http"));
        click(page->openButton());
        QCOMPARE(http.opened,
                 QList<QUrl>({ QUrl(m_server.root() + QStringLiteral("uploads/media/sample.pdf")) }));
        QTest::keyClick(keys, Qt::Key_Escape);
        QCOMPARE(nav()->topRoute(), Routes::lesson);
    }

    // What the reader says when it cannot show the document, and its retry.
    void readerErrors_data()
    {
        QTest::addColumn<QString>("path"); // on the demo server, or a whole address
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << "uploads/media/missing.pdf"
                             << "تعذّر تحميل المستند";
        QTest::newRow("not a PDF") << "uploads/media/sample.wav"
                                   << "ليس مستند PDF";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "عنوانه غير مدعوم";
    }

    void readerErrors()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        const QString url = path.contains(QLatin1String("://")) ? path : m_server.root() + path;
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::pdfReader, PdfReaderArgs { url, QStringLiteral("ملف") });
        PdfReaderScreen* page = reader();
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(page->shown(), PdfReaderScreen::Shown::error, kMediaWaitMs);
        QVERIFY2(page->errorText().contains(message), qPrintable(page->errorText()));
        QVERIFY(page->retryButton()->isVisible());
        QVERIFY(page->pageText().isEmpty());
        click(page->retryButton());
        // An address that is refused is refused again at once; the others load anew.
        if (!path.startsWith(QLatin1String("file:")))
            QCOMPARE(page->shown(), PdfReaderScreen::Shown::loading);
        QTRY_COMPARE_WITH_TIMEOUT(page->shown(), PdfReaderScreen::Shown::error, kMediaWaitMs);
    }

    void screenshots()
    {
        SHOTS_DIR_OR_SKIP(dir);
        m_server.setFault(lessonFault(Json::array({
            { { "type", "text" }, { "content", "<p>استمع إلى الملخص الصوتي ثم اقرأ الملف المرفق.</p>" } },
            { { "type", "audio" }, { "content", "uploads/media/sample.wav" } },
            { { "type", "audio" }, { "content", "uploads/media/missing.wav" } },
            { { "type", "file" }, { "content", "uploads/media/sample.pdf" } },
        })));
        LessonScreen* lesson = openLesson(QSize(1000, 700));
        QVERIFY(lesson);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/lesson-audio-loading.png")));
        const QList<AudioWidget*> audios = lesson->findChildren<AudioWidget*>();
        QCOMPARE(audios.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(audios[0]->shown() != AudioWidget::Shown::loading
                                     && audios[1]->shown() != AudioWidget::Shown::loading,
                                 kMediaWaitMs);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/lesson-audio-ready-error.png")));
        click(lesson->findChild<QWidget*>(QStringLiteral("pdfFileRow")));
        QTRY_COMPARE_WITH_TIMEOUT(reader()->shown(), PdfReaderScreen::Shown::document, kMediaWaitMs);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/pdf-reader.png")));
    }
};

QTEST_MAIN(TestLessonAudioDocuments)
#include "tst_lesson_audio_documents.moc"

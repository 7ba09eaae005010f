// Lesson media figures, measured in one run against the demo server over loopback:
//  - time from opening the video page to its first frame, against GStreamer's own player
//    (gst-launch-1.0 playbin with fake sinks that stop at the first frame) on the same address;
//  - a lesson of 50 blocks: time from the reply to every block laid out;
//  - memory added by a lesson with its video, audio and PDF open;
//  - whether the web engine is mapped before and after a YouTube block opens.
// Prints one line per figure; no thresholds.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "platform/video/video_engine.h"
#include "presentation/screens/lesson/cubit/lesson_cubit.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/video/video_page.h"
#include "presentation/screens/lesson/video/video_player_win_widget.h"
#include "presentation/screens/lesson/video/video_viewer_widget.h"
#include "presentation/screens/lesson/widgets/lesson_content_widget.h"
#include "support/process_maps.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace {
using Json = nlohmann::json;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class Bench : public ScreenFixture
{
public:
    bool start() { return startServer(); }

    // A new client with its device registered, and nothing of the one before.
    bool fresh()
    {
        closeClient();
        return newClientWithDevice();
    }

    QString video() const { return m_server.root() + QStringLiteral("uploads/media/sample.mp4"); }

    // Opening the video page to the first frame drawn, in milliseconds.
    double clientFirstFrame()
    {
        if (!fresh())
            return -1;
        openWindow(Routes::layout);
        QElapsedTimer t;
        t.start();
        nav()->pushNamed(Routes::videoPlayer, VideoPlayerArgs { video(), {} });
        VideoPlayerWinWidget* player = qobject_cast<VideoPage*>(top())->viewer()->desktopPlayer();
        if (!QTest::qWaitFor([&] { return player->hasFrame() || player->hasError(); }, 20000)
            || player->hasError())
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }

    double gstreamerFirstFrame()
    {
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gst.isEmpty())
            return -1;
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(gst,
                { QStringLiteral("-q"), QStringLiteral("playbin"), QStringLiteral("uri=") + video(),
                  QStringLiteral("video-sink=fakesink num-buffers=1"),
                  QStringLiteral("audio-sink=fakesink num-buffers=1") });
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }

    // A reply of 50 blocks to every block laid out, in milliseconds.
    double fiftyBlocks()
    {
        if (!fresh())
            return -1;
        Json blocks = Json::array();
        const char* kinds[] = { "text", "image", "video", "audio", "file" };
        for (int i = 0; i < 50; ++i) {
            const std::string kind = kinds[i % 5];
            const std::string content = kind == "text"
                ? "<p>فقرة من نص الدرس رقم " + std::to_string(i) + "</p>"
                : kind == "image" ? "uploads/courses/1.png"
                : kind == "video" ? "uploads/media/sample.mp4"
                : kind == "audio" ? "uploads/media/sample.wav"
                                  : "uploads/media/sample.pdf";
            blocks.push_back(
                { { "type", kind }, { "content", content }, { "thumbnail", "uploads/courses/1.png" } });
        }
        Json fault = Json::parse(R"({"method":"GET","path":"lesson/150","times":1})");
        fault["json"] = { { "status", true }, { "data", blocks } };
        m_server.setFault(fault);
        openWindow(Routes::layout);
        QElapsedTimer t;
        QObject::connect(&LessonCubit::get(nav()), &CubitBase::changed, nav(), [&t] {
            if (LessonCubit::get(nullptr).state().is<LessonSuccess>() && !t.isValid())
                t.start();
        });
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("150") });
        auto* lesson = qobject_cast<LessonScreen*>(top());
        if (!QTest::qWaitFor([&] { return lesson->blockViews().size() == 50; }, 20000))
            return -1;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return t.isValid() ? double(t.nsecsElapsed()) / 1e6 : -1;
    }

    // Resident memory added by the first lesson with its video playing, its audio playing and its
    // document open in the reader, in megabytes.
    double lessonMemory()
    {
        if (!fresh())
            return -1;
        openWindow(Routes::layout);
        QTest::qWait(200);
        const double before = residentMegabytes();
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        auto* lesson = qobject_cast<LessonScreen*>(top());
        if (!QTest::qWaitFor([&] { return !lesson->blockViews().isEmpty(); }, 20000))
            return -1;
        nav()->pushNamed(Routes::videoPlayer, VideoPlayerArgs { video(), {} });
        VideoPlayerWinWidget* player = qobject_cast<VideoPage*>(top())->viewer()->desktopPlayer();
        if (!QTest::qWaitFor([&] { return player->display() == VideoPlayerWinWidget::Display::ready; },
                             20000))
            return -1;
        if (player->controller())
            player->controller()->play();
        QTest::qWait(1000);
        nav()->pushNamed(Routes::pdfReader,
                         PdfReaderArgs { m_server.root() + QStringLiteral("uploads/media/sample.pdf"),
                                         QStringLiteral("sample.pdf") });
        QTest::qWait(1500);
        return residentMegabytes() - before;
    }

    // Whether the web engine is mapped: after a lesson page, and after a YouTube block opens.
    std::pair<bool, bool> webEngine()
    {
        if (!fresh())
            return { true, false };
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        QTest::qWait(500);
        const bool beforeYoutube = webEngineMapped();
        nav()->pushNamed(
            Routes::videoPlayer,
            VideoPlayerArgs { QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"), {} });
        QTest::qWait(500);
        const bool afterYoutube = webEngineMapped();
        return { beforeYoutube, afterYoutube };
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    VideoEngine::initialize();
    QApplication app(argc, argv);
    Bench bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the demo server did not start\n");
        return 1;
    }
    constexpr int kRuns = 5;
    std::vector<double> client, gst;
    for (int i = 0; i < kRuns; ++i) {
        client.push_back(bench.clientFirstFrame());
        gst.push_back(bench.gstreamerFirstFrame());
    }
    const double c = median(client), g = median(gst);
    std::printf("first frame: client %.0f ms, gst-launch playbin %.0f ms (median of %d), ratio %.2f\n", c, g,
                kRuns, g > 0 ? c / g : 0.0);
    std::vector<double> layout;
    for (int i = 0; i < kRuns; ++i)
        layout.push_back(bench.fiftyBlocks());
    std::printf("50-block lesson, reply to laid out: %.1f ms (median of %d)\n", median(layout), kRuns);
    std::printf("memory added by a lesson with video, audio and PDF open: %.1f MB\n", bench.lessonMemory());
    const auto [before, after] = bench.webEngine();
    std::printf("web engine mapped: after a lesson page %s, after a YouTube block %s\n",
                before ? "yes" : "no", after ? "yes" : "no");
    return 0;
}

// The course page's cost: the time from opening the page to the page laid out with its course, after
// the demo server's reply (the request itself is timed apart), the resident memory one page adds,
// and the memory after opening and closing the page 200 times.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/screens/course_details/course_details_screen.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/cover_widget.h"
#include "support/process_maps.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 200;

class Bench : public ScreenFixture
{
public:
    bool start()
    {
        MyApp::applyTheme();
        if (!m_server.start() || !newClientWithDevice())
            return false;
        openWindow(Routes::layout, {}, QSize(1000, 800));
        return true;
    }

    CourseDetails* page() const { return qobject_cast<CourseDetails*>(top()); }

    // Opens the page of `id` and waits until it shows the course; yields the milliseconds from the
    // reply's arrival to the page laid out and painted, or -1.
    double openOnce(const QString& id, double* requestMs = nullptr)
    {
        QElapsedTimer total;
        total.start();
        CourseDetailsCubit& cubit = CourseDetailsCubit::get(nullptr);
        QElapsedTimer sinceReply;
        bool replied = false;
        const QMetaObject::Connection c = QObject::connect(&cubit, &CubitBase::changed, &cubit, [&] {
            if (cubit.state().is<CourseDetailsSuccess>()) {
                replied = true;
                sinceReply.start();
                if (requestMs)
                    *requestMs = total.nsecsElapsed() / 1e6;
            }
        });
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { id });
        const bool ok = QTest::qWaitFor(
            [&] { return replied && page() && page()->area()->shown() == LoadingAndError::Shown::child; },
            30000);
        QObject::disconnect(c);
        if (!ok)
            return -1;
        page()->repaint();
        return sinceReply.nsecsElapsed() / 1e6;
    }

    void close()
    {
        nav()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void layoutTime()
    {
        std::vector<double> ms;
        std::vector<double> request;
        // Different courses, so that none is shown from what was last loaded.
        for (int i = 0; i < 30; ++i) {
            double req = 0;
            const double t = openOnce(QString::number(3 + i % 40), &req);
            if (t < 0) {
                std::printf("the page never showed its course\n");
                return;
            }
            ms.push_back(t);
            request.push_back(req);
            close();
        }
        std::sort(ms.begin(), ms.end());
        std::sort(request.begin(), request.end());
        std::printf(
            "page laid out after the reply: median %.1f ms, worst %.1f ms (the request itself: median "
            "%.1f ms)\n",
            ms[ms.size() / 2], ms.back(), request[request.size() / 2]);
    }

    void memory()
    {
        QCoreApplication::processEvents();
        const double before = residentMegabytes();
        if (openOnce(QStringLiteral("45")) < 0)
            return;
        if (!QTest::qWaitFor(
                [&] { return page()->cover()->picture()->state() != NetworkImagesWidgets::State::loading; },
                10000))
            std::printf("the cover picture never came\n");
        page()->repaint();
        const double open = residentMegabytes();
        close();
        std::printf("resident memory: before the page %.1f MB, with it open %.1f MB (+%.1f, cover picture "
                    "included)\n",
                    before, open, open - before);

        const double start = residentMegabytes();
        for (int i = 0; i < kRounds; ++i) {
            if (openOnce(QString::number(3 + i % 40)) < 0)
                return;
            close();
            // By round 40 every course (and its cover) has been met once.
            if (i == 39 || i == 99)
                std::printf("after %d rounds: %.1f MB\n", i + 1, residentMegabytes());
        }
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double end = residentMegabytes();
        std::printf("opened and closed %d times: %.1f MB before, %.1f MB after (%+.1f MB)\n", kRounds, start,
                    end, end - start);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    Bench bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the demo server did not start\n");
        return 1;
    }
    bench.layoutTime();
    bench.memory();
    return 0;
}

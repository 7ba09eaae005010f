// The course list under load: 10,000 courses from the demo server, scrolled from top to bottom in
// an offscreen window. Reports the pages requested, the time of each painted frame (median and
// worst) and the resident memory with 100 and with 10,000 rows loaded.
#include "core/routes/route_arguments.h"
#include "core/utils/paging_controller.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/my_app.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/courses/courses_screen.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/courses/widgets/course_item_delegate.h"
#include "support/client_env.h"
#include "support/demo_server.h"
#include "support/process_maps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
// BENCH_COURSES changes the size of the list (10,000 by default).
int courseCount()
{
    // ok stays false when the variable is unset or not a number. So 500 gives 500, while "abc", 0
    // and -5 all fall back to 10,000.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BENCH_COURSES", &ok);
    return ok && n > 0 ? n : 10000;
}

// Lets the event loop run (network replies, picture decoding) until `done` or the time is up.
template <class F> bool spinUntil(F done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so a result that arrives in the last pass still
    // counts as success.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Handles pending events for about 5 ms at most and returns early when there are none, so
        // the loop polls without sleeping and the condition is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One iteration is a whole scroll through the list. The server and client environment are set up
// outside the timed loop, the window and its screen inside it, and the results leave as counters
// rather than as the benchmark's own time.
void scrollTenThousand(benchmark::State& state)
{
    // Declared before the client environment so that it is destroyed after it: the client goes
    // away while its server still exists.
    DemoServer server;
    if (!server.start({ QStringLiteral("--extra-courses"), QString::number(courseCount()) })) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    ClientEnv env;
    env.setUp(server.apiBase());

    for (auto _ : state) {
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        CoursesScreenArgs args;
        args.mode = QStringLiteral("all");
        auto* screen = new CoursesScreen(args, &window);
        layout->addWidget(screen);
        window.resize(1000, 800);
        window.show();

        PagingController<Course>* controller = screen->cubit()->courseController;
        QListView* view = screen->list()->listView();
        QScrollBar* bar = view->verticalScrollBar();
        using Status = PagingControllerBase::Status;
        if (!spinUntil([&] { return controller->status() != Status::loadingFirstPage; }, 30000)) {
            // SkipWithError does not leave a ranged for loop by itself, hence the return right
            // after it.
            state.SkipWithError("the first page never came");
            return;
        }

        std::vector<double> frames;
        // The worst frame's place is noted during the scroll, because sorting the times afterwards
        // loses their order. Of equal times the first is kept.
        double worstFrame = 0;
        int worstFrameRows = 0;
        int worstFrameIndex = 0;
        double rssAt100 = 0;
        double imagesAt100 = 0;
        QElapsedTimer wall;
        wall.start();
        int stalls = 0;
        for (;;) {
            const int rowsBefore = controller->rowCount();
            bar->setValue(std::min(bar->maximum(), bar->value() + view->viewport()->height() / 4));
            QElapsedTimer frame;
            frame.start();
            view->viewport()->repaint();
            frames.push_back(frame.nsecsElapsed() / 1e6);
            if (frames.back() > worstFrame) {
                worstFrame = frames.back();
                worstFrameRows = controller->rowCount();
                worstFrameIndex = int(frames.size()) - 1;
            }
            QCoreApplication::processEvents();
            // Zero means not yet taken, so this runs once, at the first step with 100 rows or
            // more. With pages of 30 rows that would be at 120.
            if (rssAt100 == 0 && controller->rowCount() >= 100) {
                rssAt100 = residentMegabytes();
                imagesAt100 = ImageCache::instance().memoryUsed() / (1024.0 * 1024.0);
            }
            // Read after the events, since new rows may have raised the maximum.
            const bool atEnd = bar->value() >= bar->maximum();
            // An empty list ends here too: its status is noItemsFound, not completed.
            if (atEnd
                && (controller->status() == Status::completed
                    || controller->status() == Status::noItemsFound))
                break;
            // The stall counter is raised only when a wait of 30 seconds runs out. Three such
            // waits are tolerated over the whole scroll and the fourth gives up, as the counter is
            // never reset. Rows that came in during this step's events end the wait at once.
            if (atEnd) {
                // At the bottom before the next page came: wait for it (not counted as a frame).
                if (!spinUntil(
                        [&] {
                            return controller->rowCount() > rowsBefore
                                || controller->status() == Status::completed;
                        },
                        30000)
                    && ++stalls > 3) {
                    state.SkipWithError("paging stalled");
                    return;
                }
            }
        }
        // Wall time covers painting, event handling and the waits for pages, so it is larger than
        // the sum of the frame times.
        const double seconds = wall.elapsed() / 1000.0;
        // From here on indexes mean ranks: of 2000 frames the median is at 1000, the 99th
        // percentile at 1980 and the worst at 1999.
        std::sort(frames.begin(), frames.end());
        state.counters["rows"] = double(controller->rowCount());
        state.counters["pages"] = double(controller->pageKeys().size());
        state.counters["frames"] = double(frames.size());
        state.counters["frame_median_ms"] = frames[frames.size() / 2];
        state.counters["frame_p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["frame_worst_ms"] = frames.back();
        state.counters["frame_worst_at_frame"] = worstFrameIndex;
        state.counters["frame_worst_at_rows"] = worstFrameRows;
        state.counters["rss_at_100_rows_MB"] = rssAt100;
        // Read at the end whatever the list's size: with BENCH_COURSES=500 the counters named
        // after 10,000 rows describe 500. The "rows" counter holds the real number.
        const double rssAtEnd = residentMegabytes();
        const double imagesAtEnd = ImageCache::instance().memoryUsed() / (1024.0 * 1024.0);
        state.counters["rss_at_10000_rows_MB"] = rssAtEnd;
        state.counters["rss_growth_MB"] = rssAtEnd - rssAt100;
        // The decoded pictures held by the memory cache, bounded by its byte limit.
        state.counters["image_cache_at_100_rows_MB"] = imagesAt100;
        state.counters["image_cache_at_10000_rows_MB"] = imagesAtEnd;
        state.counters["image_cache_limit_MB"] = ImageCache::instance().memoryLimit() / (1024.0 * 1024.0);
        state.counters["frames_over_16ms"]
            = double(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; }));
        state.counters["rows_painted"] = double(screen->delegate()->paintedRows());
        state.counters["scroll_seconds"] = seconds;
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Both variables must be set before QApplication is constructed, which picks the platform.
    // Debug messages are off so that printing them does not add to the frame times.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    MyApp::applyTheme();
    // Runs after QApplication has taken its own options out of argv, and takes out the benchmark
    // library's.
    benchmark::Initialize(&argc, argv);
    // A single fixed iteration, because the library would otherwise repeat the scroll until it had
    // run long enough, while the counters describe one pass.
    benchmark::RegisterBenchmark("CourseList/scroll_10000_courses", scrollTenThousand)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

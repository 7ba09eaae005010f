// The cart under load and the payment page's cost: a cart of 200 entries from the demo server,
// paged in and scrolled from top to bottom in an offscreen window (the time of each painted frame),
// and the resident memory before the payment page opens, with it open, and after it closed.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/paging_controller.h"
#include "domain/repo/cart/cart_repo.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/cart/my_cart_screen.h"
#include "presentation/screens/payment/payment_screen.h"
#include "support/process_maps.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>

namespace {
// Puts 200 courses into a signed-in account's cart, then drives one client window through two
// measurements and prints the figures. The order in main matters: the server starts first, the
// cart is filled over the API, scrolling opens the window and the cart page, and the payment step
// then checks out through the same cart cubit. Only a failed setup gives exit code 1; a
// measurement that cannot go on prints a line and returns.
constexpr int kEntries = 200;

class Bench : public ScreenFixture
{
public:
    bool start()
    {
        MyApp::applyTheme();
        // 50 courses of the seed and 150 more: enough for a cart of 200.
        return m_server.start({ QStringLiteral("--extra-courses"), QString::number(kEntries - 50) });
    }

    bool fillCart()
    {
        // The short circuit keeps the order: the device's client first, then the account, and only
        // then the cart requests below.
        if (!newClientWithDevice()
            || !signUpNewAccount(m_server, QStringLiteral("bench@example.com"), QStringLiteral("0599990000")))
            return false;
        // Each request is awaited before the next is sent, and the first failure ends the filling,
        // so the benchmark does not run on a cart known to be short.
        for (int id = 1; id <= kEntries; ++id)
            if (!await(CartRepo::addToCart(QString::number(id))))
                return false;
        return true;
    }

    // Scrolls the cart from top to bottom, a quarter of a view at a time, paging in as it goes.
    void scroll()
    {
        openWindow(Routes::layout, {}, QSize(1000, 800));
        nav()->pushNamed(Routes::cart);
        auto* screen = qobject_cast<MyCartScreen*>(top());
        PagingController<Course>* controller = CartCubit::get(nullptr).cartController;
        QListView* view = screen->list()->listView();
        QScrollBar* bar = view->verticalScrollBar();
        using Status = PagingControllerBase::Status;
        if (!QTest::qWaitFor([&] { return controller->status() != Status::loadingFirstPage; }, 30000)) {
            std::printf("the first page never came\n");
            return;
        }
        std::vector<double> frames;
        // The guard caps the run at 10,000 steps, so a list that never reports completion cannot
        // keep the loop going.
        for (int guard = 0; guard < 10000; ++guard) {
            // Read before the step, so that rows arriving while events are processed below already
            // count as progress and end the wait at once.
            const int rowsBefore = controller->rowCount();
            // The maximum is read anew each step because it grows with the loaded rows. With a
            // viewport 600 high the step is 150: a bar at 900 with a maximum of 1000 stops at
            // 1000, not 1050.
            bar->setValue(std::min(bar->maximum(), bar->value() + view->viewport()->height() / 4));
            QElapsedTimer frame;
            frame.start();
            // repaint() paints before it returns, so the timer covers exactly this frame; update()
            // would only schedule the painting.
            view->viewport()->repaint();
            frames.push_back(frame.nsecsElapsed() / 1e6);
            if (qEnvironmentVariableIsSet("BENCH_VERBOSE") && frames.back() > 16)
                std::printf("slow frame %zu: %.1f ms at %d rows\n", frames.size() - 1, frames.back(),
                            controller->rowCount());
            QCoreApplication::processEvents();
            // Checked after the events have run, since a page that came in may have moved the
            // maximum away.
            const bool atEnd = bar->value() >= bar->maximum();
            // Being at the bottom is not enough: it may only be the end of the pages loaded so
            // far.
            if (atEnd && controller->status() == Status::completed)
                break;
            if (atEnd
                && !QTest::qWaitFor(
                    [&] {
                        return controller->rowCount() > rowsBefore
                            || controller->status() == Status::completed;
                    },
                    30000))
                break;
        }
        // Sorting lets the percentiles be read by index: of 250 frames the median is at 125, the
        // 99th percentile at 247 and the worst at 249.
        std::sort(frames.begin(), frames.end());
        std::printf("cart of %d entries: %d pages, %zu frames, median %.2f ms, p99 %.2f ms, worst %.2f ms, "
                    "%ld over 16 ms\n",
                    controller->rowCount(), int(controller->pageKeys().size()), frames.size(),
                    frames[frames.size() / 2], frames[std::min(frames.size() - 1, frames.size() * 99 / 100)],
                    frames.back(),
                    long(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16; })));
    }

    // Memory around the payment page: the web engine is loaded only when it opens.
    void paymentPage()
    {
        // Taken after the scroll and before the checkout, so the cart's own memory is in the
        // baseline and the checkout's is not.
        const double before = residentMegabytes();
        const bool mappedBefore = webEngineMapped();
        const QString link = await(CartCubit::get(nullptr).checkOut());
        if (link.isEmpty()) {
            std::printf("checkout gave no payment link\n");
            return;
        }
        nav()->pushNamed(Routes::payment, PaymentArgs { link });
        auto* page = qobject_cast<PaymentScreen*>(top());
        QSignalSpy loaded(page, &PaymentScreen::loaded);
        loaded.wait(60000);
        QTest::qWait(500);
        const double open = residentMegabytes();
        nav()->pop();
        QTest::qWait(1500);
        // main never enters app.exec(), so objects passed to deleteLater() may still be waiting;
        // this frees them before the last reading.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double closed = residentMegabytes();
        std::printf("web engine mapped before the payment page: %s\n", mappedBefore ? "yes" : "no");
        std::printf("resident memory: before the payment page %.1f MB, open %.1f MB (+%.1f), closed %.1f MB "
                    "(+%.1f over before)\n",
                    before, open, open - before, closed, closed - before);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads this attribute while constructing the application, and the web engine needs the
    // shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    Bench bench;
    if (!bench.start() || !bench.fillCart()) {
        std::fprintf(stderr, "the demo server did not start or the cart could not be filled\n");
        return 1;
    }
    bench.scroll();
    bench.paymentPage();
    return 0;
}

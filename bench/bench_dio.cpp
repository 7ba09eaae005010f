// Round trips through DioService over loopback against the demo server: the cost of headers,
// encoding, sending, decoding and the success rule for a small and a list-sized reply.
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "support/client_env.h"
#include "support/demo_server.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Times whole requests through the client's API service against a demo server held by one shared
// fixture. Both benchmarks pass a path and a query to the same routine, which awaits each reply
// and adds up the body bytes for the throughput figure.
struct Fixture
{
    DemoServer server;
    ClientEnv env;
    bool ok = false;

    Fixture()
    {
        ok = server.start();
        if (ok)
            env.setUp(server.apiBase());
    }
};

Fixture& fixture()
{
    // Built on the first call, when main has already created the application object; a global
    // would be built before it.
    static Fixture f;
    return f;
}

void roundTrip(benchmark::State& state, const QString& path, const nlohmann::ordered_json& query)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("demo server did not start");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ApiResponse r = await(Utiles::dio().getData(path, query));
        // A failed request ends the run, so that quick failures are not averaged in as round
        // trips.
        if (r.error || !r.response) {
            state.SkipWithError("request failed");
            break;
        }
        bytes += std::size_t(r.response->rawBody.size());
        benchmark::DoNotOptimize(r.response->data);
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_GetSettings(benchmark::State& state)
{
    roundTrip(state, QStringLiteral("settings"), nullptr);
}

void BM_GetCoursePage(benchmark::State& state)
{
    roundTrip(state, QStringLiteral("course"), nlohmann::ordered_json { { "page", 1 } });
}

} // namespace

BENCHMARK(BM_GetSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCoursePage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static fixture outlives main's locals, so its client is torn down here, while the
    // application object still exists.
    fixture().env.tearDown();
    return 0;
}

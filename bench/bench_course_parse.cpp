// How long a course list body takes to become records: a 100-course page (one page as the server
// sends it, a bit larger than usual) and a 10,000-course body (a stress case). Each run reports the
// time per course and the ratio of decoding plus conversion to decoding the same bytes with
// nlohmann::ordered_json alone, so the records' own share stays visible.
#include "domain/models/courses/courses_model.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

namespace {

// A course as the server sends it: every scalar key, an instructor, a rating summary and an
// outline of 3 sections with 4 lessons each.
ordered_json sampleCourse(int n)
{
    ordered_json lessons = ordered_json::array();
    ordered_json sections = ordered_json::array();
    for (int s = 0; s < 3; ++s) {
        lessons = ordered_json::array();
        for (int l = 0; l < 4; ++l)
            lessons.push_back(
                { { "id", std::to_string(n * 100 + s * 10 + l) },
                  { "title", "الدرس رقم " + std::to_string(l + 1) + " من القسم " + std::to_string(s + 1) },
                  { "time", "12:30" },
                  { "sort", l + 1 },
                  { "is_free", l == 0 } });
        sections.push_back(
            { { "title", "القسم " + std::to_string(s + 1) }, { "sort", s + 1 }, { "lessons", lessons } });
    }
    return { { "id", std::to_string(n) },
             { "title", "دورة تدريبية رقم " + std::to_string(n) + " في البرمجة" },
             { "description",
               "وصف مختصر للدورة يشرح ما سيتعلمه الطالب خلال الدروس والاختبارات المرافقة لها." },
             { "cover_image", "uploads/courses/" + std::to_string(n) + ".png" },
             { "cover_video", nullptr },
             { "cover_type", "image" },
             { "whatsapp_link", "https://chat.whatsapp.com/abc" },
             { "telegram_link", nullptr },
             { "price", n % 3 == 0 ? ordered_json(150) : ordered_json(99.5) },
             { "hours", 12 },
             { "lessons_count", 12 },
             { "link", "https://darvel.academy/course_share/" + std::to_string(n) },
             { "is_enrolled", false },
             { "is_added_cart", false },
             { "rate",
               { { "five_stars_count", 10 },
                 { "four_stars_count", 4 },
                 { "three_stars_count", 1 },
                 { "two_stars_count", 0 },
                 { "one_stars_count", 0 },
                 { "avg_rate", 4.6 } } },
             { "comments_count", 15 },
             { "rating", 4.6 },
             { "instructor",
               { { "id", "3" },
                 { "name", "أحمد علي" },
                 { "image", "uploads/instructors/3.png" },
                 { "bio", "مدرب معتمد" },
                 { "rating", 4.8 },
                 { "courses_count", 7 },
                 { "reviews_count", 120 },
                 { "students_count", 3400 } } },
             { "sections", sections } };
}

std::string sampleBody(int courses)
{
    ordered_json data = ordered_json::array();
    for (int i = 1; i <= courses; ++i)
        data.push_back(sampleCourse(i));
    ordered_json body
        = { { "data", std::move(data) },
            { "links", { { "first", "f" }, { "last", "l" }, { "prev", nullptr }, { "next", "n" } } },
            { "meta",
              { { "current_page", 1 },
                { "from", 1 },
                { "last_page", 1 },
                { "path", "p" },
                { "per_page", courses },
                { "to", courses },
                { "total", courses } } } };
    return body.dump();
}

// Processor time, so other work on a busy machine does not skew the ratio (the benchmark's own
// per-course counters use processor time too).
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Processor seconds per decode of `bytes` with ordered_json alone, averaged over enough runs.
double decodeOnlySeconds(const std::string& bytes)
{
    int runs = 0;
    const double start = cpuSeconds();
    double elapsed = 0;
    while (runs < 3 || elapsed < 0.2) {
        benchmark::DoNotOptimize(ordered_json::parse(bytes));
        ++runs;
        elapsed = cpuSeconds() - start;
    }
    return elapsed / runs;
}

void reportPerCourse(benchmark::State& state, int courses)
{
    state.counters["per_course"] = benchmark::Counter(
        double(state.iterations()) * courses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Bytes to records: decoding and conversion together, as a repository does it.
void BM_DecodeAndConvert(benchmark::State& state)
{
    const int courses = int(state.range(0));
    const std::string bytes = sampleBody(courses);
    const double decodeOnly = decodeOnlySeconds(bytes);
    const double start = cpuSeconds();
    for (auto _ : state) {
        CoursesModel page = CoursesModel::fromJson(ordered_json::parse(bytes));
        benchmark::DoNotOptimize(page);
    }
    const double perRun = (cpuSeconds() - start) / double(state.iterations());
    reportPerCourse(state, courses);
    state.counters["vs_decode_only"] = perRun / decodeOnly;
    state.counters["decode_only_per_course_us"] = decodeOnly / courses * 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// The conversion alone, from an already decoded body.
void BM_ConvertOnly(benchmark::State& state)
{
    const int courses = int(state.range(0));
    const ordered_json decoded = ordered_json::parse(sampleBody(courses));
    for (auto _ : state) {
        CoursesModel page = CoursesModel::fromJson(decoded);
        benchmark::DoNotOptimize(page);
    }
    reportPerCourse(state, courses);
}

// The same bytes decoded by ordered_json alone: the baseline of the ratio above.
void BM_DecodeOnly(benchmark::State& state)
{
    const int courses = int(state.range(0));
    const std::string bytes = sampleBody(courses);
    for (auto _ : state)
        benchmark::DoNotOptimize(ordered_json::parse(bytes));
    reportPerCourse(state, courses);
}

} // namespace

BENCHMARK(BM_DecodeAndConvert)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOnly)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

/*
 * Builds the service's starting data as one JSON document: settings, catalogue, accounts, reviews,
 * exams, orders and codes. builtinSeed walks the constant tables below, and for each course
 * courseRecord gathers a price, a rating summary and an outline whose lessons hold the content
 * blocks. Records point at each other only by id, and those ids come from table positions, so
 * reordering a table changes what other records refer to. Nothing here reads a clock or a random
 * source, so two runs give the same data. addGeneratedCourses extends a document that already has
 * categories, instructors and exams.
 */
#include "seed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace srv {

namespace {

// A category and its courses. The category's id is its position in kCategories plus one, and a
// course's number follows from both positions: category index 2, title index 0 gives 2 * 5 + 0 + 1
// = 11. Inserting a title or moving a category therefore renumbers the courses after it, while the
// enrolments, cart, banners and access codes in builtinSeed name courses by fixed number.
struct CategorySeed
{
    const char* name;
    std::array<const char*, 5> courses;
};

// Five course titles per category; the instructor of a category's courses rotates.
const std::array<CategorySeed, 10> kCategories = { {
    { "البرمجة وتطوير الويب",
      { "أساسيات البرمجة بلغة بايثون", "تطوير مواقع الويب باستخدام HTML و CSS",
        "جافاسكربت من الصفر إلى الاحتراف", "بناء تطبيقات الويب بإطار React", "قواعد البيانات ولغة SQL" } },
    { "تصميم الجرافيك",
      { "مبادئ التصميم الجرافيكي", "احتراف برنامج فوتوشوب", "تصميم الشعارات والهوية البصرية",
        "تصميم واجهات المستخدم وتجربة المستخدم", "الرسم الرقمي للمبتدئين" } },
    { "التسويق الرقمي",
      { "مدخل إلى التسويق الرقمي", "التسويق عبر وسائل التواصل الاجتماعي", "تحسين محركات البحث SEO",
        "الإعلانات الممولة على جوجل", "كتابة المحتوى التسويقي" } },
    { "إدارة الأعمال",
      { "أساسيات ريادة الأعمال", "إدارة المشاريع الاحترافية", "المحاسبة المالية للمبتدئين",
        "مهارات القيادة وإدارة الفرق", "التخطيط الاستراتيجي للشركات الناشئة" } },
    { "اللغة الإنجليزية",
      { "اللغة الإنجليزية للمبتدئين", "قواعد اللغة الإنجليزية المتقدمة", "المحادثة الإنجليزية اليومية",
        "الاستعداد لاختبار الآيلتس", "الإنجليزية لبيئة العمل" } },
    { "الرياضيات",
      { "الجبر للمرحلة الثانوية", "التفاضل والتكامل", "الإحصاء والاحتمالات", "الهندسة التحليلية",
        "الرياضيات المتقطعة لطلاب الحاسب" } },
    { "الفيزياء",
      { "الميكانيكا الكلاسيكية", "الكهرباء والمغناطيسية", "الفيزياء الحديثة", "الموجات والصوت والضوء",
        "الديناميكا الحرارية" } },
    { "الذكاء الاصطناعي وعلم البيانات",
      { "مقدمة في علم البيانات", "تعلم الآلة التطبيقي", "التعلم العميق والشبكات العصبية",
        "تحليل البيانات ببرنامج إكسل", "معالجة اللغة الطبيعية بالعربية" } },
    { "التصوير الفوتوغرافي",
      { "أساسيات التصوير بالكاميرا الاحترافية", "التصوير بالجوال", "تعديل الصور ببرنامج لايتروم",
        "تصوير المنتجات للمتاجر الإلكترونية", "فن الإضاءة في التصوير" } },
    { "تطوير الذات",
      { "إدارة الوقت وتنظيم الأولويات", "مهارات العرض والإلقاء", "التفكير الإبداعي وحل المشكلات",
        "الذكاء العاطفي في العمل", "مهارات التفاوض والإقناع" } },
} };

// An instructor's fixed details. The id is the position in kInstructors plus one, written as a
// string, and both courses and reviews refer to it.
struct InstructorSeed
{
    const char* name;
    const char* bio;
    // Set by hand; it is not worked out from the reviews that builtinSeed creates for the same
    // instructor.
    double rating;
};

// Add new entries at the end: an insertion in the middle shifts the ids of all later instructors,
// and with them the portraits, courses and reviews tied to those ids.
const std::array<InstructorSeed, 16> kInstructors = { {
    { "د. أحمد الشمري",
      "أستاذ علوم الحاسب، بخبرة خمسة عشر عاماً في تطوير البرمجيات وتدريس البرمجة لطلاب الجامعات.", 4.8 },
    { "م. سارة العتيبي", "مصممة جرافيك ومدربة معتمدة، صممت هويات بصرية لعشرات الشركات المحلية.", 4.6 },
    { "أ. خالد المطيري", "خبير تسويق رقمي عمل مع أكثر من خمسين علامة تجارية في الخليج.", 4.3 },
    { "د. نورة القحطاني", "دكتوراه في إدارة الأعمال ومستشارة في ريادة الأعمال والتخطيط.", 4.7 },
    { "أ. محمد الزهراني", "مدرس لغة إنجليزية حاصل على شهادة CELTA، درّس أكثر من ثلاثة آلاف طالب.", 4.5 },
    { "د. فاطمة الحربي", "أستاذة الرياضيات التطبيقية والفيزياء، تبسّط المفاهيم الصعبة بالأمثلة.", 4.9 },
    { "م. عبدالله الدوسري", "مهندس بيانات متخصص في تعلم الآلة ومعالجة اللغة العربية.", 4.4 },
    { "أ. ريم السالم", "مصورة محترفة ومدربة في التصوير الفوتوغرافي وتعديل الصور.", 4.2 },
    { "د. محمد العمري", "أستاذ الفيزياء النظرية، يشرح المفاهيم بالتجارب والمحاكاة.", 4.6 },
    { "أ. هيفاء الشهراني", "مدربة تطوير ذات معتمدة في مهارات التواصل والقيادة.", 4.8 },
    { "م. ياسر الغامدي", "مطور تطبيقات جوال وويب بخبرة عشر سنوات في الشركات الناشئة.", 4.1 },
    { "د. لطيفة المنصور", "دكتوراه في المحاسبة والمالية، تدرّس الاستثمار الشخصي والتخطيط المالي.", 4.7 },
    { "أ. سعود الحمدان", "مدرب لغة عربية وكتابة إبداعية ومحرر في عدد من دور النشر.", 3.9 },
    { "م. نوف العنزي", "مصممة واجهات وتجربة مستخدم، عملت على تطبيقات يستخدمها الملايين.", 4.5 },
    { "د. عمر الفيفي", "استشاري في الأمن السيبراني وحماية الشبكات ومدرب معتمد.", 4.3 },
    { "أ. منى الجهني", "معلمة رياضيات للمرحلة الثانوية، تبسّط الجبر والهندسة للمبتدئين.", 4.6 },
} };

// Each text holds one %s for the course title. courseRecord picks by number % 4, so course 1 gets
// the second text and course 4 the first.
const std::array<const char*, 4> kDescriptionTemplates = {
    "دورة شاملة في %s تبدأ معك من الأساسيات وحتى الاحتراف، مع تمارين عملية ومشاريع تطبيقية بعد كل وحدة.",
    "تعلّم %s خطوة بخطوة مع مدرب خبير، وطبّق ما تتعلمه في مشروع ختامي تضيفه إلى ملف أعمالك.",
    "في هذه الدورة نشرح %s بأسلوب مبسط وأمثلة واقعية من سوق العمل، مع اختبارات قصيرة لقياس تقدمك.",
    "دورة مكثفة في %s مناسبة للمبتدئين والمتوسطين، تتضمن ملفات للتحميل ودعماً مباشراً من المدرب.",
};

// sectionsFor picks by section index and wraps around, so a fourth section would get the first
// title again.
const std::array<const char*, 3> kSectionTitles
    = { "المقدمة والتهيئة", "المفاهيم الأساسية", "التطبيق العملي والمشروع" };

// Three titles for each of the three sections, indexed by the lesson's place in the whole course.
// blocksFor switches on that same index, so the order here must match its cases: index 8 is the
// final test, and case 8 there holds the exam block.
const std::array<const char*, 9> kLessonTitles = {
    "تعريف بالدورة وأهدافها",  "تجهيز بيئة العمل",     "نظرة عامة على المنهج",
    "المفهوم الأول بالتفصيل",  "أمثلة وتمارين محلولة", "أخطاء شائعة وكيف تتجنبها",
    "بناء المشروع خطوة بخطوة", "مراجعة شاملة",         "الاختبار النهائي",
};

// A name's position also picks the portrait, position plus one, in reviews and comments. The first
// eight classmates in builtinSeed take their names from here too.
const std::array<const char*, 8> kStudentNames
    = { "ريم السبيعي", "فهد العنزي",  "هند الغامدي", "يوسف الشهري",
        "لمى الرشيدي", "تركي البقمي", "جود المالكي", "سلمان الحارثي" };

// Shared by instructor reviews and course comments; both wrap around the table, so the same text
// turns up many times.
const std::array<const char*, 8> kComments = {
    "دورة رائعة والشرح واضح جداً، أنصح بها بشدة.",
    "استفدت كثيراً من التمارين العملية، شكراً للمدرب.",
    "المحتوى جيد لكن أتمنى إضافة أمثلة أكثر.",
    "من أفضل الدورات التي حضرتها، التنظيم ممتاز.",
    "الشرح مبسط ومناسب للمبتدئين.",
    "المشروع الختامي ساعدني على تثبيت المعلومات.",
    "أتمنى أن تكون هناك دورة متقدمة بعد هذه.",
    "جودة الفيديوهات عالية والصوت واضح.",
};

// Stable identifiers that look like the server's own (hexadecimal, fixed length).
std::string randomishId(const char* prefix, int n)
{
    // FNV-1a over the prefix: each byte is XORed in before the multiplication. Unsigned 32-bit
    // arithmetic wraps by definition, so the result is the same on every platform.
    std::uint32_t h = 2166136261u;
    for (const char* p = prefix; *p; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    // The number is mixed in as one value, not byte by byte. Adding one keeps the hash in step
    // with the decimal suffix below, which also counts from 1.
    h = (h ^ static_cast<std::uint32_t>(n + 1)) * 16777619u;
    // Eight hex digits, four decimal digits and the terminator leave room for a prefix of 27
    // characters; snprintf would cut the end off anything longer. The suffix alone keeps ids with
    // one prefix distinct, and the length stays fixed up to n = 9998. For "TRX" and n = 0 the id
    // has 3 + 8 + 4 = 15 characters and ends in 0001.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%08x%04d", prefix, h, n + 1);
    return buf;
}

// Puts value in place of the first %s and leaves any later one alone. The pattern is not handed to
// a printf function, so a percent sign in the value is plain text.
std::string replaceS(const char* pattern, const std::string& value)
{
    std::string out(pattern);
    // A pattern without the marker comes back unchanged.
    const std::size_t pos = out.find("%s");
    if (pos != std::string::npos)
        out.replace(pos, 2, value);
    return out;
}

// Prices mix JSON integers, decimals and free courses on purpose: clients must keep them apart.
json priceFor(int index)
{
    // The index is the course number, so courses 6, 12 and 18 are free and course 1 costs 150.
    // Callers ask again with the same number instead of looking the course up, which is how the
    // transactions arrive at the prices their courses carry.
    switch (index % 6) {
    case 0:
        return 0;
    case 1:
        return 150;
    case 2:
        return 99.5;
    case 3:
        return 249;
    case 4:
        return 199.75;
    default:
        return 75;
    }
}

// Derives a star breakdown from the course number and computes the average from those same counts,
// so the two agree. For course 1 the counts are 17, 9, 3, 1 and 0, which makes 30 votes and 132
// stars: 132 / 30 = 4.4.
json rateFor(int index)
{
    // Multiplication and remainder bind equally and run left to right, so this is 10 + ((index *
    // 7) % 23). For an index of zero or more the result is at least 10, which keeps count above
    // zero for the division below.
    const int five = 10 + index * 7 % 23;
    const int four = 4 + index * 5 % 11;
    const int three = index * 3 % 6;
    const int two = index % 3;
    const int one = index % 4 == 0 ? 1 : 0;
    const int count = five + four + three + two + one;
    // The 5.0 makes the whole sum floating point; with integers alone the division would drop the
    // fraction. Multiplying by 10 before rounding and dividing by 10 after keeps one decimal
    // place.
    const double avg
        = std::round((5.0 * five + 4.0 * four + 3.0 * three + 2.0 * two + one) / count * 10) / 10;
    return json { { "five_stars_count", five }, { "four_stars_count", four }, { "three_stars_count", three },
                  { "two_stars_count", two },   { "one_stars_count", one },   { "avg_rate", avg } };
}

// Every course carries each block kind somewhere in its outline. The first lesson of a course (free
// to everyone) holds every kind, one block's "sort" out of step with its place; the fifth adds
// types the client does not know and an exam block that says nothing of the enrolment.
json blocksFor(const std::string& courseId, int lessonIndex, int examId)
{
    // Starts as an explicit array so that a size of zero is well defined for the first block's
    // "sort" and the result is an array in every case.
    json blocks = json::array();
    // The same path that courseRecord stores as "cover_image", so thumbnails and image blocks show
    // the course's own cover.
    const std::string cover = "uploads/courses/" + courseId + ".png";
    // Appends a block and numbers it by its place, starting at 1. The type is a json value, not a
    // string, so that a null type can be passed; an empty thumbnail becomes null instead of an
    // empty string.
    auto add = [&](json type, const std::string& content, const std::string& thumbnail = std::string()) {
        json b { { "content", content },
                 { "thumbnail", thumbnail.empty() ? json(nullptr) : json(thumbnail) },
                 { "type", std::move(type) },
                 { "sort", static_cast<int>(blocks.size()) + 1 } };
        blocks.push_back(std::move(b));
        // Lets a caller alter the block just added. The pointer holds only until the next add,
        // because the array may move its elements when it grows, so use it within the same
        // statement.
        return &blocks.back();
    };
    // A full course has nine lessons, indexes 0 to 8, and so passes through every case once. A
    // generated course with a single section reaches only cases 0 to 2.
    switch (lessonIndex % 9) {
    case 0:
        // The text takes sort 1. The two videos would be numbered 2 and 3 by add, but the lines
        // below swap those values, so a reader ordering by "sort" shows the second one first. The
        // blocks that follow keep 4 to 7, since numbering goes by array size and not by the last
        // "sort".
        add("text",
            "<h3>مرحباً بك في الدورة</h3><p>في هذا الدرس نتعرف على <b>أهداف الدورة</b> وطريقة الدراسة.</p>"
            "<ul><li>شاهد الفيديو كاملاً</li><li>استمع إلى الملخص الصوتي</li><li>حمّل الملفات المرفقة</li></ul>"
            "<p>للمزيد اقرأ <a href=\"https://darvel.academy/guide\">دليل الطالب</a>.</p>");
        (*add("video", "uploads/media/sample.mp4", cover))["sort"] = 3;
        (*add("video", "https://www.youtube.com/watch?v=dQw4w9WgXcQ", cover))["sort"] = 2;
        add("image", cover);
        add("audio", "uploads/media/sample.wav");
        add("file", "uploads/media/sample.pdf");
        add("exam", std::to_string(examId));
        break;
    case 1:
        add("audio", "uploads/media/sample.wav");
        add("file", "uploads/media/sample.pdf");
        break;
    case 2:
        add("image", cover);
        add("text", "<p>ملخص الدرس في نقاط واضحة مع <i>أمثلة</i> للمراجعة.</p>");
        break;
    case 3:
        add("video", "https://www.youtube.com/watch?v=dQw4w9WgXcQ", cover);
        break;
    case 4:
        add("text", "<p>راجع ما سبق قبل الانتقال إلى الوحدة التالية.</p>");
        // The capital letter is deliberate test data: this type differs from the "video" used
        // elsewhere, so don't normalise it.
        add("Video", "uploads/media/sample.mp4", cover);
        add("quiz", std::to_string(examId));
        // This type is a JSON null, not the text "null" and not an absent key.
        add(nullptr, "uploads/media/sample.pdf");
        (*add("exam", std::to_string(examId)))["omit_is_enrolled"] = true;
        add("image", cover);
        break;
    case 8:
        add("text", "<p>أجب عن أسئلة الاختبار التالي لقياس ما تعلمته.</p>");
        add("exam", std::to_string(examId));
        break;
    default:
        // No thumbnail: the client takes a still from the video itself.
        add("video", "uploads/media/sample.mp4");
        add("file", "uploads/media/sample.pdf");
        break;
    }
    return blocks;
}

// Builds sectionCount sections of three lessons each. courseNumber feeds the ids and durations,
// courseId only the cover path, and examId is passed on to the blocks; it must name an exam that
// exams() creates for the link to lead anywhere.
json sectionsFor(const std::string& courseId, int courseNumber, int examId, int sectionCount)
{
    json sections = json::array();
    // Runs on across sections, while each lesson's "sort" starts again at 1. The first lesson of
    // section two thus has index 3 and sort 1.
    int lessonIndex = 0;
    for (int s = 0; s < sectionCount; ++s) {
        json lessons = json::array();
        for (int l = 0; l < 3; ++l, ++lessonIndex) {
            // Gives 5 to 44 minutes: course 1, first lesson is 5 + 7 % 40 = 12, written "12:00".
            // Values below ten get no leading zero, as in "5:00".
            const int minutes = 5 + (courseNumber * 7 + lessonIndex * 4) % 40;
            // The id joins course number and lesson number: course 12, first lesson is 12 * 100 +
            // 1 = "1201". Ids stay unique across courses as long as a course has no more than 100
            // lessons; beyond that they run into the next course's range. Only index 0, the first
            // lesson of the whole course, is free.
            lessons.push_back(json { { "id", std::to_string(courseNumber * 100 + lessonIndex + 1) },
                                     { "title", kLessonTitles[lessonIndex % kLessonTitles.size()] },
                                     { "time", std::to_string(minutes) + ":00" },
                                     { "sort", l + 1 },
                                     { "is_free", lessonIndex == 0 },
                                     { "blocks", blocksFor(courseId, lessonIndex, examId) } });
        }
        sections.push_back(json { { "title", kSectionTitles[s % kSectionTitles.size()] },
                                  { "sort", s + 1 },
                                  { "lessons", std::move(lessons) } });
    }
    return sections;
}

// Returns seven exams. The first five come from the table, have four answers per question and are
// the ones courses point to; the last two are marked "extra" and have three answers per question.
// Question and answer ids are numbered across all exams, so an id identifies its question or
// answer without the exam.
json exams()
{
    struct Question
    {
        const char* text;
        std::array<const char*, 4> answers;
        // Zero-based position in answers. It becomes the "is_correct" flag on each answer; the
        // number itself is not written to the JSON.
        int correct;
    };
    const std::array<std::pair<const char*, std::array<Question, 3>>, 5> data = { {
        { "اختبار الوحدة الأولى",
          { { { "ما هو الهدف الرئيسي من هذه الدورة؟",
                { "اكتساب مهارة عملية", "الترفيه فقط", "لا يوجد هدف", "حفظ المصطلحات" },
                0 },
              { "كم عدد وحدات الدورة؟", { "وحدة واحدة", "ثلاث وحدات", "عشر وحدات", "عشرون وحدة" }, 1 },
              { "ما أفضل طريقة للتعلم؟",
                { "المشاهدة فقط", "التطبيق العملي", "تخطي التمارين", "الحفظ دون فهم" },
                1 } } } },
        { "اختبار المفاهيم الأساسية",
          { { { "ناتج 7 × 8 يساوي:", { "54", "56", "64", "48" }, 1 },
              { "الجذر التربيعي للعدد 81 هو:", { "7", "8", "9", "10" }, 2 },
              { "العدد الأولي من بين الأعداد التالية:", { "9", "15", "21", "13" }, 3 } } } },
        { "اختبار البرمجة",
          { { { "أي مما يلي لغة برمجة؟", { "HTML", "Python", "JPEG", "HTTP" }, 1 },
              { "ما وظيفة الحلقة التكرارية؟",
                { "تكرار تنفيذ أوامر", "حذف الملفات", "تشغيل الحاسوب", "رسم الصور" },
                0 },
              { "ما نوع القيمة true؟", { "نص", "عدد", "منطقية", "قائمة" }, 2 } } } },
        { "اختبار التسويق",
          { { { "ما معنى SEO؟", { "تحسين محركات البحث", "إعلان تلفزيوني", "برنامج محاسبة", "لغة برمجة" }, 0 },
              { "أفضل مقياس لنجاح حملة إعلانية:",
                { "عدد الألوان", "معدل التحويل", "طول الإعلان", "اسم الشركة" },
                1 },
              { "الجمهور المستهدف هو:",
                { "كل الناس", "المنافسون", "الفئة المهتمة بالمنتج", "الموظفون" },
                2 } } } },
        { "الاختبار النهائي",
          { { { "هل أكملت جميع دروس الدورة؟", { "نعم", "لا", "بعضها", "لم أبدأ" }, 0 },
              { "ما الخطوة التالية بعد الدورة؟",
                { "التوقف", "التطبيق على مشروع حقيقي", "نسيان ما تعلمته", "لا شيء" },
                1 },
              { "كيف تقيّم مستواك الآن؟", { "مبتدئ", "متوسط", "متقدم", "كل ما سبق ممكن" }, 3 } } } },
    } };
    json out = json::array();
    // Both counters go on into the extra exams. The five main exams use questions 1 to 15 and
    // answers 1 to 60, so exam "6" starts at question 16 and answer 61. Adding a question to the
    // table shifts every id after it.
    int questionId = 1;
    int answerId = 1;
    for (std::size_t e = 0; e < data.size(); ++e) {
        json questions = json::array();
        for (const Question& q : data[e].second) {
            json answers = json::array();
            // The answers are built before the question because each carries the question's id;
            // questionId must not move on until all four are done.
            for (int a = 0; a < 4; ++a)
                answers.push_back(json { { "id", answerId++ },
                                         { "answer", q.answers[a] },
                                         { "question_id", questionId },
                                         { "is_correct", a == q.correct } });
            // The increment belongs here, after the last answer has used the current id.
            questions.push_back(
                json { { "id", questionId++ }, { "question", q.text }, { "answers", std::move(answers) } });
        }
        out.push_back(json { { "id", std::to_string(e + 1) },
                             { "title", data[e].first },
                             { "description", "اختر إجابة واحدة لكل سؤال، ثم اضغط إرسال لمعرفة نتيجتك." },
                             { "questions", std::move(questions) } });
    }
    // Two exams that no lesson holds. "6": the server kept a choice of its first question, which
    // arrives selected. "7": its second question has no id, so no answer can be matched to it; it is
    // never required and never right.
    const auto extra = [&](const std::string& id, const char* title, bool keptChoice, bool missingId) {
        const std::array<std::pair<const char*, std::array<const char*, 3>>, 3> items = { {
            { "ما لون السماء في يوم صافٍ؟", { "أزرق", "أخضر", "أحمر" } },
            { "كم عدد أيام الأسبوع؟", { "خمسة", "سبعة", "عشرة" } },
            { "ما عاصمة مصر؟", { "القاهرة", "الإسكندرية", "أسوان" } },
        } };
        // The right answer for each item above, by position; keep the two lists in step when
        // changing either.
        const std::array<int, 3> correct = { 0, 1, 0 };
        json questions = json::array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Only the second question of an exam built with missingId is affected. Its answers
            // then carry a null "question_id" as well.
            const bool noId = missingId && i == 1;
            // The number is used up even when the question is written without it, so exam "7" has
            // questions 19 and 21 and 20 appears nowhere.
            const int qid = questionId++;
            json answers = json::array();
            for (int a = 0; a < 3; ++a)
                answers.push_back(json { { "id", answerId++ },
                                         { "answer", items[i].second[static_cast<std::size_t>(a)] },
                                         { "question_id", noId ? json(nullptr) : json(qid) },
                                         { "is_correct", a == correct[i] } });
            // Built without an id so that the key can be left out altogether, which a reader may
            // treat differently from a null id.
            json question { { "question", items[i].first }, { "answers", std::move(answers) } };
            if (!noId)
                question["id"] = qid;
            // Position 1 is a wrong choice here, since the right answer to the first question is
            // at position 0; the preselected answer cannot be mistaken for a hint.
            if (keptChoice && i == 0)
                question["kept"] = 1; // the index of the answer the server kept
            questions.push_back(std::move(question));
        }
        out.push_back(json { { "id", id },
                             { "title", title },
                             { "description", "اختر إجابة واحدة لكل سؤال، ثم اضغط إرسال لمعرفة نتيجتك." },
                             { "extra", true },
                             { "questions", std::move(questions) } });
    };
    extra("6", "اختبار المراجعة", true, false);
    extra("7", "اختبار قصير", false, true);
    return out;
}

// Builds one full course record from its number; the remainders spread optional fields over the
// catalogue so that present and null values both occur. Course 1 has a cover video, a WhatsApp
// link, no Telegram link and is featured; course 6 has the video and Telegram but no WhatsApp
// link. Hours are whole for odd numbers and end in .5 for even ones: course 1 gives 6 + 1 = 7,
// course 2 gives 4.5 + 2 = 6.5.
json courseRecord(int number, const std::string& title, int categoryId, const std::string& instructorId,
                  int examId, const std::string& publishedAt)
{
    const std::string id = std::to_string(number);
    json course {
        { "id", id },
        { "title", title },
        { "description", replaceS(kDescriptionTemplates[number % kDescriptionTemplates.size()], title) },
        { "cover_image", "uploads/courses/" + id + ".png" },
        { "cover_video", number % 5 == 1 ? json("uploads/media/sample.mp4") : json(nullptr) },
        { "cover_type", number % 5 == 1 ? "video" : "image" },
        { "whatsapp_link", number % 3 == 0 ? json(nullptr) : json("https://chat.whatsapp.com/darvel" + id) },
        { "telegram_link", number % 2 == 0 ? json("https://t.me/darvel_course_" + id) : json(nullptr) },
        { "price", priceFor(number) },
        { "hours", number % 2 ? json(6 + number % 9) : json(4.5 + number % 7) },
        { "category_id", categoryId },
        { "instructor_id", instructorId },
        { "featured", number % 4 == 1 },
        { "published_at", publishedAt },
        { "rate", rateFor(number) },
        { "sections", sectionsFor(id, number, examId, 3) }
    };
    // Repeats the average at the top level. It is a copy, so code that later changes "rate" must
    // update this field too.
    course["rating"] = course["rate"]["avg_rate"];
    return course;
}

} // namespace

// Rounds to two decimals and writes whole amounts as JSON integers: 135.0 becomes 135, while
// 403.87 stays a decimal. This keeps computed sums in the same mixed form that priceFor uses.
json money(double value)
{
    const double rounded = std::round(value * 100) / 100;
    return rounded == std::floor(rounded) ? json(static_cast<std::int64_t>(rounded)) : json(rounded);
}

// Fills the document section by section. The courses must come before the comments and
// transactions, which use the final course number and the course titles.
json builtinSeed()
{
    json seed;
    // These values are all strings, even the bank switch, which is "1" and not a boolean.
    // "is_enabled" below is a real boolean.
    seed["settings"] = json { { "phone", "+966551234567" },
                              { "version", "1.0.0" },
                              { "app_color", "0xff016241" },
                              { "is_bank_enabled", "1" },
                              { "bank_account_number", "SA0380000000608010167519" },
                              { "bank_account_name", "أكاديمية دارفل للتدريب" },
                              { "bank_name", "مصرف الراجحي" } };
    seed["is_enabled"] = true;
    // Releases of the update feed: a newer one, and a newer still whose package is altered after
    // signing, which a client must refuse.
    seed["updates"] = json::array(
        { json { { "version", "1.1.0" },
                 { "title", "الإصدار 1.1.0" },
                 { "notes",
                   "<h3>ما الجديد</h3><ul><li>تحديثات تظهر داخل البرنامج ويمكن تخطيها.</li>"
                   "<li>تنزيل يمكن إيقافه واستئنافه، مع التحقق من توقيع الحزمة قبل تثبيتها.</li>"
                   "<li>تقارير الأعطال لا تُرسل إلا بإذنك.</li></ul>" } },
          json {
              { "version", "1.2.0" },
              { "title", "الإصدار 1.2.0" },
              { "notes", "<p>نسخة للتجربة: عُدّلت حزمتها بعد توقيعها، فيجب أن يرفضها البرنامج ويحذفها.</p>" },
              { "tampered", true } } });
    seed["device_limit"] = 2;
    seed["link_base"] = "https://darvel.academy/";
    seed["support_email"] = "support@darvel.academy";

    // Category ids are integers, whereas course and instructor ids are strings; "category_id" in a
    // course is an integer to match. A comparison that mixes the two kinds finds nothing.
    json categories = json::array();
    for (std::size_t i = 0; i < kCategories.size(); ++i)
        categories.push_back(
            json { { "id", static_cast<int>(i + 1) },
                   { "name", kCategories[i].name },
                   { "image_url", "uploads/categories/" + std::to_string(i + 1) + ".png" } });
    seed["categories"] = categories;

    // The student count is made up from the position, 120 for the first and 120 + 15 * 37 = 675
    // for the last, and has no link to the enrolments.
    json instructors = json::array();
    for (std::size_t i = 0; i < kInstructors.size(); ++i)
        instructors.push_back(json { { "id", std::to_string(i + 1) },
                                     { "name", kInstructors[i].name },
                                     { "image", "uploads/instructors/" + std::to_string(i + 1) + ".png" },
                                     { "bio", kInstructors[i].bio },
                                     { "rating", kInstructors[i].rating },
                                     { "students_count", 120 + static_cast<int>(i) * 37 } });
    seed["instructors"] = instructors;

    json courses = json::array();
    // Counts across all categories and ends one past the last course, at 51 for the fifty titles;
    // the comments loop further down relies on that value.
    int number = 1;
    for (std::size_t c = 0; c < kCategories.size(); ++c)
        for (std::size_t k = 0; k < kCategories[c].courses.size(); ++k, ++number) {
            // Neighbouring courses get different instructors, and neighbouring categories share
            // some. With ten categories of five the sum c + k reaches at most 13, so ids "1" to
            // "14" are used and the last two instructors have no built-in course.
            const std::string instructorId = std::to_string((c + k) % kInstructors.size() + 1);
            // Later numbers are newer, so "latest" lists run from the highest number down.
            const int day = 1 + number % 28;
            // Together with the day this counts through months of 28 days, which keeps every date
            // valid: course 27 falls on 28 January and course 28 on 1 February. The scheme holds
            // up to course 335; from 336 the month would be 13.
            const int month = 1 + number / 28;
            char published[64];
            // Zero padding gives every part a fixed width, so comparing the strings also compares
            // the dates.
            std::snprintf(published, sizeof published, "2025-%02d-%02dT09:%02d:00.000000Z", month, day,
                          number % 60);
            // The exam id is 1 to 5, for example 2 for course 1 and 1 for course 5. The extra
            // exams "6" and "7" are therefore not reached from any lesson.
            courses.push_back(courseRecord(number, kCategories[c].courses[k], static_cast<int>(c + 1),
                                           instructorId, number % 5 + 1, published));
        }
    // Copied, not moved: the transactions below still read titles from the local array.
    seed["courses"] = courses;

    // "is_active" comes both as a number and as a boolean, and "action_url" may be null, so a
    // reader has to accept each form. The fourth banner is the only inactive one.
    seed["banners"] = json::array({
        json { { "media_url", "uploads/banners/1.png" },
               { "type", "image" },
               { "is_active", 1 },
               { "title", "خصم 30% على دورات البرمجة" },
               { "description", "العرض ساري حتى نهاية الشهر" },
               { "action_url", "https://darvel.academy/course_share/1" } },
        json { { "media_url", "uploads/banners/2.png" },
               { "type", "image" },
               { "is_active", true },
               { "title", "ابدأ رحلتك في تعلم الذكاء الاصطناعي" },
               { "description", "دورات جديدة كل أسبوع" },
               { "action_url", "https://darvel.academy/course_share/36" } },
        json { { "media_url", "uploads/banners/3.png" },
               { "type", "image" },
               { "is_active", 1 },
               { "title", "تعلم الإنجليزية من الصفر" },
               { "description", "مع أفضل المدربين" },
               { "action_url", nullptr } },
        json { { "media_url", "uploads/banners/4.png" },
               { "type", "image" },
               { "is_active", 0 },
               { "title", "عرض منتهي" },
               { "description", "هذا الإعلان غير نشط" },
               { "action_url", nullptr } },
        json { { "media_url", "uploads/media/sample.mp4" },
               { "type", "video" },
               { "is_active", 1 },
               { "title", "تعرّف على أكاديمية دارفل" },
               { "description", "فيديو تعريفي قصير" },
               { "action_url", nullptr } },
    });

    // The first account is the demo student. Its id "1" is what the notifications and transactions
    // below carry as "account_id", and its enrolments and cart name courses by their string ids.
    seed["accounts"] = json::array({ json {
        { "id", "1" },
        { "name", "طالب دارفل" },
        { "email", "student@darvel.academy" },
        { "phone", "0551234567" },
        // Hashed when the store loads; only the hash is ever kept or saved.
        { "password", "Darvel@2026" },
        { "referral_code", "DARVEL26" },
        { "enrolments",
          json::array({ json { { "course", "1" }, { "progress", 40 }, { "completed", false } },
                        json { { "course", "7" }, { "progress", 12.5 }, { "completed", false } },
                        json { { "course", "12" }, { "progress", 100 }, { "completed", true } } }) },
        { "cart", json::array({ "2" }) },
    } });
    // Classmates of the demo student in course 1 (more than a page of them), without a password:
    // they only fill the course's students list. Every other one has a picture of their own.
    const std::array<const char*, 5> moreNames { "عبدالله القحطاني", "سارة الدوسري", "نواف العتيبي",
                                                 "أمل الزهراني", "ماجد الشمري" };
    // Thirteen is exactly the eight shared names plus the five above; a higher limit would read
    // past the end of moreNames, so extend that array first. Ids continue after the demo student,
    // from "2" to "14".
    for (int i = 0; i < 13; ++i) {
        const std::string name = i < static_cast<int>(kStudentNames.size())
            ? kStudentNames[static_cast<std::size_t>(i)]
            : moreNames[static_cast<std::size_t>(i) - kStudentNames.size()];
        json enrolments = json::array(
            { json { { "course", "1" }, { "progress", (i * 7) % 100 }, { "completed", false } } });
        // Classmates 0, 3, 6, 9 and 12 also join course 7, which gives that course a short list
        // beside the long one of course 1.
        if (i % 3 == 0)
            enrolments.push_back(json { { "course", "7" }, { "progress", 0 }, { "completed", false } });
        // Adding 10 keeps the phone's tail at two digits, from 10 to 22, so all these numbers have
        // the same length.
        seed["accounts"].push_back(json {
            { "id", std::to_string(i + 2) },
            { "name", name },
            { "email", "classmate" + std::to_string(i + 1) + "@darvel.academy" },
            { "phone", "05590000" + std::to_string(10 + i) },
            { "profile",
              i % 2 == 0 ? json("uploads/students/" + std::to_string(i % 8 + 1) + ".png") : json(nullptr) },
            { "enrolments", std::move(enrolments) } });
    }

    json reviews = json::array();
    int reviewId = 1;
    // Twelve reviews for each of the sixteen instructors, 192 in all, with ids that run on across
    // instructors.
    for (std::size_t i = 0; i < kInstructors.size(); ++i)
        for (int r = 0; r < 12; ++r, ++reviewId) {
            // The starting name moves on by one with each instructor. Twelve reviews from eight
            // names means the first four reviewers appear twice under the same instructor.
            const int studentIndex = (static_cast<int>(i) + r) % static_cast<int>(kStudentNames.size());
            // Every fourth rating is 3.5 and the others cycle through 5, 4 and 3 as integers, so
            // both number kinds occur. The remainders in the date keep the month to one digit and
            // the day between 10 and 19, as the fixed "0" and "1" in the text require. Month
            // starts over after nine, so ids do not follow date order: r = 8 is 18 September and r
            // = 9 is 19 January.
            reviews.push_back(
                json { { "id", std::to_string(reviewId) },
                       { "instructor_id", std::to_string(i + 1) },
                       { "student_name", kStudentNames[studentIndex] },
                       { "student_image", "uploads/students/" + std::to_string(studentIndex + 1) + ".png" },
                       { "rating", r % 4 == 3 ? json(3.5) : json(5 - r % 3) },
                       { "comment", kComments[(reviewId) % kComments.size()] },
                       { "created_at",
                         "2025-0" + std::to_string(1 + r % 9) + "-1" + std::to_string(r % 10)
                             + "T10:00:00.000000Z" },
                       { "course_name", kCategories[i % kCategories.size()].courses[r % 5] } });
        }
    seed["reviews"] = reviews;

    // Course 1 has more comments than one page; some courses have none.
    json comments = json::array();
    // number is still one past the last course here, so the loop covers exactly the courses built
    // above.
    for (int courseNumber = 1; courseNumber < number; ++courseNumber) {
        // Course 1 gets 15, multiples of four get none, and the others get one to three: course 2
        // has 2 % 3 + 1 = 3, course 3 has 1.
        const int count = courseNumber == 1 ? 15 : (courseNumber % 4 == 0 ? 0 : courseNumber % 3 + 1);
        for (int k = 0; k < count; ++k) {
            const int studentIndex = (courseNumber + k) % static_cast<int>(kStudentNames.size());
            // Every third comment has no picture and every fifth is rated 4.5, so null and decimal
            // values already appear within the first five comments of course 1.
            comments.push_back(
                json { { "course_id", std::to_string(courseNumber) },
                       { "name", kStudentNames[studentIndex] },
                       { "profile",
                         k % 3 == 2 ? json(nullptr)
                                    : json("uploads/students/" + std::to_string(studentIndex + 1) + ".png") },
                       { "rate", k % 5 == 4 ? json(4.5) : json(5 - k % 3) },
                       { "comment", kComments[(courseNumber + k) % kComments.size()] } });
        }
    }
    seed["comments"] = comments;
    seed["exams"] = exams();

    json notifications = json::array();
    const std::array<std::pair<const char*, const char*>, 4> notes = { {
        { "مرحباً بك في أكاديمية دارفل", "يسعدنا انضمامك إلينا، ابدأ الآن بتصفح الدورات." },
        { "تم قبول طلب الاشتراك", "تم تفعيل اشتراكك في الدورة بنجاح، بالتوفيق في دراستك." },
        { "دورة جديدة متاحة", "أضفنا دورة جديدة قد تهمك في قسم الذكاء الاصطناعي." },
        { "تذكير بالاختبار", "لديك اختبار لم تكمله بعد في إحدى دوراتك." },
    } };
    // The first four are unread, and n = 3 and n = 8 are not accepted. The creation day is 10 + n,
    // so a higher n is newer and the unread ones are the oldest; up to n = 20 the day still fits
    // in June.
    for (int n = 0; n < 12; ++n)
        notifications.push_back(json {
            { "id", randomishId("n", n) },
            { "account_id", "1" },
            { "title", notes[n % notes.size()].first },
            { "body", notes[n % notes.size()].second },
            { "is_accepted", n % 5 == 3 ? json(false) : json(true) },
            { "read_at",
              n < 4 ? json(nullptr) : json("2025-06-0" + std::to_string(1 + n % 9) + "T08:00:00.000000Z") },
            { "created_at", "2025-06-" + std::to_string(10 + n) + "T08:30:00.000000Z" } });
    seed["notifications"] = notifications;

    // An object keyed by page name, not an array like most sections, so a page is found directly
    // by its key. The content is HTML.
    seed["pages"] = json {
        { "about",
          json {
              { "title", "عن التطبيق" },
              { "content",
                "<h2>أكاديمية دارفل</h2><p>منصة تعليمية عربية تقدم دورات عملية في البرمجة والتصميم "
                "والتسويق واللغات، يقدمها نخبة من المدربين.</p><p>رسالتنا: تعليم يفتح أبواب العمل.</p>" } } },
        { "terms-conditions",
          json {
              { "title", "الشروط والأحكام" },
              { "content",
                "<h2>الشروط والأحكام</h2><ol><li>الحساب شخصي ولا يجوز مشاركته.</li>"
                "<li>يسمح باستخدام الحساب على عدد محدود من الأجهزة.</li>"
                "<li>المحتوى محمي بحقوق النشر ولا يجوز إعادة نشره.</li>"
                "<li>يمكن استرداد المبلغ خلال سبعة أيام ما لم تتجاوز مشاهدة 20% من الدورة.</li></ol>" } } },
        { "privacy-policy",
          json { { "title", "سياسة الخصوصية" },
                 { "content", "<p>نحافظ على بياناتك ولا نشاركها مع أي طرف ثالث دون موافقتك.</p>" } } },
    };

    // Every status the client words, one of them in mixed case, and two short ids; more than one
    // page of ten.
    json transactions = json::array();
    // Sixteen transactions walk through these eight twice, so each status appears on two of them.
    const std::array<const char*, 8> statuses
        = { "accepted", "pending", "cancelled", "success", "failed", "completed", "refunded", "Accepted" };
    for (int t = 0; t < 16; ++t) {
        // The remainder applies to t * 3 before 1 is added, which keeps the result within 1 to 50.
        // That range is tied to the fifty built-in courses: fewer would send the title lookups
        // below past the end of the array. courseB lies 11 further on, wrapping at 50, so the two
        // courses always differ.
        const int courseA = 1 + t * 3 % 50;
        const int courseB = 1 + (t * 3 + 11) % 50;
        const json priceA = priceFor(courseA);
        const json priceB = priceFor(courseB);
        // Odd transactions hold two courses and even ones a single course, and the items list
        // below follows the same test. get<double>() accepts integer and decimal prices alike.
        const double subtotal = priceA.get<double>() + (t % 2 ? priceB.get<double>() : 0.0);
        // Ten percent, rounded to two decimals, on every third transaction; the same test sets the
        // coupon code below. For t = 3 the courses are 10 and 21, so the subtotal is 199.75 + 249
        // = 448.75, the discount 4487.5 rounded to 4488 and divided by 100 = 44.88, and the amount
        // 403.87.
        const double discount = t % 3 == 0 ? std::round(subtotal * 10) / 100 : 0.0;
        json items
            = json::array({ json { { "course", courses[courseA - 1]["title"] }, { "price", priceA } } });
        // Course numbers start at 1 and array positions at 0, hence the minus one. It works
        // because courses were added in number order.
        if (t % 2)
            items.push_back(json { { "course", courses[courseB - 1]["title"] }, { "price", priceB } });
        const std::string id = t == 13 ? "T1" : t == 14 ? "TRX12" : randomishId("TRX", t);
        // Month and day are both 1 + t % 9, so t = 0 and t = 9 share a date; the minute, t % 10,
        // still sets them apart. Array order is therefore not date order.
        transactions.push_back(
            json { { "id", id },
                   { "account_id", "1" },
                   { "amount", money(subtotal - discount) },
                   { "created_at",
                     "2025-0" + std::to_string(1 + t % 9) + "-0" + std::to_string(1 + t % 9) + "T09:0"
                         + std::to_string(t % 10) + ":00.000000Z" },
                   { "status", statuses[t % statuses.size()] },
                   { "coupon_code", t % 3 == 0 ? "DARVEL10" : "" },
                   { "coupon_discount", money(discount) },
                   { "subtotal_before_discount", money(subtotal) },
                   { "subtotal_after_discount", money(subtotal - discount) },
                   { "items", std::move(items) } });
    }
    seed["transactions"] = transactions;
    // Codes that access-course links carry; each grants one course. A shared code serves any number
    // of students; a single-use one serves the first only; the last two are refused as they stand.
    seed["access_codes"]
        = json::array({ json { { "code", "DARVEL-ACCESS-1" }, { "course", "1" } },
                        json { { "code", "DARVEL-ACCESS-3" }, { "course", "3" } },
                        json { { "code", "DARVEL-ACCESS-20" }, { "course", "20" } },
                        json { { "code", "DARVEL-ACCESS-41" }, { "course", "41" } },
                        json { { "code", "DARVEL-ONCE-25" }, { "course", "25" }, { "single_use", true } },
                        json { { "code", "DARVEL-USED-9" }, { "course", "9" }, { "used", true } },
                        json { { "code", "DARVEL-EXPIRED-14" }, { "course", "14" }, { "expired", true } } });
    // Coupons: a share of the cart, a fixed amount, one larger than any course's price (the whole
    // cart is then free) and an expired one.
    seed["coupons"] = json::array({ json { { "code", "DARVEL10" }, { "percent", 10 } },
                                    json { { "code", "WELCOME25" }, { "percent", 25 } },
                                    json { { "code", "SAVE50" }, { "amount", 50 } },
                                    json { { "code", "FREEALL" }, { "amount", 100000 } },
                                    json { { "code", "OLD2020" }, { "percent", 30 }, { "expired", true } } });
    return seed;
}

// Adds count simple courses to the seed in place, for trying long lists. When count is above zero,
// categories and instructors must not be empty, since their sizes are used as divisors.
void addGeneratedCourses(json& seed, int count)
{
    // A reference into the seed, so the push_back at the end changes the document itself.
    json& courses = seed["courses"];
    const int categories = static_cast<int>(seed["categories"].size());
    const int instructors = static_cast<int>(seed["instructors"].size());
    int exams = 0;
    // Counts only the exams a course may point to, five in the built-in data. The ids are then
    // taken as 1 to that count, so the exams not marked "extra" have to be numbered without gaps
    // from 1.
    for (const json& exam : seed["exams"])
        exams += exam.value("extra", false) ? 0 : 1;
    // Keeps the remainder below from dividing by zero when the seed has no such exam.
    exams = std::max(1, exams);
    int next = 1;
    // Finds the highest numeric id so that new courses start after it: with the built-in fifty,
    // next becomes 51. Numbers are not filled in where gaps exist.
    for (const auto& c : courses) {
        std::int64_t id = 0;
        const std::string text = c.value("id", std::string());
        // Ids that are empty, hold anything but digits or have 15 or more characters count as 0
        // and do not affect the numbering. The checks come first because std::stoll throws on text
        // it cannot convert or that is out of range.
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 15)
            id = std::stoll(text);
        next = std::max<int>(next, static_cast<int>(id) + 1);
    }
    // i spreads courses over categories and instructors from the start of each list, while next
    // drives the id, price, rating and exam. The first one after the built-in data, 51, gets
    // category 1, instructor "1", price 249 and exam 51 % 5 + 1 = 2.
    for (int i = 0; i < count; ++i, ++next) {
        const std::string id = std::to_string(next);
        const json& category = seed["categories"][i % categories];
        // The fixed 2024 date puts these behind the built-in courses, all dated 2025, in a
        // newest-first list. A single section keeps large seeds small: course 51 has just lessons
        // "5101" to "5103".
        json course { { "id", id },
                      { "title", "دورة تدريبية رقم " + id + " في " + category["name"].get<std::string>() },
                      { "description", "محتوى مولد لاختبار القوائم الطويلة، الدورة رقم " + id + "." },
                      { "cover_image", "uploads/courses/" + id + ".png" },
                      { "cover_video", nullptr },
                      { "cover_type", "image" },
                      { "whatsapp_link", nullptr },
                      { "telegram_link", nullptr },
                      { "price", priceFor(next) },
                      { "hours", 3 + next % 20 },
                      { "category_id", category["id"] },
                      { "instructor_id", seed["instructors"][i % instructors]["id"] },
                      { "featured", next % 10 == 0 },
                      { "published_at", "2024-01-01T00:00:00.000000Z" },
                      { "rate", rateFor(next) },
                      { "sections", sectionsFor(id, next, next % exams + 1, 1) } };
        course["rating"] = course["rate"]["avg_rate"];
        courses.push_back(std::move(course));
    }
}

} // namespace srv

/*
 * Holds the server's data in two JSON documents: a seed catalogue, normalised and indexed once at
 * construction, and a changing state with accounts, devices, tokens, uploads, payments and
 * transactions. The state is read from the state file when that holds a usable document, and is
 * otherwise built from the seed's accounts. Mutating methods change memory only; nothing reaches
 * the disk until save() is called. One-time codes, crash reports and settings overrides sit
 * outside the state, so save() does not write them. Many lookups return pointers into the
 * documents, which stay good only while the containing array is not grown or shrunk. A purchase
 * runs from openPayment() to completePayment() or declinePayment(), and both of these record a
 * transaction.
 */
#include "store.h"

#include "seed.h"
#include "util.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace srv {

namespace {

// In seconds, as it is added to nowSeconds(): a code lives ten minutes.
constexpr std::int64_t kOtpLifetime = 600;
// The wrong guess that reaches this number spends the code, so four misses still leave it usable
// and the fifth does not.
constexpr int kOtpAttempts = 5;

// Reads a string field without throwing: a missing key and a value of another type both give an
// empty string. An id stored as the number 7 therefore reads as empty, so ids in the seed and the
// state have to be JSON strings.
std::string text(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Store::Store(json seed, StoreOptions options) : m_seed(std::move(seed)), m_options(std::move(options))
{
    // Const methods read these keys with operator[], which on a const JSON object cannot insert a
    // missing key and requires it to exist. Filling in the containers here lets the rest of the
    // class skip that check.
    for (const char* key :
         { "categories", "instructors", "courses", "banners", "accounts", "reviews", "comments", "exams",
           "notifications", "transactions", "coupons", "access_codes" })
        if (!m_seed.contains(key) || !m_seed[key].is_array())
            m_seed[key] = json::array();
    if (!m_seed.contains("pages") || !m_seed["pages"].is_object())
        m_seed["pages"] = json::object();
    if (!m_seed.contains("settings") || !m_seed["settings"].is_object())
        m_seed["settings"] = json::object();
    indexCatalogue();
    if (!m_options.statePath.empty())
        loadState();
    // The state is still null when there is no path, no file, or a file that loadState() rejected;
    // each of these starts from the seed.
    if (m_state.is_null())
        initFromSeed();
}

// Builds the lookups as positions in the seed arrays, not as pointers, so those arrays must not be
// reordered, grown or shrunk afterwards. When two entries share an id, the later one wins the
// index. It also writes the counts that courseRecord() and instructorRecord() report.
void Store::indexCatalogue()
{
    const json& all = m_seed["courses"];
    for (std::size_t i = 0; i < all.size(); ++i)
        m_courseIndex[text(all[i], "id")] = i;
    const json& instructors = m_seed["instructors"];
    for (std::size_t i = 0; i < instructors.size(); ++i)
        m_instructorIndex[text(instructors[i], "id")] = i;

    // Maps a lesson id to its course, section and lesson positions: the third lesson in the first
    // section of the second course is stored as { 1, { 0, 2 } }. Courses and sections without a
    // proper list are skipped but still count as positions.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto sections = all[i].find("sections");
        if (sections == all[i].end() || !sections->is_array())
            continue;
        for (std::size_t s = 0; s < sections->size(); ++s) {
            const auto lessons = (*sections)[s].find("lessons");
            if (lessons == (*sections)[s].end() || !lessons->is_array())
                continue;
            for (std::size_t l = 0; l < lessons->size(); ++l)
                m_lessonIndex[text((*lessons)[l], "id")] = { i, { s, l } };
        }
    }

    // A list of course positions is sorted instead of the courses themselves, because the indexes
    // above already depend on the seed's order.
    m_latest.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        m_latest[i] = i;
    // Newest first; equal dates keep the later entry first, as a newer insertion would be.
    std::stable_sort(m_latest.begin(), m_latest.end(), [&all](std::size_t a, std::size_t b) {
        // Dates are compared as text, so the order is chronological only if they share a format
        // that sorts that way, such as ISO 8601. With dates of January, March and March at
        // positions 0, 1 and 2, the result is 2, 1, 0. A missing date is an empty string and sorts
        // last.
        const std::string da = text(all[a], "published_at");
        const std::string db = text(all[b], "published_at");
        return da != db ? da > db : a > b;
    });

    std::unordered_map<std::string, std::int64_t> courseCounts;
    std::unordered_map<std::string, std::int64_t> reviewCounts;
    for (const json& c : all)
        ++courseCounts[text(c, "instructor_id")];
    for (const json& r : m_seed["reviews"])
        ++reviewCounts[text(r, "instructor_id")];
    // Reading a missing key from the count maps yields 0, so an instructor without courses or
    // reviews still gets a complete entry.
    for (const json& in : instructors) {
        const std::string id = text(in, "id");
        m_instructorStats[id]
            = json { { "courses_count", courseCounts[id] }, { "reviews_count", reviewCounts[id] } };
    }
    std::unordered_map<std::string, std::int64_t> commentCounts;
    for (const json& c : m_seed["comments"])
        ++commentCounts[text(c, "course_id")];
    for (json& c : m_seed["courses"]) {
        std::int64_t lessons = 0;
        if (c.contains("sections") && c["sections"].is_array())
            for (const json& s : c["sections"])
                if (s.contains("lessons") && s["lessons"].is_array())
                    lessons += static_cast<std::int64_t>(s["lessons"].size());
        // Derived from the sections and written over whatever the seed said: sections of 3 and 4
        // lessons give 7.
        c["lessons_count"] = lessons;
        // Unlike the lesson count, a figure given in the seed takes precedence over the number of
        // comments found there.
        if (!c.contains("comments_count"))
            c["comments_count"] = commentCounts[text(c, "id")];
    }
}

// Builds a fresh state from copies of the seed accounts, so changes to accounts at run time never
// alter the seed.
void Store::initFromSeed()
{
    m_state = json { { "accounts", json::array() },
                     { "devices", json::object() },
                     { "tokens", json::object() },
                     { "uploads", json::object() },
                     { "next_account_id", 1 } };
    std::int64_t next = 1;
    bool first = true;
    for (json account : m_seed["accounts"]) {
        std::string password = text(account, "password");
        // The configured demo password applies to the first account alone, and replaces the seed's
        // password even if that account had none.
        if (first && !m_options.demoPassword.empty())
            password = m_options.demoPassword;
        first = false;
        // The plain password is removed before the account enters the state, so only its hash can
        // be saved. An account with an empty password gets no password_hash at all.
        account.erase("password");
        if (!password.empty())
            account["password_hash"] = hashPassword(password);
        for (const char* key : { "enrolments", "cart", "devices" })
            if (!account.contains(key) || !account[key].is_array())
                account[key] = json::array();
        if (!account.contains("referral_code"))
            account["referral_code"] = randomCode(8);
        if (!account.contains("created_at"))
            account["created_at"] = nowIso();
        std::int64_t id = 0;
        // Keeps the counter above every numeric id: ids "3" and "10" move it to 4 and then 11. Ids
        // that do not parse as a number leave it alone.
        if (parseInt(text(account, "id"), id))
            next = std::max(next, id + 1);
        m_state["accounts"].push_back(std::move(account));
    }
    m_state["next_account_id"] = next;
}

// Replaces m_state only once the whole file has parsed and holds an accounts array. In every other
// case m_state stays null, which tells the constructor to use the seed.
void Store::loadState()
{
    std::ifstream in(m_options.statePath, std::ios::binary);
    if (!in)
        return;
    try {
        // An empty or truncated file makes parse() throw; the handler below logs it, so start-up
        // goes on.
        json state = json::parse(in);
        if (state.is_object() && state.contains("accounts") && state["accounts"].is_array()) {
            // session(), upload() and the device methods index these maps without checking, so a
            // state file that lacks one gets an empty object.
            for (const char* key : { "devices", "tokens", "uploads" })
                if (!state.contains(key) || !state[key].is_object())
                    state[key] = json::object();
            if (!state.contains("next_account_id"))
                state["next_account_id"] = static_cast<std::int64_t>(state["accounts"].size()) + 1;
            m_state = std::move(state);
            std::cerr << "state loaded from " << m_options.statePath << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "state file " << m_options.statePath << " ignored: " << e.what() << std::endl;
    }
}

// Writes the state to a temporary file next to the real one and renames it into place, so a failed
// write leaves the previous state file untouched. Failures are logged and not reported to the
// caller. Without a state path this does nothing and the state lives in memory only.
void Store::save()
{
    if (m_options.statePath.empty())
        return;
    const std::string tmp = m_options.statePath + ".tmp";
    // The state holds the accounts (password hashes, e-mails, phones): readable by this user only,
    // from the moment the file exists.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open() counts only when the file is created; a temporary file left by an
    // earlier run would keep its old permissions without fchmod().
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0)
            ::close(fd);
        std::cerr << "cannot write state file " << tmp << std::endl;
        return;
    }
    const std::string text = m_state.dump();
    std::size_t written = 0;
    while (written < text.size()) {
        // write() may accept only part of the buffer, so the loop continues from the bytes already
        // written and retries when a signal interrupts it.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // close() comes first in the condition so that it runs even after a short write, and because
    // it can itself report a delayed write error. An incomplete file is removed and must never
    // reach the rename.
    if (::close(fd) != 0 || written != text.size()) {
        std::cerr << "cannot write state file " << tmp << std::endl;
        std::remove(tmp.c_str());
        return;
    }
    if (std::rename(tmp.c_str(), m_options.statePath.c_str()) != 0)
        std::cerr << "cannot replace state file " << m_options.statePath << std::endl;
}

// The pointer refers into the seed and is null for an unknown id; the seed owns the course.
const json* Store::course(const std::string& id) const
{
    const auto it = m_courseIndex.find(id);
    return it == m_courseIndex.end() ? nullptr : &m_seed["courses"][it->second];
}

const json* Store::instructorSeed(const std::string& id) const
{
    const auto it = m_instructorIndex.find(id);
    return it == m_instructorIndex.end() ? nullptr : &m_seed["instructors"][it->second];
}

// An unknown instructor gives JSON null, so a course whose instructor is missing still produces a
// record.
json Store::instructorRecord(const std::string& id) const
{
    const json* in = instructorSeed(id);
    if (!in)
        return nullptr;
    const auto stats = m_instructorStats.find(id);
    const json empty = json { { "courses_count", 0 }, { "reviews_count", 0 } };
    const json& s = stats == m_instructorStats.end() ? empty : stats->second;
    return json { { "id", id },
                  { "name", in->value("name", json(nullptr)) },
                  { "image", in->value("image", json(nullptr)) },
                  { "bio", in->value("bio", json(nullptr)) },
                  { "rating", in->value("rating", json(nullptr)) },
                  { "courses_count", s["courses_count"] },
                  { "reviews_count", s["reviews_count"] },
                  { "students_count", in->value("students_count", json(0)) } };
}

// The result ends in a slash whatever the seed holds, so callers can append a relative path
// directly.
std::string Store::linkBase() const
{
    std::string base = text(m_seed, "link_base");
    if (base.empty())
        base = "https://darvel.academy/";
    if (base.back() != '/')
        base.push_back('/');
    return base;
}

// Builds the course as one viewer sees it. A null viewer is anonymous: not enrolled, nothing in
// the cart and no group links. The sections are added only on request.
json Store::courseRecord(const json& c, const json* viewer, bool withSections) const
{
    const std::string id = text(c, "id");
    // A missing field becomes null, so the reply carries the same keys for every course.
    const auto field = [&c](const char* key) { return c.value(key, json(nullptr)); };
    const bool enrolled = viewer && isEnrolled(*viewer, id);
    // The groups' links are for the course's students only.
    const auto groupLink = [&](const char* key) { return enrolled ? field(key) : json(nullptr); };
    json out { { "id", id },
               { "title", field("title") },
               { "description", field("description") },
               { "cover_image", field("cover_image") },
               { "cover_video", field("cover_video") },
               { "cover_type", field("cover_type") },
               { "whatsapp_link", groupLink("whatsapp_link") },
               { "telegram_link", groupLink("telegram_link") },
               { "price", field("price") },
               { "hours", field("hours") },
               { "lessons_count", field("lessons_count") },
               { "link", c.contains("link") ? c["link"] : json(linkBase() + "course_share/" + id) },
               { "is_enrolled", enrolled },
               { "is_added_cart", viewer ? inCart(*viewer, id) : false },
               { "rate", field("rate") },
               { "comments_count", commentsCount(c) },
               { "rating", field("rating") },
               { "rate_avg", field("rating") },
               { "instructor", instructorRecord(text(c, "instructor_id")) },
               { "category_id", field("category_id") } };
    if (withSections) {
        json sections = json::array();
        if (c.contains("sections") && c["sections"].is_array())
            for (const json& s : c["sections"]) {
                // Lessons are copied field by field; anything else the seed keeps on a lesson
                // stays out of the reply, so a new public field has to be added here.
                json lessons = json::array();
                if (s.contains("lessons") && s["lessons"].is_array())
                    for (const json& l : s["lessons"])
                        lessons.push_back(json { { "id", l.value("id", json(nullptr)) },
                                                 { "title", l.value("title", json(nullptr)) },
                                                 { "time", l.value("time", json(nullptr)) },
                                                 { "sort", l.value("sort", json(nullptr)) },
                                                 { "is_free", l.value("is_free", json(false)) } });
                sections.push_back(json { { "title", s.value("title", json(nullptr)) },
                                          { "sort", s.value("sort", json(nullptr)) },
                                          { "lessons", std::move(lessons) } });
            }
        out["sections"] = std::move(sections);
    }
    return out;
}

// Resolves a lesson through the position index. The returned reference points into the seed and
// also carries the id of the owning course, which lessonOpened() needs to find the enrolment.
std::optional<Store::LessonRef> Store::lesson(const std::string& id) const
{
    const auto it = m_lessonIndex.find(id);
    if (it == m_lessonIndex.end())
        return std::nullopt;
    const json& course = m_seed["courses"][it->second.first];
    const json& lesson = course["sections"][it->second.second[0]]["lessons"][it->second.second[1]];
    return LessonRef { &lesson, text(course, "id") };
}

// Creates the list on first use, since initFromSeed() does not set up lists such as the
// transactions. It may therefore modify the state even when the caller only reads.
json& Store::stateList(const char* key)
{
    if (!m_state.contains(key) || !m_state[key].is_array())
        m_state[key] = json::array();
    return m_state[key];
}

// Adds the comments kept in the state to the seed's figure: 12 from the seed and 3 in the state
// give 15. The seed's figure is not updated, so nothing is counted twice.
json Store::commentsCount(const json& course) const
{
    std::int64_t count = course.value("comments_count", std::int64_t(0));
    const std::string id = text(course, "id");
    if (const auto it = m_state.find("comments"); it != m_state.end() && it->is_array())
        for (const json& comment : *it)
            if (text(comment, "course_id") == id)
                ++count;
    return count;
}

// Lays the overrides over a copy of the seed settings. The is_enabled flag is kept out because
// isEnabledReply() reports it separately.
json Store::settingsReply() const
{
    json settings = m_seed["settings"];
    for (auto it = m_settingsOverride.begin(); it != m_settingsOverride.end(); ++it) {
        if (it.key() == "is_enabled")
            continue;
        settings[it.key()] = it.value();
    }
    return json { { "settings", settings } };
}

// An override wins over the seed, and true is the default when neither has a value. A null value
// leaves the key out of the reply altogether, which is different from sending false.
json Store::isEnabledReply() const
{
    json value = m_isEnabledOverride ? *m_isEnabledOverride : m_seed.value("is_enabled", json(true));
    if (value.is_null())
        return json::object();
    return json { { "is_enabled", value } };
}

// Patches accumulate key by key until resetSettings(). An is_enabled of null is stored as an
// override in its own right, not as the absence of one.
void Store::overrideSettings(const json& patch)
{
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it.key() == "is_enabled")
            m_isEnabledOverride = it.value();
        else
            m_settingsOverride[it.key()] = it.value();
    }
}

void Store::resetSettings()
{
    m_settingsOverride = json::object();
    m_isEnabledOverride.reset();
}

// A missing or non-integer limit falls back to 2.
std::int64_t Store::deviceLimit() const
{
    const auto it = m_seed.find("device_limit");
    return it != m_seed.end() && it->is_number_integer() ? it->get<std::int64_t>() : 2;
}

json* Store::device(const std::string& id)
{
    json& all = m_state["devices"];
    const auto it = all.find(id);
    return it == all.end() ? nullptr : &*it;
}

// Recognises a device by its vendor_id. A known one keeps its id and creation time, takes the new
// values and retains fields that were not sent, so tokens that name the device id stay valid. A
// new one gets a random id, set after the fields are copied so that the input cannot choose it.
std::string Store::registerDevice(const json& fields)
{
    const std::string vendor = text(fields, "vendor_id");
    json& all = m_state["devices"];
    for (auto it = all.begin(); it != all.end(); ++it)
        if (text(it.value(), "vendor_id") == vendor) {
            json& d = it.value();
            for (auto f = fields.begin(); f != fields.end(); ++f)
                d[f.key()] = f.value();
            d["updated_at"] = nowIso();
            return it.key();
        }
    const std::string id = randomUuid();
    json d = fields;
    d["id"] = id;
    d["created_at"] = nowIso();
    d["updated_at"] = d["created_at"];
    all[id] = std::move(d);
    return id;
}

// Scans the accounts in order. The pointer refers into the accounts array, so createAccount() and
// deleteAccount() invalidate it; fetch it again after either call.
json* Store::accountById(const std::string& id)
{
    for (json& a : m_state["accounts"])
        if (text(a, "id") == id)
            return &a;
    return nullptr;
}

// Case is ignored for ASCII letters on both sides, while the stored address keeps its original
// spelling.
json* Store::accountByEmail(const std::string& email)
{
    const std::string wanted = toLowerAscii(email);
    for (json& a : m_state["accounts"])
        if (toLowerAscii(text(a, "email")) == wanted)
            return &a;
    return nullptr;
}

// Compares the text exactly, so the caller must use the same number format as was stored.
json* Store::accountByPhone(const std::string& phone)
{
    for (json& a : m_state["accounts"])
        if (text(a, "phone") == phone)
            return &a;
    return nullptr;
}

json* Store::accountByReferral(const std::string& code)
{
    for (json& a : m_state["accounts"])
        if (text(a, "referral_code") == code)
            return &a;
    return nullptr;
}

// Adds an account without checking whether the e-mail or phone is taken; that is up to the caller,
// through the lookups above. The counter only moves forward, so the id of a deleted account is not
// handed out again. The returned reference is good until the accounts array changes.
json& Store::createAccount(const std::string& name, const std::string& email, const std::string& phone,
                           const std::string& password, const std::string& referredBy)
{
    const std::int64_t next = m_state.value("next_account_id", std::int64_t(1));
    m_state["next_account_id"] = next + 1;
    std::string code;
    // Referral codes identify the inviter, so a code that already belongs to an account is drawn
    // again.
    do
        code = randomCode(8);
    while (accountByReferral(code));
    json account { { "id", std::to_string(next) },
                   { "name", name },
                   { "email", email },
                   { "phone", phone },
                   { "password_hash", hashPassword(password) },
                   { "referral_code", code },
                   { "referred_by", referredBy.empty() ? json(nullptr) : json(referredBy) },
                   { "enrolments", json::array() },
                   { "cart", json::array() },
                   { "devices", json::array() },
                   { "created_at", nowIso() } };
    m_state["accounts"].push_back(std::move(account));
    return m_state["accounts"].back();
}

// Revokes the account's tokens along with the account. Its transactions and payments stay:
// receipt() then reports a null buyer, and an open payment can no longer be completed.
void Store::deleteAccount(const std::string& id)
{
    revokeAllFor(id);
    json& all = m_state["accounts"];
    for (auto it = all.begin(); it != all.end(); ++it)
        if (text(*it, "id") == id) {
            all.erase(it);
            break;
        }
}

// Describes an account for a reply; the password hash is not among the fields. The token is null
// unless the caller passes one.
json Store::userRecord(const json& account, const std::optional<std::string>& token,
                       const std::string& device) const
{
    const std::string id = text(account, "id");
    const std::string code = text(account, "referral_code");
    std::int64_t referrals = 0;
    // An account that nobody referred reads as an empty referred_by, so without the check for an
    // empty code it would count as a referral of any account lacking a code.
    for (const json& a : m_state["accounts"])
        if (!code.empty() && text(a, "referred_by") == code)
            ++referrals;
    const std::string profile = text(account, "profile");
    return json { { "id", id },
                  { "name", account.value("name", json(nullptr)) },
                  { "email", account.value("email", json(nullptr)) },
                  { "phone", account.value("phone", json(nullptr)) },
                  { "device", device.empty() ? json(nullptr) : json(device) },
                  { "profile", profile.empty() ? "uploads/avatars/" + id + ".png" : profile },
                  { "token", token ? json(*token) : json(nullptr) },
                  { "referral_code", code },
                  { "referrals_count", referrals },
                  { "referral_link", linkBase() + "user_referral/" + code } };
}

bool Store::isEnrolled(const json& account, const std::string& courseId) const
{
    const auto it = account.find("enrolments");
    if (it == account.end() || !it->is_array())
        return false;
    return std::any_of(it->begin(), it->end(), [&](const json& e) { return text(e, "course") == courseId; });
}

// Does nothing for a course already held, so repeating it cannot reset the progress.
void Store::enrol(json& account, const std::string& courseId)
{
    if (isEnrolled(account, courseId))
        return;
    if (!account.contains("enrolments") || !account["enrolments"].is_array())
        account["enrolments"] = json::array();
    account["enrolments"].push_back(json {
        { "course", courseId }, { "progress", 0 }, { "completed", false }, { "opened", json::array() } });
}

// Records that a lesson was opened and recalculates the progress of its course. Returns false for
// an unknown lesson or a course the account is not enrolled in, and true even if the lesson had
// been opened before.
bool Store::lessonOpened(json& account, const std::string& lessonId)
{
    const auto ref = lesson(lessonId);
    if (!ref || !account.contains("enrolments") || !account["enrolments"].is_array())
        return false;
    for (json& e : account["enrolments"]) {
        if (text(e, "course") != ref->courseId)
            continue;
        if (!e.contains("opened") || !e["opened"].is_array())
            e["opened"] = json::array();
        json& opened = e["opened"];
        if (std::find(opened.begin(), opened.end(), json(lessonId)) == opened.end())
            opened.push_back(lessonId);
        std::size_t total = 0, seen = 0;
        // course() cannot return null here, because the lesson index only holds lessons of indexed
        // courses. Counting over the seed's current lessons means that an opened id no longer in
        // the course adds nothing.
        for (const json& section : (*course(ref->courseId)).value("sections", json::array()))
            for (const json& l : section.value("lessons", json::array())) {
                ++total;
                if (std::find(opened.begin(), opened.end(), json(text(l, "id"))) != opened.end())
                    ++seen;
            }
        // A whole percentage stays an integer (100, not 100.0); a share like 1 of 3 keeps one decimal.
        const double share = total ? std::round(1000.0 * double(seen) / double(total)) / 10.0 : 0.0;
        // Progress never goes down. For 1 of 3 the share is 333 / 10 = 33.3; if 50 is stored and
        // the course has grown so that 2 of 5 are seen, the share of 40 is ignored.
        const json& before = e.value("progress", json(0));
        const double was = before.is_number() ? before.get<double>() : 0.0;
        if (share > was)
            e["progress"] = share == std::floor(share) ? json(static_cast<std::int64_t>(share)) : json(share);
        // Completion is set but not cleared, so lessons added later do not take it away.
        if (total > 0 && seen == total) {
            e["completed"] = true;
            e["progress"] = 100;
        }
        return true;
    }
    return false;
}

// The cart holds plain id strings, whereas enrolments are objects with a "course" field.
bool Store::inCart(const json& account, const std::string& courseId) const
{
    const auto it = account.find("cart");
    if (it == account.end() || !it->is_array())
        return false;
    return std::any_of(it->begin(), it->end(), [&](const json& e) { return e.is_string() && e == courseId; });
}

// Only the token's hash is kept, as the key of its entry. The plain token exists just in the
// return value and cannot be recovered from the state.
std::string Store::issueToken(const std::string& accountId, const std::string& deviceId)
{
    const std::string token = randomHex(32);
    m_state["tokens"][sha256Hex(token)] = json { { "account", accountId },
                                                 { "device", deviceId },
                                                 { "expires", nowSeconds() + m_options.tokenTtl } };
    return token;
}

std::optional<Store::Session> Store::session(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    const std::string hash = sha256Hex(token);
    json& tokens = m_state["tokens"];
    const auto it = tokens.find(hash);
    if (it == tokens.end())
        return std::nullopt;
    // The expiry second itself is already too late: a token with expires 1000 works at 999 and not
    // at 1000. A missing expiry reads as 0 and is refused.
    if (it->value("expires", std::int64_t(0)) <= nowSeconds())
        return std::nullopt;
    const std::string accountId = text(*it, "account");
    // A token is worth nothing without its account, so the account is looked up on each call.
    if (!accountById(accountId))
        return std::nullopt;
    return Session { accountId, text(*it, "device"), hash };
}

void Store::revokeToken(const std::string& token)
{
    m_state["tokens"].erase(sha256Hex(token));
}

void Store::revokeAllFor(const std::string& accountId)
{
    json& tokens = m_state["tokens"];
    // erase() returns the following entry, so the iterator is advanced only when the current entry
    // is kept.
    for (auto it = tokens.begin(); it != tokens.end();) {
        if (text(it.value(), "account") == accountId)
            it = tokens.erase(it);
        else
            ++it;
    }
}

// Both ids must match, so the account's sessions on other devices continue.
void Store::revokeDeviceTokens(const std::string& accountId, const std::string& deviceId)
{
    json& tokens = m_state["tokens"];
    for (auto it = tokens.begin(); it != tokens.end();) {
        if (text(it.value(), "account") == accountId && text(it.value(), "device") == deviceId)
            it = tokens.erase(it);
        else
            ++it;
    }
}

// Entries stay in place with an expiry of 0, which session() refuses; tokens issued afterwards
// work as usual.
void Store::expireAllTokens()
{
    for (auto& t : m_state["tokens"])
        t["expires"] = 0;
}

// There is one code per address, compared without ASCII case. A new request replaces the earlier
// code even if that was for another purpose.
std::string Store::newOtp(const std::string& email, const std::string& purpose)
{
    Otp otp { randomDigits(6), purpose, nowSeconds() + kOtpLifetime, false };
    m_otps[toLowerAscii(email)] = otp;
    return otp.code;
}

bool Store::consumeOtp(const std::string& email, const std::string& purpose, const std::string& code)
{
    const auto it = m_otps.find(toLowerAscii(email));
    if (it == m_otps.end())
        return false;
    Otp& otp = it->second;
    // A spent, expired or wrong-purpose code is refused before the comparison, so such a call does
    // not use up an attempt.
    if (otp.used || otp.purpose != purpose || otp.expires <= nowSeconds())
        return false;
    if (otp.code != code) {
        // A handful of guesses, then the code is spent: six digits must not be brute-forced.
        if (++otp.failures >= kOtpAttempts)
            otp.used = true;
        return false;
    }
    otp.used = true;
    return true;
}

// Returns the latest code issued for the address, even if it has been used or has expired.
std::optional<std::string> Store::lastOtp(const std::string& email) const
{
    const auto it = m_otps.find(toLowerAscii(email));
    if (it == m_otps.end())
        return std::nullopt;
    return it->second.code;
}

// Keeps the latest 100 reports: the 101st pushes out the oldest.
void Store::addCrashReport(json report)
{
    m_crashReports.push_back(std::move(report));
    if (m_crashReports.size() > 100)
        m_crashReports.erase(m_crashReports.begin());
}

// Enrols the account in the given courses, takes them out of the cart and appends a transaction.
// The amounts are the caller's and are not checked against the courses. The list must not be the
// account's own cart, since erasing from the cart would invalidate the loop over it.
json Store::recordPurchase(json& account, const json& courseIds, double subtotal, double discount,
                           const std::string& coupon, const std::string& status)
{
    json items = json::array();
    for (const json& id : courseIds) {
        const json* course = this->course(id.get<std::string>());
        if (!course)
            continue;
        items.push_back(json { { "course", course->value("title", json("")) },
                               { "price", course->value("price", json(0)) } });
        enrol(account, id.get<std::string>());
        json& cart = account["cart"];
        // Removes every copy of the id; erase() already yields the next position, so only a kept
        // entry is stepped over.
        for (auto it = cart.begin(); it != cart.end();)
            it = *it == id ? cart.erase(it) : it + 1;
    }
    account.erase("coupon");
    json transaction { { "id", "TRX" + randomHex(6) },
                       { "account_id", text(account, "id") },
                       { "amount", money(subtotal - discount) },
                       { "created_at", nowIso() },
                       { "status", status },
                       { "coupon_code", coupon },
                       { "coupon_discount", money(discount) },
                       { "subtotal_before_discount", money(subtotal) },
                       { "subtotal_after_discount", money(subtotal - discount) },
                       { "items", std::move(items) } };
    // The list receives a copy, so later changes to the returned transaction do not reach the
    // stored one; declinePayment() has to update both.
    stateList("transactions").push_back(transaction);
    return transaction;
}

// Takes a snapshot of the cart and the amounts, so later changes to the cart do not alter what
// this payment covers. The account must already have a cart entry.
std::string Store::openPayment(const json& account, double subtotal, double discount,
                               const std::string& coupon)
{
    const std::string id = randomHex(12);
    if (!m_state.contains("payments") || !m_state["payments"].is_object())
        m_state["payments"] = json::object();
    // Only the account's newest payment may go through, so its earlier unpaid ones are closed;
    // paid ones keep their record.
    for (auto& [key, open] : m_state["payments"].items())
        if (text(open, "account") == text(account, "id") && !open.value("paid", false))
            open["superseded"] = true;
    m_state["payments"][id]
        = json { { "account", text(account, "id") }, { "courses", account["cart"] }, { "subtotal", subtotal },
                 { "discount", discount },           { "coupon", coupon },           { "paid", false } };
    return id;
}

json* Store::payment(const std::string& id)
{
    if (!m_state.contains("payments"))
        return nullptr;
    const auto it = m_state["payments"].find(id);
    return it == m_state["payments"].end() ? nullptr : &*it;
}

// Turns an open payment into a purchase. Returns nothing if the payment is unknown or superseded,
// its account is gone, or every course in it is already owned.
std::optional<json> Store::completePayment(const std::string& id)
{
    json* p = payment(id);
    if (!p)
        return std::nullopt;
    // Completing a payment twice returns the first transaction again, without a second purchase.
    if (p->value("paid", false))
        return p->value("transaction", json::object());
    if (p->value("superseded", false))
        return std::nullopt;
    json* account = accountById(text(*p, "account"));
    if (!account)
        return std::nullopt;
    json owed = json::array();
    for (const json& courseId : (*p)["courses"])
        if (!isEnrolled(*account, courseId.get<std::string>()))
            owed.push_back(courseId);
    if (owed.empty())
        return std::nullopt;
    // What is charged follows what is bought: a course bought meanwhile is not paid twice.
    double subtotal = 0;
    // Prices come from the catalogue, not from the stored subtotal: with courses of 100 and 50 in
    // the payment and the second already owned, the subtotal is 100.
    for (const json& courseId : owed)
        if (const json* c = course(courseId.get<std::string>());
            c && c->contains("price") && (*c)["price"].is_number())
            subtotal += (*c)["price"].get<double>();
    // The stored discount was worked out for the whole cart and may exceed what is left: 30 off a
    // remaining 20 becomes 20, and the amount is 0 instead of negative.
    const double discount = std::min(p->value("discount", 0.0), subtotal);
    json transaction = recordPurchase(*account, owed, subtotal, discount, text(*p, "coupon"), "accepted");
    (*p)["paid"] = true;
    (*p)["transaction"] = transaction;
    return transaction;
}

// Logs a failed transaction and closes the payment, so another attempt needs a new openPayment().
// It reuses recordPurchase() with an empty course list, which enrols the account in nothing.
std::optional<json> Store::declinePayment(const std::string& id)
{
    json* p = payment(id);
    if (!p || p->value("paid", false) || p->value("superseded", false))
        return std::nullopt;
    json* account = accountById(text(*p, "account"));
    if (!account)
        return std::nullopt;
    // Copied beforehand because recordPurchase() erases the coupon even when it is given no
    // courses.
    json saved = (*account)["cart"];
    const std::string coupon = text(*account, "coupon");
    json transaction = recordPurchase(*account, json::array(), p->value("subtotal", 0.0),
                                      p->value("discount", 0.0), text(*p, "coupon"), "failed");
    // A declined card buys nothing: the cart and its coupon stay.
    (*account)["cart"] = saved;
    if (!coupon.empty())
        (*account)["coupon"] = coupon;
    // The empty course list left the transaction without items, so they are filled in from the
    // payment to show what was attempted.
    transaction["items"] = json::array();
    for (const json& courseId : (*p)["courses"])
        if (const json* c = course(courseId.get<std::string>()))
            transaction["items"].push_back(
                json { { "course", c->value("title", json("")) }, { "price", c->value("price", json(0)) } });
    // recordPurchase() has just appended the stored copy, so it is the last entry; nothing may be
    // added to the list between the two steps.
    stateList("transactions").back()["items"] = transaction["items"];
    (*p)["superseded"] = true;
    return transaction;
}

// Created on first use and kept in the state. If it is lost before a save(), receipt tokens handed
// out earlier stop matching.
std::string Store::receiptSecret()
{
    if (!m_state.contains("receipt_secret") || !m_state["receipt_secret"].is_string())
        m_state["receipt_secret"] = randomHex(32);
    return m_state["receipt_secret"].get<std::string>();
}

// The token follows from the secret and the transaction id, so it need not be stored and the same
// transaction always gets the same one while the secret stays.
std::string Store::receiptToken(const std::string& transactionId)
{
    return sha256Hex(receiptSecret() + "\n" + transactionId);
}

// A token cannot be turned back into an id, so the token of each transaction is computed and
// compared, first for those in the state and then for those in the seed. The buyer is null when
// the account does not exist.
std::optional<Store::Receipt> Store::receipt(const std::string& token)
{
    // A SHA-256 digest is 32 bytes, hence 64 hex digits; any other length is turned away before
    // the hashing starts.
    if (token.size() != 64)
        return std::nullopt;
    const json* lists[] = { &stateList("transactions"), &m_seed["transactions"] };
    for (const json* list : lists)
        for (const json& t : *list)
            if (receiptToken(text(t, "id")) == token) {
                const json* buyer = accountById(text(t, "account_id"));
                return Receipt { t, buyer ? *buyer : json(nullptr) };
            }
    return std::nullopt;
}

// JSON strings must be valid UTF-8 and dump() throws on anything else, so the raw bytes are stored
// as Base64. A second upload to the same path replaces the first.
void Store::putUpload(const std::string& path, Upload upload)
{
    m_state["uploads"][path]
        = json { { "content_type", upload.contentType }, { "data", base64Encode(upload.bytes) } };
}

std::optional<Upload> Store::upload(const std::string& path) const
{
    // This const lookup needs the key to exist, which both initFromSeed() and loadState() ensure.
    const json& uploads = m_state["uploads"];
    const auto it = uploads.find(path);
    if (it == uploads.end())
        return std::nullopt;
    return Upload { text(*it, "content_type"), base64Decode(text(*it, "data")) };
}

} // namespace srv

/*
 * Answers the requests of the JSON API. Api::handle finds the route by method and path, takes the
 * store's lock, turns the headers into a Context with device, token and user, and runs the route's
 * handler. Handlers read fixed data from the store's seed, change accounts through c.user and keep
 * new records in the store's named lists. Form mistakes are gathered in a Validation and answered
 * together; other refusals return at once. After a successful reply of a route marked as writing,
 * handle saves the store, so a handler that changes state depends on its entry in addRoutes.
 */
#include "routes.h"

#include "seed.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>

namespace srv {

namespace {

using Ctx = Api::Context;

// 5242880 bytes; a file of exactly this size still passes, since the check in profileImage uses
// ">".
constexpr std::size_t kMaxProfileImage = 5 * 1024 * 1024;

// Returns an empty string when the key is missing or its value is not a string, so callers need no
// type checks but cannot tell "missing" from "empty".
std::string text(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The trimmed field, or an empty string when it was not sent. Passwords go through rawForm
// instead.
std::string form(const Ctx& c, const char* key)
{
    return trim(c.req.formValue(key).value_or(std::string()));
}

// Passwords are compared as sent: surrounding blanks are part of a password.
std::string rawForm(const Ctx& c, const char* key)
{
    return c.req.formValue(key).value_or(std::string());
}

// The device named in the request header wins over the one the session was opened on. The result
// is empty when the request has neither.
std::string currentDevice(const Ctx& c)
{
    if (!c.deviceId.empty())
        return c.deviceId;
    return c.sessionDevice;
}

// An empty token is passed on as "no token". login and registerAccount therefore set c.token and
// c.deviceId before they call this, so that the record is built for the session they have just
// opened.
json userFor(const Ctx& c, const json& account)
{
    return c.store.userRecord(account, c.token.empty() ? std::nullopt : std::optional<std::string>(c.token),
                              currentDevice(c));
}

// Reports at most one problem, the first in this order: empty, too short, not repeated correctly.
// The last one is filed under the confirmation field, where the user has to correct it.
void checkPassword(Validation& v, const std::string& password, const std::string& confirmation)
{
    if (password.empty())
        v.fail("password", "كلمة المرور مطلوبة");
    else if (password.size() < 8)
        v.fail("password", "كلمة المرور يجب ألا تقل عن 8 أحرف");
    else if (password != confirmation)
        v.fail("password_confirmation", "تأكيد كلمة المرور غير مطابق");
}

// Expects an address that is trimmed already, as form returns it; blanks around it would be judged
// as part of the address.
void checkEmail(Validation& v, const std::string& email)
{
    if (email.empty())
        v.fail("email", "البريد الإلكتروني مطلوب");
    else if (!isValidEmail(email))
        v.fail("email", "صيغة البريد الإلكتروني غير صحيحة");
}

// ---- general ---------------------------------------------------------------------------------

ApiReply settings(Ctx& c)
{
    return jsonReply(c.store.settingsReply());
}

ApiReply isEnabled(Ctx& c)
{
    return jsonReply(c.store.isEnabledReply());
}

ApiReply registerDevice(Ctx& c)
{
    // Collects a failure for each empty field, so the client learns of all missing ones in one
    // reply.
    Validation v;
    for (const char* key : { "vendor_id", "os", "device_type", "version" })
        if (form(c, key).empty())
            v.fail(key, std::string("الحقل ") + key + " مطلوب");
    if (!v.ok())
        return v.reply();
    json additional = json::object();
    // The form sends the extra data as flat keys. "additional_data[osVersion]" has 26 characters,
    // the prefix takes 16 and the bracket 1, which leaves the 9 of "osVersion". Testing the prefix
    // first also means that back() is not called on an empty key.
    const std::string prefix = "additional_data[";
    for (const auto& [k, value] : c.req.form)
        if (k.rfind(prefix, 0) == 0 && k.back() == ']')
            additional[k.substr(prefix.size(), k.size() - prefix.size() - 1)] = value;
    // The address is taken from the connection and not from the form.
    const json fields { { "vendor_id", form(c, "vendor_id") },
                        { "os", form(c, "os") },
                        { "device_type", form(c, "device_type") },
                        { "version", form(c, "version") },
                        { "mobile_token", form(c, "mobile_token") },
                        { "additional_data", additional },
                        { "ip", c.req.remoteAddr } };
    const std::string id = c.store.registerDevice(fields);
    std::cerr << "device registered id=" << id << std::endl;
    return jsonReply(json { { "status", true }, { "id", id } });
}

json deviceRecord(const json& d, const std::string& current)
{
    const std::string id = text(d, "id");
    std::string os = text(d, "os");
    // The more exact "osVersion" from the registration's extra data replaces the plain "os" when
    // it is a non-empty text; with neither, the reply says null.
    if (d.contains("additional_data") && d["additional_data"].is_object()) {
        const std::string version = text(d["additional_data"], "osVersion");
        if (!version.empty())
            os = version;
    }
    return json { { "id", id },
                  { "ip", d.value("ip", json(nullptr)) },
                  { "device_type", d.value("device_type", json(nullptr)) },
                  { "os", os.empty() ? json(nullptr) : json(os) },
                  { "created_at", d.value("created_at", json(nullptr)) },
                  { "updated_at", d.value("updated_at", json(nullptr)) },
                  { "is_current", id == current } };
}

ApiReply listDevices(Ctx& c)
{
    // An id without a registered device behind it is left out, so the list can be shorter than the
    // account's own.
    json data = json::array();
    for (const json& id : (*c.user)["devices"])
        if (const json* d = c.store.device(id.get<std::string>()))
            data.push_back(deviceRecord(*d, currentDevice(c)));
    // Puts the whole list on one page: 3 devices give a page size of 10, 12 devices give 12. The
    // query's paging values are not read here.
    Page page;
    page.total = static_cast<std::int64_t>(data.size());
    page.perPage = std::max<std::int64_t>(10, page.total);
    return jsonReply(pagedReply(page, std::move(data), c.base + "devices"));
}

ApiReply deleteDevice(Ctx& c)
{
    // Parameter 0 is the whole matched path, so the first captured segment is number 1.
    const std::string id = c.param(1);
    json& owned = (*c.user)["devices"];
    const auto it = std::find(owned.begin(), owned.end(), json(id));
    if (it == owned.end())
        return notFound("الجهاز غير موجود");
    // Tested before anything is changed, because revoking the current device's tokens would end
    // the session that is making this request.
    if (id == currentDevice(c))
        return refusal("لا يمكن حذف الجهاز الحالي", 422);
    owned.erase(it);
    // The device stays registered; only its link to this account and its sessions go.
    c.store.revokeDeviceTokens(text(*c.user, "id"), id);
    std::cerr << "device removed from account id=" << id << std::endl;
    return jsonReply(json { { "status", true }, { "message", "تم حذف الجهاز بنجاح" } });
}

// ---- auth ------------------------------------------------------------------------------------

// Sign-in and sign-up name the device in "X-Device" or, failing that, in "device_id".
std::optional<std::string> signInDevice(Ctx& c)
{
    // The header wins over the form field. handle has checked a device from the header already;
    // the lookup below is what holds back an unregistered id from the form.
    std::string id = c.deviceId.empty() ? form(c, "device_id") : c.deviceId;
    if (id.empty() || !c.store.device(id))
        return std::nullopt;
    return id;
}

// The order decides which answer a client sees: missing fields, then an unknown device (403), then
// wrong credentials (422), then the device limit (202). A token is issued after all four have been
// passed.
ApiReply login(Ctx& c)
{
    Validation v;
    const std::string email = form(c, "email");
    const std::string password = rawForm(c, "password");
    if (email.empty())
        v.fail("email", "البريد الإلكتروني مطلوب");
    if (password.empty())
        v.fail("password", "كلمة المرور مطلوبة");
    if (!v.ok())
        return v.reply();
    const auto device = signInDevice(c);
    if (!device)
        return refusal("Unknown device", 403);
    // One answer covers an unknown address and a wrong password, so the reply does not tell which
    // it was. The password is verified only if the account exists, as the "||" stops at a null
    // pointer.
    json* account = c.store.accountByEmail(email);
    if (!account || !verifyPassword(password, text(*account, "password_hash"))) {
        std::cerr << "login refused email=" << email << std::endl;
        return refusal("البريد الإلكتروني أو كلمة المرور غير صحيحة", 422);
    }
    // A hash from a state file of an older server is brought up to the current cost.
    if (passwordNeedsRehash(text(*account, "password_hash")))
        (*account)["password_hash"] = hashPassword(password);
    json& owned = (*account)["devices"];
    // A device the account has already used skips the limit. With a limit of 2 and two linked
    // devices, a third one gets the 202 reply, without a token and without being added to the
    // list.
    if (std::find(owned.begin(), owned.end(), json(*device)) == owned.end()) {
        if (static_cast<std::int64_t>(owned.size()) >= c.store.deviceLimit()) {
            std::cerr << "login from a device beyond the limit email=" << email << " device=" << *device
                      << std::endl;
            return jsonReply(
                json { { "status", true },
                       { "message",
                         "لقد تجاوزت الحد المسموح من الأجهزة، تم إرسال طلب تفعيل الجهاز الجديد للإدارة" },
                       { "device", *device } },
                202);
        }
        owned.push_back(*device);
    }
    // Both values go into the context before userFor reads them for the reply.
    c.token = c.store.issueToken(text(*account, "id"), *device);
    c.deviceId = *device;
    std::cerr << "login email=" << email << " device=" << *device << std::endl;
    return jsonReply(json {
        { "status", true }, { "message", "تم تسجيل الدخول بنجاح" }, { "data", userFor(c, *account) } });
}

// Gathers the mistakes of the whole form first, then checks the device and finally the code.
// Nothing is created before these three steps have succeeded.
ApiReply registerAccount(Ctx& c)
{
    Validation v;
    const std::string name = form(c, "name");
    const std::string email = form(c, "email");
    const std::string phone = form(c, "phone");
    const std::string password = rawForm(c, "password");
    const std::string referral = form(c, "referral");
    const std::string code = form(c, "code");
    if (name.empty())
        v.fail("name", "الاسم مطلوب");
    checkEmail(v, email);
    // The empty address was reported by checkEmail already and needs no lookup.
    if (!email.empty() && c.store.accountByEmail(email))
        v.fail("email", "البريد الإلكتروني مستخدم من قبل");
    if (phone.empty())
        v.fail("phone", "رقم الجوال مطلوب");
    else if (c.store.accountByPhone(phone))
        v.fail("phone", "رقم الجوال مستخدم من قبل");
    checkPassword(v, password, rawForm(c, "password_confirmation"));
    if (!referral.empty() && !c.store.accountByReferral(referral))
        v.fail("referral", "كود الإحالة غير صحيح");
    if (code.empty())
        v.fail("code", "رمز التحقق مطلوب");
    if (!v.ok())
        return v.reply();
    const auto device = signInDevice(c);
    if (!device)
        return refusal("Unknown device", 403);
    // The code is handed to the store last, so that a mistake elsewhere in the form does not use
    // it up. The purpose "register" must be the same text that sendOtp files the code under.
    if (!c.store.consumeOtp(email, "register", code)) {
        v.fail("code", "رمز التحقق غير صحيح أو منتهي الصلاحية");
        return v.reply();
    }
    // A reference to the account that the store returned, so the device is added there directly.
    // As the account's first device it is not measured against the limit.
    json& account = c.store.createAccount(name, email, phone, password, referral);
    account["devices"].push_back(*device);
    c.token = c.store.issueToken(text(account, "id"), *device);
    c.deviceId = *device;
    std::cerr << "account created email=" << email << std::endl;
    return jsonReply(
        json { { "status", true }, { "message", "تم إنشاء الحساب بنجاح" }, { "data", userFor(c, account) } });
}

ApiReply sendOtp(Ctx& c)
{
    Validation v;
    const std::string email = form(c, "email");
    checkEmail(v, email);
    if (!v.ok())
        return v.reply();
    // The code leaves the server on standard output; the reply carries the fixed word "sent" in
    // its place. The route is marked as reading, so handle does not save the store after it.
    const std::string code = c.store.newOtp(email, "register");
    std::cout << "otp email=" << email << " code=" << code << std::endl;
    return jsonReply(json { { "status", true },
                            { "message", "تم إرسال رمز التحقق إلى بريدك الإلكتروني" },
                            { "data", { { "code", "sent" } } } });
}

ApiReply emailUniqueness(Ctx& c)
{
    Validation v;
    const std::string email = form(c, "email");
    checkEmail(v, email);
    if (!v.ok())
        return v.reply();
    // A null result from the lookup means that no account has this address. A malformed address
    // has been turned down before and gets no verdict.
    return jsonReply(json { { "status", true },
                            { "data", { { "is_unique", c.store.accountByEmail(email) == nullptr } } } });
}

ApiReply phoneUniqueness(Ctx& c)
{
    const std::string phone = form(c, "phone");
    // A single field needs no collecting, so the failure is built and returned on the spot.
    if (phone.empty()) {
        Validation v;
        v.fail("phone", "رقم الجوال مطلوب");
        return v.reply();
    }
    return jsonReply(json { { "status", true },
                            { "data", { { "is_unique", c.store.accountByPhone(phone) == nullptr } } } });
}

ApiReply forgetPassword(Ctx& c)
{
    Validation v;
    const std::string email = form(c, "email");
    checkEmail(v, email);
    // The lookup runs only for a well-formed address, so the field is not blamed twice.
    if (v.ok() && !c.store.accountByEmail(email))
        v.fail("email", "البريد الإلكتروني غير مسجل لدينا");
    if (!v.ok())
        return v.reply();
    // The purpose "reset" keeps these codes apart from sign-up codes; resetPassword asks the store
    // for the same word. Unlike sendOtp, the reply puts "code" at the top level and not under
    // "data".
    const std::string code = c.store.newOtp(email, "reset");
    std::cout << "otp email=" << email << " code=" << code << " purpose=reset" << std::endl;
    return jsonReply(json {
        { "status", true }, { "message", "تم إرسال رمز التحقق إلى بريدك الإلكتروني" }, { "code", "sent" } });
}

// Replaces a forgotten password with the help of a code from forgetPassword. The request needs no
// session, and it opens none: the client has to sign in with the new password afterwards.
ApiReply resetPassword(Ctx& c)
{
    Validation v;
    const std::string email = form(c, "email");
    const std::string code = form(c, "code");
    const std::string password = rawForm(c, "password");
    checkEmail(v, email);
    // Looked up only when the address is well formed. A null account adds a failure just below, so
    // past the v.ok() check the pointer can be used without another test.
    json* account = v.ok() ? c.store.accountByEmail(email) : nullptr;
    if (v.ok() && !account)
        v.fail("email", "البريد الإلكتروني غير مسجل لدينا");
    if (code.empty())
        v.fail("code", "رمز التحقق مطلوب");
    checkPassword(v, password, rawForm(c, "password_confirmation"));
    if (!v.ok())
        return v.reply();
    // Comes after the form checks for the same reason as in registerAccount: a password that is
    // too short should not cost the user the code.
    if (!c.store.consumeOtp(email, "reset", code)) {
        v.fail("code", "رمز التحقق غير صحيح أو منتهي الصلاحية");
        return v.reply();
    }
    (*account)["password_hash"] = hashPassword(password);
    // A new password ends every session that the old one opened.
    c.store.revokeAllFor(text(*account, "id"));
    std::cerr << "password reset email=" << email << std::endl;
    json body { { "status", true }, { "message", "تم تغيير كلمة المرور بنجاح" } };
    // Built without a token or a device, since the sessions have just been ended.
    const json record = c.store.userRecord(*account, std::nullopt, std::string());
    // Spreads the record's fields over the top level of the reply; a field named "status" or
    // "message" in the record would replace the one set above.
    for (auto& [k, value] : record.items())
        body[k] = value;
    return jsonReply(std::move(body));
}

ApiReply changePassword(Ctx& c)
{
    Validation v;
    const std::string old = rawForm(c, "old_password");
    const std::string password = rawForm(c, "password");
    // A missing old password gets its own message, and the hash is not consulted for it.
    if (old.empty())
        v.fail("old_password", "كلمة المرور الحالية مطلوبة");
    else if (!verifyPassword(old, text(*c.user, "password_hash")))
        v.fail("old_password", "كلمة المرور الحالية غير صحيحة");
    // Runs even if the old password was wrong, so one reply names the problems of both fields.
    checkPassword(v, password, rawForm(c, "password_confirmation"));
    if (!v.ok())
        return v.reply();
    (*c.user)["password_hash"] = hashPassword(password);
    return jsonReply(json { { "status", true }, { "message", "تم تغيير كلمة المرور بنجاح" } });
}

// Changes the fields that were sent and leaves the others alone. The checks come first and the
// writes last, so a refused request has changed nothing.
ApiReply updateProfile(Ctx& c)
{
    Validation v;
    // Kept as optionals, because "not sent" and "sent but blank" differ here: the first leaves the
    // value as it is, the second is a mistake.
    const auto email = c.req.formValue("email");
    const auto name = c.req.formValue("name");
    const auto phone = c.req.formValue("phone");
    const std::string id = text(*c.user, "id");
    if (name && trim(*name).empty())
        v.fail("name", "الاسم مطلوب");
    if (email) {
        checkEmail(v, trim(*email));
        // Finding the user's own account is fine, so that a form sent back unchanged passes; a
        // match counts as taken when it has another id.
        if (const json* other = c.store.accountByEmail(trim(*email)); other && text(*other, "id") != id)
            v.fail("email", "البريد الإلكتروني مستخدم من قبل");
    }
    if (phone) {
        if (trim(*phone).empty())
            v.fail("phone", "رقم الجوال مطلوب");
        else if (const json* other = c.store.accountByPhone(trim(*phone)); other && text(*other, "id") != id)
            v.fail("phone", "رقم الجوال مستخدم من قبل");
    }
    if (!v.ok())
        return v.reply();
    // From here on nothing can fail, so the three fields change together or not at all. They are
    // trimmed again to store the same text that was checked.
    if (name)
        (*c.user)["name"] = trim(*name);
    if (email)
        (*c.user)["email"] = trim(*email);
    if (phone)
        (*c.user)["phone"] = trim(*phone);
    return jsonReply(json {
        { "status", true }, { "message", "تم تحديث البيانات بنجاح" }, { "data", userFor(c, *c.user) } });
}

// The picture's own bytes decide its type; the file name and declared type are not trusted.
std::optional<std::pair<std::string, std::string>> imageKind(const std::string& bytes)
{
    // rfind with position 0 looks at the start alone, so it works as a prefix test and does not
    // search the whole file.
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0)
        return std::make_pair(std::string("png"), std::string("image/png"));
    if (bytes.rfind("\xff\xd8\xff", 0) == 0)
        return std::make_pair(std::string("jpg"), std::string("image/jpeg"));
    if (bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0)
        return std::make_pair(std::string("gif"), std::string("image/gif"));
    // A WebP file names its container in bytes 0 to 3 and its format in bytes 8 to 11; the four
    // bytes between them hold a size and are skipped.
    if (bytes.size() > 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0)
        return std::make_pair(std::string("webp"), std::string("image/webp"));
    return std::nullopt;
}

ApiReply profileImage(Ctx& c)
{
    Validation v;
    const UploadedFile* file = c.req.file("profile");
    // Filled by the last test of the chain below, which runs only for a file that is present, not
    // empty and within the size limit. If the form passed, the kind is therefore set.
    std::optional<std::pair<std::string, std::string>> kind;
    if (!file || file->content.empty())
        v.fail("profile", "الصورة مطلوبة");
    else if (file->content.size() > kMaxProfileImage)
        v.fail("profile", "حجم الصورة يجب ألا يتجاوز 5 ميجابايت");
    else if (!(kind = imageKind(file->content)))
        v.fail("profile", "الملف يجب أن يكون صورة");
    if (!v.ok())
        return v.reply();
    // The random part gives a new picture a new path, so a client that cached the old one fetches
    // it again.
    const std::string path = "profiles/" + text(*c.user, "id") + "-" + randomHex(6) + "." + kind->first;
    // The store keeps the file under the path without "uploads/", while the account's field has
    // that prefix; the two must be kept in step.
    c.store.putUpload(path, Upload { kind->second, file->content });
    (*c.user)["profile"] = "uploads/" + path;
    return jsonReply(
        json { { "status", true }, { "message", "تم تحديث الصورة بنجاح" }, { "data", userFor(c, *c.user) } });
}

ApiReply userData(Ctx& c)
{
    return jsonReply(json { { "status", true }, { "data", userFor(c, *c.user) } });
}

ApiReply logout(Ctx& c)
{
    // Ends this one session; the account's other tokens are not touched.
    c.store.revokeToken(c.token);
    return jsonReply(json { { "status", true }, { "message", "تم تسجيل الخروج بنجاح" } });
}

ApiReply deleteAccount(Ctx& c)
{
    // Copied before the deletion, because c.user points to the account that is about to go.
    const std::string id = text(*c.user, "id");
    std::cerr << "account deleted id=" << id << std::endl;
    c.store.deleteAccount(id);
    // The account no longer exists, so the pointer must not be followed after this.
    c.user = nullptr;
    return jsonReply(json { { "status", true }, { "message", "تم حذف الحساب بنجاح" } });
}

// ---- catalogue -------------------------------------------------------------------------------

ApiReply home(Ctx& c)
{
    // latestOrder holds indexes into this array, so the two must come from the same store state.
    const json& courses = c.store.courses();
    json latest = json::array();
    json featured = json::array();
    // One pass fills both lists, so a featured course can appear in each of them. The early exit
    // needs both to be full: with fewer than ten featured courses the loop runs to the end.
    for (std::size_t index : c.store.latestOrder()) {
        const json& course = courses[index];
        if (latest.size() < 10)
            latest.push_back(c.store.courseRecord(course, c.user, false));
        if (featured.size() < 10 && course.value("featured", false))
            featured.push_back(c.store.courseRecord(course, c.user, false));
        if (latest.size() >= 10 && featured.size() >= 10)
            break;
    }
    json instructors = json::array();
    // The first ten in the order of the seed; there is no ranking.
    for (const json& in : c.store.seed()["instructors"]) {
        if (instructors.size() >= 10)
            break;
        instructors.push_back(c.store.instructorRecord(text(in, "id")));
    }
    return jsonReply(json { { "status", true },
                            { "categories", c.store.seed()["categories"] },
                            { "instructors", std::move(instructors) },
                            { "courses", std::move(latest) },
                            { "featured_courses", std::move(featured) },
                            { "banners", c.store.seed()["banners"] } });
}

ApiReply categories(Ctx& c)
{
    return jsonReply(json { { "status", true }, { "data", c.store.seed()["categories"] } });
}

// Serves both the catalogue and the featured list. For the featured list the filters stay empty
// and the query's search values are ignored, while paging works the same for both.
ApiReply courseList(Ctx& c, bool featuredOnly)
{
    std::string search;
    std::optional<std::int64_t> category;
    std::string instructor;
    if (!featuredOnly) {
        search = toLowerAscii(trim(c.req.queryValue("search").value_or(std::string())));
        // A blank value means "no filter", as if it had not been sent; a value such as "abc" is
        // answered as a mistake instead of giving an empty list.
        if (const auto value = c.req.queryValue("category"); value && !trim(*value).empty()) {
            std::int64_t id = 0;
            if (!parseInt(trim(*value), id)) {
                Validation v;
                v.fail("category", "رقم التصنيف يجب أن يكون عدداً صحيحاً");
                return v.reply();
            }
            category = id;
        }
        instructor = trim(c.req.queryValue("instructor_id").value_or(std::string()));
    }
    // Collects indexes and not records, so the filtering stays cheap and the order of latestOrder
    // is kept.
    const json& courses = c.store.courses();
    std::vector<std::size_t> hits;
    for (std::size_t index : c.store.latestOrder()) {
        const json& course = courses[index];
        if (featuredOnly && !course.value("featured", false))
            continue;
        if (category) {
            // A course whose category is missing or not a whole number matches no category, and
            // get is not called on a value of another type.
            const auto it = course.find("category_id");
            if (it == course.end() || !it->is_number_integer() || it->get<std::int64_t>() != *category)
                continue;
        }
        if (!instructor.empty() && text(course, "instructor_id") != instructor)
            continue;
        // One hit in the title or in the description is enough; the course is skipped when both
        // miss.
        if (!search.empty() && toLowerAscii(text(course, "title")).find(search) == std::string::npos
            && toLowerAscii(text(course, "description")).find(search) == std::string::npos)
            continue;
        hits.push_back(index);
    }
    // The page is worked out from the number of hits. Course records are then built for the
    // entries of this page alone.
    const Page page = pageFor(c.req, static_cast<std::int64_t>(hits.size()));
    json data = json::array();
    for (std::size_t i = page.first(); i < page.end(); ++i)
        data.push_back(c.store.courseRecord(courses[hits[i]], c.user, false));
    return jsonReply(
        pagedReply(page, std::move(data), c.base + (featuredOnly ? "featured-courses" : "course")));
}

ApiReply courseDetails(Ctx& c)
{
    const json* course = c.store.course(c.param(1));
    if (!course)
        return notFound("الدورة غير موجودة");
    return jsonReply(json { { "status", true }, { "data", c.store.courseRecord(*course, c.user, true) } });
}

// ---- instructors, comments, lessons --------------------------------------------------------

// Slices an already filtered list into the paging envelope.
ApiReply pageOf(Ctx& c, const json& all, const std::string& path)
{
    // The total comes from the whole list, so the caller must filter before calling. path is
    // appended to the base address and has to name the route being answered.
    const Page page = pageFor(c.req, static_cast<std::int64_t>(all.size()));
    json data = json::array();
    for (std::size_t i = page.first(); i < page.end(); ++i)
        data.push_back(all[i]);
    return jsonReply(pagedReply(page, std::move(data), c.base + path));
}

ApiReply instructors(Ctx& c)
{
    // An empty search lets everyone through. Otherwise the text may appear in the name or in the
    // biography.
    const std::string search = toLowerAscii(trim(c.req.queryValue("search").value_or(std::string())));
    json all = json::array();
    for (const json& in : c.store.seed()["instructors"])
        if (search.empty() || toLowerAscii(text(in, "name")).find(search) != std::string::npos
            || toLowerAscii(text(in, "bio")).find(search) != std::string::npos)
            all.push_back(c.store.instructorRecord(text(in, "id")));
    return pageOf(c, all, "instructors");
}

ApiReply instructorDetails(Ctx& c)
{
    // A null record is the store's sign for an unknown id.
    json record = c.store.instructorRecord(c.param(1));
    if (record.is_null())
        return notFound("المحاضر غير موجود");
    return jsonReply(json { { "status", true }, { "data", std::move(record) } });
}

ApiReply instructorReviews(Ctx& c)
{
    const std::string id = c.param(1);
    // Tested separately, so that an unknown instructor gives 404 while a known one without reviews
    // gives an empty page.
    if (!c.store.instructorSeed(id))
        return notFound("المحاضر غير موجود");
    // The fields are picked one by one: the instructor id used for the match is not sent, and a
    // missing field appears as null instead of being absent.
    json all = json::array();
    for (const json& r : c.store.seed()["reviews"])
        if (text(r, "instructor_id") == id)
            all.push_back(json { { "id", r.value("id", json(nullptr)) },
                                 { "student_name", r.value("student_name", json(nullptr)) },
                                 { "student_image", r.value("student_image", json(nullptr)) },
                                 { "rating", r.value("rating", json(nullptr)) },
                                 { "comment", r.value("comment", json(nullptr)) },
                                 { "created_at", r.value("created_at", json(nullptr)) },
                                 { "course_name", r.value("course_name", json(nullptr)) } });
    return pageOf(c, all, "instructors/" + id + "/reviews");
}

ApiReply courseComments(Ctx& c)
{
    const std::string id = c.param(1);
    if (!c.store.course(id))
        return notFound("الدورة غير موجودة");
    json all = json::array();
    // Comments written here come first, newest first, then the seeded ones.
    const json& written = c.store.stateList("comments");
    for (auto it = written.rbegin(); it != written.rend(); ++it)
        if (text(*it, "course_id") == id)
            all.push_back(json { { "name", it->value("name", json(nullptr)) },
                                 { "profile", it->value("profile", json(nullptr)) },
                                 { "rate", it->value("rate", json(nullptr)) },
                                 { "comment", it->value("comment", json(nullptr)) } });
    for (const json& comment : c.store.seed()["comments"])
        if (text(comment, "course_id") == id)
            all.push_back(json { { "name", comment.value("name", json(nullptr)) },
                                 { "profile", comment.value("profile", json(nullptr)) },
                                 { "rate", comment.value("rate", json(nullptr)) },
                                 { "comment", comment.value("comment", json(nullptr)) } });
    return pageOf(c, all, "course/" + id + "/comments");
}

ApiReply lesson(Ctx& c)
{
    const auto ref = c.store.lesson(c.param(1));
    if (!ref)
        return notFound("الدرس غير موجود");
    // The route is open to visitors without a session, so c.user can be null and must be tested
    // before isEnrolled uses it.
    const bool enrolled = c.user && c.store.isEnrolled(*c.user, ref->courseId);
    // A free lesson is shown to anyone, including visitors; for the others enrolment is required.
    // A lesson without the flag counts as not free.
    if (!enrolled && !ref->lesson->value("is_free", false))
        return refusal("يجب الاشتراك في الدورة لمشاهدة الدرس", 403);
    // The student's progress follows the lessons they open.
    if (enrolled)
        c.store.lessonOpened(*c.user, c.param(1));
    json blocks = json::array();
    for (const json& b : ref->lesson->value("blocks", json::array())) {
        json block { { "content", b.value("content", json(nullptr)) },
                     { "thumbnail", b.value("thumbnail", json(nullptr)) },
                     { "type", b.value("type", json(nullptr)) } };
        // The seed can ask for the field to be left out of a block, so clients can meet a block
        // without it.
        if (!b.value("omit_is_enrolled", false))
            block["is_enrolled"] = enrolled;
        block["sort"] = b.value("sort", json(nullptr));
        blocks.push_back(std::move(block));
    }
    return jsonReply(json { { "status", true }, { "data", std::move(blocks) } });
}

ApiReply enrolments(Ctx& c, bool completed)
{
    // An entry without the "completed" flag counts as pending, so each enrolment falls into
    // exactly one of the two lists. Entries whose course no longer exists are skipped in both.
    json all = json::array();
    for (const json& e : (*c.user)["enrolments"])
        if (e.value("completed", false) == completed)
            if (const json* course = c.store.course(text(e, "course")))
                all.push_back(json { { "progress", e.value("progress", json(0)) },
                                     { "course", c.store.courseRecord(*course, c.user, false) } });
    return pageOf(c, all, completed ? "completed-student-enrollments" : "pending-student-enrollments");
}

ApiReply onlineStudents(Ctx& c)
{
    const std::string id = c.param(1);
    if (!c.store.course(id))
        return notFound("الدورة غير موجودة");
    // Enrolment in the course is the sole test for being listed.
    json all = json::array();
    for (const json& account : c.store.accounts())
        if (c.store.isEnrolled(account, id)) {
            // An account without a picture of its own gets a path made from its id; writeComment
            // uses the same rule.
            const std::string profile = text(account, "profile");
            all.push_back(
                json { { "name", account.value("name", json(nullptr)) },
                       { "profile",
                         profile.empty() ? "uploads/avatars/" + text(account, "id") + ".png" : profile } });
        }
    return pageOf(c, all, "course/" + id + "/online-students");
}

// ---- account lists and content pages --------------------------------------------------------

ApiReply notifications(Ctx& c)
{
    const std::string accountId = text(*c.user, "id");
    // The seed is not altered by a deletion. The ids of removed notifications are kept in this
    // list and filtered out when reading.
    const json& deleted = c.store.stateList("deleted_notifications");
    json all = json::array();
    for (const json& n : c.store.seed()["notifications"]) {
        if (text(n, "account_id") != accountId
            || std::find(deleted.begin(), deleted.end(), n["id"]) != deleted.end())
            continue;
        // Title, body and the acceptance flag are moved into a nested "data" object; the account
        // id is not sent.
        all.push_back(json { { "id", n.value("id", json(nullptr)) },
                             { "read_at", n.value("read_at", json(nullptr)) },
                             { "created_at", n.value("created_at", json(nullptr)) },
                             { "data",
                               json { { "body", n.value("body", json(nullptr)) },
                                      { "title", n.value("title", json(nullptr)) },
                                      { "is_accepted", n.value("is_accepted", json(nullptr)) } } } });
    }
    return pageOf(c, all, "notification");
}

ApiReply deleteNotification(Ctx& c)
{
    const std::string id = c.param(1);
    const std::string accountId = text(*c.user, "id");
    json& deleted = c.store.stateList("deleted_notifications");
    // Matching the account as well makes somebody else's notification look like an unknown one. An
    // id that was deleted before does not match either, so a second deletion gives 404 and the
    // list gets no duplicates.
    for (const json& n : c.store.seed()["notifications"])
        if (text(n, "id") == id && text(n, "account_id") == accountId
            && std::find(deleted.begin(), deleted.end(), json(id)) == deleted.end()) {
            deleted.push_back(id);
            return jsonReply(json { { "status", true }, { "message", "تم حذف الإشعار بنجاح" } });
        }
    return notFound("الإشعار غير موجود");
}

// The root of this server as the client reached it ("http://127.0.0.1:PORT/"), for pages it serves
// outside the API.
std::string siteRoot(const Ctx& c)
{
    // A base ending in these seven characters loses them, which leaves the root with its closing
    // slash; a base without them is used as it is.
    const std::string api = "api/v1/";
    return c.base.ends_with(api) ? c.base.substr(0, c.base.size() - api.size()) : c.base;
}

// The student's fields come from the signed-in user and not from the transaction. c.user must
// therefore be set and t must belong to that user, which both callers see to by comparing the
// account id.
json transactionRecord(const Ctx& c, const json& t)
{
    const std::string id = text(t, "id");
    return json { { "id", id },
                  { "amount", t.value("amount", json(0)) },
                  { "created_at", t.value("created_at", json(nullptr)) },
                  { "status", t.value("status", json("")) },
                  { "student_name", c.user->value("name", json("")) },
                  { "student_phone", c.user->value("phone", json("")) },
                  { "student_email", c.user->value("email", json("")) },
                  { "coupon_code", t.value("coupon_code", json("")) },
                  { "coupon_discount", t.value("coupon_discount", json(0)) },
                  { "subtotal_before_discount", t.value("subtotal_before_discount", json(0)) },
                  { "subtotal_after_discount", t.value("subtotal_after_discount", json(0)) },
                  { "print_link", siteRoot(c) + "receipts/" + c.store.receiptToken(id) },
                  { "items", t.value("items", json::array()) } };
}

ApiReply transactions(Ctx& c)
{
    const std::string accountId = text(*c.user, "id");
    // The filter ignores case, and a missing or blank value lets every status through.
    const std::string status = toLowerAscii(trim(c.req.queryValue("status").value_or(std::string())));
    json all = json::array();
    const json& recent = c.store.stateList("transactions");
    // Transactions recorded by this server come first, the last added at the top, followed by the
    // seeded ones in their own order.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        if (text(*it, "account_id") == accountId
            && (status.empty() || toLowerAscii(text(*it, "status")) == status))
            all.push_back(transactionRecord(c, *it));
    for (const json& t : c.store.seed()["transactions"])
        if (text(t, "account_id") == accountId
            && (status.empty() || toLowerAscii(text(t, "status")) == status))
            all.push_back(transactionRecord(c, t));
    return pageOf(c, all, "transaction");
}

ApiReply transactionDetails(Ctx& c)
{
    const std::string accountId = text(*c.user, "id");
    // The same two sources as in the list, so whatever is listed can be opened. Somebody else's
    // transaction is answered like an unknown one.
    const json* lists[] = { &c.store.stateList("transactions"), &c.store.seed()["transactions"] };
    for (const json* list : lists)
        for (const json& t : *list)
            if (text(t, "id") == c.param(1) && text(t, "account_id") == accountId)
                return jsonReply(json { { "status", true }, { "data", transactionRecord(c, t) } });
    return notFound("المعاملة غير موجودة");
}

ApiReply cmsPage(Ctx& c)
{
    // Pages are keyed by their name, so this is a lookup by key and not a search through a list.
    const json& pages = c.store.seed()["pages"];
    const auto it = pages.find(c.param(1));
    if (it == pages.end())
        return notFound("الصفحة غير موجودة");
    return jsonReply(json { { "status", true },
                            { "data",
                              json { { "title", it->value("title", json(nullptr)) },
                                     { "content", it->value("content", json(nullptr)) } } } });
}

ApiReply contactUs(Ctx& c)
{
    Validation v;
    for (const char* key : { "name", "email", "phone", "title", "message" })
        if (form(c, key).empty())
            v.fail(key, std::string("الحقل ") + key + " مطلوب");
    // The format is looked at once the required fields are filled, which keeps an empty address
    // from getting two messages.
    if (v.ok() && !isValidEmail(form(c, "email")))
        v.fail("email", "صيغة البريد الإلكتروني غير صحيحة");
    if (!v.ok())
        return v.reply();
    // The message itself is neither stored nor logged; the log notes that one has arrived.
    std::cerr << "contact message received" << std::endl;
    return jsonReply(json { { "status", true }, { "message", "تم استلام رسالتك" } }, 201);
}

// Crash reports of the client: {"report", "version", "os"}, kept for the test controls.
ApiReply receiveCrashReport(Ctx& c)
{
    // 262144 bytes, measured after trimming. A longer report gets 413 and is not kept.
    constexpr std::size_t kMaxReport = 256 * 1024;
    const std::string report = form(c, "report");
    if (report.empty()) {
        Validation v;
        v.fail("report", "الحقل report مطلوب");
        return v.reply();
    }
    if (report.size() > kMaxReport)
        return jsonReply(json { { "message", "The report is too large" } }, 413);
    // Version and system may be empty, as the report is the one required field. The time is the
    // server's, not the client's.
    c.store.addCrashReport(json { { "report", report },
                                  { "version", form(c, "version") },
                                  { "os", form(c, "os") },
                                  { "received_at", nowIso() } });
    std::cerr << "crash report received (version " << form(c, "version") << ", " << report.size() << " bytes)"
              << std::endl;
    return jsonReply(json { { "status", true }, { "message", "Report received" } }, 201);
}

// ---- cart, coupon and checkout ---------------------------------------------------------------

double cartSubtotal(Ctx& c)
{
    // A course that has gone, or whose price is missing or not a number, adds nothing to the sum.
    // Prices of 100 and 49.5 beside one such course give 149.5.
    double sum = 0;
    for (const json& id : (*c.user)["cart"])
        if (const json* course = c.store.course(id.get<std::string>()))
            if (course->contains("price") && (*course)["price"].is_number())
                sum += (*course)["price"].get<double>();
    return sum;
}

// The discount of a coupon on a cart worth `subtotal`: a share of it, or a fixed amount (which may
// be more than the cart is worth). Nothing for an unknown code; `expired` tells an outdated one.
std::optional<double> couponDiscount(Ctx& c, const std::string& code, double subtotal,
                                     bool* expired = nullptr)
{
    for (const json& coupon : c.store.seed()["coupons"])
        if (text(coupon, "code") == code) {
            // The flag is set to true here but not to false anywhere, so the caller has to start
            // it at false. Callers that do not need the difference pass no pointer.
            if (coupon.value("expired", false)) {
                if (expired)
                    *expired = true;
                return std::nullopt;
            }
            // A fixed amount takes precedence over a percentage if a coupon has both. It is not
            // held to the subtotal here; checkout does that.
            if (coupon.contains("amount"))
                return coupon.value("amount", 0.0);
            // Multiplying by the whole percentage first makes the rounding fall on hundredths:
            // 149.5 at 15 percent is 2242.5, rounded to 2243, which gives 22.43.
            return std::round(subtotal * coupon.value("percent", 0.0)) / 100;
        }
    return std::nullopt;
}

ApiReply cart(Ctx& c)
{
    // Courses that no longer exist are left out of the list, just as cartSubtotal leaves them out
    // of the sum.
    json all = json::array();
    for (const json& id : (*c.user)["cart"])
        if (const json* course = c.store.course(id.get<std::string>()))
            all.push_back(c.store.courseRecord(*course, c.user, false));
    return pageOf(c, all, "cart");
}

ApiReply addToCart(Ctx& c)
{
    const std::string id = form(c, "course");
    // An empty or unknown id is answered as a form mistake and not with 404, since it comes from
    // the form and not from the path.
    if (!c.store.course(id)) {
        Validation v;
        v.fail("course", "الدورة غير موجودة");
        return v.reply();
    }
    // These two refusals keep the cart free of duplicates and of courses the student already has,
    // so nobody is charged twice for one course.
    if (c.store.isEnrolled(*c.user, id))
        return refusal("أنت مشترك في هذه الدورة بالفعل", 422);
    if (c.store.inCart(*c.user, id))
        return refusal("الدورة موجودة في السلة بالفعل", 422);
    (*c.user)["cart"].push_back(id);
    return jsonReply(json { { "status", true }, { "message", "تمت إضافة الدورة إلى السلة" } });
}

ApiReply removeFromCart(Ctx& c)
{
    json& items = (*c.user)["cart"];
    // The first match is enough, because addToCart does not let the same course in twice.
    const auto it = std::find(items.begin(), items.end(), json(c.param(1)));
    if (it == items.end())
        return notFound("الدورة غير موجودة في السلة");
    items.erase(it);
    return jsonReply(json { { "status", true }, { "message", "تم حذف الدورة من السلة" } });
}

ApiReply applyCoupon(Ctx& c)
{
    const std::string code = form(c, "coupon");
    if ((*c.user)["cart"].empty())
        return refusal("السلة فارغة", 422);
    const double subtotal = cartSubtotal(c);
    // couponDiscount returns nothing for an unknown code and for an expired one. The flag tells
    // them apart, so it has to be tested before the general refusal below.
    bool expired = false;
    const std::optional<double> discount = couponDiscount(c, code, subtotal, &expired);
    if (expired)
        return refusal("انتهت صلاحية الكوبون", 422);
    if (code.empty() || !discount)
        return refusal("الكوبون غير صالح", 422);
    (*c.user)["coupon"] = code;
    return jsonReply(json { { "status", true },
                            { "message", "تم تطبيق الكوبون بنجاح" },
                            { "data", json { { "coupon", code }, { "amount", money(*discount) } } } });
}

// Works out what is due and then takes one of two ways: a cart that costs nothing is recorded as a
// purchase at once, any other opens a payment and answers with the link to it.
ApiReply checkout(Ctx& c)
{
    // An empty cart (paid already, or never filled) has nothing to check out.
    if ((*c.user)["cart"].empty())
        return refusal("السلة فارغة", 422);
    // Calculated afresh, since applyCoupon stores the code and not the amount; courses may have
    // been added or removed since then.
    const double subtotal = cartSubtotal(c);
    const std::string coupon = text(*c.user, "coupon");
    // Holds the discount between 0 and the subtotal. A fixed coupon of 150 on a cart worth 100
    // counts as 100, so nothing is due and the total cannot become negative. A code that no longer
    // counts gives 0 and the full price is due.
    const double discount = coupon.empty()
        ? 0.0
        : std::min(subtotal, std::max(0.0, couponDiscount(c, coupon, subtotal).value_or(0.0)));
    if (subtotal - discount <= 0) {
        // A copy, so the list handed over stays whole even if the user's cart is changed during
        // the call.
        const json courses = (*c.user)["cart"];
        c.store.recordPurchase(*c.user, courses, subtotal, discount, coupon, "accepted");
        return jsonReply(json { { "status", true },
                                { "message", "تم الاشتراك في الدورات بنجاح" },
                                { "data", json { { "paid", true }, { "link", nullptr } } } });
    }
    // This handler enrols nobody on this way; it opens the payment and leaves the rest to the page
    // behind the link, which lies outside the API path.
    const std::string payment = c.store.openPayment(*c.user, subtotal, discount, coupon);
    const std::string root = siteRoot(c);
    return jsonReply(
        json { { "status", true },
               { "message", "يرجى إتمام الدفع" },
               { "data", json { { "paid", false }, { "link", root + "payments/" + payment } } } });
}

// ---- enrolment by link, comments, questions --------------------------------------------------

ApiReply enrollByCode(Ctx& c)
{
    const std::string code = form(c, "course");
    for (const json& entry : c.store.seed()["access_codes"]) {
        // An empty code is passed over for every entry, so it ends in the refusal at the bottom.
        if (code.empty() || text(entry, "code") != code)
            continue;
        const std::string courseId = text(entry, "course");
        const json* course = c.store.course(courseId);
        // A code for a course that does not exist is answered like an unknown code.
        if (!course)
            break;
        if (entry.value("expired", false))
            return refusal("انتهت صلاحية رمز الاشتراك", 422);
        // Redeemed codes are kept in the store's state, because the seed's own "used" flag does
        // not change when somebody redeems a code here.
        json& redeemed = c.store.stateList("redeemed_codes");
        const bool usedBefore = std::any_of(redeemed.begin(), redeemed.end(),
                                            [&](const json& r) { return text(r, "code") == code; });
        // The "used" flag blocks a code from the start. Otherwise a single-use code is spent once
        // any account has redeemed it, while a code without that mark can serve several students.
        if (entry.value("used", false) || (entry.value("single_use", false) && usedBefore))
            return refusal("رمز الاشتراك مستخدم من قبل", 422);
        // Comes before the code is noted as redeemed, so a student who already has the course does
        // not use up a single-use code.
        if (c.store.isEnrolled(*c.user, courseId))
            return refusal("أنت مشترك في هذه الدورة بالفعل", 422);
        c.store.enrol(*c.user, courseId);
        redeemed.push_back(json { { "code", code }, { "account_id", text(*c.user, "id") } });
        return jsonReply(
            json { { "status", true },
                   { "message", "تم الاشتراك في الدورة بنجاح" },
                   { "data", json { { "course", c.store.courseRecord(*course, c.user, false) } } } });
    }
    return refusal("رمز الاشتراك غير صحيح", 422);
}

// Adds a student's rating to a course. Form mistakes are reported first, then missing enrolment
// (403), then an earlier rating by the same student (422).
ApiReply writeComment(Ctx& c)
{
    Validation v;
    const std::string courseId = form(c, "course");
    const std::string comment = form(c, "comment");
    double rate = 0;
    if (!c.store.course(courseId))
        v.fail("course", "الدورة غير موجودة");
    // "nan" would slip through both comparisons below; only a finite number is a rating.
    if (!parseFiniteNumber(form(c, "rate"), rate) || rate < 1 || rate > 5)
        v.fail("rate", "التقييم يجب أن يكون من 1 إلى 5");
    if (comment.empty())
        v.fail("comment", "التعليق مطلوب");
    if (!v.ok())
        return v.reply();
    // Asked after the form checks, so the course is known to exist at this point.
    if (!c.store.isEnrolled(*c.user, courseId))
        return refusal("يجب الاشتراك في الدورة لإضافة تقييم", 403);
    // A student rates a course once.
    const std::string userId = text(*c.user, "id");
    // Looks through the comments written on this server; the seeded ones are not consulted.
    for (const json& written : c.store.stateList("comments"))
        if (text(written, "course_id") == courseId && text(written, "user_id") == userId)
            return refusal("لقد قمت بتقييم هذه الدورة من قبل", 422);
    // Name and picture are copied into the comment, so a later change of the profile does not show
    // in comments already written.
    const std::string profile = text(*c.user, "profile");
    // A rating without a fraction is stored as a whole number, so the client reads 4 and not 4.0;
    // 4.5 stays as it is.
    c.store.stateList("comments")
        .push_back(json {
            { "course_id", courseId },
            { "user_id", userId },
            { "name", c.user->value("name", json(nullptr)) },
            { "profile", profile.empty() ? "uploads/avatars/" + text(*c.user, "id") + ".png" : profile },
            { "rate", rate == std::floor(rate) ? json(static_cast<std::int64_t>(rate)) : json(rate) },
            { "comment", comment } });
    return jsonReply(json { { "status", true }, { "message", "تم إضافة تقييمك بنجاح" } });
}

ApiReply askQuestion(Ctx& c)
{
    const std::string courseId = c.param(1);
    // The course comes from the path here, so an unknown one is a 404, unlike in writeComment,
    // where it is a form mistake.
    if (!c.store.course(courseId))
        return notFound("الدورة غير موجودة");
    const std::string question = form(c, "question");
    if (question.empty()) {
        Validation v;
        v.fail("question", "السؤال مطلوب");
        return v.reply();
    }
    if (!c.store.isEnrolled(*c.user, courseId))
        return refusal("يجب الاشتراك في الدورة لإرسال سؤال", 403);
    // The question is kept with the asking account and the time; the reply does not contain it.
    c.store.stateList("questions")
        .push_back(json { { "course_id", courseId },
                          { "account_id", text(*c.user, "id") },
                          { "question", question },
                          { "created_at", nowIso() } });
    return jsonReply(json { { "status", true }, { "message", "تم إرسال سؤالك إلى المحاضر" } });
}

// ---- exams -----------------------------------------------------------------------------------

const json* findExam(Ctx& c, const std::string& id)
{
    // Returns a pointer to the exam inside the seed, not a copy, or null for an unknown id; both
    // exam handlers turn null into a 404.
    for (const json& exam : c.store.seed()["exams"])
        if (text(exam, "id") == id)
            return &exam;
    return nullptr;
}

ApiReply getExam(Ctx& c)
{
    const json* exam = findExam(c, c.param(1));
    if (!exam)
        return notFound("الامتحان غير موجود");
    // value returns a copy, which the reference keeps alive to the end of the function; the
    // iterator below points into it and would dangle otherwise.
    const json& results = c.user->value("exam_results", json::object());
    const auto taken = results.find(text(*exam, "id"));
    const bool isResult = taken != results.end();
    json questions = json::array();
    for (const json& q : exam->value("questions", json::array())) {
        json answers = json::array();
        // submitExam stores the chosen answers under the question's id as text, so the number is
        // converted the same way for the lookup.
        const std::string qid = std::to_string(q.value("id", 0));
        for (const json& a : q.value("answers", json::array())) {
            json answer { { "id", a.value("id", json(nullptr)) },
                          { "answer", a.value("answer", json(nullptr)) },
                          { "question_id", a.value("question_id", json(nullptr)) } };
            // Right answers are revealed only once the exam has been taken.
            if (isResult) {
                // Compares the stored choice with this answer's id. The default of -1 stands for a
                // question without a stored choice, and a question without an id has no selected
                // answer.
                answer["is_selected"] = q.contains("id")
                    && (*taken)["answers"].value(qid, json(-1)) == a.value("id", json(nullptr));
                answer["is_correct"] = a.value("is_correct", false);
            } else if (q.contains("kept")) {
                // A choice the server kept from an earlier visit.
                answer["is_selected"] = static_cast<int>(answers.size()) == q["kept"].get<int>();
            }
            answers.push_back(std::move(answer));
        }
        questions.push_back(json { { "id", q.value("id", json(nullptr)) },
                                   { "question", q.value("question", json(nullptr)) },
                                   { "answers", std::move(answers) } });
    }
    // The same address serves the blank exam and the marked one, and "type" tells the client which
    // it got. "answered_questions" carries the stored number of right answers, or null before the
    // exam has been taken.
    return jsonReply(json { { "status", true },
                            { "data",
                              json { { "id", text(*exam, "id") },
                                     { "title", exam->value("title", json(nullptr)) },
                                     { "description", exam->value("description", json(nullptr)) },
                                     { "type", isResult ? "result" : "exam" },
                                     { "total_questions", static_cast<std::int64_t>(questions.size()) },
                                     { "answered_questions", isResult ? (*taken)["correct"] : json(nullptr) },
                                     { "questions", std::move(questions) } } } });
}

// Reads the answers from the form, demands one for each question that has an id, marks them and
// stores the result. Nothing is stored when an answer is missing, so the student can send the form
// again.
ApiReply submitExam(Ctx& c)
{
    const json* exam = findExam(c, c.param(1));
    if (!exam)
        return notFound("الامتحان غير موجود");
    const std::string examId = text(*exam, "id");
    // Creates the object on the account's first exam and replaces a value of another type, so that
    // the lookups and the final write can rely on an object.
    if (!c.user->contains("exam_results") || !(*c.user)["exam_results"].is_object())
        (*c.user)["exam_results"] = json::object();
    // An exam can be taken once; a second attempt is refused before its answers are read.
    if ((*c.user)["exam_results"].contains(examId))
        return refusal("لقد أديت هذا الامتحان من قبل", 422);
    // answers[i][answer] and answers[i][question], as the form encoding flattens the list.
    std::map<std::string, std::pair<std::string, std::string>> byIndex;
    // The two halves of an answer arrive as separate fields in no fixed order, so they are joined
    // by their index. In the pair, first is the answer and second the question.
    for (const auto& [key, value] : c.req.form) {
        if (key.rfind("answers[", 0) != 0)
            continue;
        const std::size_t close = key.find(']');
        if (close == std::string::npos)
            continue;
        // "answers[" has 8 characters. In "answers[12][answer]" the bracket closes at 10, so the
        // index is the 2 characters "12" and the rest is compared with "][answer]".
        const std::string index = key.substr(8, close - 8);
        if (key.compare(close, std::string::npos, "][answer]") == 0)
            byIndex[index].first = value;
        else if (key.compare(close, std::string::npos, "][question]") == 0)
            byIndex[index].second = value;
    }
    // Maps a question's id, as text, to the id of the chosen answer. It is stored in this form
    // with the result, and getExam depends on that shape.
    json chosen = json::object();
    for (const auto& [index, pair] : byIndex) {
        std::int64_t answer = 0;
        // A pair without a question, or whose answer is not a whole number, is dropped; its
        // question then counts as unanswered below.
        if (!pair.second.empty() && parseInt(pair.first, answer))
            chosen[pair.second] = answer;
    }
    const json questions = exam->value("questions", json::array());
    Validation v;
    // A question without an id cannot be answered: it is not asked for, and never right.
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (questions[i].contains("id") && !chosen.contains(std::to_string(questions[i].value("id", 0))))
            v.fail("answers", "الرجاء الإجابة على السؤال رقم " + std::to_string(i + 1));
    if (!v.ok())
        return v.reply();
    std::int64_t correct = 0;
    json sheet = json::array();
    for (const json& q : questions) {
        // null for a question without an id; it shows up in the sheet as wrong and counts in the
        // total.
        const json picked = q.contains("id") ? chosen.value(std::to_string(q.value("id", 0)), json(nullptr))
                                             : json(nullptr);
        // Stays false when the picked id belongs to none of this question's answers, so a made-up
        // id is simply a wrong answer.
        bool right = false;
        for (const json& a : q.value("answers", json::array()))
            if (!picked.is_null() && a.value("id", json(nullptr)) == picked)
                right = a.value("is_correct", false);
        // A bool adds as 0 or 1.
        correct += right;
        sheet.push_back(json { { "question", q.value("question", json(nullptr)) }, { "is_correct", right } });
    }
    (*c.user)["exam_results"][examId] = json { { "answers", chosen }, { "correct", correct } };
    // The reply tells for each question whether it was right but not which answer would have been;
    // getExam shows that from now on, since the result is stored.
    return jsonReply(json { { "status", true },
                            { "data",
                              json { { "exam_title", exam->value("title", json(nullptr)) },
                                     { "correct_answers", correct },
                                     { "total", static_cast<std::int64_t>(questions.size()) },
                                     { "questions", std::move(sheet) } } } });
}

} // namespace

Api::Api(Store& store, std::string team) : m_store(store), m_team(std::move(team))
{
    // The table is filled once here and handle only reads it afterwards.
    addRoutes();
}

void Api::add(const char* method, const char* pattern, bool needsUser, bool mutates,
              std::function<ApiReply(Context&)> handler)
{
    // The pattern is compiled here, once per route, and not again for each request. It has to
    // describe the whole path, because handle uses regex_match.
    m_routes.push_back(Route { method, std::regex(pattern), needsUser, mutates, std::move(handler) });
}

void Api::addRoutes()
{
    // Names for the two flags, so that the table below reads without counting arguments. A "user"
    // route guarantees its handler a c.user that is not null, which those handlers use without a
    // test. A "writes" route is saved after success; a change made under "reads" is not saved by
    // that request.
    constexpr bool user = true, open = false, writes = true, reads = false;
    add("GET", "settings", open, reads, settings);
    add("GET", "is-enabled", open, reads, isEnabled);
    add("POST", "devices", open, writes, registerDevice);
    add("GET", "devices", user, reads, listDevices);
    add("DELETE", "devices/([^/]+)", user, writes, deleteDevice);

    add("POST", "auth/login", open, writes, login);
    add("POST", "auth/register", open, writes, registerAccount);
    // The routes of this group marked as reading change no account; the two that issue codes leave
    // them in the store without a save.
    add("POST", "auth/send-otp", open, reads, sendOtp);
    add("POST", "auth/email-uniqueness", open, reads, emailUniqueness);
    add("POST", "auth/phone-uniqueness", open, reads, phoneUniqueness);
    add("POST", "auth/forget-password", open, reads, forgetPassword);
    add("POST", "auth/reset-password", open, writes, resetPassword);
    add("PUT", "auth/password", user, writes, changePassword);
    add("PUT", "auth/profile", user, writes, updateProfile);
    add("POST", "auth/profile-image", user, writes, profileImage);
    add("GET", "auth/user-data", user, reads, userData);
    add("POST", "auth/logout", user, writes, logout);
    add("DELETE", "auth/delete-account", user, writes, deleteAccount);

    add("GET", "home", open, reads, home);
    add("GET", "categories", open, reads, categories);
    // courseList and enrolments take an extra argument, so small lambdas adapt them to the
    // handler's signature.
    add("GET", "course", open, reads, [](Context& c) { return courseList(c, false); });
    add("GET", "featured-courses", open, reads, [](Context& c) { return courseList(c, true); });
    // "[^/]+" cannot run across a slash, so this pattern does not also catch "course/5/comments",
    // and the order of the course routes does not matter.
    add("GET", "course/([^/]+)", open, reads, courseDetails);
    add("GET", "course/([^/]+)/comments", open, reads, courseComments);
    add("GET", "course/([^/]+)/online-students", open, reads, onlineStudents);
    // Opening a lesson moves the student's progress, which --state keeps.
    add("GET", "lesson/([^/]+)", open, writes, lesson);
    add("GET", "pending-student-enrollments", user, reads, [](Context& c) { return enrolments(c, false); });
    add("GET", "completed-student-enrollments", user, reads, [](Context& c) { return enrolments(c, true); });
    add("GET", "instructors", open, reads, instructors);
    add("GET", "instructors/([^/]+)", open, reads, instructorDetails);
    add("GET", "instructors/([^/]+)/reviews", open, reads, instructorReviews);
    add("GET", "notification", user, reads, notifications);
    add("DELETE", "notification/([^/]+)", user, writes, deleteNotification);
    add("GET", "transaction", user, reads, transactions);
    add("GET", "transaction/([^/]+)", user, reads, transactionDetails);
    add("GET", "page/([^/]+)", open, reads, cmsPage);
    add("POST", "contact-us", open, reads, contactUs);
    add("POST", "crash-reports", open, reads, receiveCrashReport);
    add("GET", "cart", user, reads, cart);
    add("POST", "cart", user, writes, addToCart);
    add("DELETE", "cart/([^/]+)", user, writes, removeFromCart);
    add("POST", "coupon/checkout", user, writes, applyCoupon);
    add("POST", "cart/checkout", user, writes, checkout);
    add("POST", "course-enroll", user, writes, enrollByCode);
    add("POST", "comment", user, writes, writeComment);
    add("POST", "course/([^/]+)/questions", user, writes, askQuestion);
    add("GET", "exam/([^/]+)", user, reads, getExam);
    add("POST", "exam/([^/]+)", user, writes, submitExam);
}

// Takes a request through fixed stages: team, route, lock, device, session, access, handler and
// save. Each stage can end it with a reply, so the order decides which refusal a client sees when
// several apply.
ApiReply Api::handle(const ApiRequest& req, const std::string& base)
{
    // A missing header is compared as an empty string.
    if (req.header("X-Team").value_or(std::string()) != m_team)
        return refusal("Unknown team", 403);

    const Route* route = nullptr;
    std::smatch match;
    // The first route that fits wins. The loop has to stop there, because the next regex_match
    // would overwrite the captures that are decoded below. A known path with the wrong method
    // finds no route and ends as not found.
    for (const Route& r : m_routes)
        if (r.method == req.method && std::regex_match(req.path, match, r.pattern)) {
            route = &r;
            break;
        }

    // Held until the function returns, so it covers the handler and the save. Handlers work with
    // pointers and references into the store and rely on nobody else changing it meanwhile.
    auto lock = m_store.lock();
    Context c { m_store, req, {}, base };
    // Routes match the path as it was sent; an escaped "/" stays inside its segment, and each
    // captured segment is decoded only afterwards, for the handler.
    if (route)
        for (std::size_t i = 0; i < match.size(); ++i)
            c.params.push_back(urlDecode(match[i].str(), false));

    const std::string device = trim(req.header("X-Device").value_or(std::string()));
    // Registration is exempt, so that a client whose stored device id is unknown here can still
    // obtain a new one. In that case c.deviceId stays empty.
    const bool registering = route && req.method == "POST" && req.path == "devices";
    if (!device.empty() && !registering) {
        // An id that was sent but is unknown is refused on every other path, even one without a
        // route; leaving the header out is accepted at this stage.
        if (!m_store.device(device))
            return refusal("Unknown device", 403);
        c.deviceId = device;
    }

    const std::string authorization = req.header("Authorization").value_or(std::string());
    // "Bearer " has 7 characters, and the rest is the token. An unknown token is not an error
    // here: c.user stays null, open routes answer as for a visitor, and the others refuse below.
    if (authorization.rfind("Bearer ", 0) == 0) {
        const std::string token = trim(authorization.substr(7));
        if (const auto session = m_store.session(token)) {
            c.user = m_store.accountById(session->accountId);
            c.token = token;
            c.sessionDevice = session->deviceId;
        }
    }

    // Answered this late so that the team and device checks apply to unknown paths too.
    if (!route)
        return notFound();
    if (route->needsUser && !c.user)
        return unauthenticated();
    ApiReply reply = route->handler(c);
    // Replies below 400 count as success, which includes the 202 of login, where the password hash
    // may have been renewed. A refused request causes no save.
    if (route->mutates && reply.status < 400)
        m_store.save();
    return reply;
}

} // namespace srv

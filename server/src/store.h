#pragma once

#include "seed.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace srv {

struct StoreOptions
{
    std::string statePath; // empty: state lives in memory only
    std::int64_t tokenTtl = 86400; // seconds
    std::string demoPassword; // replaces the seed's clear-text demo password when set
};

struct Upload
{
    std::string contentType;
    std::string bytes;
};

// All academy data. The catalogue comes from the seed and does not change; the mutable part
// (accounts, devices, tokens, uploads) is what --state saves. Every member expects the caller to
// hold lock() for the whole of a request so a request sees one consistent state.
class Store
{
public:
    Store(json seed, StoreOptions options);

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // Catalogue.
    const json& seed() const { return m_seed; }
    const json& courses() const { return m_seed["courses"]; }
    const json* course(const std::string& id) const;
    const std::vector<std::size_t>& latestOrder() const { return m_latest; }
    json instructorRecord(const std::string& id) const;
    const json* instructorSeed(const std::string& id) const;
    // The course as the client reads it; `viewer` personalises the enrolment and cart flags.
    json courseRecord(const json& course, const json* viewer, bool withSections) const;
    std::string linkBase() const;
    json commentsCount(const json& course) const;
    struct LessonRef
    {
        const json* lesson = nullptr;
        std::string courseId;
    };
    std::optional<LessonRef> lesson(const std::string& id) const;
    // Per-account lists kept in the mutable state (deleted notifications and the like).
    json& stateList(const char* key);

    // Settings and the feature switch, as served (seed plus test overrides).
    json settingsReply() const;
    json isEnabledReply() const;
    void overrideSettings(const json& patch);
    void resetSettings();
    std::int64_t deviceLimit() const;

    // Devices.
    json* device(const std::string& id);
    std::string registerDevice(const json& fields);
    json& devices() { return m_state["devices"]; }

    // Accounts.
    json& accounts() { return m_state["accounts"]; }
    json* accountById(const std::string& id);
    json* accountByEmail(const std::string& email);
    json* accountByPhone(const std::string& phone);
    json* accountByReferral(const std::string& code);
    json& createAccount(const std::string& name, const std::string& email, const std::string& phone,
                        const std::string& password, const std::string& referredBy);
    void deleteAccount(const std::string& id);
    json userRecord(const json& account, const std::optional<std::string>& token,
                    const std::string& device) const;
    bool isEnrolled(const json& account, const std::string& courseId) const;
    // Enrols the account in the course (nothing when it already is): a course being studied, with
    // no lesson opened yet.
    void enrol(json& account, const std::string& courseId);
    // The account opened a lesson: for an enrolled account it counts towards the course's progress,
    // the share of the course's lessons opened at least once (never lowered below what it was), and
    // the course is finished once every lesson was opened. Returns whether it counted.
    bool lessonOpened(json& account, const std::string& lessonId);
    bool inCart(const json& account, const std::string& courseId) const;

    // Tokens are kept as SHA-256 digests, so a saved state file holds no usable credential.
    std::string issueToken(const std::string& accountId, const std::string& deviceId);
    struct Session
    {
        std::string accountId;
        std::string deviceId;
        std::string tokenHash;
    };
    std::optional<Session> session(const std::string& token);
    void revokeToken(const std::string& token);
    void revokeAllFor(const std::string& accountId);
    void revokeDeviceTokens(const std::string& accountId, const std::string& deviceId);
    void expireAllTokens();

    // One-time codes (sign-up and password reset), valid for ten minutes and used once.
    std::string newOtp(const std::string& email, const std::string& purpose);
    bool consumeOtp(const std::string& email, const std::string& purpose, const std::string& code);
    std::optional<std::string> lastOtp(const std::string& email) const;

    // Purchases: enrols the account in the courses, empties them from its cart and records the
    // transaction. Used by free checkouts and by the payment page.
    json recordPurchase(json& account, const json& courseIds, double subtotal, double discount,
                        const std::string& coupon, const std::string& status);
    // A checkout waiting for the payment page; returns its id. An earlier payment of the account
    // still open is superseded: only the newest link can be paid.
    std::string openPayment(const json& account, double subtotal, double discount, const std::string& coupon);
    json* payment(const std::string& id);
    // Pays a payment: the courses not owned yet are bought and the transaction is recorded. Paying
    // again charges nothing (the first transaction is answered); a superseded payment or one whose
    // courses are all owned already is refused. Returns the transaction, or nothing when refused.
    std::optional<json> completePayment(const std::string& id);
    // The card was declined on the payment page: a failed transaction, the cart kept.
    std::optional<json> declinePayment(const std::string& id);

    // The printable receipt of a transaction is opened in a browser without the user's token, so
    // its address carries an unguessable token (made from a secret of this store) rather than the
    // transaction's id.
    std::string receiptToken(const std::string& transactionId);
    struct Receipt
    {
        json transaction;
        json buyer; // the account, null when it is gone
    };
    // The transaction behind a receipt token; nothing for a token no transaction has.
    std::optional<Receipt> receipt(const std::string& token);

    void putUpload(const std::string& path, Upload upload);
    std::optional<Upload> upload(const std::string& path) const;

    // Crash reports the clients sent, newest last; kept in memory only (the last 100).
    void addCrashReport(json report);
    const json& crashReports() const { return m_crashReports; }
    void clearCrashReports() { m_crashReports = json::array(); }

    // Writes the mutable state when a --state file was given (atomically, by rename).
    void save();

private:
    void initFromSeed();
    void loadState();
    void indexCatalogue();

    std::mutex m_mutex;
    json m_seed;
    StoreOptions m_options;
    json m_state;
    std::string receiptSecret();

    json m_settingsOverride = json::object();
    std::optional<json> m_isEnabledOverride; // json null means "omit the key"
    std::unordered_map<std::string, std::size_t> m_courseIndex;
    std::unordered_map<std::string, std::size_t> m_instructorIndex;
    std::unordered_map<std::string, std::pair<std::size_t, std::vector<std::size_t>>> m_lessonIndex;
    std::unordered_map<std::string, json> m_instructorStats;
    std::vector<std::size_t> m_latest;
    struct Otp
    {
        std::string code;
        std::string purpose;
        std::int64_t expires = 0;
        bool used = false;
        int failures = 0;
    };
    std::map<std::string, Otp> m_otps; // by lower-cased e-mail
    json m_crashReports = json::array();
};

} // namespace srv

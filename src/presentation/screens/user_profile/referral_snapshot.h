#pragma once

#include <QString>

#include <cstdint>

struct AuthModel;

// The referral values the referral sheet shows, taken from the user when the sheet opens; they do
// not follow later changes of the user.
struct ReferralSnapshot
{
    static const QString noCode; // "لا يوجد كود إحالة"
    static const QString noLink; // "لا يوجد رابط إحالة"

    QString code;
    QString link;
    std::int64_t count = 0;

    // A missing (or empty) code or link becomes its placeholder; a missing count is 0.
    static ReferralSnapshot of(const AuthModel& user);

    bool codeCopyable() const { return code != noCode; }
    bool linkCopyable() const { return link != noLink; }
    // Sharing needs a link; the code is not consulted.
    bool canShare() const { return link != noLink; }
    // One sentence without line breaks; the code's placeholder stands in when there is no code.
    QString shareText() const;
};

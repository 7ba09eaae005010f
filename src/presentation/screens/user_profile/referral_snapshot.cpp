/*
 * Turns the optional referral fields of a user into plain values that can be shown at once, with a
 * placeholder for a missing text.
 */
#include "presentation/screens/user_profile/referral_snapshot.h"

#include "domain/models/auth/auth_model.h"

// codeCopyable, linkCopyable and canShare recognise a missing value by comparing with these texts.
const QString ReferralSnapshot::noCode = QStringLiteral("لا يوجد كود إحالة");
const QString ReferralSnapshot::noLink = QStringLiteral("لا يوجد رابط إحالة");

namespace {
QString orPlaceholder(const std::optional<QString>& value, const QString& placeholder)
{
    return value && !value->isEmpty() ? *value : placeholder;
}
} // namespace

ReferralSnapshot ReferralSnapshot::of(const AuthModel& user)
{
    return { orPlaceholder(user.referralCode, noCode), orPlaceholder(user.referralLink, noLink),
             user.referralsCount.value_or(0) };
}

QString ReferralSnapshot::shareText() const
{
    return QStringLiteral("استخدم كود الإحالة الخاص بي") + u' ' + u'"' + code + u'"' + u' '
        + QStringLiteral("للتسجيل في أكاديمية دارفل أو قم بزيارة الرابط:") + u' ' + link;
}

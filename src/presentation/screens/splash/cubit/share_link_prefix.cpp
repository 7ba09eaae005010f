/*
 * Maps a link's kind segment to a value and opens the matching page with the link's code. Course
 * links open directly, while the other two kinds branch on whether a token is present. The access
 * branch reads the token from the store, the referral branch uses the one already in memory.
 */
#include "presentation/screens/splash/cubit/share_link_prefix.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"

ShareLinkPrefix ShareLinkPrefix::fromSegment(const QString& segment)
{
    if (segment == QLatin1String("access_course"))
        return accessCourse;
    if (segment == QLatin1String("user_referral"))
        return userReferral;
    return courseShare;
}

void ShareLinkPrefix::handleDeepLink(const QString& code) const
{
    Navigator* nav = Utiles::navigatorKey().currentState();
    switch (m_value) {
    case courseShare:
        if (nav)
            nav->pushNamed(Routes::courseDetails, CourseDetailsArgs { code });
        return;
    case accessCourse: {
        // The link may arrive before the splash loaded the token, so the store decides who is signed in.
        const QVariant stored = CacheHelper::loadData(QStringLiteral("token"));
        // A missing value or one that is not a string counts as signed out, and it replaces the
        // token in memory.
        Utiles::userToken = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
        if (!Utiles::userToken.isEmpty()) {
            if (nav)
                nav->pushNamed(Routes::linkRolls, EnrollFromLinkArgs { code });
            return;
        }
        // Signing in (or up) opens the enrolment page with this code afterwards.
        Utiles::pendingEnrollCode = code;
        if (nav)
            nav->pushNamed(Routes::loginSeparate);
        return;
    }
    case userReferral:
        // A signed-in user has no use for a referral code, so it is dropped and the layout
        // replaces the whole stack.
        if (!Utiles::userToken.isEmpty()) {
            if (nav)
                nav->pushNamedAndRemoveAll(Routes::layout);
            return;
        }
        if (nav)
            nav->pushNamed(Routes::registerSeparate, RegisterSeparateArgs { code });
        return;
    }
}

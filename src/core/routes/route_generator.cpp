/*
 * Turns a route name and its untyped arguments into a Route with an id and an argument of the type
 * that id expects. getRoute looks the name up in kTable through idOf, then handles the argument by
 * id: some routes fall back to a default, while others go through requireArg. An unlisted name, or
 * a required record that is missing or of another type, ends as RouteId::unknown rather than an
 * exception, so whoever consumes the Route has to handle that id.
 */
#include "core/routes/route_generator.h"

#include <QLoggingCategory>

#include <array>
#include <utility>

Q_LOGGING_CATEGORY(lcRoute, "academy.route")

namespace {
// Holds addresses, so building the table does not read strings that may not be constructed yet.
// The size must match the entries: a larger number would leave null pointers at the end, which
// idOf would dereference.
const std::array<std::pair<const QString*, RouteId>, 37> kTable { {
    { &Routes::splash, RouteId::splash },
    { &Routes::layout, RouteId::layout },
    { &Routes::forgetPass, RouteId::forgetPass },
    { &Routes::mentorDetails, RouteId::mentorDetails },
    { &Routes::mentors, RouteId::mentors },
    { &Routes::changePassword, RouteId::changePassword },
    { &Routes::authScreen, RouteId::authScreen },
    { &Routes::registerScreen, RouteId::registerScreen },
    { &Routes::loginSeparate, RouteId::loginSeparate },
    { &Routes::registerSeparate, RouteId::registerSeparate },
    { &Routes::categoriesScreen, RouteId::categoriesScreen },
    { &Routes::coursesScreen, RouteId::coursesScreen },
    { &Routes::resetPassword, RouteId::resetPassword },
    { &Routes::onboarding, RouteId::onboarding },
    { &Routes::updateUserData, RouteId::updateUserData },
    { &Routes::cart, RouteId::cart },
    { &Routes::courseDetails, RouteId::courseDetails },
    { &Routes::transactionDetails, RouteId::transactionDetails },
    { &Routes::transactions, RouteId::transactions },
    { &Routes::linkRolls, RouteId::linkRolls },
    { &Routes::lesson, RouteId::lesson },
    { &Routes::contactUs, RouteId::contactUs },
    { &Routes::assignments, RouteId::assignments },
    { &Routes::questions, RouteId::questions },
    { &Routes::otpScreen, RouteId::otpScreen },
    { &Routes::cmsPage, RouteId::cmsPage },
    { &Routes::notification, RouteId::notification },
    { &Routes::banckScreen, RouteId::banckScreen },
    { &Routes::studentEnrollments, RouteId::studentEnrollments },
    { &Routes::userProfile, RouteId::userProfile },
    { &Routes::payment, RouteId::payment },
    { &Routes::myDevices, RouteId::myDevices },
    { &Routes::askQuestion, RouteId::askQuestion },
    { &Routes::videoPlayer, RouteId::videoPlayer },
    { &Routes::pdfReader, RouteId::pdfReader },
    { &Routes::webPage, RouteId::webPage },
    { &Routes::sheet, RouteId::sheet },
} };

// Copies the record into the route when its type is exactly T. Otherwise it logs the name and sets
// the id to unknown; getRoute relies on that change and ignores the returned bool.
template <class T> bool requireArg(Route& route)
{
    // The pointer form of any_cast returns null for an empty or differently typed value, where the
    // reference form would throw.
    if (const T* a = std::any_cast<T>(&route.settings.arguments)) {
        route.argument = *a;
        return true;
    }
    qCCritical(lcRoute) << "route" << route.settings.name << "opened without its argument record";
    route.id = RouteId::unknown;
    return false;
}
} // namespace

RouteId RouteGenerator::idOf(const QString& name)
{
    // A linear search with an exact, case-sensitive match; if two entries had the same name, the
    // earlier would win.
    for (const auto& [n, id] : kTable)
        if (*n == name)
            return id;
    return RouteId::unknown;
}

Route RouteGenerator::getRoute(const RouteSettings& settings)
{
    qCDebug(lcRoute).noquote() << "Route: " + settings.name;
    // The route gets its own copy of the settings, which is what requireArg reads. The argument
    // starts empty.
    Route route { settings, idOf(settings.name), {} };
    const std::any& given = settings.arguments;

    switch (route.id) {
    case RouteId::layout:
        // Anything but an int, including no argument at all, counts as 0.
        route.argument = std::any_cast<int>(&given) ? *std::any_cast<int>(&given) : 0;
        break;
    // This route and registerScreen fix the argument at 0 and 1, whatever the caller passed.
    case RouteId::authScreen:
        route.argument = 0;
        break;
    case RouteId::registerScreen:
        route.argument = 1;
        break;
    case RouteId::mentorDetails:
        // Opens even without a record; the id inside is then absent.
        route.argument = std::any_cast<MentorDetailsArgs>(&given) ? *std::any_cast<MentorDetailsArgs>(&given)
                                                                  : MentorDetailsArgs {};
        break;
    case RouteId::registerSeparate:
        // The record is optional: without it the argument stays empty and the id stays valid.
        if (const auto* a = std::any_cast<RegisterSeparateArgs>(&given))
            route.argument = *a;
        break;
    case RouteId::coursesScreen: {
        CoursesScreenArgs args;
        if (const auto* a = std::any_cast<CoursesScreenArgs>(&given))
            args = *a;
        // Runs for a given record as well as a default one, so a caller that sets only search
        // still gets mode "all".
        if (!args.mode)
            args.mode = QStringLiteral("all");
        route.argument = args;
        break;
    }
    // From here on, a required record that is missing changes route.id after the switch has chosen
    // its case, so no other case runs for it.
    case RouteId::courseDetails:
        requireArg<CourseDetailsArgs>(route);
        break;
    case RouteId::transactionDetails:
        // The argument is a bare QString. A string literal put into std::any is stored as const
        // char* and would be refused.
        requireArg<QString>(route);
        break;
    case RouteId::linkRolls:
        requireArg<EnrollFromLinkArgs>(route);
        break;
    case RouteId::lesson:
        requireArg<LessonArgs>(route);
        break;
    case RouteId::questions:
        requireArg<ExamArgs>(route);
        break;
    case RouteId::assignments:
        // The introduction's start button opens the exam it was given; without one it opens none.
        route.argument = std::any_cast<ExamArgs>(&given) ? *std::any_cast<ExamArgs>(&given) : ExamArgs {};
        break;
    case RouteId::sheet:
        requireArg<SheetArgs>(route);
        break;
    // Both routes take the same record type, so the id is what tells a page key from a course id.
    case RouteId::cmsPage:
    case RouteId::studentEnrollments:
        requireArg<CmsPageArrguments>(route);
        break;
    case RouteId::payment:
        requireArg<PaymentArgs>(route);
        break;
    case RouteId::askQuestion:
        // The record holds a shared_ptr, so the copy in the route keeps the course alive.
        requireArg<AskQuestionArgs>(route);
        break;
    case RouteId::videoPlayer:
        requireArg<VideoPlayerArgs>(route);
        break;
    case RouteId::pdfReader:
        requireArg<PdfReaderArgs>(route);
        break;
    case RouteId::webPage:
        // Needs a QUrl; an address passed as QString does not match.
        requireArg<QUrl>(route);
        break;
    // Routes that take no argument, and unknown ones, leave route.argument empty; anything the
    // caller passed is still in route.settings.
    default:
        break;
    }
    return route;
}

#pragma once

#include <QString>

// Every endpoint path the client calls, relative to the API base: the fixed ones as constants named
// after the path in lower camel case ("auth/send-otp" is `authSendOtp`), and builders for the ones
// that carry an identifier. Repositories take their paths from here and write none themselves.
//
// An identifier from a link or a record is taken only when it is plain: letters, digits, "-" and
// "_". Anything else (a "/", "%", ".", "?", "#", a blank, an empty text) yields an empty path, which
// the HTTP service refuses before a request is made; the caller sees a failed call.
class EndPoints
{
public:
    static constexpr QLatin1StringView settings { "settings" };
    static constexpr QLatin1StringView isEnabled { "is-enabled" };
    static constexpr QLatin1StringView devices { "devices" };
    static constexpr QLatin1StringView contactUs { "contact-us" };

    static constexpr QLatin1StringView authLogin { "auth/login" };
    static constexpr QLatin1StringView authRegister { "auth/register" };
    static constexpr QLatin1StringView authSendOtp { "auth/send-otp" };
    static constexpr QLatin1StringView authEmailUniqueness { "auth/email-uniqueness" };
    static constexpr QLatin1StringView authPhoneUniqueness { "auth/phone-uniqueness" };
    static constexpr QLatin1StringView authForgetPassword { "auth/forget-password" };
    static constexpr QLatin1StringView authResetPassword { "auth/reset-password" };
    static constexpr QLatin1StringView authPassword { "auth/password" };
    static constexpr QLatin1StringView authProfile { "auth/profile" };
    static constexpr QLatin1StringView authProfileImage { "auth/profile-image" };
    static constexpr QLatin1StringView authUserData { "auth/user-data" };
    static constexpr QLatin1StringView authLogout { "auth/logout" };
    static constexpr QLatin1StringView authDeleteAccount { "auth/delete-account" };

    static constexpr QLatin1StringView home { "home" };
    static constexpr QLatin1StringView categories { "categories" };
    static constexpr QLatin1StringView course { "course" };
    static constexpr QLatin1StringView featuredCourses { "featured-courses" };
    static constexpr QLatin1StringView notification { "notification" };
    static constexpr QLatin1StringView cart { "cart" };
    static constexpr QLatin1StringView couponCheckout { "coupon/checkout" };
    static constexpr QLatin1StringView cartCheckout { "cart/checkout" };
    static constexpr QLatin1StringView transaction { "transaction" };
    static constexpr QLatin1StringView comment { "comment" };
    static constexpr QLatin1StringView courseEnroll { "course-enroll" };
    static constexpr QLatin1StringView pendingStudentEnrollments { "pending-student-enrollments" };
    static constexpr QLatin1StringView completedStudentEnrollments { "completed-student-enrollments" };
    static constexpr QLatin1StringView instructors { "instructors" };

    static QString showCourse(const QString& id);
    static QString courseComments(const QString& id);
    static QString onlineStudent(const QString& id);
    static QString courseQuestions(const QString& id);
    static QString lesson(const QString& id);
    static QString getExam(const QString& id);
    static QString instructorDetails(const QString& id);
    static QString instructorReviews(const QString& id);
    static QString deleteCart(const QString& id);
    static QString deleteDevice(const QString& id);
    static QString deleteNoification(const QString& id);
    static QString transactionsShow(const QString& id);
    // The content page with this key ("terms", "about", ...).
    static QString cmsPage(const QString& key);

    // Letters and digits (of any script), "-" and "_"; at least one character.
    static bool isPlainId(const QString& id);
    // A plain identifier as one path segment (letters outside ASCII percent-escaped as UTF-8); empty
    // for an identifier that is not plain.
    static QString segment(const QString& id);
};

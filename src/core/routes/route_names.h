#pragma once

#include <QString>

// The route table, in order. Names are matched exactly (case-sensitive).
enum class RouteId {
    splash,
    layout,
    forgetPass,
    mentorDetails,
    mentors,
    changePassword,
    authScreen,
    registerScreen,
    loginSeparate,
    registerSeparate,
    categoriesScreen,
    coursesScreen,
    resetPassword,
    onboarding,
    updateUserData,
    cart,
    courseDetails,
    transactionDetails,
    transactions,
    linkRolls,
    lesson,
    contactUs,
    assignments,
    questions,
    otpScreen,
    cmsPage,
    notification,
    banckScreen,
    studentEnrollments,
    userProfile,
    payment,
    myDevices,
    askQuestion,
    videoPlayer,
    pdfReader,
    webPage,
    sheet,
    unknown,
};

namespace Routes {
inline const QString splash = QStringLiteral("splash");
inline const QString layout = QStringLiteral("/layout");
inline const QString forgetPass = QStringLiteral("/forgetPass");
inline const QString mentorDetails = QStringLiteral("/mentorDetails");
inline const QString mentors = QStringLiteral("/mentors");
inline const QString changePassword = QStringLiteral("/changePassword");
inline const QString authScreen = QStringLiteral("/authScreen");
inline const QString registerScreen = QStringLiteral("/registerScreen");
inline const QString loginSeparate = QStringLiteral("/loginSeparate");
inline const QString registerSeparate = QStringLiteral("/registerSeparate");
inline const QString categoriesScreen = QStringLiteral("/categoriesScreen");
inline const QString coursesScreen = QStringLiteral("/coursesScreen");
inline const QString resetPassword = QStringLiteral("/resetPassword");
inline const QString onboarding = QStringLiteral("/onboarding");
inline const QString updateUserData = QStringLiteral("/updateUserData");
inline const QString cart = QStringLiteral("/cart");
inline const QString courseDetails = QStringLiteral("/courseDetails");
inline const QString transactionDetails = QStringLiteral("/transactionDetails");
inline const QString transactions = QStringLiteral("/transactions");
inline const QString linkRolls = QStringLiteral("/linkRolls");
inline const QString lesson = QStringLiteral("/lesson");
inline const QString contactUs = QStringLiteral("/contactUs");
inline const QString assignments = QStringLiteral("/assignments");
inline const QString questions = QStringLiteral("/questions");
inline const QString otpScreen = QStringLiteral("/otpScreen");
inline const QString cmsPage = QStringLiteral("/cmsPage");
inline const QString notification = QStringLiteral("/notification");
inline const QString banckScreen = QStringLiteral("/banckScreen");
inline const QString studentEnrollments = QStringLiteral("/studentEnrollments");
inline const QString userProfile = QStringLiteral("/userProfile");
inline const QString payment = QStringLiteral("/payment");
inline const QString myDevices = QStringLiteral("/myDevices");
inline const QString askQuestion = QStringLiteral("/askQuestion");
inline const QString videoPlayer = QStringLiteral("/videoPlayer");
// The in-window reader of a lesson's PDF document.
inline const QString pdfReader = QStringLiteral("/pdfReader");
// A web page inside the window (a link of a lesson's text).
inline const QString webPage = QStringLiteral("/webPage");
// The per-question list of an exam's result sheet.
inline const QString sheet = QStringLiteral("/sheet");
} // namespace Routes

// The modal routes: dialogs, bottom sheets and the loading overlay, by the names they carry on the
// navigation stack (not pages of the route table, so never opened with pushNamed). Code that opens
// one, closes one or asks whether one is on top names it from here.
namespace Dialogs {
inline const QString yesOrNoDialog = QStringLiteral("yesOrNoDialog");
inline const QString loading = QStringLiteral("loading");
inline const QString loginRequiredSheet = QStringLiteral("loginRequiredSheet");
inline const QString referralSheet = QStringLiteral("referralSheet");
inline const QString searchCoursesDialog = QStringLiteral("searchCoursesDialog");
inline const QString cartAddedDialog = QStringLiteral("cartAddedDialog");
inline const QString resultDialog = QStringLiteral("resultDialog");
} // namespace Dialogs

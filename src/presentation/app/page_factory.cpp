/*
 * Turns a resolved route into the widget that shows it, with one switch over the route's id. Where
 * a screen takes data, its case reads it from the route as a typed value through arg<T>(). Some
 * cases test the result and fall back to a default; the others dereference it directly, so whoever
 * opens those routes must supply the argument. An id without a case ends at the unknown page, so
 * some page comes back for any id.
 */
#include "presentation/app/page_factory.h"

#include "presentation/app/unknown_route_page.h"
#include "presentation/layout/home_layout.h"
#include "presentation/screens/ask_question/ask_question_screen.h"
#include "presentation/screens/auth/auth_screen.h"
#include "presentation/screens/auth/login_separate_screen.h"
#include "presentation/screens/auth/otp_screen.h"
#include "presentation/screens/auth/register_separate_screen.h"
#include "presentation/screens/cart/my_cart_screen.h"
#include "presentation/screens/categories/categories_screen.h"
#include "presentation/screens/cmspage/cms_screen.h"
#include "presentation/screens/contact_us/contact_us_screen.h"
#include "presentation/screens/course_details/course_details_screen.h"
#include "presentation/screens/courses/courses_screen.h"
#include "presentation/screens/enroll_from_link/enroll_from_link.h"
#include "presentation/screens/forget_pass/change_pass_screen.h"
#include "presentation/screens/forget_pass/forget_pass_screen.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/pdf_reader_screen.h"
#include "presentation/screens/lesson/video/video_page.h"
#include "presentation/screens/mentor_details/mentor_detail_screen.h"
#include "presentation/screens/mentors/mentors_screen.h"
#include "presentation/screens/my_devices/my_devices_screen.h"
#include "presentation/screens/notfication/notfication_screen.h"
#include "presentation/screens/onboarding/on_boarding_screen.h"
#include "presentation/screens/payment/banck_screen.h"
#include "presentation/screens/payment/payment_screen.h"
#include "presentation/screens/questions/assignments_screen.h"
#include "presentation/screens/questions/questions_screen.h"
#include "presentation/screens/questions/sheet_screen.h"
#include "presentation/screens/splash/splash_screen.h"
#include "presentation/screens/student_enrollments/student_enrollments.h"
#include "presentation/screens/transactions/transaction_details_screen.h"
#include "presentation/screens/transactions/transactions_screen.h"
#include "presentation/screens/update_user_data/update_user_data_screen.h"
#include "presentation/screens/user_profile/user_profile_screen.h"
#include "presentation/screens/web_page/web_page_screen.h"

// Makes a new page on each call and keeps no reference to it; `parent` is passed on to each
// constructor.
QWidget* PageFactory::build(const Route& route, QWidget* parent)
{
    switch (route.id) {
    case RouteId::splash:
        return new SplashScreen(parent);
    case RouteId::authScreen:
    case RouteId::registerScreen:
        // Two route ids share this screen, and the id itself is not passed on: only the int
        // argument can make them open differently. Without one, both start at 0.
        return new AuthScreen(route.arg<int>() ? *route.arg<int>() : 0, parent);
    case RouteId::loginSeparate:
        return new LoginSeparateScreen(parent);
    case RouteId::registerSeparate:
        // Passes an empty optional when the route has no arguments, so the screen can tell "none
        // given" from arguments with default values.
        return new RegisterSeparateScreen(route.arg<RegisterSeparateArgs>()
                                              ? std::optional(*route.arg<RegisterSeparateArgs>())
                                              : std::nullopt,
                                          parent);
    case RouteId::otpScreen:
        return new OtpScreen(parent);
    case RouteId::forgetPass:
        return new ForgetPassScreen(parent);
    case RouteId::resetPassword:
        return new ChangePassScreen(parent);
    case RouteId::onboarding:
        return new OnBoardingScreen(parent);
    case RouteId::layout:
        return new HomeLayout(route.arg<int>() ? *route.arg<int>() : 0, parent);
    case RouteId::categoriesScreen:
        return new CategoriesScreen(parent);
    case RouteId::coursesScreen:
        // Missing arguments become a default-constructed CoursesScreenArgs, so the screen gets a
        // complete value either way.
        return new CoursesScreen(
            route.arg<CoursesScreenArgs>() ? *route.arg<CoursesScreenArgs>() : CoursesScreenArgs {}, parent);
    case RouteId::courseDetails:
        // Needs CourseDetailsArgs in the route: the id is read without a fallback, unlike the two
        // cases around it.
        return new CourseDetails(route.arg<CourseDetailsArgs>()->id, parent);
    case RouteId::mentors:
        return new MentorsScreen(parent);
    case RouteId::mentorDetails:
        // The id is optional twice over: a route without arguments and arguments with an empty id
        // both reach the screen as an empty optional.
        return new MentorDetailScreen(
            route.arg<MentorDetailsArgs>() ? route.arg<MentorDetailsArgs>()->id : std::nullopt, parent);
    case RouteId::userProfile:
        return new UserProfileScreen(parent);
    case RouteId::myDevices:
        return new MyDevicesScreen(parent);
    case RouteId::notification:
        return new NotficationScreen(parent);
    case RouteId::updateUserData:
        return new UpdateUserDataScreen(parent);
    case RouteId::changePassword:
        // Another class than the ChangePassScreen of resetPassword, so a change to one of the two
        // does not reach the other.
        return new ChangeUserPasswordScreen(parent);
    case RouteId::contactUs:
        return new ContactUsScreen(parent);
    case RouteId::cmsPage:
        // Needs CmsPageArrguments, the same type that studentEnrollments reads further down; a
        // change to its value field touches both routes.
        return new CmsScreen(route.arg<CmsPageArrguments>()->value, parent);
    case RouteId::lesson:
        return new LessonScreen(*route.arg<LessonArgs>(), parent);
    case RouteId::videoPlayer:
        // Both values come from one VideoPlayerArgs, which the route must carry.
        return new VideoPage(route.arg<VideoPlayerArgs>()->url, route.arg<VideoPlayerArgs>()->resumeKey,
                             parent);
    case RouteId::pdfReader:
        return new PdfReaderScreen(*route.arg<PdfReaderArgs>(), parent);
    case RouteId::cart:
        // The flag is fixed here rather than read from the route, so each cart opened by route
        // gets true.
        return new MyCartScreen(true, parent);
    case RouteId::payment:
        return new PaymentScreen(route.arg<PaymentArgs>()->link, parent);
    case RouteId::questions:
        // Shares ExamArgs with assignments, but here the argument is required.
        return new QuestionsScreen(route.arg<ExamArgs>()->id, parent);
    case RouteId::assignments:
        // Opens without arguments too; the screen then receives an empty id.
        return new AssignmentsScreen(route.arg<ExamArgs>() ? route.arg<ExamArgs>()->id : QString(), parent);
    case RouteId::sheet:
        return new SheetScreen(route.arg<SheetArgs>()->sheet, parent);
    case RouteId::webPage:
        // The argument is a bare QUrl, not an args struct, so the caller has to put exactly that
        // type in the route. The transactionDetails case does the same with a QString.
        return new WebPageScreen(*route.arg<QUrl>(), parent);
    case RouteId::transactions:
        return new Transactions(parent);
    case RouteId::transactionDetails:
        return new TransactionDetailsScreen(*route.arg<QString>(), parent);
    case RouteId::banckScreen:
        return new BanckScreen(parent);
    case RouteId::linkRolls:
        return new EnrollFromLink(route.arg<EnrollFromLinkArgs>()->code, parent);
    case RouteId::studentEnrollments:
        return new StudentEnrollments(route.arg<CmsPageArrguments>()->value, parent);
    case RouteId::askQuestion:
        // AskQuestionArgs is required, but the course inside it may be absent; the screen then
        // gets a default-constructed Course.
        return new AskQuestionScreen(
            route.arg<AskQuestionArgs>()->course ? *route.arg<AskQuestionArgs>()->course : Course {}, parent);
    // Each screen joins this table when it is built; until then its route shows the unknown page.
    default:
        break;
    }
    // Reached only through the default branch, as each case returns. A new route id compiles
    // without a case of its own and shows this page.
    return new UnknownRoutePage(parent);
}

/*
 * Loads one instructor for the page. The details come through a coroutine that publishes states,
 * the courses and reviews through two paging controllers that call back here for every page they
 * need. All requests use the id kept by initMentorDetails, so that call comes first. Each
 * coroutine takes a guard before it waits and checks it afterwards, because the holder may be
 * closed by then.
 */
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"

#include "domain/repo/instructors/instructor_repo.h"

MentorDetailsCubit::MentorDetailsCubit(QObject* parent)
    : Cubit(std::make_shared<MentorDetailsInitial>(), parent)
{ }

void MentorDetailsCubit::initMentorDetails(std::optional<QString> id)
{
    instructorId = std::move(id);
    delete coursesController;
    delete reviewsController;
    coursesController = new PagingController<Course>([this](int page) { return fetchCourses(page); }, this);
    reviewsController
        = new PagingController<InstructorReview>([this](int page) { return fetchReviews(page); }, this);
    getInstructorDetails();
}

QCoro::Task<void> MentorDetailsCubit::getInstructorDetails()
{
    if (!instructorId)
        co_return;
    const HolderGuard alive = guard();
    // Numbered before the wait: if the first request holds 1 and a refresh raises the member to 2,
    // the first answer finds 1 != 2 and leaves detailsLoading and the state to the second.
    const quint64 request = ++m_detailsRequest;
    detailsLoading = true;
    emit(std::make_shared<MentorDetailsLoadingState>());
    std::optional<Instructor> result = co_await InstructorRepo::getInstructorDetails(*instructorId);
    // A later request (a refresh) decides what is shown.
    if (!alive || request != m_detailsRequest)
        co_return;
    // Cleared before either state goes out, because the page reads this flag when it rebuilds.
    detailsLoading = false;
    if (!result) {
        emit(std::make_shared<MentorDetailsErrorState>());
        co_return;
    }
    instructor = std::move(result);
    emit(std::make_shared<MentorDetailsLoadedState>());
}

QCoro::Task<std::vector<Course>> MentorDetailsCubit::fetchCourses(int page)
{
    const HolderGuard alive = guard();
    std::optional<CoursesModel> model = co_await InstructorRepo::getInstructorCourses(
        instructorId.value_or(QString()), page, BadReply::raise);
    if (!alive || !model || !model->data)
        co_return std::vector<Course> {};
    co_return std::move(*model->data);
}

QCoro::Task<std::vector<InstructorReview>> MentorDetailsCubit::fetchReviews(int page)
{
    const HolderGuard alive = guard();
    std::optional<InstructorReviewsModel> model = co_await InstructorRepo::getInstructorReviews(
        instructorId.value_or(QString()), page, BadReply::raise);
    if (!alive || !model || !model->data)
        co_return std::vector<InstructorReview> {};
    co_return std::move(*model->data);
}

void MentorDetailsCubit::refreshCourses()
{
    if (coursesController)
        coursesController->refresh();
}

void MentorDetailsCubit::refreshReviews()
{
    if (reviewsController)
        reviewsController->refresh();
}

void MentorDetailsCubit::refreshAll()
{
    getInstructorDetails();
    refreshCourses();
    refreshReviews();
}

void MentorDetailsCubit::close()
{
    delete coursesController;
    coursesController = nullptr;
    // Null again, so a refresh after closing finds no controller and does nothing.
    delete reviewsController;
    reviewsController = nullptr;
    Cubit::close();
}

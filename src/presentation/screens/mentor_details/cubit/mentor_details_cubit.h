#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/courses/course.h"
#include "domain/models/courses/instructor.h"
#include "domain/models/instructors/instructor_review.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// One instructor's page: the details, and the instructor's courses and reviews page by page. It
// belongs to the page, which makes it with the instructor's id and closes it when it goes.
class MentorDetailsCubit : public Cubit<MentorDetailsStates>
{
    Q_OBJECT
public:
    explicit MentorDetailsCubit(QObject* parent = nullptr);

    // The holder the page offered above `context`.
    static MentorDetailsCubit& get(const QObject* context)
    {
        return holders::of<MentorDetailsCubit>(context);
    }

    std::optional<QString> instructorId;
    // The last details loaded; absent until the first success.
    std::optional<Instructor> instructor;
    // True while a details request is under way.
    bool detailsLoading = false;
    // The two tabs' pages; owned by the holder, null before initMentorDetails and after close.
    PagingController<Course>* coursesController = nullptr;
    PagingController<InstructorReview>* reviewsController = nullptr;

    // Keeps the id, makes both paging controllers (each asks for page 1 when its list is first
    // shown) and starts the details request.
    void initMentorDetails(std::optional<QString> id);
    // Nothing without an id. Loading; then loaded with the details, or the error (the details held
    // before are kept). Of two requests under way, only the later one's answer counts.
    QCoro::Task<void> getInstructorDetails();
    // One page of the instructor's courses or reviews. A failed call is an empty page (the list
    // ends); a page that cannot be read throws JsonTypeError, so that the tab shows its error view
    // with a retry.
    QCoro::Task<std::vector<Course>> fetchCourses(int page);
    QCoro::Task<std::vector<InstructorReview>> fetchReviews(int page);
    // The list from page 1.
    void refreshCourses();
    void refreshReviews();
    // The details, then both lists, without waiting for any of them.
    void refreshAll();
    // Releases both paging controllers, then closes the holder.
    void close() override;

private:
    quint64 m_detailsRequest = 0;
};

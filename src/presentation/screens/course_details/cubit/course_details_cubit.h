#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/courses/comment.h"
#include "domain/models/courses/course.h"
#include "domain/models/courses/lessons.h"
#include "presentation/screens/course_details/cubit/course_details_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The course pages' holder, for the whole application: loads a course, adds it to the cart, gates
// its lessons, and pages and writes its comments. The pages keep the courses they show.
class CourseDetailsCubit : public Cubit<CourseDetailsStates>
{
    Q_OBJECT
public:
    explicit CourseDetailsCubit(QObject* parent = nullptr);

    static CourseDetailsCubit& get(const QObject* context)
    {
        return holders::of<CourseDetailsCubit>(context);
    }

    // The comments of the comments tab made last, page by page; made anew by each initComments,
    // owned by the holder. Null until the first comments tab.
    PagingController<Comment>* commentsController = nullptr;

    // Loading, then success with the course, or error with nothing (a failed call, or a course that
    // cannot be read).
    QCoro::Task<std::optional<Course>> getCourseDetails(QString id);
    // The course as last loaded by getCourseDetails, while that load is the newest for its id; a
    // page opened again shows it while the fresh one loads. Nothing after a failed load.
    std::optional<Course> lastLoaded(const QString& id) const;

    // Sends the course to the cart (under the loading overlay). True when the server took it: the
    // course is then marked as in the cart, and addedToCart asks for the cart dialog.
    QCoro::Task<bool> addToCart(std::shared_ptr<Course> course);
    // True when the lesson may be opened; otherwise tells the user why.
    bool validateNavToLesson(const Course& course, const Lessons& lesson);

    // A new paging controller of the course's comments, from page 1.
    void initComments(QString courseId);
    // The comments of one page. A failed call fails the page, so that the list offers a retry.
    QCoro::Task<std::vector<Comment>> fetchComments(int page, QString courseId);
    // Sends a rating; on success tells the user, restarts the comments list, and yields true.
    QCoro::Task<bool> wrtieComment(QString comment, QString courseId, double rate);

Q_SIGNALS:
    // A course went into the cart: the window opens the cart dialog over the current page.
    void addedToCart(const QString& courseId);
    // initComments made a new paging controller.
    void commentsControllerChanged();

private:
    std::optional<Course> m_last;
};

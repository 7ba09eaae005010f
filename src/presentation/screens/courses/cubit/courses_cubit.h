#pragma once

#include "core/utils/cubit.h"
#include "core/utils/paging_controller.h"
#include "domain/models/courses/course.h"
#include "presentation/screens/courses/cubit/courses_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The holder of one course list screen (all, latest, featured or one category, with a search);
// created with the screen and closed with it.
class CoursesCubit : public Cubit<CoursesStates>
{
    Q_OBJECT
public:
    explicit CoursesCubit(QObject* parent = nullptr);

    // The holder the screen offered above `context`.
    static CoursesCubit& get(const QObject* context);

    std::optional<QString> categoryId;
    QString mode = QStringLiteral("all");
    QString searchText;
    // Drives the list; owned by the holder, null before initCoursesScreen and after close.
    PagingController<Course>* courseController = nullptr;

    // Keeps the category and the mode ("all" when absent) and creates the paging controller. The
    // list asks for page 1 when its view first shows it.
    void initCoursesScreen(std::optional<QString> categoryId, std::optional<QString> mode = std::nullopt);
    // Keeps the text as it is (an empty one removes the filter) and restarts the list from page 1.
    void searchCourses(const QString& text);
    // Disposes the paging controller, then closes the holder.
    void close() override;

    // "دورات " + title when there is a title; otherwise the mode's own title.
    static QString screenTitle(const std::optional<QString>& title, const QString& mode);

private:
    // One page for the current mode, category and search. A failed call gives an empty page, which
    // ends the list quietly; a page that cannot be converted throws, so the list shows its error
    // view with retry.
    QCoro::Task<std::vector<Course>> _fetchCourses(int page);
};

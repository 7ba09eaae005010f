#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "core/utils/text_editing_controller.h"
#include "domain/models/courses/instructor.h"
#include "presentation/screens/mentors/cubit/mentors_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The instructors grid with its search, for the whole application: the search text outlives the
// page, so a search typed on one visit is still in force on the next. Each visit makes a new paging
// controller, which starts again at page 1.
//
// A search runs once the user has stopped typing for searchPauseMs (on the process clock). Every
// restart of the list (search, clear, retry) drops the pages still on their way, so a late answer
// for an older search never reaches the new list.
class MentorsCubit : public Cubit<MentorsStates>
{
    Q_OBJECT
public:
    static constexpr int searchPauseMs = 500;

    explicit MentorsCubit(QObject* parent = nullptr);

    static MentorsCubit& get(const QObject* context) { return holders::of<MentorsCubit>(context); }

    // The grid's pages; made anew by every initMentors, owned by the holder; null before.
    PagingController<Instructor>* mentorsController = nullptr;
    // The search field's text, as typed.
    TextEditingController* searchController = nullptr;

    // Loading, a new paging controller (the previous one goes), loaded. No page is asked for until
    // the grid shows it.
    void initMentors();
    // One page for the search text trimmed (no search when that leaves nothing). A failed call
    // publishes MentorsErrorState and yields an empty page, which ends the list; a page that
    // cannot be read throws JsonTypeError, so that the grid shows its error view with a retry.
    QCoro::Task<std::vector<Instructor>> fetchMentors(int page);
    // The user changed the field to `text`: kept at once, and searched for when the text is still
    // the same searchPauseMs later.
    void searchEdited(const QString& text);
    // MentorsSearchState, then the list from page 1.
    void onSearchChanged();
    // Empties the search text, MentorsSearchState, then the list from page 1.
    void clearSearch();
    // Forgets the pages and starts again at page 1.
    void refreshMentors();
    // Releases the paging controller, then closes the holder.
    void close() override;

Q_SIGNALS:
    // initMentors made a new controller: the grid shows it.
    void controllerChanged();
};

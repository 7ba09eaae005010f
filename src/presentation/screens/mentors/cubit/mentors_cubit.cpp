/*
 * Feeds the instructors grid with pages and restarts it when the search changes. initMentors
 * installs a paging controller that calls fetchMentors for each page, and fetchMentors reads the
 * search text at that moment. Changing the text therefore has no effect on the list until
 * refreshMentors makes the controller ask again.
 */
#include "presentation/screens/mentors/cubit/mentors_cubit.h"

#include "core/utils/clock.h"
#include "domain/repo/instructors/instructor_repo.h"

MentorsCubit::MentorsCubit(QObject* parent)
    : Cubit(std::make_shared<MentorsInitial>(), parent), searchController(new TextEditingController(this))
{ }

void MentorsCubit::initMentors()
{
    emit(std::make_shared<MentorsLoadingState>());
    // A view may still be painting the old grid: it goes once the event loop is back.
    if (mentorsController)
        mentorsController->deleteLater();
    mentorsController
        = new PagingController<Instructor>([this](int page) { return fetchMentors(page); }, this);
    // Sent after the new controller is in place, because listeners read mentorsController in their
    // slot. The old one still exists until then, thanks to deleteLater.
    Q_EMIT controllerChanged();
    emit(std::make_shared<MentorsLoadedState>());
}

QCoro::Task<std::vector<Instructor>> MentorsCubit::fetchMentors(int page)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<MentorsLoadingState>());
    std::optional<QString> search;
    if (const QString trimmed = searchController->text().trimmed(); !trimmed.isEmpty())
        search = trimmed;
    std::optional<InstructorsModel> model;
    try {
        model = co_await InstructorRepo::getInstructors(page, std::move(search), BadReply::raise);
    } catch (const JsonTypeError&) {
        if (alive)
            emit(std::make_shared<MentorsErrorState>());
        throw;
    }
    // The holder may have gone during the await, so this check must come before any use of its
    // members.
    if (!alive)
        co_return std::vector<Instructor> {};
    if (!model) {
        emit(std::make_shared<MentorsErrorState>());
        co_return std::vector<Instructor> {};
    }
    emit(std::make_shared<MentorsLoadedState>());
    co_return model->data ? std::move(*model->data) : std::vector<Instructor> {};
}

void MentorsCubit::searchEdited(const QString& text)
{
    searchController->setText(text);
    // Earlier checks are left to run: they find another text and do nothing.
    Clock::instance().singleShot(searchPauseMs, this, [this, text] {
        // Typing "a" and then "ab" 200 ms later starts two timers: the first finds "ab" and stops,
        // the second searches.
        if (!isClosed() && searchController->text() == text)
            onSearchChanged();
    });
}

void MentorsCubit::onSearchChanged()
{
    emit(std::make_shared<MentorsSearchState>());
    refreshMentors();
}

void MentorsCubit::clearSearch()
{
    searchController->clear();
    emit(std::make_shared<MentorsSearchState>());
    refreshMentors();
}

void MentorsCubit::refreshMentors()
{
    if (mentorsController)
        mentorsController->refresh();
}

void MentorsCubit::close()
{
    delete mentorsController;
    // Set to null so that a later refreshMentors does nothing.
    mentorsController = nullptr;
    Cubit::close();
}

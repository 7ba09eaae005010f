#pragma once

#include <QPointer>
#include <QWidget>

class AppBarWidget;
class CustomText;
class IconView;
class MentorGridCard;
class MentorsCubit;
class MentorsSearchBar;
class PagedListView;
class TextLinkButton;

// The page behind "/mentors": every instructor of the academy in a grid of three columns that loads
// page by page as it scrolls, under a search field that narrows it by a text the server matches. A
// card opens the instructor's page. The grid and the search text live in the application-wide
// MentorsCubit, so a search typed on one visit is still in force on the next.
class MentorsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MentorsScreen(QWidget* parent = nullptr);

    AppBarWidget* bar() const { return m_bar; }
    MentorsSearchBar* searchBar() const { return m_search; }
    CustomText* resultLine() const { return m_resultLine; }
    PagedListView* grid() const { return m_grid; }
    MentorGridCard* delegate() const { return m_delegate; }
    // The empty view's texts and its clear button (shown for a search only).
    CustomText* emptyTitle() const { return m_emptyTitle; }
    CustomText* emptyHint() const { return m_emptyHint; }
    TextLinkButton* emptyClearButton() const { return m_emptyClear; }

    // Opens the instructor of grid row `row` (nothing for one without id).
    void openMentor(int row);

private:
    void rebuild();
    QWidget* makeEmptyView();

    QPointer<MentorsCubit> m_cubit;
    AppBarWidget* m_bar = nullptr;
    MentorsSearchBar* m_search = nullptr;
    CustomText* m_resultLine = nullptr;
    PagedListView* m_grid = nullptr;
    MentorGridCard* m_delegate = nullptr;
    IconView* m_emptyIcon = nullptr;
    CustomText* m_emptyTitle = nullptr;
    CustomText* m_emptyHint = nullptr;
    TextLinkButton* m_emptyClear = nullptr;
};

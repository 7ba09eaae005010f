#pragma once

#include <QPointer>
#include <QWidget>

class DefaultTextField;
class IconButton;
class MentorsCubit;

// The instructors' search field, bound to the holder's search text both ways: what the user types
// goes to the holder (which searches after a pause), and a text the holder changes (cleared) shows
// here. A search icon stands at its start and, while there is a text, a clear button at its end.
class MentorsSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit MentorsSearchBar(MentorsCubit& cubit, QWidget* parent = nullptr);

    DefaultTextField* field() const { return m_field; }
    IconButton* clearButton() const { return m_clear; }

private:
    void rebuild();

    QPointer<MentorsCubit> m_cubit;
    DefaultTextField* m_field = nullptr;
    IconButton* m_clear = nullptr;
};

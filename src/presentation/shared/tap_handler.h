#pragma once

#include <QAccessible>
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// How a tapped widget presents itself (see TapHandler::attach).
struct TapOptions
{
    // What a screen reader announces: for a card its main text, for an icon what it does.
    // When empty, the first text shown inside the widget.
    QString name;
    // What follows the name; when empty, the other texts shown inside the widget.
    QString description;
    // Button for cards and rows, Link for a text that leads to another page.
    QAccessible::Role role = QAccessible::Button;
    // The corner radius of the focus ring in design units; FocusRing::circle for round ones.
    double ringRadius = 12;
};

// Turns a widget that is only painted (a card, a tile, a menu row, a link made of a text and an
// arrow) into a control everyone can use: a tap with the mouse, Tab to reach it and Enter or Space
// to press it, a focus ring while the keyboard is on it, and for screen readers a role, a name and
// a press action. One call does all of it:
//
//     TapHandler::attach(card, [this] { openCourseDetails(m_course); }, { .name = title });
//
// A drag that a scroller takes over never reaches the release here, so dragging a row of cards
// does not open a card.
class TapHandler : public QObject
{
    Q_OBJECT
public:
    using Options = TapOptions;

    // The handler is owned by `widget`; the widget also gets the pointing-hand cursor.
    static TapHandler* attach(QWidget* widget, std::function<void()> onTap, Options options = {});
    // The handler attached to `widget`, or nullptr.
    static TapHandler* of(const QObject* widget);

    // What a click, Enter, Space and a screen reader's press all do.
    void tap();

    QAccessible::Role role() const { return m_options.role; }
    // The announced name (see Options::name).
    QString name() const;
    // The other texts shown inside the widget, in reading order, for the screen reader's details.
    QString description() const;
    // Replaces the details read after the name (a state that changes: "مفتوح", "مغلق").
    void setDescription(const QString& description) { m_options.description = description; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapHandler(QWidget* widget, std::function<void()> onTap, Options options);
    QStringList shownTexts() const;

    QWidget* m_widget;
    std::function<void()> m_onTap;
    Options m_options;
    bool m_pressed = false;
    QPoint m_pressPos;
};

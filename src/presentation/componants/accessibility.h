#pragma once

#include <QAccessible>

class QWidget;

// How the client's own controls present themselves to screen readers (UI Automation on Windows,
// AT-SPI on Linux). Stock widgets describe themselves; a widget that acts on taps becomes a
// control through TapHandler::attach, and the few buttons that are not plain buttons say so here.
namespace accessibility {

// Installs the client's accessibility factory and lets Enter press the focused button as Space
// does; every helper below calls it, so calling it again does nothing.
void install();

// Makes the next look at `widget` by a screen reader build its description anew (a helper that
// changes how a widget is described calls it).
void describeAnew(QWidget* widget);

// Announces `widget` with `role` instead of the role of its class: a text button read as a link,
// the bar buttons that switch pages as tabs and their bar as a tab list, a snack as an alert.
void setRole(QWidget* widget, QAccessible::Role role);

// For a widget announced as a tab: whether it is the selected one.
void setSelected(QWidget* widget, bool selected);

// Tells screen readers to read `widget` out now (a snack that just appeared).
void announce(QWidget* widget);

} // namespace accessibility

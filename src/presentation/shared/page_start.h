#pragma once

#include <QColor>
#include <QString>

class QVBoxLayout;
class QWidget;

// Starts a page of the client: its object name, a background filled with `background`, and a
// column without margins whose first row is the page's top bar `bar`. Yields the column for the
// rest of the page. A page shown inside another (a tab) has no bar: `bar` is null.
QVBoxLayout* startPage(QWidget* page, const QString& name, const QColor& background, QWidget* bar);

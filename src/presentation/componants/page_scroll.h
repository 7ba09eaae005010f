#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace page_scroll {

// The scrolling body of a page: a frameless, vertical-only scroll area that shows the page's own
// background.
QScrollArea* area(QWidget* parent);

// A body for such an area whose content is one column, at most `maxWidth` design units wide and
// centred on wide windows. The column's layout comes back through `column`.
QWidget* centredColumn(double maxWidth, QVBoxLayout*& column);

} // namespace page_scroll

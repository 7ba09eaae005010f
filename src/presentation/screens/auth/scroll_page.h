#pragma once

class QScrollArea;
class QWidget;

// Puts a page's column into a frameless vertical scroll area that takes the full width.
QScrollArea* wrapInScroll(QWidget* content, QWidget* parent);

// The sample address shown as the hint of the e-mail fields.
inline constexpr const char16_t* kSampleEmail = u"example@mail.com";

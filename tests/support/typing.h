#pragma once

#include <QString>

class QWidget;

// Types `text` into `widget` one character at a time, as a keyboard delivers it: a key press and a
// release per character carrying the character as its text. Unlike QTest::keyClicks it takes any
// script (Arabic included), since the key code is left unknown for letters outside ASCII.
void typeText(QWidget* widget, const QString& text);

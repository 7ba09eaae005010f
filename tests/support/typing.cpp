#include "support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const ushort code = ch.unicode();
        // Printable ASCII maps onto its key; everything else arrives as text on an unknown key.
        const int key = code >= 0x20 && code < 0x7f ? QChar(code).toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

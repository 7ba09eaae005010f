/*
 * An equal text returns early, so a view writing back during textChanged ends the loop.
 */
#include "core/utils/text_editing_controller.h"

TextEditingController::TextEditingController(QObject* parent) : QObject(parent) { }

void TextEditingController::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

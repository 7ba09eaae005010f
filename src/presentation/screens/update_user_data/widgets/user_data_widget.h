#pragma once

#include "presentation/componants/default_text_field.h"

#include <QWidget>

// A labelled field of the profile pages: the label above a text field without checks whose prefix
// is the named vector icon at 25 points. The password kind hides the text behind an eye button.
class UserDataWidget : public QWidget
{
    Q_OBJECT
public:
    UserDataWidget(const QString& hint, const QString& label, const QString& iconName, KeyboardType keyboard,
                   QWidget* parent = nullptr);

    DefaultTextField* field() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }

private:
    DefaultTextField* m_field;
};

#pragma once

#include "presentation/componants/default_text_field.h"

#include <QWidget>

// One field of the contact form: its label above a fully rounded text field with roomy padding.
class ContactUsWidget : public QWidget
{
    Q_OBJECT
public:
    ContactUsWidget(KeyboardType keyboard, const QString& hint, const QString& label, int lines,
                    DefaultTextField::Validator validator, QWidget* parent = nullptr);

    DefaultTextField* field() const { return m_field; }
    QString text() const;

private:
    DefaultTextField* m_field;
};

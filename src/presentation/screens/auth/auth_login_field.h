#pragma once

#include "presentation/componants/default_text_field.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

class CustomText;

// A labelled text field of the account forms: the label, a gap of 10, then the field with its
// prefix icon, hint, keyboard kind, change action and validator, always enabled.
class AuthLoginField : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString label;
        QString hint;
        // A Material icon name; empty for a field without prefix.
        QString iconName;
        std::optional<QColor> iconColor;
        std::optional<KeyboardType> keyboardType;
        std::function<void(const QString&)> onChange;
        DefaultTextField::Validator validator;
        // Outer padding in design units; 30 at the sides and 10 above and below by default.
        std::optional<QMargins> padding;
    };

    explicit AuthLoginField(Options options, QWidget* parent = nullptr);

    DefaultTextField* field() const { return m_field; }
    CustomText* label() const { return m_label; }
    QString text() const;
    void setText(const QString& text);

private:
    CustomText* m_label;
    DefaultTextField* m_field;
};

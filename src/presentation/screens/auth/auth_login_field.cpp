/*
 * Stacks a label over a text field and translates its own options into those of the field. Reading
 * and writing the text go straight to the field, so no second copy is kept here.
 */
#include "presentation/screens/auth/auth_login_field.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/auth/icon_view.h"

#include <QBoxLayout>

AuthLoginField::AuthLoginField(Options options, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    const QMargins pad = options.padding.value_or(QMargins(30, 10, 30, 10));
    ui::setMargins(column, pad.left(), pad.top(), pad.right(), pad.bottom());
    ui::setSpacing(column, 0);

    m_label = new CustomText(options.label, TextStyleEnum::normal, this);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    column->addWidget(m_label);
    ui::addSpace(column, 10);

    DefaultTextField::Options fieldOptions;
    fieldOptions.validate = std::move(options.validator);
    // The visible label keeps its text as given, while the field receives it without surrounding
    // spaces.
    fieldOptions.label = options.label.trimmed();
    fieldOptions.hintText = options.hint;
    fieldOptions.keyboardType = options.keyboardType;
    fieldOptions.onChange = std::move(options.onChange);
    fieldOptions.enable = true;
    // An empty name leaves the prefix unset; a missing colour falls back to grey.
    if (!options.iconName.isEmpty())
        fieldOptions.prefixIcon
            = new IconView(options.iconName, options.iconColor.value_or(AppColors::greyShade(600)), 24);
    m_field = new DefaultTextField(std::move(fieldOptions), this);
    column->addWidget(m_field);
    // The fixed vertical policy keeps the height at the layout's hint, so spare room in a form
    // does not stretch the field.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString AuthLoginField::text() const
{
    return m_field->text();
}

void AuthLoginField::setText(const QString& text)
{
    m_field->setText(text);
}

/*
 * Stacks a title over a text field and passes the caller's hint, label, keyboard kind and icon
 * into the field's options.
 */
#include "presentation/screens/update_user_data/widgets/user_data_widget.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/svg_icon.h"

#include <QVBoxLayout>

UserDataWidget::UserDataWidget(const QString& hint, const QString& label, const QString& iconName,
                               KeyboardType keyboard, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(column, 8);
    auto* title = new CustomText(label, TextStyleEnum::normal, this);
    title->setObjectName(QStringLiteral("userDataLabel"));
    title->setFontSize(16);
    title->setFontWeight(600);
    column->addWidget(title);

    DefaultTextFieldOptions options;
    // The field receives the label too, in addition to the title drawn above it.
    options.label = label;
    options.hintText = hint;
    options.keyboardType = keyboard;
    options.prefixIcon = new SvgIcon(iconName, 25);
    // The options are moved from here, so each setting has to be made before this line.
    m_field = new DefaultTextField(std::move(options), this);
    column->addWidget(m_field);
}

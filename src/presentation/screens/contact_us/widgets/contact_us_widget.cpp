/*
 * Puts a label above a text field and passes the caller's keyboard, hint, line count and validator
 * on to that field through an options struct.
 */
#include "presentation/screens/contact_us/widgets/contact_us_widget.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"

#include <QVBoxLayout>

ContactUsWidget::ContactUsWidget(KeyboardType keyboard, const QString& hint, const QString& label, int lines,
                                 DefaultTextField::Validator validator, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(column, 8);
    auto* title = new CustomText(label, TextStyleEnum::normal, this);
    title->setObjectName(QStringLiteral("contactLabel"));
    title->setFontSize(16);
    title->setFontWeight(600);
    column->addWidget(title);

    DefaultTextFieldOptions options;
    options.validate = std::move(validator);
    // The same text as the title above, given to the field as well.
    options.label = label;
    options.hintText = hint;
    options.keyboardType = keyboard;
    // With lines at 6 both limits become 6; with 1 only the maximum is set and the minimum keeps
    // its default.
    options.maxlines = lines;
    // A message box is as tall as its lines from the start, so there is visibly room to write.
    if (lines > 1)
        options.minlines = lines;
    options.borderRadius = 30;
    options.contentPadding = QMargins(20, 20, 20, 20);
    m_field = new DefaultTextField(std::move(options), this);
    column->addWidget(m_field);
}

QString ContactUsWidget::text() const
{
    // Passed on as the field gives it, with no trimming here.
    return m_field->text();
}

/*
 * Builds the contact form and hands its contents to the cubit. Each field goes into the scrolled
 * column and into one form validator, which decides whether a press of the send button goes any
 * further. The cubit makes the request and, when it succeeds, closes the page; nothing here waits
 * for the answer.
 */
#include "presentation/screens/contact_us/contact_us_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/contact_us_validation.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/contact_us/cubit/contact_us_cubit.h"
#include "presentation/screens/contact_us/widgets/contact_us_widget.h"
#include "presentation/shared/page_start.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 640;
} // namespace

ContactUsScreen::ContactUsScreen(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = startPage(this, QStringLiteral("contactUsScreen"), AppColors::white(),
                                    new AppBarWidget(QStringLiteral("تواصل معنا"), true, this));

    QScrollArea* scroll = page_scroll::area(this);
    scroll->setObjectName(QStringLiteral("contactScroll"));
    column->addWidget(scroll, 1);

    QVBoxLayout* fields = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, fields);
    // The fields and the button are parented to the widget that owns the layout, which need not be
    // the body returned above.
    QWidget* form = fields->parentWidget();
    ui::setMargins(fields, 20, 20, 20, 28);
    ui::setSpacing(fields, 16);

    // Makes one labelled field, appends it to the column and registers its inner text field with
    // m_form. The calls below therefore set both the order on screen and the order of
    // registration. A field made without this helper would not be checked by send().
    auto add = [&](const char* name, KeyboardType keyboard, const QString& hint, const QString& label,
                   int lines, DefaultTextField::Validator check) {
        auto* w = new ContactUsWidget(keyboard, hint, label, lines, std::move(check), form);
        w->setObjectName(QString::fromLatin1(name));
        fields->addWidget(w);
        m_form.add(w->field());
        return w;
    };
    m_name = add("contactName", KeyboardType::text, QStringLiteral("الاسم"), QStringLiteral("الاسم"), 1,
                 &ContactUsValidation::validateName);
    m_email = add("contactEmail", KeyboardType::emailAddress, QStringLiteral("البريد الالكتروني"),
                  QStringLiteral("البريد الالكتروني"), 1, &ContactUsValidation::validateEmail);
    m_phone = add("contactPhone", KeyboardType::phone, QStringLiteral("رقم الجوال"),
                  QStringLiteral("رقم الجوال"), 1, &ContactUsValidation::validatePhone);
    m_title = add("contactTitle", KeyboardType::text, QStringLiteral("اكتب هنا العنوان"),
                  QStringLiteral("العنوان"), 1, &ContactUsValidation::validateTitle);
    // The one field with several lines: 6 makes it six lines high from the start, and its hint is
    // empty.
    m_message = add("contactMessage", KeyboardType::text, QString(), QStringLiteral("الموضوع"), 6,
                    &ContactUsValidation::validateMessage);

    auto* sendButton = new DefaultButton(
        QStringLiteral("ارسال"), [this] { send(); }, form);
    sendButton->setObjectName(QStringLiteral("contactSend"));
    sendButton->setLabelColor(AppColors::white());
    ui::addSpace(fields, 4);
    fields->addWidget(sendButton);
    // Takes up spare height below the button, so the fields stay together at the top.
    fields->addStretch(1);
    scroll->setWidget(body);
}

void ContactUsScreen::send()
{
    if (!m_form.validate())
        return;
    // The values are matched by position, so this order must follow the members of ContactUsDto.
    // The cubit's coroutine takes the dto by value, so it outlives this function.
    ContactUsDto dto { m_name->text(), m_email->text(), m_phone->text(), m_title->text(), m_message->text() };
    ContactUsCubit::get(this).contactUs(std::move(dto));
}

/*
 * Builds two form pages on one shared frame and hands their texts to cubits. framePage returns the
 * column inside the scroll area, and each constructor fills it with fields, a save button and a
 * closing stretch. The button's callback leads to the page's own save, which reads the fields at
 * that moment. The profile page passes its texts on directly, while the password page first
 * compares the new password with its confirmation.
 */
#include "presentation/screens/update_user_data/update_user_data_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/feedback.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/update_user_data/cubit/update_data_cubit.h"
#include "presentation/screens/update_user_data/widgets/user_data_widget.h"
#include "presentation/screens/update_user_data/widgets/user_image_widget.h"
#include "presentation/shared/page_start.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The widest the column of fields grows, in unscaled units; page_scroll centres it in a wider
// window.
constexpr double kContentWidth = 640;
const QString kTitle = QStringLiteral("تعديل الملف الشخصي");

// The page frame both profile pages share: white, the top bar with its title at the start, and a
// scrolling column whose layout is given back.
QVBoxLayout* framePage(QWidget* page, const char* name)
{
    QVBoxLayout* column = startPage(page, QString::fromLatin1(name), AppColors::white(),
                                    new AppBarWidget(kTitle, false, page));
    QScrollArea* scroll = page_scroll::area(page);
    column->addWidget(scroll, 1);

    // Filled in by centredColumn, which returns the body widget and hands back its layout through
    // this reference.
    QVBoxLayout* fields = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, fields);
    ui::setMargins(fields, 20, 24, 20, 28);
    ui::setSpacing(fields, 18);
    scroll->setWidget(body);
    return fields;
}

// The callback is moved into the button. Both pages pass a lambda that captures the page, and the
// button sits inside that page's form.
DefaultButton* saveButton(QWidget* parent, std::function<void()> onPressed)
{
    auto* button = new DefaultButton(QStringLiteral("حفظ"), std::move(onPressed), parent);
    button->setObjectName(QStringLiteral("saveButton"));
    button->setLabelColor(AppColors::white());
    return button;
}
} // namespace

UpdateUserDataScreen::UpdateUserDataScreen(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* fields = framePage(this, "updateUserDataScreen");
    // The widget that carries the column's layout; the fields are created as its children so that
    // they scroll with it.
    QWidget* form = fields->parentWidget();

    m_image = new UserImageWidget(form);
    // The alignment keeps the picture at its own fixed size in the middle instead of giving it the
    // full width of the column.
    fields->addWidget(m_image, 0, Qt::AlignHCenter);
    const QString icon = QStringLiteral("person-profile-icon");
    m_name = new UserDataWidget(QStringLiteral("test user"), QStringLiteral("اسم المستخدم"), icon,
                                KeyboardType::text, form);
    m_name->setObjectName(QStringLiteral("profileNameField"));
    m_email = new UserDataWidget(QStringLiteral("student@example.com"), QStringLiteral("البريد الالكتروني"),
                                 icon, KeyboardType::emailAddress, form);
    m_email->setObjectName(QStringLiteral("profileEmailField"));
    m_phone = new UserDataWidget(QStringLiteral("5XXXXXXXXX"), QStringLiteral("رقم الهاتف"), icon,
                                 KeyboardType::phone, form);
    m_phone->setObjectName(QStringLiteral("profilePhoneField"));
    for (UserDataWidget* w : { m_name, m_email, m_phone })
        fields->addWidget(w);
    fields->addWidget(saveButton(form, [this] { save(); }));
    // Takes up spare height, so on a tall window the fields stay together at the top.
    fields->addStretch(1);

    // Filled once: a later reload of the user does not overwrite what is being typed.
    const AuthModel& user = HomeLayoutCubit::get(this).userModel;
    // A value the user does not have shows as an empty field, which leaves its hint visible.
    m_name->setText(user.name.value_or(QString()));
    m_email->setText(user.email.value_or(QString()));
    m_phone->setText(user.phone.value_or(QString()));
}

// Starts the request and returns without waiting for it; the cubit reports the outcome. The
// argument order is e-mail, name, phone, unlike the order on the page, and as all three are
// strings the compiler would not notice a swap.
void UpdateUserDataScreen::save()
{
    // The fields carry no checks: the texts go as they stand, empty ones included.
    UpdateDataCubit::get(this).updateUserData(m_email->text(), m_name->text(), m_phone->text());
}

ChangeUserPasswordScreen::ChangeUserPasswordScreen(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* fields = framePage(this, "changeUserPasswordScreen");
    QWidget* form = fields->parentWidget();
    // Placeholder text shared by the three fields, not a stored password.
    const QString hint = QStringLiteral("●●●●●●●");
    const QString icon = QStringLiteral("password");
    m_old = new UserDataWidget(hint, QStringLiteral("الرقم السري القديم"), icon,
                               KeyboardType::visiblePassword, form);
    m_old->setObjectName(QStringLiteral("oldPasswordField"));
    m_password
        = new UserDataWidget(hint, QStringLiteral("الرقم السري"), icon, KeyboardType::visiblePassword, form);
    m_password->setObjectName(QStringLiteral("newPasswordField"));
    m_confirmation = new UserDataWidget(hint, QStringLiteral("تأكيد الرقم السري"), icon,
                                        KeyboardType::visiblePassword, form);
    m_confirmation->setObjectName(QStringLiteral("confirmPasswordField"));
    for (UserDataWidget* w : { m_old, m_password, m_confirmation })
        fields->addWidget(w);
    fields->addWidget(saveButton(form, [this] { save(); }));
    fields->addStretch(1);
}

// Nothing is sent unless both new entries match: "Abc1" against "abc1" stops here with a message
// and leaves the fields as they are. Two empty entries count as equal and go on to the cubit.
void ChangeUserPasswordScreen::save()
{
    // The comparison is exact: letter case and blanks count.
    if (m_password->text() != m_confirmation->text()) {
        OverLays::snack(SnakState::failed, QStringLiteral("كلمة المرور غير متطابقه"));
        return;
    }
    // The confirmation goes along with the old and new passwords, although it equals the new one
    // by now.
    AuthCubit::get(this).changePassword(m_old->text(), m_password->text(), m_confirmation->text());
}

/*
 * Builds the stand-alone sign-in page from three stacked parts: an app bar, a scrolling middle
 * with the welcome texts and the shared LoginForm, and a bottom block with the sign-in button and
 * the link to sign-up. The button sits outside the scrolled content but still submits the form
 * inside it, through m_form. Navigation to sign-up goes through the WidgetNavigator found from
 * this page.
 */
#include "presentation/screens/auth/login_separate_screen.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/login_form.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QBoxLayout>
#include <QScrollArea>

LoginSeparateScreen::LoginSeparateScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginSeparateScreen"));
    // The page fills its own background, so a page it is opened over does not show through.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);

    // Usually opened over another page (a locked action, a link): the back arrow leads there.
    layout->addWidget(new AuthAppBar(QStringLiteral("تسجيل الدخول"), true, this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 0, 20, 0, 20);
    ui::setSpacing(column, 0);

    auto* welcome = new CustomText(QStringLiteral("أهلاً بك مرة أخرى"), TextStyleEnum::normal, content);
    welcome->setTextColor(AppColors::primiry());
    welcome->setFontSize(24);
    welcome->setFontWeight(700);
    welcome->setAlignment(Qt::AlignCenter);
    column->addWidget(welcome);
    ui::addSpace(column, 8);
    auto* subtitle
        = new CustomText(QStringLiteral("سجل دخولك للوصول إلى حسابك"), TextStyleEnum::normal, content);
    subtitle->setTextColor(AppColors::greyShade(600));
    subtitle->setFontSize(16);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    ui::addSpace(column, 30);

    m_form = new LoginForm(this);
    // The link comes back from addTo() so that each page can colour it; the fields and the link's
    // click handler are already set up by then.
    m_form->addTo(column, content, QStringLiteral("نسيت كلمة المرور؟"))->setTextColor(AppColors::primiry());
    column->addStretch(1);
    // The stretch of 1 gives the scroll area all the height left by the app bar and the bottom
    // block, which keeps the button in place while the form scrolls.
    layout->addWidget(wrapInScroll(content, this), 1);

    // Pinned under the list.
    auto* bottom = new QVBoxLayout;
    ui::setMargins(bottom, 30, 10, 30, 20);
    ui::setSpacing(bottom, 10);
    // Its parent is the page and not `content`, as it must stay out of the scrolled part. The
    // lambda reads m_form when clicked, long after it was set above.
    auto* login = new DefaultButton(
        QStringLiteral("تسجيل دخول"), [this] { m_form->submit(); }, this);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setLabelColor(AppColors::white());
    bottom->addWidget(login);

    auto* linkRow = new QHBoxLayout;
    ui::setSpacing(linkRow, 0);
    // Equal stretches on both sides keep the question and its link together in the centre.
    linkRow->addStretch(1);
    // The row has no spacing, so the space at the end of this text is what separates it from the
    // link.
    auto* noAccount = new CustomText(QStringLiteral("ليس لديك حساب؟ "), TextStyleEnum::normal, this);
    noAccount->setFontSize(14);
    linkRow->addWidget(noAccount);
    auto* create = new TextLinkButton(QStringLiteral("انشئ حساب جديد"), this);
    create->setObjectName(QStringLiteral("toRegisterButton"));
    create->setTextColor(AppColors::primiry());
    create->setTextFont(14, 700);
    connect(create, &QAbstractButton::clicked, this, [this] {
        // The navigator is looked up at click time, because the page may not be inside one yet
        // while it is being built.
        if (auto* n = WidgetNavigator::of(this))
            n->pushNamed(Routes::registerSeparate);
    });
    linkRow->addWidget(create);
    linkRow->addStretch(1);
    bottom->addLayout(linkRow);
    layout->addLayout(bottom);
}

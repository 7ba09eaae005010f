/*
 * Starts an enrolment as soon as the page is built and mirrors the cubit's state in a view that
 * holds the confirmation. The constructor builds the confirmation and the link for the error case,
 * connects to the cubit and only then sends the code. From there `follow` turns each state change
 * into the view's error and loading flags. Both ways out of the page lead through `goHome`.
 */
#include "presentation/screens/enroll_from_link/enroll_from_link.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/fitted_picture.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/enroll_from_link/cubit/enroll_from_link_cubit.h"
#include "presentation/shared/page_start.h"

#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 420;
constexpr double kPicture = 260;

// The home page with nothing beneath it: the sign-in page the link may have opened first has done
// its work.
void goHome()
{
    // Without a current navigator the click has no effect.
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamedAndRemoveAll(Routes::layout);
}
} // namespace

EnrollFromLink::EnrollFromLink(const QString& code, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = startPage(this, QStringLiteral("enrollFromLink"), AppColors::white(), nullptr);

    auto* confirmation = new QWidget;
    confirmation->setObjectName(QStringLiteral("enrolmentConfirmation"));
    auto* rows = new QVBoxLayout(confirmation);
    ui::setMargins(rows, 24, 24, 24, 24);
    ui::setSpacing(rows, 20);
    // This stretch and the equal one after the button keep the group centred vertically.
    rows->addStretch(1);
    auto* picture = new FittedPicture(QStringLiteral(":/assets/images/onboarding1.png"), confirmation);
    picture->setObjectName(QStringLiteral("enrolmentPicture"));
    ui::setFixedSize(picture, kPicture, kPicture);
    rows->addWidget(picture, 0, Qt::AlignHCenter);
    auto* done = CustomText::styled(QStringLiteral("تم الاشتراك في الكورس بنجاح"), 20, 700,
                                    AppColors::black(), confirmation);
    done->setObjectName(QStringLiteral("enrolmentDone"));
    done->setAlignment(Qt::AlignCenter);
    done->setWordWrap(true);
    rows->addWidget(done);
    m_home = new DefaultButton(QStringLiteral("الذهاب للشاشة الرئيسية"), &goHome, confirmation);
    m_home->setObjectName(QStringLiteral("enrolmentHome"));
    m_home->setLabelColor(AppColors::white());
    ui::setMaximumWidth(m_home, kContentWidth);
    rows->addWidget(m_home, 0, Qt::AlignHCenter);
    rows->addStretch(1);

    m_view = new LoadingAndError(confirmation, nullptr, this);
    column->addWidget(m_view, 1);

    m_errorHome = new TextLinkButton(QStringLiteral("الذهاب للشاشة الرئيسية"));
    m_errorHome->setObjectName(QStringLiteral("enrolmentErrorHome"));
    m_errorHome->setTextColor(AppColors::primiry());
    m_errorHome->setUnderline(true);
    m_errorHome->setTextFont(15, 500);
    connect(m_errorHome, &QAbstractButton::clicked, this, &goHome);
    m_view->setErrorAction(m_errorHome);

    EnrollFromLinkCubit& cubit = EnrollFromLinkCubit::get(this);
    // Connected before the call, so no state change is missed. The returned task is not awaited:
    // the enrolment goes on by itself and reports through the cubit.
    connect(&cubit, &CubitBase::changed, this, &EnrollFromLink::follow);
    cubit.enrollFromLink(code);
    // Sets the view from the state reached so far, without waiting for the next change.
    follow();
}

// Reads the state afresh on each call, so it can run at any time, as the constructor does. The
// cubit is shared by the whole application, so the state is that of its latest enrolment, whoever
// started it. The focus moves only while the page is visible, so a hidden page does not take the
// keyboard.
void EnrollFromLink::follow()
{
    const EnrollFromLinkStates& state = EnrollFromLinkCubit::get(this).state();
    const bool error = state.is<EnrollFromLinkError>();
    // Success and the initial state both clear the two flags; error and loading are never set
    // together, as the cubit holds one state at a time.
    m_view->setFlags(error, state.is<EnrollFromLinkLoading>());
    // The confirmation's button takes the keyboard as soon as it shows.
    if (state.is<EnrollFromLinkSuccess>() && isVisible())
        m_home->setFocus(Qt::OtherFocusReason);
}

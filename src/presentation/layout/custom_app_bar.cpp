/*
 * Shows a greeting and, for a signed-in user, a bell and an avatar that open their pages through
 * the global navigator. The constructor builds all the widgets once; rebuild then only changes
 * texts, visibility and the picture. It runs at construction, on each change of the cubit and
 * whenever the bar is shown, reading the sign-in from the global token and the name and picture
 * from the cubit's user model.
 */
#include "presentation/layout/custom_app_bar.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/shared/tap_handler.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kHeight = 56;
constexpr double kBell = 40;
constexpr double kAvatarRadius = 24;

void push(const QString& route)
{
    // With no navigator state at hand the tap does nothing.
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(route);
}

// The bell in a thin circular border.
class BellButton : public QAbstractButton
{
public:
    // The button paints itself and has no text, so the accessible name is what describes it to a
    // screen reader; the tooltip reuses that name.
    explicit BellButton(QWidget* parent) : QAbstractButton(parent)
    {
        ui::setFixedSize(this, kBell, kBell);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("الإشعارات"));
        setToolTip(accessibleName());
        FocusRing::attach(this, FocusRing::circle);
        accessibility::setRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The scaled line width is held at 1 or more, so a small interface scale cannot thin the
        // border further.
        p.setPen(QPen(AppColors::lightGrey(), qMax(1.0, ui::dpf(1))));
        p.setBrush(underMouse() ? AppColors::lightGreybackgound() : AppColors::white());
        // The half-pixel inset keeps the border inside the widget: a 1-pixel line centred on the
        // very edge would lose its outer half to clipping.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The icon box is centred in the button: at scale 1 the sides are 40 and 22, so it starts
        // at (40 - 22) / 2 = 9 on both axes.
        const int side = ui::dp(22);
        const qreal dpr = devicePixelRatioF();
        const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
        // The pixmap is requested in device pixels and drawn into the logical box, so at a ratio
        // of 2 a 44-pixel image fills 22 units and stays sharp.
        p.drawPixmap(box,
                     AppIcons::pixmap(QStringLiteral("notifications_outline"), AppColors::black(),
                                      qRound(side * dpr)));
    }
};
} // namespace

CustomAppBar::CustomAppBar(HomeLayoutCubit& cubit, QWidget* parent) : QWidget(parent), m_cubit(cubit)
{
    setObjectName(QStringLiteral("customAppBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::white());
    setPalette(pal);
    ui::setFixedHeight(this, kHeight);

    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 16, 4, 16, 4);
    ui::setSpacing(row, 8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_greeting = new CustomText(QString(), TextStyleEnum::normal, this);
    m_greeting->setObjectName(QStringLiteral("appBarGreeting"));
    m_greeting->setFontSize(16);
    m_greeting->setFontWeight(700);
    m_greeting->setMaxLines(1);
    auto* subtitle
        = new CustomText(QStringLiteral("ابحث عن دورتك واستمتع بالتعلم 🔥"), TextStyleEnum::caption, this);
    subtitle->setObjectName(QStringLiteral("appBarSubtitle"));
    subtitle->setFontSize(12);
    subtitle->setTextColor(AppColors::greyShade(600));
    subtitle->setMaxLines(1);
    // Equal stretches above and below keep the two lines together in the vertical middle.
    titles->addStretch(1);
    titles->addWidget(m_greeting);
    titles->addWidget(subtitle);
    titles->addStretch(1);
    row->addLayout(titles, 1);

    // The bell and the avatar share one container, so a single visibility change in rebuild hides
    // or shows both.
    m_signedInArea = new QWidget(this);
    m_signedInArea->setObjectName(QStringLiteral("appBarSignedInArea"));
    auto* actions = new QHBoxLayout(m_signedInArea);
    actions->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(actions, 10);
    m_bell = new BellButton(m_signedInArea);
    m_bell->setObjectName(QStringLiteral("appBarNotifications"));
    connect(m_bell, &QAbstractButton::clicked, this, [] { push(Routes::notification); });
    // The size is a diameter, 48, which is exactly what the height of 56 leaves after the margins
    // of 4 above and below.
    m_avatar = new NetworkImagesWidgets(QString(), kAvatarRadius * 2, kAvatarRadius * 2,
                                        NetworkImagesWidgets::Fit::cover, m_signedInArea);
    m_avatar->setObjectName(QStringLiteral("appBarAvatar"));
    m_avatar->setCircular(true);
    TapHandler::attach(m_avatar, [] { push(Routes::userProfile); },
                       { .name = QStringLiteral("الملف الشخصي"), .ringRadius = FocusRing::circle });
    actions->addWidget(m_bell);
    actions->addWidget(m_avatar);
    row->addWidget(m_signedInArea);

    connect(&m_cubit, &CubitBase::changed, this, &CustomAppBar::rebuild);
    // Fills the greeting, which was created empty, without waiting for a first change of the
    // cubit.
    rebuild();
}

void CustomAppBar::showEvent(QShowEvent* event)
{
    rebuild();
    QWidget::showEvent(event);
}

void CustomAppBar::rebuild()
{
    // The token alone decides the signed-in look. It can be set before the user record has
    // arrived; the greeting then has no name until the cubit's next change.
    const bool signedIn = !Utiles::userToken.isEmpty();
    if (signedIn)
        m_greeting->setText(QStringLiteral("مرحباً ") + m_cubit.userModel.name.value_or(QString()));
    else
        m_greeting->setText(QStringLiteral("مرحباً بك"));
    m_signedInArea->setVisible(signedIn);
    // Signed out, the avatar keeps its last address, but its container is hidden.
    if (signedIn)
        m_avatar->setUrl(AppConfiguration::mediaUrl(m_cubit.userModel.profile.value_or(QString())));
}

/*
 * Lays out and paints one notification: an animation chosen by state above a centred message, on a
 * rounded, slightly see-through card. The constructor builds the children and the accessible name,
 * showEvent() has the message announced, and paintEvent() draws shadow and card inside the room
 * that the margins leave for them.
 */
#include "presentation/componants/snack_desgin.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"
#include "presentation/componants/lottie_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double kShadow = 4; // room around the card for its shadow
}

SnackDesgin::SnackDesgin(SnakState state, const QString& message, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("snack"));
    // The area around the rounded corners stays unfilled, so what lies behind shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    // Read out as soon as it shows, wherever the focus is.
    accessibility::setRole(this, QAccessible::AlertMessage);
    setAccessibleName(message);
    auto* layout = new QVBoxLayout(this);
    // The margins come to 20 left, 4 top, 20 right and 20 bottom; at the top the animation starts
    // right after the shadow's room.
    ui::setMargins(layout, 16 + kShadow, kShadow, 16 + kShadow, 16 + kShadow);
    layout->setSpacing(0);
    m_animation = new LottieView(animationFor(state), 150, 150, this);
    m_animation->setObjectName(QStringLiteral("snackAnimation"));
    m_text = new CustomText(message, TextStyleEnum::title, this);
    m_text->setObjectName(QStringLiteral("snackMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
    layout->addWidget(m_text);
}

QString SnackDesgin::message() const
{
    return m_text->text();
}

// Every state other than success gets the error animation.
QString SnackDesgin::animationFor(SnakState state)
{
    return state == SnakState::success ? QStringLiteral(":/assets/json/success.json")
                                       : QStringLiteral(":/assets/json/error.json");
}

void SnackDesgin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    accessibility::announce(this);
}

void SnackDesgin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A card: raised a little so that it reads on a white page too.
    const QRectF card = QRectF(rect()).adjusted(ui::dpf(kShadow), ui::dpf(kShadow / 2), -ui::dpf(kShadow),
                                                -ui::dpf(kShadow * 1.5));
    ui::paintElevation(p, card, ui::dpf(20), 2);
    QPainterPath path;
    path.addRoundedRect(card, ui::dpf(20), ui::dpf(20));
    // The alpha works out as 242 of 255.
    p.fillPath(path, AppColors::white(int(255 * 0.95)));
}

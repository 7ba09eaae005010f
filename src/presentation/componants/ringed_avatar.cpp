/*
 * Draws a round picture with a ring, according to a state that the constructor settles at once for
 * an empty address or a cached picture, and otherwise leaves as loading until the image cache
 * answers. The answer stores the image, sets the state and asks for a repaint.
 */
#include "presentation/componants/ringed_avatar.h"

#include "core/themes/app_colors.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/row_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

RingedAvatar::RingedAvatar(const QString& url, Look look, QWidget* parent) : QWidget(parent), m_look(look)
{
    ui::setFixedSize(this, m_look.circle, m_look.circle);
    if (url.isEmpty()) {
        m_state = State::failed;
        return;
    }
    // A cached picture is there for the first paint, so the grey disc does not flash up.
    if (const QImage cached = ImageCache::instance().cached(url); !cached.isNull()) {
        m_image = cached;
        m_state = State::loaded;
        return;
    }
    QPointer<RingedAvatar> self(this);
    ImageCache::instance().load(url, this, [self](const QImage& image) {
        // The answer may come after the avatar is gone; the weak pointer is null by then.
        if (!self)
            return;
        self->m_image = image;
        self->m_state = image.isNull() ? State::failed : State::loaded;
        self->update();
    });
}

void RingedAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor tint = AppColors::primiry();
    tint.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(r);
    const qreal ring = qMax(1.0, ui::dpf(m_look.ring));
    // At scale 1 a circle of 60 with a ring of 2 leaves 58 after the one-pixel inset and 54 for
    // the picture.
    const QRectF inner = r.adjusted(ring, ring, -ring, -ring);
    QPainterPath circle;
    circle.addEllipse(inner);
    switch (m_state) {
    case State::loaded:
        row_paint::coverShape(p, circle, m_image);
        break;
    case State::loading:
        p.fillPath(circle, AppColors::greyShade(200));
        break;
    case State::failed:
        row_paint::iconAt(p, QStringLiteral("person"), AppColors::primiry(), ui::dp(m_look.icon), r.center());
        break;
    }
    QColor ringColor = AppColors::primiry();
    ringColor.setAlphaF(m_look.ringOpacity);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ringColor, ring));
    // A pen is centred on its path, so half its width is taken off to keep the ring between the
    // outer circle and the picture.
    p.drawEllipse(r.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

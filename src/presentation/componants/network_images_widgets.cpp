/*
 * Fetches a picture by URL, shows a progress ring meanwhile and paints the picture, or the logo
 * after a failure, scaled and clipped to the widget. setUrl is the entry: it takes a cached image
 * at once or starts a load whose callbacks feed the ring and end in setState. setState changes
 * m_state and also refreshes the ring, the layout, the painting and the listeners. paintEvent gets
 * its pixmap from scaledFor, which keeps one scaled copy for reuse. personPicture puts such a
 * widget in a stack with an icon tile to fall back on.
 */
#include "presentation/componants/network_images_widgets.h"

#include "core/themes/app_colors.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/rounded_box.h"

#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {
constexpr double kLogoW = 175;
constexpr double kLogoH = 140;

const QImage& logo()
{
    static const QImage image(QStringLiteral(":/assets/images/logo.png"));
    return image;
}
} // namespace

NetworkImagesWidgets::NetworkImagesWidgets(const QString& url, double width, double height, Fit fit,
                                           QWidget* parent)
    : QWidget(parent),
      m_width(width),
      m_height(height),
      m_fit(fit),
      m_progress(new CircularProgressIndicator(this))
{
    setObjectName(QStringLiteral("networkImage"));
    if (width > 0)
        ui::setFixedWidth(this, width);
    if (height > 0)
        ui::setFixedHeight(this, height);
    QSizePolicy policy(width > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                       height > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    // With no fixed height, the layout has to ask heightForWidth, so that the height can follow
    // the picture's proportions.
    policy.setHeightForWidth(height <= 0);
    setSizePolicy(policy);
    setUrl(url);
}

void NetworkImagesWidgets::setUrl(const QString& url)
{
    m_url = url;
    m_image = QImage();
    m_scaled = QPixmap();
    // Each call gets its own number, and the callbacks below compare theirs with the latest. If
    // the constructor's load is number 1 and a later setUrl makes it 2, a late answer carrying 1
    // is dropped and cannot replace the newer picture.
    const quint64 generation = ++m_generation;
    const QImage hit = ImageCache::instance().cached(url);
    if (!hit.isNull()) {
        m_image = hit;
        // A cached picture skips the loading state. From the constructor this signal goes out
        // before anyone can connect to it, so a creator has to read state() instead.
        setState(State::loaded);
        return;
    }
    m_progress->setValue(std::nullopt);
    setState(State::loading);
    ImageCache::instance().load(
        url, this,
        [this, generation](const QImage& image) {
            if (generation != m_generation)
                return;
            m_image = image;
            setState(image.isNull() ? State::failed : State::loaded);
        },
        [this, generation](qint64 received, qint64 total) {
            if (generation != m_generation)
                return;
            // A share only when the total is known and not smaller than what arrived.
            if (total > 0 && total >= received)
                m_progress->setValue(double(received) / double(total));
            else
                m_progress->setValue(std::nullopt);
        });
}

void NetworkImagesWidgets::setFit(Fit fit)
{
    m_fit = fit;
    // scaledFor compares the picture and the box but not the fit, so the old rendering has to be
    // dropped here or it would be painted again.
    m_scaled = QPixmap();
    update();
}

void NetworkImagesWidgets::setCornerRadius(double units)
{
    m_radius = units;
    update();
}

void NetworkImagesWidgets::setCircular(bool circular)
{
    m_circular = circular;
    update();
}

void NetworkImagesWidgets::setState(State state)
{
    m_state = state;
    m_progress->setVisible(state == State::loading);
    placeProgress();
    // The preferred height depends on the state and the picture when no height was given, so the
    // layout must ask again.
    updateGeometry();
    update();
    Q_EMIT stateChanged(state);
}

void NetworkImagesWidgets::placeProgress()
{
    const QSize s = m_progress->size();
    m_progress->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void NetworkImagesWidgets::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A small picture gets a ring that fits inside it.
    const double side = qMin(36.0, qMin(width(), height()) / ui::Scale::factor() * 0.6);
    if (side > 4)
        m_progress->setDiameter(side, qMax(2.0, side / 9));
    placeProgress();
}

QSize NetworkImagesWidgets::sizeHint() const
{
    const int w = m_width > 0 ? ui::dp(m_width) : ui::dp(kLogoW);
    if (m_height > 0)
        return { w, ui::dp(m_height) };
    return { w, heightForWidth(w) };
}

bool NetworkImagesWidgets::hasHeightForWidth() const
{
    return m_height <= 0;
}

int NetworkImagesWidgets::heightForWidth(int width) const
{
    if (m_height > 0)
        return ui::dp(m_height);
    // The picture's proportions count once it is loaded: 800 × 600 at a width of 300 gives 225,
    // with 0.5 added to round to the nearest pixel. While loading or after a failure the logo's
    // height is used.
    if (m_state == State::loaded && !m_image.isNull() && m_image.width() > 0)
        return qMax(1, int(double(width) * m_image.height() / m_image.width() + 0.5));
    return ui::dp(kLogoH);
}

QPainterPath NetworkImagesWidgets::clipPath() const
{
    QPainterPath path;
    const QRectF r = rect();
    if (m_circular) {
        const double side = qMin(r.width(), r.height());
        // The circle takes the shorter side as its diameter and is centred, so a widget of 100 ×
        // 60 shows a circle of 60 with 20 left free on both sides.
        path.addEllipse(QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
    } else if (m_radius > 0) {
        path.addRoundedRect(r, ui::dpf(m_radius), ui::dpf(m_radius));
    } else {
        path.addRect(r);
    }
    return path;
}

const QPixmap& NetworkImagesWidgets::scaledFor(const QImage& source, const QSize& box, Fit fit, qreal dpr)
{
    // The picture and the logo share this one slot; the image's cache key tells them apart. The
    // returned reference stays good until the next call that rescales or until m_scaled is reset.
    if (!m_scaled.isNull() && m_scaledKey == source.cacheKey() && m_scaledBox == box)
        return m_scaled;
    const QSize device(qMax(1, int(box.width() * dpr)), qMax(1, int(box.height() * dpr)));
    QSize target;
    // For a source of 400 × 200 and a box of 100 × 100 device pixels, cover and fitHeight give 200
    // × 100, contain and fitWidth give 100 × 50, and fill gives 100 × 100. The crop below then
    // starts at x = 50 for the 200 wide result and cuts nothing from the others.
    switch (fit) {
    case Fit::cover:
        target = source.size().scaled(device, Qt::KeepAspectRatioByExpanding);
        break;
    case Fit::contain:
        target = source.size().scaled(device, Qt::KeepAspectRatio);
        break;
    case Fit::fill:
        target = device;
        break;
    case Fit::fitWidth:
        target
            = QSize(device.width(), qMax(1, int(double(device.width()) * source.height() / source.width())));
        break;
    case Fit::fitHeight:
        target = QSize(qMax(1, int(double(device.height()) * source.width() / source.height())),
                       device.height());
        break;
    }
    QImage scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Whatever overflows the box is cut evenly on both sides.
    const QRect crop((scaled.width() - qMin(scaled.width(), device.width())) / 2,
                     (scaled.height() - qMin(scaled.height(), device.height())) / 2,
                     qMin(scaled.width(), device.width()), qMin(scaled.height(), device.height()));
    m_scaled = QPixmap::fromImage(scaled.copy(crop));
    // The pixmap was scaled in device pixels; the ratio makes its logical size match the box,
    // which the centring in paintEvent relies on.
    m_scaled.setDevicePixelRatio(dpr);
    m_scaledKey = source.cacheKey();
    m_scaledBox = box;
    return m_scaled;
}

void NetworkImagesWidgets::paintEvent(QPaintEvent*)
{
    // While loading, the ring is a child widget that paints itself, so nothing is drawn here.
    if (m_state == State::loading || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(clipPath());
    const qreal dpr = devicePixelRatioF();
    if (m_state == State::loaded) {
        const QPixmap& pm = scaledFor(m_image, size(), m_fit, dpr);
        const QSizeF logical = pm.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), pm);
        return;
    }
    // The logo stands in for a picture that could not be loaded, at most 175 × 140, fitted.
    const QSize box = QSize(ui::dp(kLogoW), ui::dp(kLogoH)).boundedTo(size());
    const QPixmap& pm = scaledFor(logo(), box, Fit::contain, dpr);
    const QSizeF logical = pm.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), pm);
}

QWidget* NetworkImagesWidgets::personPicture(const QString& url, double side, double iconSize, double radius,
                                             QWidget* parent)
{
    auto* box = new QWidget(parent);
    ui::setFixedSize(box, side, side);
    auto* stack = new QStackedLayout(box);
    auto* fallback = RoundedBox::iconTile(QStringLiteral("person"), AppColors::lightGrey(),
                                          AppColors::greyText(), side, iconSize, radius, box);
    fallback->setObjectName(QStringLiteral("personNoPicture"));
    stack->addWidget(fallback);
    if (!url.isEmpty()) {
        auto* picture = new NetworkImagesWidgets(url, side, side, Fit::cover, box);
        picture->setObjectName(QStringLiteral("personPicture"));
        picture->setCornerRadius(radius);
        stack->addWidget(picture);
        // A stacked layout starts on the first widget added, the tile, so the picture has to be
        // brought forward. It is in front while it loads, which keeps its ring visible.
        stack->setCurrentWidget(picture);
        QObject::connect(picture, &NetworkImagesWidgets::stateChanged, box, [stack, fallback](State state) {
            // On failure the tile covers the picture widget, so the logo it would paint is not
            // seen here.
            if (state == State::failed)
                stack->setCurrentWidget(fallback);
        });
    }
    return box;
}

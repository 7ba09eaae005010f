/*
 * Loads a Lottie file through a cache keyed by path, advances a frame counter on a timer and
 * paints the frame through an image buffer. Show and hide events start and stop the timer in
 * updateTimer, so a hidden view uses no ticks. Each tick moves m_frame and asks for a repaint;
 * paintEvent calls render, which redraws the buffer when the frame or the pixel size has changed.
 * Without an animation the view keeps its size and paints nothing.
 */
#include "presentation/componants/lottie_view.h"

#include "presentation/app/ui_scale.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimerEvent>

#include <rlottie.h>

Q_LOGGING_CATEGORY(lcLottie, "academy.lottie")

namespace {
// Parsed animations by resource path; the snack and the overlay show the same few files often.
std::shared_ptr<rlottie::Animation> animationFor(const QString& path)
{
    // A handful of small files: they stay parsed for the whole run.
    static QHash<QString, std::shared_ptr<rlottie::Animation>> cache;
    // An unknown path gives a null pointer here. Failures below are not stored, so the next view
    // of that path tries the file again.
    if (auto hit = cache.value(path))
        return hit;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLottie) << "animation not found:" << path;
        return {};
    }
    const QByteArray json = file.readAll();
    std::shared_ptr<rlottie::Animation> animation(
        rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), std::string()).release());
    if (!animation) {
        qCWarning(lcLottie) << "animation could not be read:" << path;
        return {};
    }
    cache.insert(path, animation);
    return animation;
}
} // namespace

LottieView::LottieView(const QString& resourcePath, double width, double height, QWidget* parent)
    : QWidget(parent), m_path(resourcePath), m_animation(animationFor(resourcePath))
{
    setObjectName(QStringLiteral("lottie"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A zero height counts as unset too. At width 150 an animation of 300 × 200 gives a height of
    // 100; without an animation, 1 × 1 makes the view square.
    if (height <= 0) {
        size_t w = 1, h = 1;
        if (m_animation)
            m_animation->size(w, h);
        height = w > 0 ? width * double(h) / double(w) : width;
    }
    ui::setFixedSize(this, width, height);
}

LottieView::~LottieView() = default;

int LottieView::totalFrames() const
{
    return m_animation ? int(m_animation->totalFrame()) : 0;
}

double LottieView::frameRate() const
{
    return m_animation ? m_animation->frameRate() : 0;
}

void LottieView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void LottieView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void LottieView::updateTimer()
{
    const bool needed = isVisible() && m_animation && m_animation->totalFrame() > 1;
    if (needed && !m_timer) {
        const double fps = m_animation->frameRate() > 0 ? m_animation->frameRate() : 30;
        // At 60 fps the interval is int(16.67) = 16 ms; at 200 fps the 5 ms are raised to 8.
        m_timer = startTimer(qMax(8, int(1000.0 / fps)), Qt::PreciseTimer);
    } else if (!needed && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void LottieView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    m_frame = (m_frame + 1) % qMax(1, totalFrames());
    update();
}

void LottieView::render()
{
    if (!m_animation)
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize px(qMax(1, int(width() * dpr)), qMax(1, int(height() * dpr)));
    if (m_buffer.size() != px) {
        m_buffer = QImage(px, QImage::Format_ARGB32_Premultiplied);
        // A new buffer holds no frame yet, so the number is reset to force a render even when
        // m_frame has not moved.
        m_renderedFrame = -1;
    }
    if (m_renderedFrame == m_frame)
        return;
    m_buffer.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(m_buffer.bits()), size_t(px.width()),
                             size_t(px.height()), size_t(m_buffer.bytesPerLine()));
    m_animation->renderSync(size_t(m_frame), surface);
    // The buffer is sized in device pixels; with the ratio set, drawImage paints it at the
    // widget's logical size.
    m_buffer.setDevicePixelRatio(dpr);
    m_renderedFrame = m_frame;
}

QImage LottieView::currentImage()
{
    render();
    return m_buffer;
}

void LottieView::paintEvent(QPaintEvent*)
{
    render();
    if (m_buffer.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_buffer);
}

/*
 * Shows one banner at a time and turns the pages by timer, drag, arrow keys or sideways wheel. Two
 * values carry the state: m_current is the page chosen and m_position the fractional page on show,
 * which placePages() turns into page geometry. The timer, the keys, the wheel and the end of a
 * drag go through animateToPage(), which sets m_current at once and lets the animation bring
 * m_position after it; a drag in progress writes m_position directly. A changed banner list
 * discards the pages and builds new ones. The pages are transparent to the mouse, so the slider
 * handles the gestures itself.
 */
#include "presentation/screens/home/widgets/banners_slider.h"

#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/network_images_widgets.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

Q_LOGGING_CATEGORY(lcBanners, "academy.home")

namespace {
constexpr double kHeight = 200;
// In design units: the painting code here scales it with ui::dpf(), while setCornerRadius() and
// FocusRing::attach() are given the unscaled value.
constexpr double kRadius = 16;
constexpr int kFirstAdvanceMs = 3000;
// Counted from the start of the previous advance, so it includes the slide: a page that nobody
// touches rests for 4000 - 300 = 3700 ms.
constexpr int kAdvanceMs = 4000;
constexpr int kSlideMs = 300;

// Walks clockwise from just after the top-left corner, with one quadratic curve per corner. A side
// that is not rounded gets radius 0, which shrinks its curves to a point and leaves a square
// corner, so the same walk serves both the full page and the band that is round only at the
// bottom.
QPainterPath roundedPath(const QRectF& r, double radius, bool topCorners, bool bottomCorners)
{
    QPainterPath path;
    const double t = topCorners ? radius : 0;
    const double b = bottomCorners ? radius : 0;
    path.moveTo(r.left() + t, r.top());
    path.lineTo(r.right() - t, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + t);
    path.lineTo(r.right(), r.bottom() - b);
    path.quadTo(r.right(), r.bottom(), r.right() - b, r.bottom());
    path.lineTo(r.left() + b, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - b);
    path.lineTo(r.left(), r.top() + t);
    path.quadTo(r.left(), r.top(), r.left() + t, r.top());
    return path;
}

// The black page shown for a banner that is not a picture; no video is played.
class VideoPlaceholder : public QWidget
{
public:
    explicit VideoPlaceholder(const BannerModel& banner, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("bannerVideo"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(this);
        ui::setMargins(column, 16);
        ui::setSpacing(column, 6);
        column->addStretch(1);
        // An empty widget that only reserves a place in the column; paintEvent() reads its
        // geometry and draws the icon there.
        m_icon = new QWidget(this);
        ui::setFixedSize(m_icon, 56, 56);
        m_icon->setObjectName(QStringLiteral("bannerPlayIcon"));
        column->addWidget(m_icon, 0, Qt::AlignHCenter);
        auto* label = new CustomText(QStringLiteral("Video Banner"), TextStyleEnum::normal, this);
        label->setObjectName(QStringLiteral("bannerVideoLabel"));
        label->setTextColor(AppColors::white());
        label->setFontSize(16);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        if (banner.title) {
            auto* title = new CustomText(*banner.title, TextStyleEnum::caption, this);
            title->setObjectName(QStringLiteral("bannerVideoTitle"));
            title->setTextColor(AppColors::white(179));
            title->setFontSize(12);
            title->setMaxLines(2);
            title->setAlignment(Qt::AlignCenter);
            column->addWidget(title);
        }
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedPath(rect(), ui::dpf(kRadius), true, true), AppColors::black());
        const QRect icon = m_icon->geometry();
        const qreal dpr = devicePixelRatioF();
        // The pixmap is requested in device pixels and drawn into a logical rectangle, which keeps
        // it sharp: an icon 56 wide at a pixel ratio of 2 asks for 112 pixels.
        p.drawPixmap(
            icon,
            AppIcons::pixmap(QStringLiteral("play_circle"), AppColors::white(), qRound(icon.width() * dpr)));
    }

private:
    QWidget* m_icon;
};

// The gradient band over the bottom of a page with the banner's title and description.
class TextBand : public QWidget
{
public:
    TextBand(const BannerModel& banner, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("bannerTextBand"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(this);
        ui::setMargins(column, 16, 24, 16, 24);
        ui::setSpacing(column, 4);
        if (banner.title) {
            auto* title = new CustomText(*banner.title, TextStyleEnum::normal, this);
            title->setObjectName(QStringLiteral("bannerTitle"));
            title->setTextColor(AppColors::white());
            title->setFontSize(18);
            title->setFontWeight(700);
            title->setMaxLines(2);
            column->addWidget(title);
        }
        if (banner.description) {
            auto* description = new CustomText(*banner.description, TextStyleEnum::normal, this);
            description->setObjectName(QStringLiteral("bannerDescription"));
            description->setTextColor(AppColors::white(230));
            description->setFontSize(14);
            description->setMaxLines(1);
            column->addWidget(description);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient starts at the bottom edge, so stop 0 is the darkest and stop 1, at the top,
        // is fully transparent; the band has no visible upper border over the picture.
        QLinearGradient g(0, height(), 0, 0);
        g.setColorAt(0, AppColors::black(179));
        g.setColorAt(0.5, AppColors::black(77));
        g.setColorAt(1, AppColors::black(0));
        p.fillPath(roundedPath(rect(), ui::dpf(kRadius), false, true), g);
    }
};

// One page: the picture or the video placeholder, with the text band over its bottom.
class BannerPage : public QWidget
{
public:
    BannerPage(const BannerModel& banner, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("bannerPage"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (banner.isImage()) {
            auto* image = new NetworkImagesWidgets(banner.validMediaUrl(), -1, -1,
                                                   NetworkImagesWidgets::Fit::cover, this);
            image->setObjectName(QStringLiteral("bannerImage"));
            image->setCornerRadius(kRadius);
            m_media = image;
        } else {
            m_media = new VideoPlaceholder(banner, this);
        }
        // Created after the media so that it stacks above it. Without a title and a description
        // there is no band, and m_band stays null.
        if (banner.title || banner.description)
            m_band = new TextBand(banner, this);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_media->setGeometry(rect());
        if (m_band) {
            // The band is as tall as its texts need, but never taller than the page, and sits on
            // the bottom edge.
            const int h = qMin(height(), m_band->sizeHint().height());
            m_band->setGeometry(0, height() - h, width(), h);
        }
    }

private:
    QWidget* m_media = nullptr;
    QWidget* m_band = nullptr;
};

// The page dots: the current page a 20-wide white bar, the others 8-point dots at half opacity.
class PageDots : public QWidget
{
public:
    explicit PageDots(const BannersSlider* slider, QWidget* parent) : QWidget(parent), m_slider(slider)
    {
        setObjectName(QStringLiteral("bannerDots"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override
    {
        const int n = m_slider->pageCount();
        if (n < 1)
            return { 0, 0 };
        // One bar, n - 1 dots and n - 1 gaps: three pages need 20 + 16 + 16 = 52 units.
        // paintEvent() must use the same measures, or the row is cut off or sits off centre.
        return { ui::dp(20 + (n - 1) * 8 + (n - 1) * 8), ui::dp(8) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const int n = m_slider->pageCount();
        const double dot = ui::dpf(8);
        const double bar = ui::dpf(20);
        const double gap = ui::dpf(8);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        double x = 0;
        for (int i = 0; i < n; ++i) {
            const bool current = i == m_slider->currentIndex();
            const double w = current ? bar : dot;
            // x runs in reading order and is mirrored for right-to-left. With three pages at scale
            // 1 (width 52) and the first one current, the bar lands at 52 - 0 - 20 = 32 and the
            // dots at 16 and 0.
            const double left = rtl ? width() - x - w : x;
            p.setBrush(current ? AppColors::white() : AppColors::white(128));
            p.drawRoundedRect(QRectF(left, 0, w, dot), dot / 2, dot / 2);
            x += w + gap;
        }
    }

private:
    const BannersSlider* m_slider;
};
} // namespace

BannersSlider::BannersSlider(std::vector<BannerModel> banners, QWidget* parent)
    : QWidget(parent), m_banners(std::move(banners)), m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("bannersSlider"));
    setFocusPolicy(Qt::TabFocus);
    accessibility::setRole(this, QAccessible::Grouping);
    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("bannerViewport"));
    // The viewport, the dots and the animation must exist before rebuildPages() below, which uses
    // all three.
    m_dots = new PageDots(this, this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        placePages();
    });
    rebuildPages();
    FocusRing::attach(this, kRadius);

    // Only a carousel that starts with banners advances by itself; one that starts empty stays
    // still even after banners arrive.
    m_autoAdvance = !m_banners.empty();
    if (m_autoAdvance)
        scheduleAdvance(kFirstAdvanceMs);
}

// An equal list is ignored, so a reload that brings the same banners leaves the page in view and a
// running slide alone. A different list rebuilds every page.
void BannersSlider::setBanners(std::vector<BannerModel> banners)
{
    if (banners == m_banners)
        return;
    m_banners = std::move(banners);
    rebuildPages();
}

void BannersSlider::rebuildPages()
{
    // The pages are held as QPointer, so one that is already gone reads as null and deleting it
    // does nothing.
    for (auto& page : m_pages)
        delete page.data();
    m_pages.clear();
    const int n = pageCount();
    if (n == 0) {
        ui::setFixedHeight(this, 0);
        hide();
        m_current = 0;
        m_position = 0;
        return;
    }
    ui::setFixedHeight(this, kHeight);
    show();
    for (const auto& banner : m_banners) {
        auto* page = new BannerPage(banner, m_viewport);
        page->show();
        m_pages.emplace_back(page);
    }
    // A slide still running would write m_position again after the snap below.
    m_slide->stop();
    // Keeps the reader's place where possible: index 4 stays 4 in a longer list and becomes 2 when
    // only three banners are left. This writes m_current directly, so currentIndexChanged is not
    // emitted here.
    m_current = qBound(0, m_current, n - 1);
    m_position = m_current;
    m_dots->setVisible(n > 1);
    m_dots->raise();
    placePages();
    describeCurrent();
}

// Names the carousel after the banner in view: its title, else its description, else a fixed word.
// A title that is present but empty falls through as well. The description holds the place counted
// from one, so index 1 of three pages gives "2 من 3". It must run after each change of m_current,
// as setCurrent() does.
void BannersSlider::describeCurrent()
{
    if (m_banners.empty()) {
        setAccessibleName(QString());
        setAccessibleDescription(QString());
        return;
    }
    const BannerModel& banner = m_banners[size_t(m_current)];
    QString name = banner.title.value_or(QString());
    if (name.isEmpty())
        name = banner.description.value_or(QString());
    setAccessibleName(name.isEmpty() ? QStringLiteral("إعلان") : name);
    setAccessibleDescription(QStringLiteral("%1 من %2").arg(m_current + 1).arg(pageCount()));
}

// The sign that turns page order into screen x: later pages lie to the right for 1 and to the left
// for -1. Layout, drag, keys and wheel all use it, so they stay in agreement when the layout
// direction changes.
int BannersSlider::direction() const
{
    return layoutDirection() == Qt::RightToLeft ? -1 : 1;
}

void BannersSlider::placePages()
{
    m_viewport->setGeometry(rect());
    const int w = width();
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (!m_pages[i])
            continue;
        // The offset from the shown position, in page widths. At width 400 and position 0.5, pages
        // 0 and 1 lie at -200 and 200 left-to-right, and at 200 and -200 right-to-left.
        const int x = qRound((i - m_position) * w * direction());
        m_pages[i]->setGeometry(x, 0, w, height());
        // Pages out of view are hidden too, so a screen reader reads the one in view only.
        m_pages[i]->setVisible(m_pages[i]->geometry().intersects(rect()));
    }
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry((w - dots.width()) / 2, height() - ui::dp(12) - dots.height(), dots.width(),
                        dots.height());
    m_dots->update();
}

// Pages are placed again from m_position, which is in pages rather than pixels, so a resize in the
// middle of a slide or drag keeps the same fraction in view.
void BannersSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePages();
}

QWidget* BannersSlider::pageAt(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[index].data() : nullptr;
}

// Expects an index already within range; both callers clamp it. The dots, the accessible text and
// the signal change as soon as a page is chosen, before the slide has reached it.
void BannersSlider::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    m_dots->update();
    describeCurrent();
    Q_EMIT currentIndexChanged(index);
}

// Out-of-range indexes are clamped, so stepping past either end stays on the last or first page.
// The current index is not skipped: after a short drag m_position may be 1.1 while m_current is 1,
// and the slide is what brings the page back.
void BannersSlider::animateToPage(int index)
{
    if (m_banners.empty())
        return;
    index = qBound(0, index, pageCount() - 1);
    setCurrent(index);
    m_slide->stop();
    // Starts from what is on show, not from the old index, so a slide that interrupts another
    // continues without a jump.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(double(index));
    m_slide->start();
}

// Stops the slide first, as its next step would overwrite the position set here, then places the
// pages itself because no animation will do it.
void BannersSlider::jumpToPage(int index)
{
    if (m_banners.empty())
        return;
    m_slide->stop();
    setCurrent(qBound(0, index, pageCount() - 1));
    m_position = m_current;
    placePages();
}

void BannersSlider::scheduleAdvance(int ms)
{
    Clock::instance().singleShot(ms, this, [this] { advance(); });
}

// Each run schedules the next one, so the constructor must start this chain only once; a second
// start would double the pace.
void BannersSlider::advance()
{
    // Without pages there is nothing to advance: the automatic advance ends for good.
    if (m_banners.empty() || m_pages.empty()) {
        m_autoAdvance = false;
        return;
    }
    // Wraps after the last page: with three banners (2 + 1) % 3 = 0, and the slide runs back over
    // the middle page. With a single banner the result is always 0.
    animateToPage((m_current + 1) % pageCount());
    scheduleAdvance(kAdvanceMs);
}

// Writes the banner's action URL to the debug log; a banner with no URL, or an empty one, does
// nothing.
void BannersSlider::onTap(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    const auto& url = m_banners[index].actionUrl;
    if (url && !url->isEmpty())
        qCDebug(lcBanners).noquote() << "Banner tapped: " + *url;
}

void BannersSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_banners.empty())
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    // Holding the page stops a running slide, and the drag then counts from wherever it stopped,
    // which may be between two pages.
    m_slide->stop();
    m_pressPosition = m_position;
}

void BannersSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || width() <= 0)
        return;
    const int dx = event->position().toPoint().x() - m_pressPos.x();
    // Smaller movements still count as a tap. Once the distance is passed m_dragging stays set, so
    // moving back to the starting point does not turn the drag into a tap.
    if (!m_dragging && qAbs(dx) < QApplication::startDragDistance())
        return;
    m_dragging = true;
    // Pixels become pages through the width, always from the press point, so rounding does not add
    // up. Left-to-right at width 400, dragging 100 to the left adds 0.25. The clamp stops the drag
    // at the first and last page.
    m_position = qBound(0.0, m_pressPosition - double(dx) / width() * direction(), double(pageCount() - 1));
    placePages();
}

void BannersSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (!m_dragging) {
        onTap(m_current);
        return;
    }
    m_dragging = false;
    // A drag over a fifth of the page is enough to turn it.
    const double moved = m_position - m_pressPosition;
    // A small drag returns to the nearest page: from 1 to 1.15 rounds to 1. Beyond 0.2 the
    // direction decides, so 1.25 gives ceil(1.001) = 2 and 0.75 gives floor(0.999) = 0. The 0.001
    // is needed because ceil(1) would stay on page 1. The target is taken from the press position,
    // so even a very long drag turns one page at most.
    int target = qRound(m_position);
    if (qAbs(moved) > 0.2)
        target
            = moved > 0 ? int(std::ceil(m_pressPosition + 0.001)) : int(std::floor(m_pressPosition - 0.001));
    animateToPage(qBound(0, target, pageCount() - 1));
}

void BannersSlider::keyPressEvent(QKeyEvent* event)
{
    if (m_banners.empty())
        return QWidget::keyPressEvent(event);
    // The arrow that points where the next page lies turns to it: left on a right-to-left page.
    const int forward = direction() > 0 ? Qt::Key_Right : Qt::Key_Left;
    const int backward = direction() > 0 ? Qt::Key_Left : Qt::Key_Right;
    const int key = event->key();
    // The steps may leave the range at either end, since animateToPage() clamps them; the key is
    // still consumed there. Home and End follow page order and are not mirrored.
    if (key == forward)
        animateToPage(m_current + 1);
    else if (key == backward)
        animateToPage(m_current - 1);
    else if (key == Qt::Key_Home)
        animateToPage(0);
    else if (key == Qt::Key_End)
        animateToPage(pageCount() - 1);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void BannersSlider::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Only a mainly sideways movement turns a page. Vertical ones, and ties, go to the base class,
    // which leaves them to the parent, so the home page can scroll with the pointer over the
    // carousel.
    if (m_banners.empty() || qAbs(delta.x()) <= qAbs(delta.y()) || delta.x() == 0)
        return QWidget::wheelEvent(event);
    // A negative x means the next page left-to-right and the previous one right-to-left. The size
    // of the movement does not matter: each event turns one page.
    animateToPage(m_current + (delta.x() < 0 ? 1 : -1) * (direction() > 0 ? 1 : -1));
    event->accept();
}

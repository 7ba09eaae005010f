/*
 * Paints a course row and wraps that painting in a clickable widget. Static functions turn a
 * Course into texts, a cover address and a card rect, and the static paint() works from its
 * arguments alone, so a caller needs no widget to draw a row. The widget settles its cover state
 * in the constructor, at once from the image cache or later through a load callback. Later changes
 * of cover or hover only set a member and ask for a repaint. Lengths are design units, scaled
 * where they are used.
 */
#include "presentation/shared/course_item.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/shared/course_texts.h"
#include "presentation/shared/open_course.h"
#include "presentation/shared/tap_handler.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr double kGapBelow = 10;
constexpr double kPadding = 8;
constexpr double kCover = 100;
constexpr double kRadius = 12;

QImage logo()
{
    // Read from the resource on the first call and kept; the returned QImage shares its pixels, so
    // later calls are cheap.
    static const QImage image(QStringLiteral(":/assets/images/logo.png"));
    return image;
}

// Draws `image` covering `box`, clipped to rounded corners.
void drawCover(QPainter& p, const QRectF& box, const QImage& image, double radius)
{
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.save();
    p.setClipPath(clip);
    // Expanding keeps the proportions and lets one axis overflow: a 200 by 100 image in a 100 by
    // 100 box stays 200 by 100, centred, and the clip cuts 50 off each side.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                       scaled.width(), scaled.height()),
                image);
    p.restore();
}
} // namespace

CourseItem::Texts CourseItem::textsOf(const Course& course)
{
    Texts t;
    t.title = course.title.value_or(QString());
    // One line: line breaks of the plain-text description read as spaces.
    t.description = course.description.value_or(QString()).simplified();
    t.lessons = lessonsText(course.lessonsCount);
    // While the switch is off the price stays empty, which is how detailsText() comes to leave it
    // out.
    t.priceShown = Utiles::isEnabled;
    if (t.priceShown)
        t.price = priceText(course.price);
    return t;
}

QString CourseItem::detailsText(const Course& course)
{
    const Texts t = textsOf(course);
    QStringList parts;
    // Blank parts are dropped before joining, so a course without a description does not start
    // with a separator.
    for (const QString& part : { t.description, t.lessons, t.price })
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QStringLiteral("، "));
}

QString CourseItem::coverUrl(const Course& course)
{
    // An absent path and an empty one both give "", which the constructor takes as a cover that
    // cannot be loaded.
    const QString path = course.coverImage.value_or(QString());
    return path.isEmpty() ? QString() : AppConfiguration::mediaUrl(path);
}

QRectF CourseItem::cardRect(const QRect& rowRect)
{
    // The half-pixel inset puts the centre of a one-pixel border on pixel centres, so it stays
    // sharp. At scale 1 a row of 128 gets a card from 0.5 to 118.
    return QRectF(rowRect).adjusted(0.5, 0.5, -0.5, -ui::dpf(kGapBelow));
}

void CourseItem::paint(QPainter& p, const QRect& rect, const Texts& t, const QImage& cover, Cover coverState,
                       Qt::LayoutDirection direction, bool hovered)
{
    // Saved here and restored at the end, so a painter used for several rows keeps its caller's
    // pen, font and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool rtl = direction == Qt::RightToLeft;
    const QRectF card = cardRect(rect);
    const double radius = ui::dpf(kRadius);
    p.setPen(QPen(hovered ? AppColors::darkGrey() : AppColors::lightGrey(), qMax(1.0, ui::dpf(1))));
    p.setBrush(AppColors::white());
    p.drawRoundedRect(card, radius, radius);

    // Geometry in reading order, then mirrored for right-to-left.
    const double pad = ui::dpf(kPadding);
    const double side = ui::dpf(kCover);
    // Reflects a box about the card's vertical centre line. With a card from 0 to 400, a box from
    // 8 to 108 moves to 292 to 392. Boxes below are laid out left to right first and must pass
    // through this once.
    auto mirrored = [&](QRectF r) {
        if (rtl)
            r.moveLeft(card.left() + card.right() - r.right());
        return r;
    };
    const QRectF coverBox
        = mirrored(QRectF(card.left() + pad, card.top() + (card.height() - side) / 2, side, side));
    const double coverRadius = ui::dpf(10);
    // The grey box stands in for a cover that is loading, has failed or is null; only the failed
    // state adds the logo, fitted within 80 % of the box.
    if (coverState == Cover::loaded && !cover.isNull()) {
        drawCover(p, coverBox, cover, coverRadius);
    } else {
        QPainterPath box;
        box.addRoundedRect(coverBox, coverRadius, coverRadius);
        p.fillPath(box, AppColors::greyShade(200));
        if (coverState == Cover::failed) {
            const QImage l = logo();
            const QSizeF s = QSizeF(l.size()).scaled(coverBox.size() * 0.8, Qt::KeepAspectRatio);
            p.drawImage(QRectF(coverBox.center().x() - s.width() / 2, coverBox.center().y() - s.height() / 2,
                               s.width(), s.height()),
                        l);
        }
    }

    const double gap = ui::dpf(12);
    double textEnd = card.right() - ui::dpf(12);
    const QFont priceFont = ui::font(14, 700);
    // The price takes its width first and the other texts share what is left: with textEnd at 388
    // and a price 60 wide, textEnd becomes 388 - 60 - 12 = 316.
    if (t.priceShown && !t.price.isEmpty()) {
        const QFontMetricsF fm(priceFont);
        // The 2 extra pixels are slack for rounding; this text option keeps Qt's default word
        // wrap, so a box that is too tight could break the price in two.
        const double w = fm.horizontalAdvance(t.price) + 2;
        const QRectF priceBox = mirrored(QRectF(textEnd - w, card.top(), w, card.height()));
        p.setFont(priceFont);
        p.setPen(AppColors::primiry());
        QTextOption option(Qt::AlignVCenter | Qt::AlignLeading);
        option.setTextDirection(direction);
        p.drawText(priceBox, t.price, option);
        textEnd -= w + gap;
    }
    const double textStart = card.left() + pad + side + gap;
    // Clamped because a narrow card with a long price can put textEnd before textStart.
    const double textWidth = qMax(0.0, textEnd - textStart);
    // Leading follows the text direction: the start of a right-to-left line is its right edge.
    const Qt::Alignment hAlign = Qt::AlignLeading;
    auto line = [&](const QString& text, const QFont& font, const QColor& color, double top, double height) {
        const QFontMetricsF fm(font);
        const QString shown = fm.elidedText(text, Qt::ElideRight, textWidth);
        p.setFont(font);
        p.setPen(color);
        QTextOption option(Qt::AlignVCenter | hAlign);
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(mirrored(QRectF(textStart, top, textWidth, height)), shown, option);
    };
    // In units below the card's top, the title takes 14 to 38, the description 42 to 64 and the
    // lesson count 72 to 94.
    const double top = card.top() + ui::dpf(14);
    line(t.title, ui::font(16, 700), AppColors::black(), top, ui::dpf(24));
    line(t.description, ui::font(14, 400), AppColors::greyShade(700), top + ui::dpf(28), ui::dpf(22));

    const double lessonsTop = top + ui::dpf(58);
    const double icon = ui::dpf(16);
    const QRectF iconBox = mirrored(QRectF(textStart, lessonsTop + ui::dpf(3), icon, icon));
    // The target may be a widget or another paint device, so the ratio comes from the painter; an
    // icon of 16 at 1.5 is requested at 24.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawPixmap(
        iconBox.toRect(),
        AppIcons::pixmap(QStringLiteral("calendar_today"), AppColors::greyShade(600), qRound(icon * dpr)));
    const QFont lessonsFont = ui::font(13, 500);
    p.setFont(lessonsFont);
    p.setPen(AppColors::greyShade(700));
    QTextOption option(Qt::AlignVCenter | hAlign);
    option.setTextDirection(direction);
    const double lessonsStart = textStart + icon + ui::dpf(6);
    p.drawText(mirrored(QRectF(lessonsStart, lessonsTop, qMax(0.0, textEnd - lessonsStart), ui::dpf(22))),
               t.lessons, option);
    p.restore();
}

CourseItem::CourseItem(const Course& course, QWidget* parent) : QWidget(parent), m_course(course)
{
    setObjectName(QStringLiteral("courseItem"));
    setAttribute(Qt::WA_Hover);
    ui::setFixedHeight(this, rowHeightUnits);
    const QString url = coverUrl(m_course);
    if (url.isEmpty()) {
        // No load is started without an address, so the row shows the logo from its first paint.
        m_coverState = Cover::failed;
    } else if (QImage cached = ImageCache::instance().cached(url); !cached.isNull()) {
        m_cover = cached;
        m_coverState = Cover::loaded;
    } else {
        // The callback may run after the row is gone; the guarded pointer turns null then, and the
        // check below keeps it from writing to a destroyed widget.
        QPointer<CourseItem> self(this);
        ImageCache::instance().load(url, this, [self](const QImage& image) {
            if (!self)
                return;
            self->m_cover = image;
            // A null image is how a failed load shows itself here, and it swaps the plain grey box
            // for one with the logo.
            self->m_coverState = image.isNull() ? Cover::failed : Cover::loaded;
            self->update();
        });
    }
    TapHandler::attach(this, [this] { openCourseDetails(m_course); },
                       { .name = m_course.title.value_or(QString()), .description = detailsText(m_course) });
}

QSize CourseItem::sizeHint() const
{
    return { ui::dp(400), ui::dp(rowHeightUnits) };
}

void CourseItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The texts are rebuilt for each paint, so a repaint picks up the current value of the feature
    // switch.
    paint(p, rect(), texts(), m_cover, m_coverState, layoutDirection(), m_hovered);
}

void CourseItem::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CourseItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

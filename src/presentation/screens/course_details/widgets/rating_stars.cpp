/*
 * Lays out a row of star buttons on top of a slider, so the slider's value is the single record of
 * the rating. Star clicks, digits and arrow keys all end in setValue, which leads to sliderChange;
 * that renews the spoken texts and repaints the stars. A star keeps no state of its own and reads
 * the value back from the row while painting. The row takes the keyboard focus, the stars refuse
 * it.
 */
#include "presentation/screens/course_details/widgets/rating_stars.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/focus_ring.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr double kGlow = 40;

// One star: filled in the primary colour up to the chosen value, light grey after it, with a soft
// round glow of the primary colour under the pointer and while pressed.
class StarButton : public QAbstractButton
{
public:
    StarButton(RatingStars* row, int number) : QAbstractButton(row), m_row(row), m_number(number)
    {
        setObjectName(QStringLiteral("ratingStar%1").arg(number));
        setText(QStringLiteral("نجمة %1").arg(number));
        // The row holds the keyboard; a star is pressed by the pointer or a screen reader.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the star when the pointer enters or leaves; paintEvent decides on the
        // glow from underMouse(), so without this the glow could appear late or linger.
        setAttribute(Qt::WA_Hover);
        ui::setFixedSize(this, kGlow, kGlow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = AppColors::primiry();
        if (isDown() || underMouse()) {
            QColor glow = primary;
            glow.setAlpha(isDown() ? 60 : 28);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QRectF(rect()));
        }
        const qreal dpr = devicePixelRatioF();
        const int side = ui::dp(RatingStars::starUnits);
        // With a value of 3, stars 1 to 3 are filled and 4 and 5 are grey; with 0 none is filled.
        const bool filled = m_number <= m_row->value();
        // The picture is requested in device pixels and drawn into a logical square: a side of 30
        // at a ratio of 1.5 asks for 45 pixels, which keeps the star sharp.
        QPixmap star = AppIcons::pixmap(QStringLiteral("star"), filled ? primary : AppColors::lightGrey(),
                                        int(side * dpr));
        star.setDevicePixelRatio(dpr);
        p.drawPixmap(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), star,
                     QRectF(star.rect()));
    }

private:
    RatingStars* m_row;
    int m_number;
};
} // namespace

RatingStars::RatingStars(QWidget* parent) : QAbstractSlider(parent)
{
    setObjectName(QStringLiteral("ratingStars"));
    setOrientation(Qt::Horizontal);
    setRange(0, starCount);
    setSingleStep(1);
    setPageStep(1);
    setValue(0);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("التقييم"));
    // Set by hand here, because the value starts at 0 and setting it to 0 again brings no
    // sliderChange.
    setAccessibleDescription(valueText());
    FocusRing::attach(this, 10);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int number = 1; number <= starCount; ++number) {
        auto* star = new StarButton(this, number);
        connect(star, &QAbstractButton::clicked, this, [this, number] {
            setValue(number);
            // The choice made with the pointer or a screen reader shows where the keyboard goes on.
            setFocus(Qt::OtherFocusReason);
        });
        m_stars << star;
        row->addWidget(star);
    }
}

QString RatingStars::valueText() const
{
    if (value() < 1)
        return QStringLiteral("لم تختر أي نجمة");
    return QStringLiteral("%1 من %2").arg(value()).arg(starCount);
}

void RatingStars::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    if (change != SliderValueChange)
        return;
    setAccessibleDescription(valueText());
    for (QAbstractButton* star : std::as_const(m_stars)) {
        star->setAccessibleDescription(valueText());
        star->update();
    }
}

void RatingStars::keyPressEvent(QKeyEvent* event)
{
    // Arabic-Indic digits choose as the ASCII ones do.
    const QString text = event->text();
    // digitValue() gives 3 for both "3" and "٣". A digit outside 1 to 5 falls through to the
    // switch and is passed on as an unhandled key.
    if (text.size() == 1 && text.front().isDigit()) {
        const int digit = text.front().digitValue();
        if (digit >= 1 && digit <= starCount) {
            setValue(digit);
            return;
        }
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // True when the arrow points in reading direction: Left on a right-to-left page and Right
        // on a left-to-right one add a star, the other two take one away.
        const bool more = (event->key() == Qt::Key_Left) == rtl;
        // The lower bound is 1, so the arrows cannot return to "none chosen": from 0 either arrow
        // gives 1, and from 5 a further step stays at 5.
        setValue(qBound(1, value() + (more ? 1 : -1), starCount));
        return;
    }
    case Qt::Key_Up:
        setValue(qBound(1, value() + 1, starCount));
        return;
    case Qt::Key_Down:
        setValue(qBound(1, value() - 1, starCount));
        return;
    case Qt::Key_Home:
        setValue(1);
        return;
    case Qt::Key_End:
        setValue(starCount);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (value() < 1)
            setValue(1);
        return;
    default:
        // Goes to QWidget and not to QAbstractSlider, whose own handling of Page Down could step
        // the value from 1 to 0.
        QWidget::keyPressEvent(event);
    }
}

void RatingStars::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the page; it never changes the rating.
    event->ignore();
}

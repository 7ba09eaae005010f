/*
 * Sizes a sheet by its body and paints the rounded surface behind it. heightForWidth takes the
 * height the body wants and caps it by the parent's height; past the cap the scroll area takes
 * over. Since the cap depends on the parent, an event filter follows the parent's resizes, and
 * watchParent moves that filter when the sheet is reparented. Watching starts only once setBody
 * has given a body.
 */
#include "presentation/componants/bottom_sheet_surface.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {
constexpr double kMaxShare = 0.9;
} // namespace

BottomSheetSurface::BottomSheetSurface(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BottomSheetSurface::setBody(QWidget* body)
{
    if (!m_scroll) {
        // Placed by hand: with a layout of its own the sheet's height would be asked of that
        // layout instead of heightForWidth.
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("sheetScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        // Resize events that came before the scroll area existed could not place it, so it takes
        // the current size here.
        m_scroll->setGeometry(rect());
    }
    // Set before setWidget, which deletes the body shown until then, so m_body is not left
    // pointing at a deleted widget.
    m_body = body;
    body->setAutoFillBackground(false);
    m_scroll->setWidget(body);
    watchParent();
    updateGeometry();
}

bool BottomSheetSurface::hasHeightForWidth() const
{
    return m_body != nullptr;
}

int BottomSheetSurface::heightForWidth(int width) const
{
    if (!m_body)
        return QWidget::heightForWidth(width);
    const int wanted
        = m_body->hasHeightForWidth() ? m_body->heightForWidth(width) : m_body->sizeHint().height();
    if (!parentWidget())
        return wanted;
    // With a parent 800 high the cap is 720: a body of 900 gets 720 and scrolls, one of 500 keeps
    // its 500.
    return qMin(wanted, int(parentWidget()->height() * kMaxShare));
}

QSize BottomSheetSurface::sizeHint() const
{
    if (!m_body)
        return QWidget::sizeHint();
    const int w = width() > 0 ? width() : m_body->sizeHint().width();
    return { m_body->sizeHint().width(), heightForWidth(w) };
}

bool BottomSheetSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchParent();
    else if (event->type() == QEvent::Resize && m_scroll)
        m_scroll->setGeometry(rect());
    return QWidget::event(event);
}

bool BottomSheetSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The room the sheet may take follows the window's height.
    if (watched == m_watched && event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void BottomSheetSurface::watchParent()
{
    if (!m_body || m_watched == parentWidget())
        return;
    // A parent destroyed in the meantime has cleared the QPointer, so this is skipped for it.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
}

void BottomSheetSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(20);
    QPainterPath path;
    const QRectF rect = this->rect();
    path.moveTo(rect.left(), rect.bottom() + 1);
    path.lineTo(rect.left(), rect.top() + r);
    // Starts at 9 o'clock and turns 90° to 12 o'clock; a negative sweep runs clockwise.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() + 1 - r, rect.top());
    path.arcTo(QRectF(rect.right() + 1 - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right() + 1, rect.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, AppColors::white());
}

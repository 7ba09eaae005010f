/*
 * Keeps an empty widget's height at a fraction of its window's height by filtering that window's
 * events and asking for a new layout on each resize.
 */
#include "presentation/screens/auth/window_fraction_space.h"

#include <QEvent>

WindowFractionSpace::WindowFractionSpace(double fraction, QWidget* parent)
    : QWidget(parent), m_fraction(fraction)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize WindowFractionSpace::sizeHint() const
{
    // The fraction of a pixel is cut off: 0.04 of a height of 790 is 31.6 and gives 31.
    return QSize(0, int(window()->height() * m_fraction));
}

bool WindowFractionSpace::event(QEvent* event)
{
    // The page is built before it joins the window; watch whichever window it ends up in.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        QWidget* w = window();
        if (w != m_watched) {
            // The old window must lose the filter, or its resizes would still be delivered here.
            if (m_watched)
                m_watched->removeEventFilter(this);
            m_watched = w;
            m_watched->installEventFilter(this);
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

bool WindowFractionSpace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

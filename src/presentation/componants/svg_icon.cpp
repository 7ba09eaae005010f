/*
 * Draws a bundled SVG in a fixed square; the renderer is loaded once in the constructor and reused
 * by each paint.
 */
#include "presentation/componants/svg_icon.h"

#include "presentation/app/ui_scale.h"

#include <QPainter>
#include <QSvgRenderer>

SvgIcon::SvgIcon(const QString& name, double size, QWidget* parent)
    : QWidget(parent),
      m_name(name),
      m_size(size),
      m_renderer(new QSvgRenderer(QStringLiteral(":/assets/images/") + name + QStringLiteral(".svg"), this))
{
    setObjectName(QStringLiteral("svgIcon:") + name);
    // A picture twice as wide as high fills only half the square's height instead of being
    // stretched.
    m_renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    ui::setFixedSize(this, size, size);
}

bool SvgIcon::isValid() const
{
    return m_renderer->isValid();
}

void SvgIcon::paintEvent(QPaintEvent*)
{
    // An unreadable picture leaves the square blank, yet it keeps its place in the layout.
    if (!m_renderer->isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_renderer->render(&p, QRectF(rect()));
}

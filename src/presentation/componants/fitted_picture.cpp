/*
 * Loads the picture once at construction and fits it to the current size at each paint; a path
 * that cannot be read leaves the widget blank.
 */
#include "presentation/componants/fitted_picture.h"

#include <QPainter>

FittedPicture::FittedPicture(const QString& path, QWidget* parent) : QWidget(parent), m_image(path) { }

void FittedPicture::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 x 200 picture in a 150 x 150 box becomes 150 x 75, drawn from y = 37.
    const QSize s = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_image);
}

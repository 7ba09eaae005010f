/*
 * Lets a page taller than its space scroll: the area fits the content to its viewport's width and
 * takes ownership of it.
 */
#include "presentation/screens/auth/scroll_page.h"

#include <QScrollArea>

QScrollArea* wrapInScroll(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

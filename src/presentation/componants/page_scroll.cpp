/*
 * Supplies the two parts of a scrolling page: a frameless vertical scroll area and a body whose
 * content column has a maximum width.
 */
#include "presentation/componants/page_scroll.h"

#include "presentation/app/ui_scale.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace page_scroll {

QScrollArea* area(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which suits a page whose horizontal scroll bar is
    // turned off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* centredColumn(double maxWidth, QVBoxLayout*& column)
{
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(body);
    ui::setMaximumWidth(content, maxWidth);
    // Without an alignment flag the content fills the body up to maxWidth, and the layout centres
    // it when the body is wider.
    centre->addWidget(content);
    // The caller gets the column through the reference and adds its widgets there, not to the
    // returned body.
    column = new QVBoxLayout(content);
    return body;
}

} // namespace page_scroll

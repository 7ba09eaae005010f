/*
 * Prepares a bare page widget and returns the column layout, owned by the page, to which the
 * caller adds its rows.
 */
#include "presentation/shared/page_start.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout* startPage(QWidget* page, const QString& name, const QColor& background, QWidget* bar)
{
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, background);
    page->setPalette(pal);

    // The page must not have a layout yet, since Qt does not install a second one.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (bar)
        column->addWidget(bar);
    return column;
}

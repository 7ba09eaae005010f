#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// The buttons of the pages' top bars.
namespace bar_buttons {

// A 44-point icon button showing the icon `icon` at 24 points, both following the scale; `name`
// says what it does, for screen readers and the tooltip.
QToolButton* icon(const QString& icon, const QString& name, const QString& objectName, const QColor& color,
                  QWidget* parent);

// The back arrow's icon, pointing towards the start of the reading direction.
QString backIconName(const QWidget* parent);
// The back arrow ("رجوع"): it points towards the start of the reading direction and closes the
// top route.
QToolButton* back(const QString& objectName, const QColor& color, QWidget* parent);

} // namespace bar_buttons

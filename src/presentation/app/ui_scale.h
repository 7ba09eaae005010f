#pragma once

#include "core/utils/scale.h"

#include <QObject>

class QBoxLayout;
class QFont;
class QGridLayout;
class QLayout;
class QWidget;

// Helpers that keep a widget's design sizes (in layout units) on the object, so that one pass over
// the tree re-applies them when the scale factor changes.
namespace ui {

void setMargins(QLayout* layout, double left, double top, double right, double bottom);
inline void setMargins(QLayout* layout, double all)
{
    setMargins(layout, all, all, all, all);
}
void setSpacing(QLayout* layout, double spacing);
void setFixedSize(QWidget* widget, double width, double height);
void setFixedWidth(QWidget* widget, double width);
void setFixedHeight(QWidget* widget, double height);
void setMinimumHeight(QWidget* widget, double height);
void setMinimumWidth(QWidget* widget, double width);
void setMaximumWidth(QWidget* widget, double width);
// A space of fixed design size in a box layout.
void addSpace(QBoxLayout* layout, double size);
// The Tajawal font at a design size and weight (100..900).
QFont font(double size, int weight = 500);
void setFont(QWidget* widget, double size, int weight = 500);

// Re-applies every recorded design size below `root` (including `root`).
void reapply(QWidget* root);

// Tells painted components that the factor changed.
class ScaleNotifier : public QObject
{
    Q_OBJECT
public:
    static ScaleNotifier& instance();
Q_SIGNALS:
    void changed();
};

} // namespace ui

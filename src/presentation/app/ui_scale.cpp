/*
 * Sets sizes given in design units and remembers them, so they can be computed again when the
 * scale changes. Each setter stores the unscaled number as a dynamic property and applies dp() of
 * it at once; reapply() later walks the widget tree and repeats that from the stored numbers.
 * Since pixels are never stored, repeated passes do not add up rounding or scaling.
 */
#include "presentation/app/ui_scale.h"

#include <QBoxLayout>
#include <QFont>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

namespace ui {

namespace {
// The setters below write these keys and the apply functions read them; margins and font are lists
// whose order both sides must share.
const char* kMargins = "ui.margins";
const char* kSpacing = "ui.spacing";
const char* kFont = "ui.font";

// One design size of a widget: the property that remembers it and the setter that applies it.
struct SizeLimit
{
    const char* property;
    void (QWidget::*apply)(int);
};
// Fixing a width sets both minimum and maximum. With fixed 100 and minimum 60 recorded, the pass
// sets 100 and then lowers the minimum to 60; callers should use the same order to get the same
// result at first.
const SizeLimit kFixedW { "ui.fixedWidth", &QWidget::setFixedWidth };
const SizeLimit kFixedH { "ui.fixedHeight", &QWidget::setFixedHeight };
const SizeLimit kMinH { "ui.minHeight", &QWidget::setMinimumHeight };
const SizeLimit kMinW { "ui.minWidth", &QWidget::setMinimumWidth };
const SizeLimit kMaxW { "ui.maxWidth", &QWidget::setMaximumWidth };
// Fixed sizes first, so a single limit recorded on the same widget refines them on a re-apply.
const SizeLimit* const kSizeLimits[] = { &kFixedW, &kFixedH, &kMinH, &kMinW, &kMaxW };

void setLimit(QWidget* widget, const SizeLimit& limit, double units)
{
    widget->setProperty(limit.property, units);
    (widget->*limit.apply)(dp(units));
}

// A spacer is not a QObject and cannot hold a property, so it carries its design size itself.
struct SpaceItem : QSpacerItem
{
    SpaceItem(double units, Qt::Orientation o) : QSpacerItem(0, 0), units(units), orientation(o) { apply(); }
    void apply()
    {
        if (orientation == Qt::Vertical)
            changeSize(0, dp(units), QSizePolicy::Minimum, QSizePolicy::Fixed);
        else
            changeSize(dp(units), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    double units;
    Qt::Orientation orientation;
};

// Recurses into nested layouts, which a search for child widgets does not find.
void applyLayout(QLayout* layout)
{
    if (!layout)
        return;
    const QVariant m = layout->property(kMargins);
    if (m.isValid()) {
        const QList<QVariant> v = m.toList();
        layout->setContentsMargins(dp(v[0].toDouble()), dp(v[1].toDouble()), dp(v[2].toDouble()),
                                   dp(v[3].toDouble()));
    }
    const QVariant s = layout->property(kSpacing);
    if (s.isValid())
        layout->setSpacing(dp(s.toDouble()));
    bool spacesChanged = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Ordinary spacers, such as stretches, fail this cast and stay as they are.
        if (auto* space = dynamic_cast<SpaceItem*>(item->spacerItem())) {
            space->apply();
            spacesChanged = true;
        } else if (item->layout()) {
            applyLayout(item->layout());
        }
    }
    // A spacer's changeSize() takes effect only once its layout is invalidated.
    if (spacesChanged)
        layout->invalidate();
}

// Touches just what was recorded; sizes set directly on the widget stay unchanged.
void applyWidget(QWidget* w)
{
    for (const SizeLimit* limit : kSizeLimits) {
        const QVariant units = w->property(limit->property);
        if (units.isValid())
            (w->*limit->apply)(dp(units.toDouble()));
    }
    const QVariant f = w->property(kFont);
    if (f.isValid()) {
        const QList<QVariant> v = f.toList();
        w->setFont(font(v[0].toDouble(), v[1].toInt()));
    }
    applyLayout(w->layout());
}
} // namespace

void setMargins(QLayout* layout, double left, double top, double right, double bottom)
{
    layout->setProperty(kMargins, QList<QVariant> { left, top, right, bottom });
    layout->setContentsMargins(dp(left), dp(top), dp(right), dp(bottom));
}

void setSpacing(QLayout* layout, double spacing)
{
    layout->setProperty(kSpacing, spacing);
    layout->setSpacing(dp(spacing));
}

void setFixedSize(QWidget* widget, double width, double height)
{
    setFixedWidth(widget, width);
    setFixedHeight(widget, height);
}

void setFixedWidth(QWidget* widget, double width)
{
    setLimit(widget, kFixedW, width);
}

void setFixedHeight(QWidget* widget, double height)
{
    setLimit(widget, kFixedH, height);
}

void setMinimumHeight(QWidget* widget, double height)
{
    setLimit(widget, kMinH, height);
}

void setMinimumWidth(QWidget* widget, double width)
{
    setLimit(widget, kMinW, width);
}

void setMaximumWidth(QWidget* widget, double width)
{
    setLimit(widget, kMaxW, width);
}

void addSpace(QBoxLayout* layout, double size)
{
    // The direction is read once, when the space is added; a later change of direction does not
    // turn it.
    const bool vertical
        = layout->direction() == QBoxLayout::TopToBottom || layout->direction() == QBoxLayout::BottomToTop;
    layout->addItem(new SpaceItem(size, vertical ? Qt::Vertical : Qt::Horizontal));
}

QFont font(double size, int weight)
{
    QFont f(QStringLiteral("Tajawal"));
    // Qt rejects pixel sizes below 1, so a tiny size is raised to 1; likewise a weight of 950
    // becomes 900.
    f.setPixelSize(qMax(1, dp(size)));
    f.setWeight(QFont::Weight(qBound(100, weight, 900)));
    return f;
}

void setFont(QWidget* widget, double size, int weight)
{
    widget->setProperty(kFont, QList<QVariant> { size, weight });
    widget->setFont(font(size, weight));
}

void reapply(QWidget* root)
{
    if (!root)
        return;
    // findChildren() leaves out the root itself.
    applyWidget(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children)
        applyWidget(w);
    // Sent last, so listeners find the new sizes in place.
    Q_EMIT ScaleNotifier::instance().changed();
}

ScaleNotifier& ScaleNotifier::instance()
{
    static ScaleNotifier n;
    return n;
}

} // namespace ui

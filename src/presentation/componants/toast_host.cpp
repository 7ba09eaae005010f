/*
 * Keeps a click-through layer over a window and runs the life of each toast on it. show() adopts
 * the toast, places it, fades it in and sets two timers: one starts the fade-out, the other
 * removes the toast once that has had its time. An event filter on the window keeps the layer at
 * the window's size and on top, and toasts are placed again when the window or the UI scale
 * changes.
 */
#include "presentation/componants/toast_host.h"

#include "core/utils/clock.h"
#include "core/utils/scale.h"
#include "presentation/app/ui_scale.h"

#include <QChildEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace {
// Clears itself when the host is destroyed, so instance() then yields null.
QPointer<ToastHost> g_instance;
// A toast's centre sits below the middle of the window: it is laid out as if padded 200 on top.
constexpr double kTopPadding = 200;

void fade(QWidget* toast, double from, double to)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
    if (!effect)
        return;
    // The toast owns the animation, so deleting the toast in mid-fade ends it as well.
    auto* animation = new QPropertyAnimation(effect, "opacity", toast);
    animation->setDuration(ToastHost::fadeMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

ToastHost::ToastHost(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("toastHost"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, &ToastHost::placeAll);
    g_instance = this;
    // show(QWidget*, int) hides the inherited show(), so the base class must be named.
    QWidget::show();
    raise();
}

ToastHost* ToastHost::instance()
{
    return g_instance;
}

// Toasts already fading out are left out, although they are still children and placeAll() still
// moves them.
QList<QWidget*> ToastHost::toasts() const
{
    QList<QWidget*> out;
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->property("toastLeaving").toBool())
            out << w;
    return out;
}

void ToastHost::show(QWidget* toast, int durationMs)
{
    // setParent() hides the widget, which is why show() must follow. The opacity is 0 by then, so
    // the toast does not flash before its fade.
    toast->setParent(this);
    auto* effect = new QGraphicsOpacityEffect(toast);
    effect->setOpacity(0.0);
    toast->setGraphicsEffect(effect);
    place(toast);
    toast->show();
    raise();
    fade(toast, 0.0, 1.0);

    QPointer<QWidget> guard(toast);
    Clock::instance().singleShot(durationMs, toast, [guard] {
        if (!guard)
            return;
        guard->setProperty("toastLeaving", true);
        fade(guard, 1.0, 0.0);
    });
    // With 2000 ms the fade-out starts at 2000 and the toast is removed at 2256; the fade-in
    // counts as part of the 2000.
    Clock::instance().singleShot(durationMs + fadeMs, toast, [guard] {
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
    });
}

void ToastHost::place(QWidget* toast)
{
    const int maxWidth = qMin(width(), ui::dp(0.8 * ui::Scale::layoutWidth()));
    int w = maxWidth;
    // A toast's own maximum width wins when it is narrower than 80 % of the layout width.
    if (toast->maximumWidth() < w)
        w = toast->maximumWidth();
    // The width is fixed first because the height of wrapped text depends on it.
    toast->setFixedWidth(w);
    const int h = toast->hasHeightForWidth() ? toast->heightForWidth(w) : toast->sizeHint().height();
    toast->setFixedHeight(qMax(h, toast->minimumSizeHint().height()));
    const int pad = ui::dp(kTopPadding);
    // With a height of 800, a pad of 200 and a toast 200 high, top is (800 - 400) / 2 + 200 = 400.
    // The centre is then 500, half the pad below the middle.
    const int top = (height() - (pad + toast->height())) / 2 + pad;
    toast->move((width() - w) / 2, top);
}

void ToastHost::placeAll()
{
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child))
            place(w);
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            placeAll();
        } else if (event->type() == QEvent::ChildAdded) {
            // Whatever the window gets later still lies under the toasts.
            QMetaObject::invokeMethod(
                this, [this] { raise(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

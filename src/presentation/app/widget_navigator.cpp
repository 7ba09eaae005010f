#include "presentation/app/widget_navigator.h"

#include "core/utils/locator.h"
#include "core/utils/scale.h"
#include "core/utils/utiles.h"
#include "presentation/componants/accessibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
WidgetNavigator::PageBuilder& pageBuilder()
{
    static WidgetNavigator::PageBuilder builder;
    return builder;
}

// The dimming layer behind a modal route; a click on it (outside the content) may close the route.
class Barrier : public QWidget
{
public:
    Barrier(QColor color, QWidget* parent) : QWidget(parent), m_color(color)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    std::function<void()> onOutsideClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a press on the barrier itself, not on the content, counts as outside.
        if (childAt(e->position().toPoint()) == nullptr && onOutsideClick)
            onOutsideClick();
        e->accept();
    }

private:
    QColor m_color;
};

// Every widget shown below `root`, in reading order: each widget before its children, children in
// the order they were made (that is the order of their layouts in this client).
void shownInOrder(const QWidget* root, QList<QWidget*>& out)
{
    for (QObject* child : root->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->isWindow() || w->isHidden())
            continue;
        out << w;
        shownInOrder(w, out);
    }
}

// A stop of the Tab key. Page scroll areas are not: the control inside that takes the focus is
// scrolled into view, and the page scrolls with the keys that reach it from there.
bool isTabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy()
        && !qobject_cast<const QScrollArea*>(w);
}

// Scrolls every scroll area around `w` so that it is in view, the innermost first.
void bringIntoView(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 16, 16);
}
} // namespace

WidgetNavigator::WidgetNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    setFocusPolicy(Qt::StrongFocus);
    // A focus that went nowhere (its control was deleted, or a click cleared it) comes back to the
    // top route, so that Tab and Esc keep working there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!QApplication::focusWidget() && QApplication::activeWindow() == window() && isVisible())
                    focusTop();
            },
            Qt::QueuedConnection);
    });
}

WidgetNavigator::~WidgetNavigator() = default;

WidgetNavigator* WidgetNavigator::of(const QObject* context)
{
    for (const QObject* o = context; o; o = o->parent())
        if (auto* nav = qobject_cast<const WidgetNavigator*>(o))
            return const_cast<WidgetNavigator*>(nav);
    return dynamic_cast<WidgetNavigator*>(Utiles::navigatorKey().currentState());
}

void WidgetNavigator::setPageBuilder(PageBuilder builder)
{
    pageBuilder() = std::move(builder);
}

QWidget* WidgetNavigator::buildPage(const QString& name, std::any arguments)
{
    const Route route = RouteGenerator::getRoute(RouteSettings { name, std::move(arguments) });
    QWidget* page = pageBuilder() ? pageBuilder()(route, this) : nullptr;
    if (!page)
        page = new QWidget(this);
    page->setParent(this);
    page->setProperty("routeName", name);
    return page;
}

void WidgetNavigator::pushEntry(Entry entry)
{
    parkFocus();
    if (entry.kind != Kind::page && entry.kind != Kind::overlay && entry.content)
        accessibility::setRole(entry.content, QAccessible::Dialog);
    m_entries.push_back(std::move(entry));
    layoutEntries();
    updateVisibility();
    focusTop();
    Q_EMIT routesChanged();
}

void WidgetNavigator::parkFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    if (!m_entries.empty() && m_entries.back().holder && m_entries.back().holder->isAncestorOf(focused))
        m_entries.back().focus = focused;
    setFocus(Qt::OtherFocusReason);
}

void WidgetNavigator::focusTop()
{
    if (m_entries.empty())
        return;
    Entry& top = m_entries.back();
    QWidget* focused = QApplication::focusWidget();
    if (!top.holder || (focused && (focused == top.holder || top.holder->isAncestorOf(focused))))
        return;
    const QPointer<QWidget> saved = std::exchange(top.focus, nullptr);
    if (saved && top.holder->isAncestorOf(saved) && saved->isVisible() && saved->isEnabled())
        saved->setFocus(Qt::OtherFocusReason);
    else if (top.content)
        top.content->setFocus(Qt::OtherFocusReason);
}

bool WidgetNavigator::focusNextPrevChild(bool next)
{
    QWidget* scope = m_entries.empty() ? nullptr : m_entries.back().holder.data();
    if (!scope)
        return QWidget::focusNextPrevChild(next);
    // Qt asks for the next control itself when the focused one is hidden (a page body rebuilt
    // around it); the focus then goes back to the route, unmarked, rather than to a control
    // that would show a ring nobody asked for.
    if (QWidget* focused = QApplication::focusWidget(); focused && !focused->isVisible()) {
        if (QWidget* content = m_entries.back().content)
            content->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QList<QWidget*> order;
    shownInOrder(scope, order);
    const int count = int(order.size());
    // Where the focus is now; from outside the route, Tab starts at its first control and
    // Shift+Tab at its last.
    QWidget* focused = QApplication::focusWidget();
    int at = -1;
    for (QWidget* w = focused; w && at < 0 && w != scope; w = w->parentWidget())
        at = int(order.indexOf(w));
    for (int step = 1; step <= count; ++step) {
        const int i = at < 0 ? (next ? step - 1 : count - step)
                             : ((at + (next ? step : -step)) % count + count) % count;
        QWidget* candidate = order[i];
        if (!isTabStop(candidate))
            continue;
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        bringIntoView(candidate);
        return true;
    }
    // Nothing in the route takes the focus: it stays where it is rather than leave the route.
    return true;
}

void WidgetNavigator::pushNamed(const QString& name, std::any arguments)
{
    QWidget* page = buildPage(name, std::move(arguments));
    pushEntry({ name, Kind::page, page, page, {} });
}

void WidgetNavigator::pushReplacementNamed(const QString& name, std::any arguments)
{
    QWidget* page = buildPage(name, std::move(arguments));
    if (!m_entries.empty())
        removeEntry(m_entries.size() - 1);
    pushEntry({ name, Kind::page, page, page, {} });
}

void WidgetNavigator::pushNamedAndRemoveAll(const QString& name, std::any arguments)
{
    QWidget* page = buildPage(name, std::move(arguments));
    while (!m_entries.empty())
        removeEntry(m_entries.size() - 1);
    pushEntry({ name, Kind::page, page, page, {} });
}

void WidgetNavigator::pushModal(const QString& name, QWidget* content, Kind kind, const ModalOptions& options)
{
    auto* barrier = new Barrier(options.barrierColor, this);
    barrier->setObjectName(QStringLiteral("barrier:") + name);
    auto* layout = new QVBoxLayout(barrier);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(barrier);
    if (kind == Kind::bottomSheet) {
        layout->addStretch(1);
        layout->addWidget(content);
    } else {
        layout->addStretch(1);
        layout->addWidget(content, 0, Qt::AlignHCenter);
        layout->addStretch(1);
    }
    QPointer<QWidget> guard(content);
    if (options.barrierDismissible)
        barrier->onOutsideClick = [this, guard] {
            if (guard)
                popRoute(guard);
        };
    content->setProperty("routeName", name);
    pushEntry({ name, kind, barrier, content, options });
}

void WidgetNavigator::removeEntry(size_t index)
{
    if (index + 1 == m_entries.size())
        parkFocus();
    Entry e = m_entries[index];
    m_entries.erase(m_entries.begin() + qsizetype(index));
    if (e.holder) {
        e.holder->hide();
        e.holder->deleteLater();
    }
}

void WidgetNavigator::pop()
{
    if (m_entries.size() <= 1)
        return;
    removeEntry(m_entries.size() - 1);
    updateVisibility();
    focusTop();
    Q_EMIT routesChanged();
}

void WidgetNavigator::popRoute(QWidget* content)
{
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].content == content) {
            while (m_entries.size() > i && m_entries.size() > 1)
                removeEntry(m_entries.size() - 1);
            updateVisibility();
            focusTop();
            Q_EMIT routesChanged();
            return;
        }
    }
}

void WidgetNavigator::removeRoute(QWidget* content)
{
    if (!content || m_entries.size() <= 1)
        return;
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].content == content) {
            removeEntry(i);
            updateVisibility();
            focusTop();
            Q_EMIT routesChanged();
            return;
        }
    }
}

bool WidgetNavigator::hasRoute(const QWidget* content) const
{
    return content && std::any_of(m_entries.begin(), m_entries.end(), [content](const Entry& e) {
               return e.content == content;
           });
}

void WidgetNavigator::maybePop()
{
    if (m_entries.empty() || m_entries.back().options.refusesBack)
        return;
    if (m_entries.back().kind == Kind::page)
        if (auto* page = dynamic_cast<HandlesBack*>(m_entries.back().content.data())) {
            page->handleBack();
            return;
        }
    pop();
}

QString WidgetNavigator::topRoute() const
{
    return m_entries.empty() ? QString() : m_entries.back().name;
}

QStringList WidgetNavigator::routeNames() const
{
    QStringList names;
    for (const auto& e : m_entries)
        names << e.name;
    return names;
}

QWidget* WidgetNavigator::topPage() const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->kind == Kind::page)
            return it->content;
    return nullptr;
}

QWidget* WidgetNavigator::topContent() const
{
    return m_entries.empty() ? nullptr : m_entries.back().content.data();
}

void WidgetNavigator::layoutEntries()
{
    for (auto& e : m_entries)
        if (e.holder)
            e.holder->setGeometry(rect());
}

void WidgetNavigator::updateVisibility()
{
    // The top page and every modal above it are visible; pages beneath the top page are hidden
    // (they keep their state).
    int topPageIndex = -1;
    for (int i = int(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[size_t(i)].kind == Kind::page) {
            topPageIndex = i;
            break;
        }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        auto& e = m_entries[size_t(i)];
        if (!e.holder)
            continue;
        const bool visible = i >= topPageIndex;
        e.holder->setVisible(visible);
        if (visible)
            e.holder->raise();
    }
}

void WidgetNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutEntries();
}

void WidgetNavigator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Left && event->modifiers() & Qt::AltModifier)
        || (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
        || event->key() == Qt::Key_Back) {
        maybePop();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WidgetNavigator::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

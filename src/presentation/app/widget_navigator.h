#pragma once

#include "core/routes/navigator.h"
#include "core/routes/route_generator.h"
#include "core/themes/app_colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// A page with a back rule of its own (the course page opens the layout when nothing lies beneath
// it): the navigator's back key asks the page instead of closing it.
class HandlesBack
{
public:
    virtual ~HandlesBack() = default;
    virtual void handleBack() = 0;
};

// The navigation stack inside the one window. Full pages cover the area; modal routes (dialogs,
// bottom sheets, the loading overlay) lie over the page beneath them on a dimming barrier.
//
// The keyboard stays on the top route: Tab and Shift+Tab go through its controls in reading order
// (each widget before its children, children in the order they were made) and wrap around inside
// it, so a dialog or a sheet keeps the keyboard until it closes; Esc closes the top route. A new
// route takes the focus, and a route uncovered again gets back the control that had it.
class WidgetNavigator : public QWidget, public Navigator
{
    Q_OBJECT
public:
    enum class Kind { page, dialog, bottomSheet, overlay };

    struct ModalOptions
    {
        bool barrierDismissible = true; // a tap outside closes it
        bool refusesBack = false; // the back key leaves it in place
        QColor barrierColor = AppColors::black(138);
    };

    explicit WidgetNavigator(QWidget* parent = nullptr);
    ~WidgetNavigator() override;

    void pushNamed(const QString& name, std::any arguments = {}) override;
    void pushReplacementNamed(const QString& name, std::any arguments = {}) override;
    void pushNamedAndRemoveAll(const QString& name, std::any arguments = {}) override;
    void pop() override;
    QString topRoute() const override;
    QStringList routeNames() const override;

    // Opens a modal route whose content is `content` (the navigator takes ownership).
    void pushModal(const QString& name, QWidget* content, Kind kind, const ModalOptions& options);
    // The back key (Esc, Alt+Left, Backspace outside a text field): closes the top route unless it
    // refuses back or it is the last one; a page that handles back decides for itself.
    void maybePop();
    // Closes the route that shows `content` (and everything above it), if it is on the stack.
    void popRoute(QWidget* content);
    // Closes only the route that shows `content`, wherever it lies; the routes above it stay.
    void removeRoute(QWidget* content);
    // Whether a route that shows `content` is on the stack.
    bool hasRoute(const QWidget* content) const;

    QWidget* topPage() const;
    QWidget* topContent() const;
    int depth() const { return int(m_entries.size()); }

    // The window's navigator (the one behind the navigator key); nullptr before the window exists.
    static WidgetNavigator* of(const QObject* context = nullptr);

    // Builds the page of a resolved route; the presentation layer installs the table of screens.
    using PageBuilder = std::function<QWidget*(const Route&, QWidget* parent)>;
    static void setPageBuilder(PageBuilder builder);

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QString name;
        Kind kind;
        QPointer<QWidget> holder; // the page itself, or the barrier around a modal's content
        QPointer<QWidget> content;
        ModalOptions options;
        // The control that had the focus when another route covered this one.
        QPointer<QWidget> focus = {};
    };

    QWidget* buildPage(const QString& name, std::any arguments);
    void pushEntry(Entry entry);
    void removeEntry(size_t index);
    void layoutEntries();
    void updateVisibility();
    // Takes the focus out of the routes before they are hidden or covered, so that Qt does not
    // move it on by itself; the top route's focus is remembered first.
    void parkFocus();
    void focusTop();

    std::vector<Entry> m_entries;
};

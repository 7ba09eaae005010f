#pragma once

#include "core/routes/route_names.h"

#include <QWidget>

class WidgetNavigator;
class AppResponsiveWrapper;

// The root view: the one window with the theme, the responsive wrapper, the navigator (whose first
// route is "splash") and the toast host over it. The application-wide state holders are created
// on first lookup (AppHolders) and live as long as the process.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    // Opens the initial route.
    void start(const QString& initialRoute = Routes::splash);
    WidgetNavigator* navigator() const { return m_navigator; }

    // Fonts, palette and application-wide style; called once before the first window.
    static void applyTheme();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WidgetNavigator* m_navigator = nullptr;
    AppResponsiveWrapper* m_wrapper = nullptr;
    class AppFeedback* m_feedback = nullptr;
};

#pragma once

// Header only: the fixture drives the real window (academy_ui), which the support library does not
// link; every test executable does.

#include "core/utils/localization.h"
#include "core/utils/utiles.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/snack_desgin.h"
#include "presentation/componants/toast_host.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "support/client_env.h"
#include "support/demo_account.h"
#include "support/demo_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <any>
#include <memory>

// The web engine (loaded by pages that show the web) shares the window's graphics contexts, which
// must be asked for before the application exists, as the client's main does.
inline const bool sharesGraphicsContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The messages of the snacks showing now, oldest first.
inline QStringList snackMessages()
{
    QStringList out;
    if (auto* host = ToastHost::instance())
        for (QWidget* w : host->toasts())
            if (auto* s = qobject_cast<SnackDesgin*>(w))
                out << s->message();
    return out;
}

// Whether `area` of `shot` holds a pixel far from `background` (something was painted there).
inline bool paintedIn(const QImage& shot, const QRect& area, const QColor& background)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue())
                > 96)
                return true;
        }
    return false;
}

// For a screenshots_data slot: one row, named by its number, per window width.
inline void addShotWidths(std::initializer_list<int> widths)
{
    QTest::addColumn<int>("width");
    for (int w : widths)
        QTest::addRow("%d", w) << w;
}

// The folder the screenshots go to (DARVEL_SHOTS_DIR), made when missing; empty when unset.
inline QString shotsDir()
{
    const QString dir = qEnvironmentVariable("DARVEL_SHOTS_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

// Declares `dir` as the screenshots' folder, or skips the test when none is asked for.
#define SHOTS_DIR_OR_SKIP(dir)                                                                               \
    const QString dir = shotsDir();                                                                          \
    if (dir.isEmpty())                                                                                       \
    QSKIP("set DARVEL_SHOTS_DIR to write the screenshots")

// What the screen tests share: the demo server for the whole run, a fresh client per test (its own
// data folder, globals and holders) and, when a test asks for it, the real window. A test class
// derives from it next to QObject and calls it from its initTestCase, init and cleanup slots.
class ScreenFixture
{
protected:
    // For initTestCase: the bundled pictures and fonts, the theme, and the server.
    [[nodiscard]] bool startServer()
    {
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
        return m_server.start();
    }

    // For init: a server without faults or logged requests, and a new client pointed at it.
    void newClient()
    {
        m_server.clearFaults();
        m_server.clearRequests();
        m_env = std::make_unique<ClientEnv>();
        m_env->setUp(m_server.apiBase());
    }

    // For init of the account pages: a new client in the default language whose device is
    // registered, as the splash leaves it, with the registration dropped from the log.
    [[nodiscard]] bool newClientWithDevice()
    {
        newClient();
        Localization::init();
        if (registerDevice().isEmpty())
            return false;
        m_server.clearRequests();
        return true;
    }

    // For cleanup: the window and the widgets it left for deletion go before the client's state.
    void closeClient()
    {
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_env.reset();
    }

    // A new window of `size`, shown; with a route, started there (and `argument`, when given, is
    // handed to that route as the only page).
    void openWindow(const QString& route = {}, std::any argument = {}, QSize size = QSize(1000, 800))
    {
        m_app = std::make_unique<MyApp>();
        m_app->resize(size);
        m_app->show();
        if (!route.isEmpty())
            m_app->start(route);
        if (argument.has_value())
            nav()->pushNamedAndRemoveAll(route, std::move(argument));
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    }

    // Signs the demo student in through the auth holder, as the sign-in page does, and drops the
    // sign-in from the server's log.
    void signInStudent()
    {
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
        m_server.clearRequests();
    }

    WidgetNavigator* nav() const { return m_app->navigator(); }
    QWidget* top() const { return nav()->topPage(); }

    // A widget of the top page by object name; a miss is reported with the route.
    template <class T> T* find(const QString& name) const
    {
        T* w = top()->findChild<T*>(name);
        if (!w)
            qWarning() << "not found on" << nav()->topRoute() << ":" << name;
        return w;
    }

    // The text field inside the account field named `name` on the top page.
    DefaultTextField* field(const QString& name) const
    {
        auto* f = find<AuthLoginField>(name);
        return f ? f->field() : nullptr;
    }

    void type(const QString& name, const QString& text)
    {
        DefaultTextField* f = field(name);
        QVERIFY2(f, qPrintable(name));
        QTest::keyClicks(f->lineEdit(), text);
    }

    // A click in the middle of `w`, which must be there and enabled. A widget inside a scroll area is
    // scrolled into view first, as a user would: the drag scroller hands a press on to the widget
    // under the pointer.
    void click(QWidget* w)
    {
        QVERIFY(w);
        QVERIFY(w->isEnabled());
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(w, 0, 0);
                break;
            }
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    void click(const QString& name) { click(find<QWidget>(name)); }

    DemoServer m_server;
    std::unique_ptr<ClientEnv> m_env;
    std::unique_ptr<MyApp> m_app;
};

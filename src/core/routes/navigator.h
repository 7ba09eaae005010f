#pragma once

#include <QString>
#include <QStringList>

#include <any>

// The navigation stack of the one window, reached by code without a view (the navigator key).
// Pages, dialogs, bottom sheets and the loading overlay are all routes on it.
class Navigator
{
public:
    virtual ~Navigator() = default;
    virtual void pushNamed(const QString& name, std::any arguments = {}) = 0;
    // Replaces the top route with a new one.
    virtual void pushReplacementNamed(const QString& name, std::any arguments = {}) = 0;
    // Opens the route and removes every route beneath it.
    virtual void pushNamedAndRemoveAll(const QString& name, std::any arguments = {}) = 0;
    // Closes the top route; the last route is never closed.
    virtual void pop() = 0;
    virtual QString topRoute() const = 0;
    // Names of the routes from the bottom of the stack to the top.
    virtual QStringList routeNames() const = 0;
};

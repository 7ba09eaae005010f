#pragma once

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"

#include <QString>

#include <any>

struct RouteSettings
{
    QString name;
    std::any arguments;
};

// A resolved route: which page to build and its argument, normalised (optional arguments get their
// defaults: the layout's tab index, the auth screen's tab, the course list's mode).
struct Route
{
    RouteSettings settings;
    RouteId id = RouteId::unknown;
    std::any argument;

    template <class T> const T* arg() const { return std::any_cast<T>(&argument); }
};

class RouteGenerator
{
public:
    // Writes "Route: " + name to the route log, then matches the name against the table.
    // A required argument that is missing or of another kind yields the unknown-route page.
    static Route getRoute(const RouteSettings& settings);
    static RouteId idOf(const QString& name);
};

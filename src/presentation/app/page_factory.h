#pragma once

#include "core/routes/route_generator.h"

class QWidget;

// The table of screens behind the route names: builds the page of a resolved route.
class PageFactory
{
public:
    static QWidget* build(const Route& route, QWidget* parent);
};

#include "presentation/app/page_factory.h"

#include "presentation/app/unknown_route_page.h"

QWidget* PageFactory::build(const Route& route, QWidget* parent)
{
    switch (route.id) {
    // Each screen joins this table when it is built; until then its route shows the unknown page.
    default:
        break;
    }
    return new UnknownRoutePage(parent);
}

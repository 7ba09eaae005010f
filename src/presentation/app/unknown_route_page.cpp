#include "presentation/app/unknown_route_page.h"

#include "presentation/app/ui_scale.h"

#include <QLabel>
#include <QVBoxLayout>

UnknownRoutePage::UnknownRoutePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unknownRoutePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    auto* bar = new QLabel(QStringLiteral("مسار غير موجود"), this);
    bar->setObjectName(QStringLiteral("appBarTitle"));
    ui::setFixedHeight(bar, 56);
    ui::setFont(bar, 20, 500);
    bar->setIndent(ui::dp(16));
    layout->addWidget(bar);

    auto* body = new QLabel(QStringLiteral("مسار غير موجود"), this);
    body->setObjectName(QStringLiteral("unknownRouteBody"));
    body->setAlignment(Qt::AlignCenter);
    ui::setFont(body, 17, 500);
    layout->addWidget(body, 1);
}

/*
 * Builds a plain white page with an app bar on top and the same message as bar title and centred
 * body text.
 */
#include "presentation/app/unknown_route_page.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/layout/app_bar_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kText = QStringLiteral("مسار غير موجود");
} // namespace

UnknownRoutePage::UnknownRoutePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unknownRoutePage"));
    // Without this a plain child widget does not paint its palette's window colour, and the white
    // below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::white());
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);
    // The bar of every secondary page, so a mouse user has the back arrow here too.
    m_bar = new AppBarWidget(kText, false, this);
    layout->addWidget(m_bar);

    auto* body = new QLabel(kText, this);
    body->setObjectName(QStringLiteral("unknownRouteBody"));
    body->setAlignment(Qt::AlignCenter);
    ui::setFont(body, 17, 500);
    // Stretch 1 gives the label the height left under the bar.
    layout->addWidget(body, 1);
}

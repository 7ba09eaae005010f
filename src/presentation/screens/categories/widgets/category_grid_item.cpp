/*
 * Builds one tappable category cell, with a picture of fixed height above a name of at most two
 * lines, and paints the rounded outline behind them.
 */
#include "presentation/screens/categories/widgets/category_grid_item.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/shared/tap_handler.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kPictureHeight = 80;
constexpr double kRadius = 12;
} // namespace

// Keeps its own copy of the category, so the cell does not depend on the caller's list staying
// unchanged.
CategoryGridItem::CategoryGridItem(const Categories& category, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_category(category)
{
    setObjectName(QStringLiteral("categoryGridItem"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 8);
    ui::setSpacing(column, 8);
    auto* picture
        = new NetworkImagesWidgets(AppConfiguration::mediaUrl(m_category.imageUrl.value_or(QString())), -1,
                                   kPictureHeight, NetworkImagesWidgets::Fit::fitWidth, this);
    picture->setObjectName(QStringLiteral("categoryPicture"));
    picture->setCornerRadius(8);
    column->addWidget(picture);
    m_name = new CustomText(m_category.name.value_or(QStringLiteral("--")), TextStyleEnum::normal, this);
    m_name->setObjectName(QStringLiteral("categoryName"));
    m_name->setFontSize(14);
    m_name->setFontWeight(600);
    m_name->setMaxLines(2);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_name, 1);
    // Attached after the label is filled, because the handler's name is read from it here, once.
    TapHandler::attach(this, std::move(onTap), { .name = m_name->text() });
}

QString CategoryGridItem::nameText() const
{
    return m_name->text();
}

void CategoryGridItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At least one pixel, so the outline does not thin away at small scales.
    const double pen = qMax(1.0, ui::dpf(1));
    p.setPen(QPen(AppColors::primiry(), pen));
    p.setBrush(AppColors::white());
    const double r = ui::dpf(kRadius);
    // A stroke is centred on its path, so the rectangle is drawn in by half the pen: with a pen of
    // 2 it shrinks by 1 on each side and the whole line stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), r, r);
}

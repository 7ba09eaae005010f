#include "presentation/screens/home/widgets/new_categories_list.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/home/widgets/new_category_item.h"
#include "presentation/shared/horizontal_scroll_area.h"
#include "presentation/shared/open_course.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace {
constexpr double kHeight = 100;
constexpr double kTileWidth = 70;

} // namespace

NewCategoriesList::NewCategoriesList(QWidget* parent) : QWidget(parent), m_cubit(HomePageCubit::get(parent))
{
    setObjectName(QStringLiteral("newCategoriesList"));
    ui::setFixedHeight(this, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_placeholder = new CustomText(QStringLiteral("Loading categories..."), TextStyleEnum::normal, this);
    m_placeholder->setObjectName(QStringLiteral("categoriesPlaceholder"));
    m_placeholder->setFontSize(14);
    m_placeholder->setTextColor(AppColors::greyShade(500));
    m_placeholder->setAlignment(Qt::AlignCenter);
    column->addWidget(m_placeholder);

    m_scroll = new HorizontalScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("categoriesScroll"));
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(m_stripLayout, 8);
    m_scroll->setWidget(m_strip);
    column->addWidget(m_scroll);

    connect(&m_cubit, &CubitBase::changed, this, &NewCategoriesList::rebuild);
    rebuild();
}

QList<QWidget*> NewCategoriesList::items() const
{
    QList<QWidget*> out;
    if (m_scroll->isHidden())
        return out;
    for (int i = 0; i < m_stripLayout->count(); ++i)
        if (QWidget* w = m_stripLayout->itemAt(i)->widget())
            out << w;
    return out;
}

void NewCategoriesList::rebuild()
{
    const std::vector<Categories>& categories = m_cubit.categories;
    const bool empty = categories.empty();
    m_placeholder->setVisible(empty);
    m_scroll->setVisible(!empty);
    if (m_built && categories == m_shown)
        return;
    m_built = true;
    m_shown = categories;
    while (QLayoutItem* item = m_stripLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Categories& category : m_shown) {
        auto open = [category] { openCategoryCourses(category); };
        auto* tile = new NewCategoryItem(category.name.value_or(QString()), category.imageUrl, open, m_strip);
        ui::setFixedWidth(tile, kTileWidth);
        m_stripLayout->addWidget(tile);
    }
    m_stripLayout->addStretch(1);
}

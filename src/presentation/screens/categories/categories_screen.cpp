/*
 * Lays out the categories page: a top bar, two headings and an area that switches between
 * placeholder cells, an error view and the real grid. The screen creates its own holder, offers it
 * to the widgets below it and listens to its changes. Each change goes through onState, which sets
 * the area's flags and refills the grid from the holder's list once there is neither an error nor
 * a load under way. The load starts last, when the area and the connection are ready for its first
 * state.
 */
#include "presentation/screens/categories/categories_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/categories/cubit/categories_cubit.h"
#include "presentation/screens/categories/widgets/category_grid_item.h"
#include "presentation/screens/categories/widgets/cell_grid.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/open_course.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The white top bar with a slight elevation.
class CategoriesBar : public QWidget
{
public:
    // The height includes the shadow strip painted at the bottom; the row's bottom margin of 3
    // units keeps the buttons and title clear of it.
    explicit CategoriesBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("categoriesAppBar"));
        ui::setFixedHeight(this, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int shadow = ui::dp(3);
        p.fillRect(QRect(0, 0, width(), height() - shadow), AppColors::white());
        // At scale 1 the bar is 60 high: white fills rows 0 to 56, and the last 3 fade from alpha
        // 28 to nothing.
        QLinearGradient g(0, height() - shadow, 0, height());
        g.setColorAt(0, AppColors::black(28));
        g.setColorAt(1, AppColors::black(0));
        p.fillRect(QRect(0, height() - shadow, width(), shadow), g);
    }
};

// A placeholder cell while the categories load: a light grey rounded box with a progress ring.
QWidget* loadingCell()
{
    // Made without a parent; CellGrid::addCell adopts it.
    auto* cell = new RoundedBox(AppColors::greyShade(200), 12);
    auto* layout = new QVBoxLayout(cell);
    layout->addWidget(new CircularProgressIndicator(cell), 0, Qt::AlignCenter);
    return cell;
}

// Wraps content so that it takes the viewport's width and scrolls only vertically. The stretch
// beneath takes spare height, so a short grid stays at the top instead of being pulled apart.
QScrollArea* scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the inner widget fills itself, which lets the page's background
    // show through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    column->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}
} // namespace

CategoriesScreen::CategoriesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoriesScreen"));
    setAutoFillBackground(true);
    m_cubit = new CategoriesCubit(this);
    // Offered before the widgets below are made, so a lookup from one of them can find it.
    holders::provide(this, m_cubit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new CategoriesBar(this);
    auto* barRow = new QHBoxLayout(bar);
    ui::setMargins(barRow, 8, 0, 8, 3);
    auto* back = bar_buttons::back(QStringLiteral("categoriesBack"), AppColors::black(), bar);
    auto* title = new CustomText(QStringLiteral("التصنيفات"), TextStyleEnum::normal, bar);
    title->setObjectName(QStringLiteral("categoriesTitle"));
    title->setFontSize(18);
    title->setFontWeight(700);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(back);
    barRow->addWidget(title, 1);
    // Balances the back button so the title sits in the middle of the bar.
    ui::addSpace(barRow, 44);
    column->addWidget(bar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    ui::setMargins(bodyLayout, 16);
    ui::setSpacing(bodyLayout, 8);
    auto* heading = new CustomText(QStringLiteral("استكشف جميع التصنيفات"), TextStyleEnum::normal, body);
    heading->setObjectName(QStringLiteral("categoriesHeading"));
    heading->setFontSize(22);
    heading->setFontWeight(700);
    heading->setTextColor(AppColors::greyShade(800));
    auto* subheading = new CustomText(QStringLiteral("اختر التصنيف المناسب لك وابدأ رحلة التعلم"),
                                      TextStyleEnum::normal, body);
    subheading->setObjectName(QStringLiteral("categoriesSubheading"));
    subheading->setFontSize(14);
    subheading->setTextColor(AppColors::greyShade(600));
    bodyLayout->addWidget(heading);
    bodyLayout->addWidget(subheading);
    ui::addSpace(bodyLayout, 8);

    // Eight placeholders in two columns make four rows; an aspect of 1.2 makes each cell wider
    // than it is high, 120 by 100 for instance.
    auto* loadingGrid = new CellGrid(2, 16, 1.2);
    loadingGrid->setObjectName(QStringLiteral("categoriesLoadingGrid"));
    for (int i = 0; i < 8; ++i)
        loadingGrid->addCell(loadingCell());
    m_grid = new CellGrid(3, 16, 1.0);
    m_grid->setObjectName(QStringLiteral("categoriesGrid"));
    m_area = new LoadingAndError(scrolling(m_grid), scrolling(loadingGrid), body);
    m_area->setObjectName(QStringLiteral("categoriesArea"));
    bodyLayout->addWidget(m_area, 1);
    column->addWidget(body, 1);

    connect(m_cubit, &CubitBase::changed, this, &CategoriesScreen::onState);
    // The initial state is neither error nor loading, so this shows the real grid, still empty,
    // until the load reports its first state.
    onState();
    m_cubit->getCategories();
}

CategoriesScreen::~CategoriesScreen()
{
    // The holder is a child and is freed later, by the base destructor; closing it comes first,
    // while the screen's own members still exist.
    m_cubit->close();
}

void CategoriesScreen::onState()
{
    const auto& state = m_cubit->state();
    const bool error = state.is<GetCategoriesErrorState>();
    const bool loading = state.is<GetCategoriesLoadingState>();
    m_area->setFlags(error, loading);
    // Returns before the grid is touched, so cells from an earlier load stay in place behind the
    // loading or error view.
    if (error || loading)
        return;
    // Emptied first, since a further change would otherwise add the same categories again.
    m_grid->clear();
    // The tap handler captures its own copy of the category, because the holder replaces its list
    // on the next load.
    for (const Categories& category : m_cubit->categories)
        m_grid->addCell(new CategoryGridItem(category, [category] { openCategoryCourses(category); }));
}

#include "presentation/screens/home/widgets/instructors_list.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/home/widgets/instructor_card.h"
#include "presentation/shimmers/instructor_shimmer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr double kRowHeight = 150;
} // namespace

InstructorsList::InstructorsList(QWidget* parent) : HomeRow(kRowHeight, parent)
{
    setObjectName(QStringLiteral("instructorsList"));
    init();
}

QWidget* InstructorsList::makeShimmer(QWidget* parent) const
{
    return new InstructorShimmer(parent);
}

int InstructorsList::itemCount() const
{
    return int(m_instructors.size());
}

bool InstructorsList::itemsChanged()
{
    const auto& model = cubit().homeModel;
    std::vector<Instructor> now
        = model && model->instructors ? *model->instructors : std::vector<Instructor> {};
    if (now == m_instructors)
        return false;
    m_instructors = std::move(now);
    return true;
}

QWidget* InstructorsList::makeItem(int index, QWidget* parent) const
{
    return new InstructorCard(m_instructors[index], parent);
}

QWidget* InstructorsList::makeEmptyView(QWidget* parent) const
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("emptyInstructors"));
    auto* column = new QVBoxLayout(view);
    ui::setSpacing(column, 8);
    column->addStretch(1);
    auto* icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    const qreal dpr = view->devicePixelRatioF();
    QPixmap pm
        = AppIcons::pixmap(QStringLiteral("person_off"), AppColors::greyShade(500), qRound(ui::dp(40) * dpr));
    pm.setDevicePixelRatio(dpr);
    icon->setPixmap(pm);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new CustomText(QStringLiteral("لا يوجد مدربين متاحين حالياً"), TextStyleEnum::normal, view);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setFontSize(16);
    text->setTextColor(AppColors::greyShade(600));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    return view;
}

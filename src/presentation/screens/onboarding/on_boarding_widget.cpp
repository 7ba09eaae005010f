/*
 * Stacks a picture, a title and a wrapped text in one column, with the texts translated once, when
 * the page is built. The picture is the only stretching item, so it absorbs every change in
 * height.
 */
#include "presentation/screens/onboarding/on_boarding_widget.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/fitted_picture.h"

#include <QBoxLayout>

namespace {
// The page's picture takes the room left by the texts; 200 points square when there is room.
class OnBoardingPicture : public FittedPicture
{
public:
    OnBoardingPicture(const QString& path, QWidget* parent) : FittedPicture(path, parent)
    {
        setObjectName(QStringLiteral("onBoardingPicture"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A minimum above zero overrides the minimum size hint in Qt layouts, so the picture can
        // shrink to almost nothing before the texts lose room.
        setMinimumHeight(1);
    }
    // Only the preferred size; the expanding policy lets the picture grow past it.
    QSize sizeHint() const override { return QSize(ui::dp(200), ui::dp(200)); }
};
} // namespace

OnBoardingWidget::OnBoardingWidget(const OnBoardingModel& page, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onBoardingWidget"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 20, 0, 20, 0);
    ui::setSpacing(column, 0);
    column->addWidget(new OnBoardingPicture(page.image, this), 1);
    ui::addSpace(column, 20);
    auto* title = new CustomText(Localization::tr(page.title), TextStyleEnum::normal, this);
    title->setObjectName(QStringLiteral("onBoardingTitle"));
    title->setTextColor(AppColors::primiry());
    title->setFontSize(20);
    title->setFontWeight(400);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    ui::addSpace(column, 8);
    auto* body = new CustomText(Localization::tr(page.body), TextStyleEnum::normal, this);
    body->setObjectName(QStringLiteral("onBoardingText"));
    body->setFontSize(16);
    body->setFontWeight(500);
    body->setAlignment(Qt::AlignCenter);
    // Wrapping makes the height depend on the width, so a narrow page takes height from the
    // picture.
    body->setWordWrap(true);
    column->addWidget(body);
    ui::addSpace(column, 10);
}

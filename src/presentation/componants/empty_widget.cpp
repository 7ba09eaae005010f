/*
 * Builds a static placeholder column of a picture over a translated caption. Everything is made
 * once in the constructor; afterwards only the caption can be reached, through label().
 */
#include "presentation/componants/empty_widget.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/fitted_picture.h"

#include <QVBoxLayout>

EmptyWidget::EmptyWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picture = new FittedPicture(QStringLiteral(":/assets/images/empty.png"), this);
    picture->setObjectName(QStringLiteral("emptyPicture"));
    ui::setFixedSize(picture, 150, 150);

    // Made without a parent: adding it to the layout below hands it to this widget, which then
    // deletes it with its other children.
    m_label = new CustomText(Localization::tr(QStringLiteral("لا يوجد بيانات")));
    m_label->setObjectName(QStringLiteral("emptyText"));
    m_label->setTextColor(AppColors::primiry());
    m_label->setFontSize(24);
    m_label->setFontWeight(700);
    m_label->setAlignment(Qt::AlignCenter);

    // This stretch and the equal one at the end share the spare height, so picture and caption
    // stay centred as one group.
    layout->addStretch(1);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    ui::addSpace(layout, 30);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

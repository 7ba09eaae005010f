/*
 * Chooses between two pages in its constructor. With an id it is only a frame without margins
 * around MentorDetailsScreen; without one it builds a bar and a centred message, and no holder is
 * made, so no request starts.
 */
#include "presentation/screens/mentor_details/mentor_detail_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/mentor_details/mentor_details_screen.h"
#include "presentation/shared/page_start.h"

#include <QVBoxLayout>

MentorDetailScreen::MentorDetailScreen(const std::optional<QString>& instructorId, QWidget* parent)
    : QWidget(parent)
{
    if (instructorId) {
        auto* column = new QVBoxLayout(this);
        ui::setMargins(column, 0);
        m_details = new MentorDetailsScreen(*instructorId, this);
        column->addWidget(m_details);
        setObjectName(QStringLiteral("mentorDetailScreen"));
        // Leaves before startPage, since the inner screen sets up its own bar and background. Past
        // this point m_details stays null.
        return;
    }
    auto* bar = new AppBarWidget(QStringLiteral("خطأ"), false, this);
    QVBoxLayout* column = startPage(this, QStringLiteral("mentorDetailScreen"), AppColors::white(), bar);
    auto* text
        = CustomText::styled(QStringLiteral("معرف المحاضر مطلوب"), 17, 500, AppColors::greyShade(800), this);
    text->setObjectName(QStringLiteral("mentorIdRequired"));
    text->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
}

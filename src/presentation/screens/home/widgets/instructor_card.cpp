#include "presentation/screens/home/widgets/instructor_card.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/ringed_avatar.h"
#include "presentation/shared/tap_handler.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kWidth = 140;
constexpr double kCircle = 60;

} // namespace

InstructorCard::InstructorCard(const Instructor& instructor, QWidget* parent)
    : QWidget(parent), m_instructor(instructor)
{
    setObjectName(QStringLiteral("instructorCard"));
    ui::setFixedWidth(this, kWidth);
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 4, 8, 4, 4);
    ui::setSpacing(column, 8);
    const QString image = m_instructor.image.value_or(QString());
    auto* avatar = new RingedAvatar(image.isEmpty() ? QString() : AppConfiguration::mediaUrl(image),
                                    { .circle = kCircle, .ring = 2, .icon = 30, .ringOpacity = 0.3 }, this);
    avatar->setObjectName(QStringLiteral("instructorAvatar"));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    m_name
        = new CustomText(m_instructor.name.value_or(QStringLiteral("Unknown")), TextStyleEnum::normal, this);
    m_name->setObjectName(QStringLiteral("instructorName"));
    m_name->setFontSize(14);
    m_name->setFontWeight(700);
    m_name->setMaxLines(2);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_name);
    column->addStretch(1);
    // Without an identifier there is nothing to open: the card is then only read, not pressed.
    if (m_instructor.id)
        TapHandler::attach(this, [this] { open(); }, { .name = m_name->text() });
}

QString InstructorCard::nameText() const
{
    return m_name->text();
}

void InstructorCard::open() const
{
    if (!m_instructor.id)
        return;
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::mentorDetails, MentorDetailsArgs { m_instructor.id });
}

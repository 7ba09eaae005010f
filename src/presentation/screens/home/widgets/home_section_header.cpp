/*
 * Builds a section's heading row: the title at the start and a "more" link with an arrow at the
 * far end. The whole link, text and arrow together, is one tap target that runs the callback, and
 * its accessible name joins the link text with the section title.
 */
#include "presentation/screens/home/widgets/home_section_header.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/shared/tap_handler.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QColor kLinkBlue(0x21, 0x96, 0xf3);
constexpr double kArrow = 12;
} // namespace

// The callback is moved into the tap handler, so the header keeps no copy. The title is used
// twice: as the heading and in the link's accessible name.
HomeSectionHeader::HomeSectionHeader(const QString& title, std::function<void()> onMore, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 0, 8, 0, 8);
    ui::setSpacing(row, 4);

    m_title = new CustomText(title, TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setFontSize(18);
    m_title->setFontWeight(700);
    row->addWidget(m_title);
    row->addStretch(1);

    m_more = new QWidget(this);
    m_more->setObjectName(QStringLiteral("sectionMore"));
    auto* link = new QHBoxLayout(m_more);
    link->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(link, 4);
    auto* label = new CustomText(QStringLiteral("عرض المزيد"), TextStyleEnum::normal, m_more);
    label->setObjectName(QStringLiteral("sectionMoreText"));
    label->setFontSize(14);
    label->setTextColor(kLinkBlue);
    auto* arrow = new QLabel(m_more);
    arrow->setObjectName(QStringLiteral("sectionMoreArrow"));
    // Kept as a lambda because the pixmap has a fixed size and must be drawn again when the
    // interface scale changes.
    auto paintArrow = [arrow] {
        const qreal dpr = arrow->devicePixelRatioF();
        // Forward follows the reading direction: towards the left in Arabic.
        const QString icon = arrow->layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                         : QStringLiteral("chevron_right");
        // Drawn in device pixels and then marked with the ratio, so it stays sharp at its logical
        // size: 12 units at scale 1 and ratio 2 give a 24-pixel image shown 12 wide.
        QPixmap pm = AppIcons::pixmap(icon, kLinkBlue, qRound(ui::dp(kArrow) * dpr));
        pm.setDevicePixelRatio(dpr);
        arrow->setPixmap(pm);
    };
    paintArrow();
    // With the arrow as context, the connection ends when the label is destroyed, so the captured
    // pointer is not used after that.
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, arrow, paintArrow);
    link->addWidget(label);
    link->addWidget(arrow);
    row->addWidget(m_more);
    // Four headers say "عرض المزيد"; the section's title tells a screen reader which one this is.
    TapHandler::attach(
        m_more, std::move(onMore),
        { .name = label->text() + QStringLiteral(": ") + title, .role = QAccessible::Link, .ringRadius = 6 });
}

QString HomeSectionHeader::title() const
{
    return m_title->text();
}

/*
 * Builds the head card of an instructor's page from one Instructor: the avatar, the name, the
 * biography and three figures in a row. The values are read once, in the constructor, so changed
 * details need a new section. The labels are kept as members, and the text getters read back from
 * them what is displayed. The white card and its shadow are painted by the section itself, beneath
 * its child widgets.
 */
#include "presentation/screens/mentor_details/widgets/mentor_info_section.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "data/sources/images/image_cache.h"
#include "domain/models/instructors/instructor_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"
#include "presentation/componants/ringed_avatar.h"
#include "presentation/screens/auth/icon_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kCircle = 100;
constexpr double kRing = 3;
constexpr double kRadius = 16;

// The primary colour at an alpha from 0 to 255: the 70 of a figure's border is about 27 percent
// opaque, the 14 of its fill about 5.
QColor tint(int alpha)
{
    QColor c = AppColors::primiry();
    c.setAlpha(alpha);
    return c;
}

// A figure: the icon in the primary colour, the value in bold and the label in small grey type, in
// a box lightly tinted with a thin border of the primary colour.
class StatCard : public QWidget
{
public:
    StatCard(const QString& label, const QString& value, const QString& icon, QWidget* parent)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        ui::setMargins(column, 16, 10, 16, 10);
        ui::setSpacing(column, 4);
        column->addWidget(new IconView(icon, AppColors::primiry(), 24, this), 0, Qt::AlignHCenter);
        m_value = CustomText::styled(value, 17, 700, AppColors::greyShade(900), this);
        m_value->setAlignment(Qt::AlignCenter);
        column->addWidget(m_value, 0, Qt::AlignHCenter);
        auto* caption = CustomText::styled(label, 12, 500, AppColors::greyShade(600), this);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        // Keeps the boxes from shrinking around short values, so a figure of one digit still gets
        // a box 96 wide.
        ui::setMinimumWidth(this, 96);
    }
    CustomText* value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(tint(70), 1));
        p.setBrush(tint(14));
        const double radius = ui::dpf(12);
        // The pen is 1 wide and centred on the outline, so half a pixel is taken off each side. In
        // a box 100 wide the outline runs from 0.5 to 99.5 and the border stays whole inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    CustomText* m_value;
};
} // namespace

MentorInfoSection::MentorInfoSection(const Instructor& instructor, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mentorInfoSection"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 20, 20, 20, 20);
    ui::setSpacing(column, 10);

    const QString image = instructor.image.value_or(QString());
    // A missing picture and an empty one are treated alike: the avatar gets an empty address
    // instead of one built from an empty path.
    auto* avatar = new RingedAvatar(image.isEmpty() ? QString() : AppConfiguration::mediaUrl(image),
                                    { .circle = kCircle, .ring = kRing, .icon = 50, .ringOpacity = 1 }, this);
    avatar->setObjectName(QStringLiteral("mentorAvatar"));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    m_name = CustomText::styled(instructor_texts::detailsName(instructor), 22, 700, AppColors::greyShade(900),
                                this);
    m_name->setObjectName(QStringLiteral("mentorName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    column->addWidget(m_name);

    const QString bio = instructor.bio.value_or(QString());
    m_bio = CustomText::styled(bio, 14, 400, AppColors::greyShade(600), this);
    m_bio->setObjectName(QStringLiteral("mentorBio"));
    m_bio->setAlignment(Qt::AlignCenter);
    m_bio->setWordWrap(true);
    m_bio->setMaxLines(3);
    // A hidden label takes no room in the column, so an instructor without a biography leaves no
    // gap. bioText relies on this flag too.
    m_bio->setVisible(!bio.isEmpty());
    column->addWidget(m_bio);

    auto* figures = new QHBoxLayout;
    ui::setSpacing(figures, 12);
    // With the stretch after each card this makes four equal ones, which spread the three cards
    // evenly and keep the middle one centred when the cards are equally wide.
    figures->addStretch(1);
    const struct
    {
        QString label, value, icon;
    } stats[] = {
        { QStringLiteral("الدورات"), instructor_texts::countText(instructor.coursesCount),
          QStringLiteral("menu_book") },
        { QStringLiteral("الطلاب"), instructor_texts::countText(instructor.studentsCount),
          QStringLiteral("people") },
        { QStringLiteral("التقييم"), instructor_texts::ratingText(instructor.rating),
          QStringLiteral("star") },
    };
    for (const auto& s : stats) {
        auto* card = new StatCard(s.label, s.value, s.icon, this);
        card->setObjectName(QStringLiteral("mentorFigure"));
        // Kept in the order of the table above, which is the order figureTexts returns: courses,
        // students, rating.
        m_figures << card->value();
        figures->addWidget(card);
        figures->addStretch(1);
    }
    column->addLayout(figures);
}

QString MentorInfoSection::nameText() const
{
    return m_name->text();
}

QString MentorInfoSection::bioText() const
{
    // isHidden is true only for a label hidden on purpose. isVisible would also be false while the
    // page itself is not on screen, and the biography would then read as empty.
    return m_bio->isHidden() ? QString() : m_bio->text();
}

QStringList MentorInfoSection::figureTexts() const
{
    QStringList out;
    for (const CustomText* t : m_figures)
        out << t->text();
    return out;
}

void MentorInfoSection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is smaller than the widget because painting is clipped to it and the shadow needs
    // room, most of it below. At scale 1 a widget of 300 by 200 gets a card of 292 by 192 starting
    // at (4, 2).
    const QRectF card = QRectF(rect()).adjusted(ui::dpf(4), ui::dpf(2), -ui::dpf(4), -ui::dpf(6));
    const double radius = ui::dpf(kRadius);
    // Painted first, so that the white card covers the part of the shadow beneath it.
    ui::paintElevation(p, card, radius, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::white());
    p.drawRoundedRect(card, radius, radius);
}

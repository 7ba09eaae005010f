#include "presentation/screens/course_details/widgets/expand_card_in_side.h"

#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/shared/tap_handler.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr double kRadius = 12;

// The header's background: the primary colour with the card's top corners, and the bottom corners
// too while the card is closed.
class HeaderStrip : public QWidget
{
public:
    HeaderStrip(const bool& expanded, QWidget* parent) : QWidget(parent), m_expanded(expanded) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ui::dpf(kRadius);
        QPainterPath path;
        // Winding, so that the square bottom added while open fills rather than cuts the rounded one.
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(QRectF(rect()), r, r);
        if (m_expanded)
            path.addRect(QRectF(0, height() / 2.0, width(), height() / 2.0));
        p.fillPath(path.simplified(), AppColors::primiry());
    }

private:
    const bool& m_expanded;
};
} // namespace

ExpandCardInSide::ExpandCardInSide(const QString& title, QWidget* body, bool expanded,
                                   std::function<void(bool)> onExpansionChanged, QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_expanded(expanded),
      m_onExpansionChanged(std::move(onExpansionChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HeaderStrip(m_expanded, this);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    auto* row = new QHBoxLayout(m_header);
    ui::setMargins(row, 16, 12, 16, 12);
    ui::setSpacing(row, 8);
    auto* text = CustomText::styled(title, 15, 700, AppColors::white());
    text->setObjectName(QStringLiteral("sectionTitle"));
    row->addWidget(text, 1);
    m_arrow = new IconView(QString(), AppColors::white(), 24, m_header);
    row->addWidget(m_arrow);
    // Inside a scrolling list the card keeps its header's height however little room is left.
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(m_header);
    TapHandler::attach(m_header, [this] { toggle(); }, { .name = title, .ringRadius = kRadius });

    m_body = body ? body : new QWidget;
    m_body->setParent(this);
    auto* bodyBox = new QVBoxLayout;
    ui::setMargins(bodyBox, 0, 8, 0, 0);
    bodyBox->addWidget(m_body);
    column->addLayout(bodyBox);
    m_body->setVisible(m_expanded);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(fadeMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_fade)
            m_fade->setOpacity(v.toDouble());
    });
    // The effect lives only while the body fades: a settled body paints as any other widget (an
    // effect left on it would paint a stale picture of it inside the scrolling list).
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_body->setGraphicsEffect(nullptr);
        m_fade = nullptr;
    });
    updateHeader();
}

bool ExpandCardInSide::isBodyShown() const
{
    return !m_body->isHidden();
}

void ExpandCardInSide::toggle()
{
    setExpanded(!m_expanded);
    if (m_onExpansionChanged)
        m_onExpansionChanged(m_expanded);
}

void ExpandCardInSide::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    const quint64 flip = ++m_flip;
    updateHeader();
    if (expanded) {
        m_body->show();
        fadeTo(1);
    } else {
        fadeTo(0);
        // The body leaves the layout once it has faded out, unless the card was opened again.
        Clock::instance().singleShot(fadeMs, this, [this, flip] {
            if (flip == m_flip && !m_expanded)
                m_body->hide();
        });
    }
    update();
}

void ExpandCardInSide::fadeTo(double opacity)
{
    const double from = m_fade ? m_fade->opacity() : (opacity > 0 ? 0.0 : 1.0);
    m_animation->stop();
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_body);
        m_body->setGraphicsEffect(m_fade);
    }
    m_fade->setOpacity(from);
    m_animation->setStartValue(from);
    m_animation->setEndValue(opacity);
    m_animation->start();
}

void ExpandCardInSide::updateHeader()
{
    m_arrow->setIconName(m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    if (TapHandler* tap = TapHandler::of(m_header))
        tap->setDescription(m_expanded ? QStringLiteral("مفتوح") : QStringLiteral("مغلق"));
    m_header->update();
}

void ExpandCardInSide::paintEvent(QPaintEvent*)
{
    if (!m_expanded)
        return;
    // The open card: a light frame around the header and the body.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(kRadius);
    p.setPen(QPen(AppColors::lightGrey(), 1));
    p.setBrush(AppColors::white());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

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
#include "presentation/shared/tap_handler.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kWidth = 140;
constexpr double kCircle = 60;

// The instructor's picture cropped to a circle with a primary-coloured ring; a light grey disc
// while it loads, the person icon when there is no picture or it fails.
class InstructorAvatar : public QWidget
{
public:
    InstructorAvatar(const QString& url, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("instructorAvatar"));
        ui::setFixedSize(this, kCircle, kCircle);
        if (url.isEmpty()) {
            m_state = State::failed;
            return;
        }
        const QImage cached = ImageCache::instance().cached(url);
        if (!cached.isNull()) {
            m_image = cached;
            m_state = State::loaded;
            return;
        }
        QPointer<InstructorAvatar> self(this);
        ImageCache::instance().load(url, this, [self](const QImage& image) {
            if (!self)
                return;
            self->m_image = image;
            self->m_state = image.isNull() ? State::failed : State::loaded;
            self->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor tint = AppColors::primiry();
        tint.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(r);
        const qreal ring = qMax(1.0, ui::dpf(2));
        const QRectF inner = r.adjusted(ring, ring, -ring, -ring);
        QPainterPath circle;
        circle.addEllipse(inner);
        if (m_state == State::loaded) {
            p.save();
            p.setClipPath(circle);
            const QSizeF scaled = QSizeF(m_image.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(inner.center().x() - scaled.width() / 2,
                                inner.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
            p.drawImage(target, m_image);
            p.restore();
        } else if (m_state == State::loading) {
            p.fillPath(circle, AppColors::greyShade(200));
        } else {
            const int side = ui::dp(30);
            const qreal dpr = devicePixelRatioF();
            p.drawPixmap(
                QRect((width() - side) / 2, (height() - side) / 2, side, side),
                AppIcons::pixmap(QStringLiteral("person"), AppColors::primiry(), qRound(side * dpr)));
        }
        QColor ringColor = AppColors::primiry();
        ringColor.setAlphaF(0.3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ringColor, ring));
        p.drawEllipse(r.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }

private:
    enum class State { loading, loaded, failed };
    State m_state = State::loading;
    QImage m_image;
};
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
    column->addWidget(
        new InstructorAvatar(image.isEmpty() ? QString() : AppConfiguration::mediaUrl(image), this), 0,
        Qt::AlignHCenter);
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

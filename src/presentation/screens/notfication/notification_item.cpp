/*
 * Shows one notification as a widget: a layout places the bell, texts and date, while the card and
 * its stripe are painted behind them. The close button stands outside the layout, so placeClose
 * moves it after each resize and scale change. A click on it asks for confirmation and then hands
 * the identifier to the callback given at construction.
 */
#include "presentation/screens/notfication/notification_item.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/over_lays.h"
#include "presentation/screens/auth/icon_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kStripe = 10;
constexpr double kRadius = 10;
constexpr double kClose = 28;
constexpr double kCloseIcon = 18;

CustomText* styledText(const QString& value, double size, int weight, const QColor& color, QWidget* parent)
{
    auto* t = new CustomText(value, TextStyleEnum::normal, parent);
    t->setFontSize(size);
    t->setFontWeight(weight);
    t->setTextColor(color);
    return t;
}
} // namespace

NotificationItem::NotificationItem(const DataNotfiy& notification, const QString& date,
                                   std::function<void(QWidget*, const QString&)> onDelete, QWidget* parent)
    : QWidget(parent), m_notification(notification), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("notificationItem"));
    setProperty("notificationId", notification.id.value_or(QString()));
    ui::setFixedHeight(this, heightUnits);

    // A notification without data gets an empty content, so the title and body below become empty
    // texts rather than needing checks.
    const NotificationData content = notification.data.value_or(NotificationData {});

    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 0, 8, 0, 8);
    ui::setSpacing(row, 12);
    // The stripe's room and a gap at the start edge (a box layout adds no spacing next to a space,
    // and mirrors it with the page's direction).
    ui::addSpace(row, kStripe + 12);

    auto* icon = new IconView(QStringLiteral("notifications"), AppColors::primiry(), 35, this);
    icon->setObjectName(QStringLiteral("notificationIcon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(texts, 4);
    m_title = styledText(content.title.value_or(QString()), 16, 600, AppColors::black(), this);
    m_title->setObjectName(QStringLiteral("notificationTitle"));
    m_title->setMaxLines(1);
    m_body = styledText(content.body.value_or(QString()), 14, 400, AppColors::black(), this);
    m_body->setObjectName(QStringLiteral("notificationBody"));
    m_body->setWordWrap(true);
    m_body->setMaxLines(2);
    // Equal stretches above and below keep the title and body together in the middle of the card's
    // height.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_body);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_date = styledText(date, 12, 400, AppColors::greyText(), this);
    m_date->setObjectName(QStringLiteral("notificationDate"));
    m_date->setWordWrap(false);
    row->addWidget(m_date, 0, Qt::AlignVCenter);
    ui::addSpace(row, 12);

    m_close = new IconButton(Localization::tr(QStringLiteral("deleteNotification")), this);
    m_close->setObjectName(QStringLiteral("deleteNotificationButton"));
    m_close->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::darkGrey()));
    ui::setFixedSize(m_close, kClose, kClose);
    // The icon size is a plain pixel size computed from the current scale, so it has to be
    // computed again whenever the scale changes.
    auto sizeIcon = [this] { m_close->setIconSize(QSize(ui::dp(kCloseIcon), ui::dp(kCloseIcon))); };
    sizeIcon();
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this, sizeIcon] {
        sizeIcon();
        placeClose();
    });
    connect(m_close, &QToolButton::clicked, this, &NotificationItem::askToDelete);
    // The button overlaps the area of the layout's widgets, so it is kept on top to receive the
    // clicks.
    m_close->raise();
}

// Only an isAccepted equal to false counts as refused; a notification without data gets the
// primary colour.
QColor NotificationItem::stripeColor() const
{
    const bool refused = m_notification.data && m_notification.data->isAccepted == false;
    return refused ? AppColors::secondary() : AppColors::primiry();
}

void NotificationItem::askToDelete()
{
    // The identifier and the callback are copied, because the confirmation may come when this item
    // no longer exists.
    const QString id = m_notification.id.value_or(QString());
    QPointer<NotificationItem> self(this);
    auto onDelete = m_onDelete;
    OverLays::yesOrNoDialog(
        this,
        [self, onDelete, id] {
            // The item may have gone with a reload; the deletion needs only the identifier.
            if (onDelete)
                onDelete(self.data(), id);
        },
        Localization::tr(QStringLiteral("yes")),
        [self] {
            if (auto* nav = self ? WidgetNavigator::of(self) : nullptr)
                nav->pop();
        },
        Localization::tr(QStringLiteral("no")), Localization::tr(QStringLiteral("deleteNotification")));
}

// Puts the button in the top corner at the end edge. With a width of 400, a button of 28 and an
// inset of 2, x is 370 in a left-to-right layout and 2 in a right-to-left one.
void NotificationItem::placeClose()
{
    const int inset = ui::dp(2);
    const int x = layoutDirection() == Qt::RightToLeft ? inset : width() - m_close->width() - inset;
    m_close->move(x, inset);
}

void NotificationItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeClose();
}

// The child widgets are drawn after this, on top of the card.
void NotificationItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(kRadius);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), r, r);
    p.fillPath(card, AppColors::white());
    // The clip cuts the square band to the card's rounded corners; it has to be set before the
    // band is filled.
    p.setClipPath(card);
    const double stripe = ui::dpf(kStripe);
    const QRectF band = layoutDirection() == Qt::RightToLeft ? QRectF(width() - stripe, 0, stripe, height())
                                                             : QRectF(0, 0, stripe, height());
    p.fillRect(band, stripeColor());
}

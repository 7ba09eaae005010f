/*
 * Builds the card of one device: its kind and system, the delete button, the address and the
 * registration date, with a badge and a border for the current device. The data is read once in
 * the constructor, so changed data needs a new card. Afterwards only the button's place changes:
 * followState swaps the button and a progress circle as the shared cubit's state changes.
 */
#include "presentation/screens/my_devices/widgets/device_card.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/my_devices/cubit/my_devices_cubit.h"
#include "presentation/screens/my_devices/my_devices_screen.h"
#include "presentation/shared/bar_buttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 16;
constexpr double kBorder = 2;
const QString kUnknown = QStringLiteral("غير محدد");

// `alpha` runs from 0 to 1. The colour comes in by value, so the caller's own stays opaque.
QColor tinted(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// An icon and a "label: value" text on one line.
QWidget* infoLine(const char* name, const QString& icon, const QString& line, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(row, 8);
    row->addWidget(new IconView(icon, AppColors::greyShade(600), 18, holder));
    auto* shown = CustomText::styled(line, 14, 400, AppColors::greyShade(800), holder);
    shown->setObjectName(QString::fromLatin1(name));
    shown->setWordWrap(true);
    // The text gets the width left by the icon and wraps within it, so a long value makes the card
    // taller and not wider.
    row->addWidget(shown, 1);
    return holder;
}
} // namespace

// The cubit is kept by reference and must outlive the card. m_current is fixed here and decides
// the badge, the button's colour and whether it can be clicked, and the border.
DeviceCard::DeviceCard(const DeviceData& device, MyDevicesCubit& cubit, std::function<void()> onDelete,
                       QWidget* parent)
    : QWidget(parent), m_cubit(cubit), m_current(device.isCurrent == true)
{
    setObjectName(QStringLiteral("deviceCard"));
    setProperty("deviceId", device.id.value_or(QString()));

    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 16, 14, 16, 14);
    ui::setSpacing(column, 10);

    if (m_current) {
        auto* badge = new RoundedBox(tinted(AppColors::primiry(), 0.1), 20, this);
        badge->setObjectName(QStringLiteral("currentDeviceBadge"));
        auto* row = new QHBoxLayout(badge);
        ui::setMargins(row, 10, 4, 10, 4);
        ui::setSpacing(row, 6);
        row->addWidget(new IconView(QStringLiteral("check_circle"), AppColors::primiry(), 16, badge));
        row->addWidget(
            CustomText::styled(QStringLiteral("الجهاز الحالي"), 13, 600, AppColors::primiry(), badge));
        // The alignment keeps the badge as wide as its words, at the start edge; without it the
        // badge would stretch across the card.
        column->addWidget(badge, 0, Qt::AlignLeading);
    }

    auto* head = new QHBoxLayout;
    ui::setSpacing(head, 12);
    RoundedBox* tile
        = RoundedBox::iconTile(MyDevicesScreen::_getDeviceIcon(device.deviceType),
                               tinted(AppColors::primiry(), 0.1), AppColors::primiry(), 48, 28, 12, this);
    tile->setObjectName(QStringLiteral("deviceIconTile"));
    tile->findChild<IconView*>()->setObjectName(QStringLiteral("deviceIcon"));
    head->addWidget(tile);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* type
        = CustomText::styled(device.deviceType.value_or(kUnknown), 17, 700, AppColors::greyShade(900), this);
    type->setObjectName(QStringLiteral("deviceType"));
    type->setMaxLines(1);
    auto* os = CustomText::styled(device.os.value_or(kUnknown), 13, 400, AppColors::greyShade(600), this);
    os->setObjectName(QStringLiteral("deviceOs"));
    os->setMaxLines(2);
    os->setWordWrap(true);
    names->addWidget(type);
    names->addWidget(os);
    head->addLayout(names, 1);

    // Both the button and the progress circle live in this fixed square of 44 units, so swapping
    // them does not move the texts beside it.
    auto* action = new QWidget(this);
    ui::setFixedSize(action, 44, 44);
    m_action = new QStackedLayout(action);
    const QColor ink = m_current ? AppColors::greyShade(400) : AppColors::red();
    m_delete = bar_buttons::icon(QStringLiteral("delete"), QStringLiteral("حذف الجهاز"),
                                 QStringLiteral("deleteDeviceButton"), ink, action);
    m_delete->setProperty("inkColor", ink);
    // Reached with Tab from card to card: it says which device it removes.
    m_delete->setAccessibleDescription(device.deviceType.value_or(kUnknown) + QStringLiteral("، ")
                                       + device.os.value_or(kUnknown));
    // The current device cannot remove itself from here.
    m_delete->setEnabled(!m_current);
    // Calling an empty std::function throws, so without a callback the button is left unconnected
    // and a click does nothing.
    if (onDelete)
        connect(m_delete, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
    // A stacked layout gives its current page the whole area. This holder takes the 44 units and
    // centres the circle of 24 in them, with 10 free on each side.
    auto* progressHolder = new QWidget(action);
    auto* progressLayout = new QVBoxLayout(progressHolder);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    auto* progress = new CircularProgressIndicator(progressHolder);
    progress->setObjectName(QStringLiteral("deleteDeviceProgress"));
    progress->setDiameter(24, 2.5);
    ui::setFixedSize(progress, 24, 24);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    m_progress = progressHolder;
    m_action->addWidget(m_delete);
    m_action->addWidget(m_progress);
    // Stays level with the device's kind when the system's name wraps to a second line.
    head->addWidget(action, 0, Qt::AlignTop);
    column->addLayout(head);

    const QString ip = device.ip.value_or(QStringLiteral("غير متوفر"));
    column->addWidget(infoLine("deviceIp", QStringLiteral("computer"),
                               QStringLiteral("عنوان IP") + QStringLiteral(": ") + ip, this));
    column->addWidget(
        infoLine("deviceCreatedAt", QStringLiteral("calendar_today"),
                 QStringLiteral("تاريخ التسجيل") + QStringLiteral(": ") + device.formattedCreatedAt(), this));

    // A signal tells only of later changes, so the call after it reads the present state: a card
    // made while a removal runs shows the circle from the start.
    connect(&m_cubit, &CubitBase::changed, this, &DeviceCard::followState);
    followState();
}

// Asks the stack itself, so there is no separate flag to keep in step with followState.
bool DeviceCard::showsProgress() const
{
    return m_action->currentWidget() == m_progress;
}

// The state does not say which device is being removed, so every card on the page shows the circle
// during a removal and none offers its button. Any other state, a failed removal included, brings
// the button back.
void DeviceCard::followState()
{
    const bool deleting = m_cubit.state().is<my_devices::DeleteDeviceLoadingState>();
    m_action->setCurrentWidget(deleting ? m_progress : static_cast<QWidget*>(m_delete));
}

void DeviceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(kRadius);
    if (m_current) {
        // Half of the pen lies outside its path, so the rectangle moves in by w / 2: a border of 2
        // pixels is drawn 1 pixel in from the edge, where the widget would otherwise cut it.
        const double w = ui::dpf(kBorder);
        p.setPen(QPen(AppColors::primiry(), w));
        p.setBrush(AppColors::white());
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        return;
    }
    // Without a border there is nothing to inset, and the white fill takes the full rectangle.
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::white());
    p.drawRoundedRect(QRectF(rect()), r, r);
}

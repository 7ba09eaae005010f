/*
 * Shows the devices held by the shared MyDevicesCubit as a scrolling column of cards, with a
 * placeholder during a load and an error view after a failed one. State changes go through
 * onState, which picks the view and calls rebuildList when the cards need replacing. A removal
 * runs from a card's button through the confirmation dialog to the cubit, and its outcome comes
 * back as states.
 */
#include "presentation/screens/my_devices/my_devices_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/over_lays.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/my_devices/cubit/my_devices_cubit.h"
#include "presentation/screens/my_devices/widgets/device_card.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"
#include "presentation/shimmers/list_shimmer.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 720;

// Holds the placeholder rows. The loading view is centred at its preferred size, so this holder
// prefers the whole surface it is placed on, and the rows span the page as the cards will.
class FillingHolder : public QWidget
{
public:
    // The content takes 1000 of 1002 parts until it meets its maximum width, then the side
    // stretches share the rest: 720 wide on a surface of 1000 leaves 140 on each side.
    explicit FillingHolder(QWidget* content)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(content, 1000);
        row->addStretch(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return parentWidget() ? parentWidget()->size() : QWidget::sizeHint(); }
};
} // namespace

MyDevicesScreen::MyDevicesScreen(QWidget* parent) : QWidget(parent), m_cubit(MyDevicesCubit::get(this))
{
    auto* bar = new AppBarWidget(QStringLiteral("أجهزتي"), true, this);
    QVBoxLayout* column
        = startPage(this, QStringLiteral("myDevicesScreen"), AppColors::lightGreybackgound(), bar);
    m_refresh = bar_buttons::icon(QStringLiteral("refresh"), QStringLiteral("تحديث"),
                                  QStringLiteral("devicesRefresh"), AppColors::black(), bar);
    // The refresh button takes the bar's trailing end, across from the back arrow.
    if (auto* row = qobject_cast<QBoxLayout*>(bar->layout()))
        row->addWidget(m_refresh);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_cubit.fetchDevicesPage(); });

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("devicesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* placeholder = new ListShimmer;
    ui::setMaximumWidth(placeholder, kContentWidth);
    m_area = new LoadingAndError(m_scroll, new FillingHolder(placeholder), this);
    m_area->setObjectName(QStringLiteral("devicesArea"));
    column->addWidget(m_area, 1);

    connect(&m_cubit, &CubitBase::changed, this, &MyDevicesScreen::onState);
    // The holder may have a list and a state from an earlier visit, and no signal comes for those,
    // so the page reads them once by hand.
    rebuildList();
    onState();
    if (!Utiles::userToken.isEmpty())
        m_cubit.fetchDevicesPage();
}

void MyDevicesScreen::onState()
{
    const auto& state = m_cubit.state();
    const bool error = state.is<my_devices::ErrorState>();
    const bool loading = state.is<my_devices::LoadingState>();
    m_area->setFlags(error, loading);
    const bool listShown = !error && !loading;
    // Deletion states leave the list as it is (each card follows them itself); a new load or a
    // return from the placeholder shows the held list afresh.
    if (listShown && (!m_listShown || state.is<my_devices::MyDevicesLoadedState>()))
        rebuildList();
    // Remembered for the next call: after an error or a load, the next other state rebuilds the
    // cards, even a deletion state.
    m_listShown = listShown;
}

void MyDevicesScreen::rebuildList()
{
    // Read before the swap, because the bar's range and value follow the widget inside.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("devicesList"));
    body->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(body);
    ui::setMaximumWidth(content, kContentWidth);
    centre->addWidget(content);
    auto* cards = new QVBoxLayout(content);
    ui::setMargins(cards, 16, 16, 16, 24);
    ui::setSpacing(cards, 10);
    // The callback copies `device`, since the loop's reference points into the held list, which
    // the next load replaces.
    if (m_cubit.deviceModel && m_cubit.deviceModel->data)
        for (const DeviceData& device : *m_cubit.deviceModel->data)
            cards->addWidget(new DeviceCard(
                device, m_cubit, [this, device] { _showDeleteConfirmation(device); }, content));
    // Keeps a few cards together at the top instead of spread over the height.
    cards->addStretch(1);
    ui::reapply(body);

    // setWidget alone would delete the old body at once. Taken out first and deleted later, it
    // outlives the current signal, which its cards may still be handling.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(body);
    // The new body has to be laid out before the bar knows its range; set at once, the value could
    // be cut to a smaller one. A shorter list still limits it to its own end.
    QTimer::singleShot(0, m_scroll, [scroll = QPointer<QScrollArea>(m_scroll), scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });
}

void MyDevicesScreen::_showDeleteConfirmation(const DeviceData& device)
{
    // Copied because `device` lives in the card's callback, and a rebuild can delete that card
    // while the dialog is open.
    const QString id = device.id.value_or(QString());
    // Confirming does not close the dialog here: deleteDevice does so after a successful removal.
    // Cancelling closes it directly.
    OverLays::yesOrNoDialog(
        this, [this, id] { m_cubit.deleteDevice(id); }, QStringLiteral("حذف"),
        [this] {
            if (auto* nav = WidgetNavigator::of(this))
                nav->pop();
        },
        QStringLiteral("إلغاء"), QStringLiteral("حذف الجهاز"));
}

// "iOS" becomes "ios" and gives phone_iphone; a missing, empty or other kind gives device_unknown.
QString MyDevicesScreen::_getDeviceIcon(const std::optional<QString>& deviceType)
{
    const QString type = deviceType.value_or(QString()).toLower();
    if (type == QStringLiteral("mobile"))
        return QStringLiteral("phone_android");
    if (type == QStringLiteral("tablet"))
        return QStringLiteral("tablet");
    if (type == QStringLiteral("desktop"))
        return QStringLiteral("desktop_windows");
    if (type == QStringLiteral("laptop"))
        return QStringLiteral("laptop");
    if (type == QStringLiteral("ios"))
        return QStringLiteral("phone_iphone");
    return QStringLiteral("device_unknown");
}

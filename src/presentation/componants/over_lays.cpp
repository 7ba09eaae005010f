/*
 * Builds and shows two kinds of feedback: snacks on a toast host and a confirmation dialog on the
 * navigator. snack looks for the host and, if there is none, tries to install one on the
 * navigator's window before giving up. yesOrNoDialog finds the navigator for its context, has
 * alertDialog build the card and pushes it as a modal route. The small widgets at the top paint
 * their own surfaces in scaled design units, and the action cards run the callbacks they were
 * given.
 */
#include "presentation/componants/over_lays.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/snack_desgin.h"
#include "presentation/componants/toast_host.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcOverlays, "academy.overlays")

namespace {
constexpr double kActionElevation = 5;
constexpr double kActionRadius = 15;
constexpr double kDialogRadius = 12;

// An action of the confirmation dialog: a raised white card around a text.
class ActionCard : public QAbstractButton
{
public:
    ActionCard(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_onTap(std::move(onTap))
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        FocusRing::attach(this, kActionRadius + 4);
        auto* layout = new QHBoxLayout(this);
        // Room for the shadow around the card, then the card's own padding.
        ui::setMargins(layout, 24, 14, 24, 18);
        m_label = new CustomText(text, TextStyleEnum::normal, this);
        m_label->setWordWrap(false);
        m_label->setAlignment(Qt::AlignCenter);
        // Mouse events pass through the label to the button, so a press on the text counts as a
        // press on the card.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_label);
        connect(this, &QAbstractButton::clicked, this, [this] {
            // An empty callback is allowed; the tap then does nothing.
            if (m_onTap)
                m_onTap();
        });
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card is inset by 8 at the sides, 4 above and 8 below, which leaves room for the
        // shadow. Against the layout margins of 24, 14, 24 and 18 the text keeps 24 - 8 = 16 units
        // of padding at the sides and 14 - 4 = 18 - 8 = 10 above and below.
        const QRectF card = QRectF(rect()).adjusted(ui::dpf(8), ui::dpf(4), -ui::dpf(8), -ui::dpf(8));
        const double radius = ui::dpf(kActionRadius);
        // The shadow goes first, so that the card's fill covers the part of it that lies
        // underneath.
        ui::paintElevation(p, card, radius, kActionElevation);
        QPainterPath path;
        path.addRoundedRect(card, radius, radius);
        // Pressed is tested before hovered, because the pointer is usually over the card during a
        // press.
        p.fillPath(path,
                   isDown()           ? AppColors::pressedSurface()
                       : underMouse() ? AppColors::hoveredSurface()
                                      : AppColors::white());
    }

private:
    std::function<void()> m_onTap;
    CustomText* m_label;
};

// The dialog's white surface.
class DialogCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The corners outside the rounded path are left unpainted.
        path.addRoundedRect(QRectF(rect()), ui::dpf(kDialogRadius), ui::dpf(kDialogRadius));
        p.fillPath(path, AppColors::white());
    }
};

// The delete icon of the dialog's title, in the primary colour read when painting.
class TitleIcon : public QWidget
{
public:
    explicit TitleIcon(QWidget* parent) : QWidget(parent) { ui::setFixedSize(this, 40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        // The icon is requested in device pixels to stay sharp: a widget 40 pixels wide at a ratio
        // of 2 asks for 80, and the ratio set below brings it back to 40 when drawn.
        QPixmap pm = AppIcons::pixmap(QStringLiteral("delete"), AppColors::primiry(), int(width() * dpr));
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(0, 0, pm);
    }
};
} // namespace

void OverLays::installToastHost(QWidget* window)
{
    if (!window)
        return;
    // A second call for the same window reuses the host, and raising it puts it above siblings
    // added since. The search stops at direct children, so a host nested deeper in the window is
    // not taken for this one.
    if (auto* existing = window->findChild<ToastHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->raise();
        return;
    }
    new ToastHost(window);
}

void OverLays::snack(SnakState state, const QString& message)
{
    ToastHost* host = ToastHost::instance();
    if (!host) {
        // A window without the host (a bare navigator): install one on it now.
        if (WidgetNavigator* nav = WidgetNavigator::of()) {
            // The host goes on the navigator's top-level window, then the instance is looked up
            // again, since installToastHost returns nothing.
            installToastHost(nav->window());
            host = ToastHost::instance();
        }
    }
    if (!host) {
        qCDebug(lcOverlays) << "no window for the snack";
        return;
    }
    // The snack is created once a host is known, so the early return above leaves no widget
    // behind.
    host->show(new SnackDesgin(state, message));
}

QWidget* OverLays::alertDialog(const QString& message, std::function<void()> onYes, const QString& yesText,
                               std::function<void()> onNo, const QString& noText)
{
    // The card has no parent yet; whoever calls this has to give it an owner, as yesOrNoDialog
    // does by handing it to the navigator.
    auto* dialog = new DialogCard;
    dialog->setObjectName(Dialogs::yesOrNoDialog);
    dialog->setAccessibleName(message);
    ui::setMinimumWidth(dialog, 280);
    ui::setMaximumWidth(dialog, 560);
    auto* column = new QVBoxLayout(dialog);
    ui::setMargins(column, 24, 24, 24, 8);
    // With the layout's own spacing at zero, the gaps are exactly the ones added by hand: 20 under
    // the icon and 16 under the message.
    column->setSpacing(0);

    auto* icon = new TitleIcon(dialog);
    icon->setObjectName(QStringLiteral("dialogIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    ui::addSpace(column, 20);

    auto* text = new CustomText(message, TextStyleEnum::title, dialog);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    ui::addSpace(column, 16);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(0);
    auto* yes = new ActionCard(yesText, std::move(onYes), dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    auto* no = new ActionCard(noText, std::move(onNo), dialog);
    no->setObjectName(QStringLiteral("noButton"));
    // Equal stretches on both sides keep the two cards centred together, however wide their texts
    // make them.
    actions->addStretch(1);
    actions->addWidget(yes);
    actions->addWidget(no);
    actions->addStretch(1);
    column->addLayout(actions);
    return dialog;
}

void OverLays::yesOrNoDialog(QWidget* context, std::function<void()> onYes, const QString& yesText,
                             std::function<void()> onNo, const QString& noText, const QString& message)
{
    // The navigator is looked up before the card is built. Without one the request is dropped with
    // a debug message and neither callback runs.
    WidgetNavigator* nav = WidgetNavigator::of(context);
    if (!nav) {
        qCDebug(lcOverlays) << "no navigator for the dialog";
        return;
    }
    WidgetNavigator::ModalOptions options;
    options.barrierDismissible = true;
    nav->pushModal(Dialogs::yesOrNoDialog,
                   alertDialog(message, std::move(onYes), yesText, std::move(onNo), noText),
                   WidgetNavigator::Kind::dialog, options);
}

/*
 * Lays out a title between two equal end slots, with an optional back button inside the leading
 * one. A click on that button runs the action set by the page or, without one, asks the enclosing
 * navigator to pop. Whether the button is visible is decided anew on each show from the
 * navigator's depth, and the background is painted only once a colour with some opacity is set.
 */
#include "presentation/screens/auth/auth_app_bar.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/screens/auth/icon_view.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace {
class BackButton : public QAbstractButton
{
public:
    explicit BackButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("backButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("رجوع"));
        setToolTip(accessibleName());
        FocusRing::attach(this, FocusRing::circle);
        accessibility::setRole(this, QAccessible::Button);
        ui::setFixedSize(this, 48, 48);
        auto* l = new QHBoxLayout(this);
        ui::setMargins(l, 0);
        // arrow_back points to the start of a left-to-right page; mirrored it points to the start
        // of a right-to-left one.
        auto* icon = new IconView(QStringLiteral("arrow_back"), AppColors::black(), 24, this);
        icon->setMirrored(true);
        // The icon covers part of the button; letting the mouse through keeps clicks and hovering
        // with the button beneath.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest nothing is painted and just the icon shows; hovering adds a faint disc (18) and
        // pressing a stronger one (40).
        if (!underMouse() && !isDown())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::black(isDown() ? 40 : 18));
        p.drawEllipse(rect());
    }
    // The disc depends on underMouse(), so entering and leaving must each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};
} // namespace

AuthAppBar::AuthAppBar(const QString& title, bool showBack, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    ui::setFixedHeight(this, 56);
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 4, 0, 4, 0);
    ui::setSpacing(row, 0);

    // The title stays centred: the same room is kept at both ends.
    auto* lead = new QWidget(this);
    ui::setFixedSize(lead, 48, 48);
    row->addWidget(lead);
    if (showBack) {
        // The button is a child of the slot, not an item of the row, so hiding it leaves the 48
        // wide slot in place and the title does not shift.
        auto* back = new BackButton(lead);
        m_back = back;
        connect(back, &QAbstractButton::clicked, this, [this] {
            // The action is read at the click, so one set after construction still counts; it
            // replaces the pop entirely.
            if (m_onBack) {
                m_onBack();
                return;
            }
            if (auto* nav = WidgetNavigator::of(this))
                nav->maybePop();
        });
    }

    m_title = new CustomText(title, TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFontSize(18);
    m_title->setFontWeight(700);
    m_title->setAlignment(Qt::AlignCenter);
    row->addWidget(m_title, 1);

    auto* trail = new QWidget(this);
    ui::setFixedSize(trail, 48, 48);
    row->addWidget(trail);
}

void AuthAppBar::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void AuthAppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first route has nowhere to go back to.
    if (m_back) {
        // A depth of 1 hides the arrow and 2 shows it. With no navigator around the bar the arrow
        // stays visible.
        const WidgetNavigator* nav = WidgetNavigator::of(this);
        m_back->setVisible(!nav || nav->depth() > 1);
    }
}

void AuthAppBar::paintEvent(QPaintEvent*)
{
    if (m_background.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

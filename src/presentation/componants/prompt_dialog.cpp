/*
 * Lays out a prompt card as a heading, a body column and a row of buttons, and paints its rounded
 * background itself. Callers fill the body, add actions and then call open, which hands the dialog
 * to the navigator found from the given widget. Showing it queues a focus pass over the action
 * row, so the order in which actions are added decides which one Enter presses first. Button
 * presses and Esc only run callbacks; closing goes through closeRoute.
 */
#include "presentation/componants/prompt_dialog.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/rounded_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kWidth = 440;
constexpr double kRadius = 20;
} // namespace

PromptDialog::PromptDialog(const QString& objectName, const QString& iconName, const QString& title,
                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setLayoutDirection(Qt::RightToLeft);
    ui::setFixedWidth(this, kWidth);
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 24, 22, 24, 18);
    ui::setSpacing(column, 14);

    auto* heading = new QHBoxLayout;
    ui::setSpacing(heading, 12);
    QColor tint = AppColors::primiry();
    tint.setAlphaF(0.12);
    heading->addWidget(RoundedBox::iconTile(iconName, tint, AppColors::primiry(), 44, 26, 12, this));
    m_title = new CustomText(title, TextStyleEnum::title, this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    m_title->setWordWrap(true);
    heading->addWidget(m_title, 1);
    column->addLayout(heading);

    m_body = new QVBoxLayout;
    ui::setSpacing(m_body, 10);
    column->addLayout(m_body);

    m_actions = new QHBoxLayout;
    ui::setSpacing(m_actions, 10);
    column->addLayout(m_actions);
    // The label already has its text; this call also sets the accessible name and the window
    // title.
    setTitle(title);
}

void PromptDialog::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
    setWindowTitle(title);
}

QString PromptDialog::title() const
{
    return m_title->text();
}

QPushButton* PromptDialog::addAction(const QString& objectName, const QString& text, ActionStyle style,
                                     std::function<void()> onPressed)
{
    QPushButton* button = nullptr;
    if (style == ActionStyle::plain) {
        button = new QPushButton(text, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        ui::setFont(button, 15, 500);
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, AppColors::greyShade(700));
        button->setPalette(pal);
        connect(button, &QPushButton::clicked, this, [onPressed] {
            // Calling an empty std::function throws, so an action without a callback simply does
            // nothing.
            if (onPressed)
                onPressed();
        });
    } else {
        auto* filled = new DefaultButton(text, std::move(onPressed), this);
        filled->setLabelFont(15, 600);
        if (style == ActionStyle::primary) {
            filled->setLabelColor(AppColors::white());
        } else {
            filled->setOutlined(true);
            filled->setLabelColor(AppColors::primiry());
        }
        button = filled;
    }
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter presses the button that has the focus, as in every dialog.
    button->setAutoDefault(true);
    // Filled and outlined buttons share the spare width equally, while a plain one keeps its
    // natural width.
    m_actions->addWidget(button, style == ActionStyle::plain ? 0 : 1);
    return button;
}

// Hiding takes the old buttons off the screen at once, and the deferred deletion lets an action
// rebuild the row from inside its own click.
void PromptDialog::clearActions()
{
    while (QLayoutItem* item = m_actions->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

bool PromptDialog::open(QWidget* context)
{
    WidgetNavigator* nav = WidgetNavigator::of(context);
    // Ownership has not moved at this point, so on false the caller still has to dispose of the
    // dialog.
    if (!nav)
        return false;
    WidgetNavigator::ModalOptions options;
    // A question is answered, not dismissed by a stray click; Esc is its escape action.
    options.barrierDismissible = false;
    options.refusesBack = true;
    ui::reapply(this);
    nav->pushModal(objectName(), this, WidgetNavigator::Kind::dialog, options);
    return true;
}

void PromptDialog::closeRoute()
{
    if (WidgetNavigator* nav = WidgetNavigator::of(this))
        nav->removeRoute(this);
}

QSize PromptDialog::sizeHint() const
{
    // The constructor fixed the width, so the maximum width is the actual one. The layout returns
    // a negative height when nothing in it depends on the width, and the ordinary hint is used
    // then.
    const int width = maximumWidth();
    const int height = layout()->totalHeightForWidth(width);
    return { width, height >= 0 ? height : QDialog::sizeHint().height() };
}

QSize PromptDialog::minimumSizeHint() const
{
    // The same as the preferred size, so a layout that respects minimum sizes does not squeeze the
    // wrapped texts.
    return sizeHint();
}

// QDialog calls this on Esc. The base version, which would hide the dialog, is deliberately not
// called; without an escape action the key has no effect.
void PromptDialog::reject()
{
    if (m_onEscape)
        m_onEscape();
}

void PromptDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::white());
    const double r = ui::dpf(kRadius);
    p.drawRoundedRect(QRectF(rect()), r, r);
}

void PromptDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first action takes the keyboard as the dialog opens, so Enter answers at once.
    focusFirstAction();
}

void PromptDialog::focusFirstAction()
{
    // Queued until control returns to the event loop, so it also picks up actions that the caller
    // adds right after this call.
    QTimer::singleShot(0, this, [this] {
        for (int i = 0; i < m_actions->count(); ++i)
            if (QWidget* w = m_actions->itemAt(i)->widget(); w && w->isVisibleTo(this) && w->isEnabled()) {
                w->setFocus(Qt::PopupFocusReason);
                return;
            }
    });
}

/*
 * Keeps one child filling the wrapper and refreshes its sizes when the scale changes. The first
 * resize, or one while hidden, reapplies at once; later ones share a single delayed call.
 */
#include "presentation/app/app_responsive_wrapper.h"

#include "core/utils/clock.h"
#include "presentation/app/ui_scale.h"

#include <QResizeEvent>

AppResponsiveWrapper::AppResponsiveWrapper(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("responsiveWrapper"));
    child->setParent(this);
}

void AppResponsiveWrapper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
    // The update comes first in the condition, so it runs on every resize, even while a reapply is
    // pending.
    if (!ui::Scale::update(width(), height()) && m_applied)
        return;
    if (!m_applied || !isVisible()) {
        reapplyNow();
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    Clock::instance().singleShot(60, this, [this] { reapplyNow(); });
}

void AppResponsiveWrapper::reapplyNow()
{
    m_pending = false;
    m_applied = true;
    ui::reapply(m_child);
}

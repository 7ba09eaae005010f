/*
 * Keeps the selected index within the tab count and signals only real moves.
 */
#include "core/utils/tab_controller.h"

#include <algorithm>

// The upper bound never drops below 0, so an empty controller holds index 0.
TabController::TabController(int length, int initialIndex, QObject* parent)
    : QObject(parent),
      m_length(std::max(0, length)),
      m_index(std::clamp(initialIndex, 0, std::max(0, length - 1)))
{ }

void TabController::animateTo(int index)
{
    if (index < 0 || index >= m_length || index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged(index);
}

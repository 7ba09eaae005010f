#pragma once

#include <QString>

#include <functional>

class QWidget;

// The views the two tabs of an instructor's page share.
namespace mentor_tab_views {

// The view of an empty list: a big grey icon, the title and the hint under it, centred.
QWidget* emptyView(const QString& objectName, const QString& icon, const QString& title, const QString& hint);

} // namespace mentor_tab_views

#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a page that shows the web puts in place of the page when it cannot show it: the message,
// centred, and a retry button (named `retryName`) when `retry` is given. The panel is named `name`.
QWidget* webErrorPanel(const QString& name, const QString& retryName, const QString& message,
                       std::function<void()> retry, QWidget* parent);

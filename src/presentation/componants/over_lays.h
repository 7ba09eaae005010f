#pragma once

#include "core/utils/feedback.h"

#include <QString>

#include <functional>

class QWidget;

// Snack messages and the confirmation dialog, reachable from anywhere through the navigator key.
class OverLays
{
public:
    // Installs the toast host over the window's content (the root view does it once).
    static void installToastHost(QWidget* window);
    static void snack(SnakState state, const QString& message);
    static void yesOrNoDialog(QWidget* context, std::function<void()> onYes, const QString& yesText,
                              std::function<void()> onNo, const QString& noText, const QString& message);
};

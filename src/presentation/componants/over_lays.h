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
    // Shows SnackDesgin(state, message) for 2 s through the toast host; several may show at once.
    static void snack(SnakState state, const QString& message);
    // Opens the delete-confirmation dialog as a modal route (a tap outside closes it). The dialog
    // never closes itself: each callback decides.
    static void yesOrNoDialog(QWidget* context, std::function<void()> onYes, const QString& yesText,
                              std::function<void()> onNo, const QString& noText, const QString& message);
    // The dialog's content, as the route shows it.
    static QWidget* alertDialog(const QString& message, std::function<void()> onYes, const QString& yesText,
                                std::function<void()> onNo, const QString& noText);
};

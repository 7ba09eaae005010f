#pragma once

class QWidget;

// The modal loading overlay shown around server calls that ask for it. Overlapping calls share it:
// a second show() does nothing and the first dismis() removes it.
class MyLoading
{
public:
    static inline bool isShowing = false;
    // Opens the overlay as a modal route that neither a tap outside nor the back key closes.
    static void show();
    // Closes the top route (the overlay) when show() put it there; otherwise does nothing.
    static void dismis();
    // The loading animation, 150 wide, centred.
    static QWidget* loadingWidget();
};

#pragma once

class QWidget;

// The modal loading overlay shown around server calls that ask for it. Overlapping calls share it:
// a second show() does nothing and the first dismis() removes it.
class MyLoading
{
public:
    // True while the overlay's route is on the navigation stack: it turns false also when something
    // else removed that route (a reset of the navigation to the sign-in page).
    static inline bool isShowing = false;
    // Opens the overlay as a modal route that neither a tap outside nor the back key closes.
    static void show();
    // Closes the overlay's own route, wherever it lies (a page that a link pushed above it stays);
    // does nothing when it is not showing.
    static void dismis();
    // The loading animation, 150 wide, centred.
    static QWidget* loadingWidget();
};

#pragma once

class QWidget;

// The modal loading overlay shown around server calls that ask for it. Overlapping calls share it:
// a second show() does nothing and the first dismis() removes it.
class MyLoading
{
public:
    static inline bool isShowing = false;
    static void show();
    static void dismis();
    static QWidget* loadingWidget();
};

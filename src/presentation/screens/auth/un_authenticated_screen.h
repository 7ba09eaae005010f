#pragma once

#include <QWidget>

// Shown instead of a page that needs an account: "log in first" and a button to the sign-in page.
class UnAuthenticatedScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UnAuthenticatedScreen(QWidget* parent = nullptr);
};

#pragma once

#include <QWidget>

class AppBarWidget;

// Shown for a route name that the table does not know; its bar's back arrow (or the back key) leaves
// it.
class UnknownRoutePage : public QWidget
{
    Q_OBJECT
public:
    explicit UnknownRoutePage(QWidget* parent = nullptr);

    AppBarWidget* bar() const { return m_bar; }

private:
    AppBarWidget* m_bar = nullptr;
};

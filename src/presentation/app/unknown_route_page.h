#pragma once

#include <QWidget>

// Shown for a route name that the table does not know; the user goes back from it.
class UnknownRoutePage : public QWidget
{
    Q_OBJECT
public:
    explicit UnknownRoutePage(QWidget* parent = nullptr);
};

#pragma once

#include <QWidget>

class CustomText;

// The empty-list display: the "empty" picture and "لا يوجد بيانات" in the primary colour.
class EmptyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyWidget(QWidget* parent = nullptr);
    CustomText* label() const { return m_label; }

private:
    CustomText* m_label;
};

#pragma once

#include "domain/models/home/categories.h"

#include <QWidget>

#include <functional>

class CustomText;

// One cell of the categories grid: the category's picture and its name ("--" without one) in a
// rounded cell outlined in the primary colour.
class CategoryGridItem : public QWidget
{
    Q_OBJECT
public:
    CategoryGridItem(const Categories& category, std::function<void()> onTap, QWidget* parent = nullptr);

    const Categories& category() const { return m_category; }
    QString nameText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Categories m_category;
    CustomText* m_name = nullptr;
};

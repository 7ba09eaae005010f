#pragma once

#include "domain/models/home/categories.h"

#include <QWidget>

#include <vector>

class CustomText;
class HomePageCubit;
class QHBoxLayout;
class QScrollArea;

// The home row of categories: "Loading categories..." while the holder has none (whatever its
// state), otherwise one tile per category opening that category's course list.
class NewCategoriesList : public QWidget
{
    Q_OBJECT
public:
    explicit NewCategoriesList(QWidget* parent = nullptr);

    QList<QWidget*> items() const;
    CustomText* placeholderText() const { return m_placeholder; }

private:
    void rebuild();

    HomePageCubit& m_cubit;
    std::vector<Categories> m_shown;
    bool m_built = false;
    CustomText* m_placeholder = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
};

#pragma once

#include <QWidget>

class CategoriesCubit;
class CellGrid;
class LoadingAndError;

// The page behind "/categoriesScreen": every course category in a grid; a category opens its
// course list. The screen owns its holder, which loads at once and closes with the screen.
class CategoriesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CategoriesScreen(QWidget* parent = nullptr);
    ~CategoriesScreen() override;

    CategoriesCubit* cubit() const { return m_cubit; }
    LoadingAndError* gridArea() const { return m_area; }
    CellGrid* grid() const { return m_grid; }

private:
    void onState();

    CategoriesCubit* m_cubit = nullptr;
    LoadingAndError* m_area = nullptr;
    CellGrid* m_grid = nullptr;
};

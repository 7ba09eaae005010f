#pragma once

#include <QWidget>

class HomePageCubit;
class LoadingAndError;
class QHBoxLayout;
class QScrollArea;

// A fixed-height horizontal strip of the home page that follows every state of the home holder:
// the common error text after a failed load, three placeholder boxes while loading, otherwise its
// items in a horizontally scrolling row (or its empty view when there are none).
class HomeRow : public QWidget
{
    Q_OBJECT
public:
    HomeRow(double height, QWidget* parent = nullptr);

    LoadingAndError* loadingAndError() const { return m_loadingAndError; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The row's item views, in order (empty while loading, on error or without items).
    QList<QWidget*> items() const;

protected:
    // Call once from the subclass constructor: builds the placeholder and the first content.
    void init();
    // The shimmer that fills one of the three placeholder boxes.
    virtual QWidget* makeShimmer(QWidget* parent) const = 0;
    // The number of items in the holder's data and whether they changed since the last build.
    virtual int itemCount() const = 0;
    virtual bool itemsChanged() = 0;
    virtual QWidget* makeItem(int index, QWidget* parent) const = 0;
    // Shown instead of the row when there are no items; null shows nothing.
    virtual QWidget* makeEmptyView(QWidget* parent) const = 0;

    HomePageCubit& cubit() const { return m_cubit; }

private:
    void onState();
    void rebuildContent();

    HomePageCubit& m_cubit;
    LoadingAndError* m_loadingAndError = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
    QWidget* m_empty = nullptr;
    bool m_built = false;
};

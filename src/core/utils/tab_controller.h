#pragma once

#include <QObject>

// The selected tab of a tab view, shared between the view and whoever switches it from outside.
class TabController : public QObject
{
    Q_OBJECT
public:
    TabController(int length, int initialIndex = 0, QObject* parent = nullptr);

    int index() const { return m_index; }
    int length() const { return m_length; }
    // Moves to `index` (the view animates the change). Out-of-range indices are ignored.
    void animateTo(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
};

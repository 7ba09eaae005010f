#pragma once

#include <QColor>
#include <QWidget>

// A surface filled with one colour, its corners rounded by `radius` design units, with a thin
// border when one is given. Its content is laid out on it like on any widget.
class RoundedBox : public QWidget
{
    Q_OBJECT
public:
    RoundedBox(const QColor& fill, double radius, QWidget* parent = nullptr, const QColor& border = QColor());

    // A square tile of `side` design units with the icon `iconName` in `ink` at its centre.
    static RoundedBox* iconTile(const QString& iconName, const QColor& fill, const QColor& ink, double side,
                                double iconSize, double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    double m_radius;
    QColor m_border;
};

#pragma once

#include <QWidget>

// A small Material icon of a card (the amber rating star, the play-circle, the calendar), sized in
// design units and drawn sharp at any scale.
class CardIcon : public QWidget
{
    Q_OBJECT
public:
    CardIcon(const QString& iconName, const QColor& color, double sizeUnits, QWidget* parent = nullptr);
    // The amber star in front of a rating.
    static CardIcon* star(double sizeUnits, QWidget* parent);

    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
};

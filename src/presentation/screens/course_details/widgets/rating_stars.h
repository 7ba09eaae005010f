#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QList>

// The star row of the rating form: five stars 30 points wide in the primary colour; a tap on a
// star chooses that many whole stars (never fewer than one), and 0 means none was chosen. The row
// is one Tab stop: the number keys 1 to 5 choose directly, the arrow keys move by one star in
// reading direction (Left adds a star on a right-to-left page), Home and End choose one and five,
// and Enter or Space choose one star when none was chosen. Screen readers meet a slider from 0 to
// 5 named "التقييم" whose value is read as it changes, and inside it a button per star ("نجمة 1"
// to "نجمة 5") whose press chooses it.
class RatingStars : public QAbstractSlider
{
    Q_OBJECT
public:
    static constexpr int starCount = 5;
    static constexpr double starUnits = 30;

    explicit RatingStars(QWidget* parent = nullptr);

    // The button of star `number` (1 to 5).
    QAbstractButton* star(int number) const { return m_stars.value(number - 1); }
    // What a screen reader reads of the value ("3 من 5", or that none was chosen).
    QString valueText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QList<QAbstractButton*> m_stars;
};

#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// The round progress indicator: a ring filled to the value, or a spinning arc when the value is
// unknown. Sizes are design units.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);

    // 0..1, or nullopt for the indeterminate (spinning) form.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_value; }
    bool isIndeterminate() const { return !m_value.has_value(); }
    void setColor(const QColor& color);
    // Diameter and stroke in design units (36 and 4 by default).
    void setDiameter(double units, double stroke = 4);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void updateTimer();
    std::optional<double> m_value;
    std::optional<QColor> m_color;
    double m_diameter = 36;
    double m_stroke = 4;
    int m_timer = 0;
    qint64 m_startMs = 0;
};

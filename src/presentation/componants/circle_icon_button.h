#pragma once

#include <QAbstractButton>

#include <functional>

// A round button without elevation: white at 70 % opacity with a black icon. `name` says what it
// does, for screen readers and the tooltip.
class CircleIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    CircleIconButton(const QString& iconName, const QString& name, std::function<void()> onPressed,
                     QWidget* parent = nullptr);

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& iconName);
    // The diameter in design units (40 by default); the icon takes 24 of it.
    void setDiameter(double units);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    std::function<void()> m_onPressed;
    double m_diameter = 40;
};

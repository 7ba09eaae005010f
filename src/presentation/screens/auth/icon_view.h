#pragma once

#include <QColor>
#include <QWidget>

// A Material icon of the client in a square of `size` design units, redrawn at the current scale.
class IconView : public QWidget
{
    Q_OBJECT
public:
    IconView(const QString& iconName, const QColor& color, double size, QWidget* parent = nullptr);

    QString iconName() const { return m_name; }
    QColor color() const { return m_color; }
    void setIconName(const QString& iconName);
    // Draws the icon mirrored on right-to-left pages (arrows).
    void setMirrored(bool mirrored);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_color;
    bool m_mirrored = false;
};

#pragma once

#include <QWidget>

class QSvgRenderer;

// The vector picture ":/assets/images/<name>.svg" drawn in a square of `size` design units.
class SvgIcon : public QWidget
{
    Q_OBJECT
public:
    SvgIcon(const QString& name, double size, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    double iconSize() const { return m_size; }
    bool isValid() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    double m_size;
    QSvgRenderer* m_renderer;
};

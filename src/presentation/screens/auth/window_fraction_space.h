#pragma once

#include <QPointer>
#include <QWidget>

// Vertical room that is a fraction of the window's height ("a gap of 35 % of the window height"),
// following the window as it is resized.
class WindowFractionSpace : public QWidget
{
    Q_OBJECT
public:
    explicit WindowFractionSpace(double fraction, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_fraction;
    QPointer<QWidget> m_watched;
};

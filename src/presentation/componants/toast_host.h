#pragma once

#include <QPointer>
#include <QWidget>

// A layer over the whole window that shows toasts (snack messages). It lets every click through
// and stays above the window's other children.
class ToastHost : public QWidget
{
    Q_OBJECT
public:
    explicit ToastHost(QWidget* window);

    // The host installed on the application window, if any.
    static ToastHost* instance();
    // Adds a toast: it fades in, stays `durationMs` on the process clock, then fades out and goes.
    void show(QWidget* toast, int durationMs = 2000);
    QList<QWidget*> toasts() const;

    static constexpr int fadeMs = 256;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QWidget* toast);
    void placeAll();
};

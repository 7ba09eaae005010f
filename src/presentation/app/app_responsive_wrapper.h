#pragma once

#include <QPointer>
#include <QWidget>

// Lays the routes out at the layout width of the window's breakpoint and scales every design size
// uniformly to the real window width (see ui::Scale). Re-applying sizes is debounced while the
// window is being dragged.
class AppResponsiveWrapper : public QWidget
{
    Q_OBJECT
public:
    explicit AppResponsiveWrapper(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reapplyNow();
    QPointer<QWidget> m_child;
    bool m_pending = false;
    bool m_applied = false;
};

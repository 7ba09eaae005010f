#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

// The surface of a modal bottom sheet: white, with the top corners rounded by 20, as tall as its
// content asks. Content given with setBody scrolls when it is taller than 90 % of the window.
class BottomSheetSurface : public QWidget
{
    Q_OBJECT
public:
    explicit BottomSheetSurface(QWidget* parent = nullptr);

    // Takes `body` as the sheet's whole content (the sheet owns it).
    void setBody(QWidget* body);
    QScrollArea* scrollArea() const { return m_scroll; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchParent();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_watched;
};

#pragma once

#include <QImage>
#include <QWidget>

// A picture from the resources drawn as large as its box allows, keeping its proportions, centred,
// with smooth scaling. The box's size is the caller's (fixed, or stretched by a layout).
class FittedPicture : public QWidget
{
public:
    FittedPicture(const QString& path, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

#pragma once

#include <QImage>
#include <QWidget>

class QStackedLayout;
class UpdateDataCubit;

// The user's picture in a circle of radius 100 with a camera button at its lower right corner:
// the picture just chosen while it is held, otherwise the server's picture of the current user.
// Tapping the camera button chooses a new picture, which is uploaded at once.
class UserImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserImageWidget(QWidget* parent = nullptr);

    // The picture shown now: a chosen file's path, or the server picture's address ("" for none).
    QString shownSource() const { return m_source; }
    bool showsPickedImage() const { return m_showsPicked; }
    QWidget* cameraButton() const { return m_camera; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void loadPicked(const QString& path);

    UpdateDataCubit& m_cubit;
    QWidget* m_network = nullptr;
    QWidget* m_camera;
    QString m_source;
    bool m_showsPicked = false;
    QImage m_picked;
    quint64 m_generation = 0;
};

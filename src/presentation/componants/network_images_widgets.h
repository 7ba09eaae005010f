#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class CircularProgressIndicator;

// A picture from the network, through the shared ImageCache: a progress ring while it loads (the
// downloaded share when the total is known, spinning otherwise), the application's logo when it
// cannot be loaded. Sizes are design units; a negative width or height takes the space given.
class NetworkImagesWidgets : public QWidget
{
    Q_OBJECT
public:
    enum class Fit { cover, contain, fitWidth, fitHeight, fill };
    enum class State { loading, loaded, failed };

    explicit NetworkImagesWidgets(const QString& url, double width = -1, double height = -1,
                                  Fit fit = Fit::cover, QWidget* parent = nullptr);

    void setUrl(const QString& url);
    QString url() const { return m_url; }
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    // Rounded corners in design units (0: square).
    void setCornerRadius(double units);
    // Clips the picture to a circle.
    void setCircular(bool circular);

    // A square picture of `side` design units with rounded corners, or a grey tile with a person
    // icon of `iconSize` when `url` is empty or the picture cannot be loaded.
    static QWidget* personPicture(const QString& url, double side, double iconSize, double radius,
                                  QWidget* parent = nullptr);

    State state() const { return m_state; }
    QImage image() const { return m_image; }
    CircularProgressIndicator* progressIndicator() const { return m_progress; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void stateChanged(NetworkImagesWidgets::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setState(State state);
    void placeProgress();
    QPainterPath clipPath() const;
    const QPixmap& scaledFor(const QImage& source, const QSize& box, Fit fit, qreal dpr);

    QString m_url;
    double m_width;
    double m_height;
    Fit m_fit;
    double m_radius = 0;
    bool m_circular = false;
    State m_state = State::loading;
    QImage m_image;
    quint64 m_generation = 0;
    CircularProgressIndicator* m_progress;
    // The last scaled rendering, reused until the size or the picture changes.
    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
    QSize m_scaledBox;
};

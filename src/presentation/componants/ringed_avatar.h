#pragma once

#include <QImage>
#include <QWidget>

// A person's picture cropped to a circle on a light tint of the primary colour, inside a ring of
// that colour; a light grey disc while it loads, the person icon when there is no picture or it
// cannot be loaded. Sizes are design units.
class RingedAvatar : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        double circle = 60;
        double ring = 2;
        double icon = 30;
        // The ring's opacity, 0 to 1.
        double ringOpacity = 1;
    };
    enum class State { loading, loaded, failed };

    RingedAvatar(const QString& url, Look look, QWidget* parent = nullptr);

    State state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    State m_state = State::loading;
    QImage m_image;
};

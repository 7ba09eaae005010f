#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QWidget>

#include <vector>

class Shimmer;

// The one animation clock of every placeholder on screen: ticks about 30 times a second while at
// least one placeholder is visible, and stops when none is.
class ShimmerTicker : public QObject
{
    Q_OBJECT
public:
    static ShimmerTicker& instance();
    // The sweep's position in [0, 1), shared by every placeholder.
    double phase() const;
    bool isActive() const { return m_timer != 0; }
    int visibleCount() const { return int(m_visible.size()); }
    quint64 ticks() const { return m_ticks; }

    static constexpr int periodMs = 1500;
    static constexpr int intervalMs = 33;

Q_SIGNALS:
    void ticked();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class Shimmer;
    ShimmerTicker();
    void attach(Shimmer* shimmer);
    void detach(Shimmer* shimmer);

    QSet<Shimmer*> m_visible;
    int m_timer = 0;
    quint64 m_ticks = 0;
    qint64 m_startMs = 0;
};

// A grey skeleton that shimmers from a base to a highlight colour while content loads. Subclasses
// describe their boxes in design units, in left-to-right coordinates from the start edge; the base
// mirrors them in a right-to-left window, scales them and paints the moving highlight over them.
class Shimmer : public QWidget
{
    Q_OBJECT
public:
    struct Box
    {
        enum class Kind { block, circle, card };
        QRectF rect; // design units
        double radius = 0; // design units
        Kind kind = Kind::block;
        double elevation = 0; // cards only: a white surface with a shadow, under the blocks
    };

    explicit Shimmer(QWidget* parent = nullptr);
    ~Shimmer() override;

    void setColors(const QColor& base, const QColor& highlight);
    QColor baseColor() const { return m_base; }
    QColor highlightColor() const { return m_highlight; }

    // The boxes for a widget of `width` x `height` design units.
    virtual std::vector<Box> boxes(double width, double height) const = 0;
    // The preferred size in design units (a negative width takes what is given).
    virtual QSizeF designSize() const = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_base;
    QColor m_highlight;
};

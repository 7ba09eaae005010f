#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class CustomText;
class IconView;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// A collapsible card of the course outline: a header on the primary colour with the title in white
// and an arrow (up when open, down when closed), and under it the body, shown only while open.
// Opening fades the body in and closing fades it out over 500 ms. The header reports each flip to
// the expansion-changed action; the owner decides what is open and says so with setExpanded.
class ExpandCardInSide : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 500;

    ExpandCardInSide(const QString& title, QWidget* body, bool expanded,
                     std::function<void(bool)> onExpansionChanged, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Opens or closes the card without reporting it.
    void setExpanded(bool expanded);
    QWidget* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    // Whether the body is on screen (it stays during the fade out).
    bool isBodyShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();
    void updateHeader();
    void fadeTo(double opacity);

    QString m_title;
    bool m_expanded;
    std::function<void(bool)> m_onExpansionChanged;
    QWidget* m_header = nullptr;
    IconView* m_arrow = nullptr;
    QWidget* m_body = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_animation = nullptr;
    // Counts flips, so that the end of an old fade out does not hide a body opened again.
    quint64 m_flip = 0;
};

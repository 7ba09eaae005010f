#pragma once

#include "domain/models/courses/course.h"

#include <QImage>
#include <QWidget>

class QPainter;

// The full-width course row of the course lists and the cart: the cover at the start, the title,
// the description and the lesson count in the middle, and the price at the end while the feature
// switch is on. The row is painted by one routine that the list delegate shares, so a list of
// thousands of courses needs no widget per row.
class CourseItem : public QWidget
{
    Q_OBJECT
public:
    // The texts a row shows, built from the course and the feature switch of the moment.
    struct Texts
    {
        QString title;
        QString description;
        QString lessons;
        QString price; // "" when the price is not shown
        bool priceShown = false;
    };
    enum class Cover { loading, loaded, failed };

    static Texts textsOf(const Course& course);
    // What a screen reader reads after the title: the description, the lessons and the price.
    static QString detailsText(const Course& course);
    // The cover's address as the row loads it ("" when the course has none).
    static QString coverUrl(const Course& course);
    // The row's height in design units, the card and the gap below it included.
    static constexpr double rowHeightUnits = 128;
    // The card inside a row's rect (the row keeps a gap below it).
    static QRectF cardRect(const QRect& rowRect);
    static void paint(QPainter& painter, const QRect& rect, const Texts& texts, const QImage& cover,
                      Cover coverState, Qt::LayoutDirection direction, bool hovered = false);

    explicit CourseItem(const Course& course, QWidget* parent = nullptr);

    const Course& course() const { return m_course; }
    Texts texts() const { return textsOf(m_course); }
    Cover coverState() const { return m_coverState; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Course m_course;
    QImage m_cover;
    Cover m_coverState = Cover::loading;
    bool m_hovered = false;
};

// Carried by the course lists' text role.
Q_DECLARE_METATYPE(CourseItem::Texts)

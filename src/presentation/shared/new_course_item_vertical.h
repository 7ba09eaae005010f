#pragma once

#include "domain/models/courses/course.h"
#include "presentation/shared/raised_card.h"

class CustomText;
class PriceBadge;

// The instructor page's course card: the cover at the start; beside it the title, then the rating,
// the lesson count and the price badge on one line.
class NewCourseItemVertical : public RaisedCard
{
    Q_OBJECT
public:
    explicit NewCourseItemVertical(const Course& course, QWidget* parent = nullptr);

    const Course& course() const { return m_course; }
    QString titleText() const;
    QString ratingText() const;
    QString lessonsText() const;
    QString priceText() const;

private:
    Course m_course;
    CustomText* m_title = nullptr;
    CustomText* m_rating = nullptr;
    CustomText* m_lessons = nullptr;
    PriceBadge* m_badge = nullptr;
};

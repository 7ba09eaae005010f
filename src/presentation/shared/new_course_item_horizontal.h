#pragma once

#include "domain/models/courses/course.h"
#include "presentation/shared/raised_card.h"

class CustomText;
class PriceBadge;

// The narrow home card: the cover on top, the title, the instructor, and the rating with the
// price badge at the bottom (the badge shows whatever the feature switch).
class NewCourseItemHorizontal : public RaisedCard
{
    Q_OBJECT
public:
    explicit NewCourseItemHorizontal(const Course& course, QWidget* parent = nullptr);

    const Course& course() const { return m_course; }
    QString titleText() const;
    QString instructorText() const;
    QString ratingText() const;
    QString priceText() const;

private:
    Course m_course;
    CustomText* m_title = nullptr;
    CustomText* m_instructor = nullptr;
    CustomText* m_rating = nullptr;
    PriceBadge* m_badge = nullptr;
};

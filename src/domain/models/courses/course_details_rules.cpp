/*
 * Decides what the course page offers from the course's flags and the sign-in state. The flags are
 * optionals compared with true or false directly, so an absent flag matches neither, and
 * barButtons shares its purchase rule with offersPurchase.
 */
#include "domain/models/courses/course_details_rules.h"

#include <algorithm>
#include <cmath>

namespace course_details {

BarButtons barButtons(const Course& course, bool signedIn)
{
    BarButtons b;
    // The share flag is not set here and keeps its default of true.
    b.question = course.isEnrolled == true && signedIn;
    b.addToCart = offersPurchase(course);
    b.students = course.isEnrolled == true;
    return b;
}

bool offersPurchase(const Course& course)
{
    return course.isEnrolled == false && course.isAddedCart == false;
}

bool showsGroupLinks(const Course& course)
{
    return course.isEnrolled == true && (course.whatsappLink.has_value() || course.telegramLink.has_value());
}

bool mayOpenLesson(const Course& course, const Lessons& lesson)
{
    return course.isEnrolled == true || lesson.isFree == true;
}

int filledStars(const std::optional<Number>& rating)
{
    if (!rating)
        return 0;
    const double value = rating->toDouble();
    if (!std::isfinite(value) || value <= 0)
        return 0;
    // The cap is applied before the cast, so a huge rating cannot overflow int: 7.2 gives 5, 0.7
    // gives 0.
    return static_cast<int>(std::min(5.0, std::floor(value)));
}

RateForm rateForm(const Course& course, bool signedIn)
{
    if (!signedIn)
        return RateForm::signIn;
    return course.isEnrolled == true ? RateForm::form : RateForm::enrol;
}

EnrolAction enrolAction(const Course& course)
{
    // This tests whether the flag is present, not its value; a present false goes on to addToCart.
    if (!course.isAddedCart)
        return EnrolAction::none;
    return *course.isAddedCart ? EnrolAction::goToCart : EnrolAction::addToCart;
}

QString ratingError(double rating)
{
    return rating < 1 ? QStringLiteral("يجب ان تقيم الدورة") : QString();
}

} // namespace course_details

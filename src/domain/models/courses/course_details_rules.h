#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/courses/lessons.h"
#include "domain/models/json_read.h"

#include <optional>

// What the course page offers, from the course's flags and the sign-in. The flags are three-valued
// (Course): only an explicit true or false counts, so a course whose flags are absent offers
// neither the cart nor what is kept for enrolled students.
namespace course_details {

// The top bar's actions besides back, in their order.
struct BarButtons
{
    bool question = false; // enrolled and signed in
    bool share = true; // always
    bool addToCart = false; // explicitly not enrolled and explicitly not in the cart
    bool students = false; // enrolled

    bool operator==(const BarButtons&) const = default;
};
BarButtons barButtons(const Course& course, bool signedIn);

// "اشتري الان" under the outline, and the bar's cart button: not enrolled and not in the cart.
bool offersPurchase(const Course& course);

// The group links' heading and buttons: enrolled, with a WhatsApp or a Telegram link.
bool showsGroupLinks(const Course& course);

// An enrolled student opens every lesson; anyone else only a free one.
bool mayOpenLesson(const Course& course, const Lessons& lesson);

// The stars painted in the primary colour for a rating: its whole part, 0 to 5 (4.5 gives 4; an
// absent, negative or non-finite rating gives 0).
int filledStars(const std::optional<Number>& rating);

// What the rating tab shows.
enum class RateForm {
    signIn, // no sign-in token: the sign-in prompt
    enrol, // signed in, not enrolled (null counts as not enrolled): the enrolment prompt
    form, // signed in and enrolled: the form
};
RateForm rateForm(const Course& course, bool signedIn);

// The enrolment prompt's button, by the course's cart flag.
enum class EnrolAction {
    addToCart, // not in the cart
    goToCart, // in the cart already
    none, // the flag is absent
};
EnrolAction enrolAction(const Course& course);

// The message under the stars, "" when a rating was chosen.
QString ratingError(double rating);

} // namespace course_details

#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/courses/course_details_rules.h"
#include "presentation/componants/default_text_field.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CustomText;
class DefaultButton;
class RatingStars;

// The course page's rating tab. Chosen from the sign-in and the course: a visitor is asked to sign
// in, a student who is not enrolled to buy the course (or to go to the cart where it already
// waits), and an enrolled student gets the form: a comment, one to five stars and "تقيم". The form
// is checked only when "تقيم" is pressed; a rating the server took empties it, a refused one keeps
// it as it was.
class WriteRate : public QWidget
{
    Q_OBJECT
public:
    explicit WriteRate(std::shared_ptr<Course> course, QWidget* parent = nullptr);

    // Chooses the view again from the sign-in token and the course (after a sign-in or an add to
    // cart); a form already shown keeps what was typed in it.
    void refresh();

    course_details::RateForm form() const { return m_form.value_or(course_details::RateForm::signIn); }
    // The prompt's button ("تسجيل الدخول", "أضف إلى السلة" or "الذهاب إلى السلة"); null when the
    // prompt has none or the form shows.
    DefaultButton* promptButton() const { return m_promptButton; }
    // The form's parts; null unless the form shows.
    DefaultTextField* commentField() const { return m_field; }
    RatingStars* stars() const { return m_stars; }
    CustomText* ratingError() const { return m_ratingError; }
    DefaultButton* sendButton() const { return m_send; }

private:
    void present(course_details::RateForm form, course_details::EnrolAction action);
    QWidget* makePrompt(const QString& icon, const QString& title, const QString& text, const QString& button,
                        std::function<void()> onPressed);
    QWidget* makeForm();
    void send();

    std::shared_ptr<Course> m_course;
    std::optional<course_details::RateForm> m_form;
    course_details::EnrolAction m_action = course_details::EnrolAction::none;
    QWidget* m_content = nullptr;
    DefaultButton* m_promptButton = nullptr;
    DefaultTextField* m_field = nullptr;
    RatingStars* m_stars = nullptr;
    CustomText* m_ratingError = nullptr;
    DefaultButton* m_send = nullptr;
    FormValidator m_validator;
    bool m_sending = false;
};

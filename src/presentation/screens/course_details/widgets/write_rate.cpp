/*
 * Shows one of three views in the rating tab: a sign-in prompt, an enrol prompt or the rating
 * form. refresh works out which one the token and the course call for, and present replaces the
 * old content when that differs from what is shown. The pointers to the controls belong to the
 * current view and are null for parts it lacks. send checks the form and hands the rating to the
 * page's CourseDetailsCubit in a coroutine that may outlive the tab, so it works on copies and
 * guarded pointers.
 */
#include "presentation/screens/course_details/widgets/write_rate.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "core/utils/validation.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/rating_stars.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kFormWidth = 720;
constexpr double kPromptWidth = 520;
constexpr double kBigIcon = 64;

const Validation& validation()
{
    // Built on first use and shared by every form after that.
    static const Validation v;
    return v;
}
} // namespace

WriteRate::WriteRate(std::shared_ptr<Course> course, QWidget* parent)
    : QWidget(parent), m_course(course ? std::move(course) : std::make_shared<Course>())
{
    setObjectName(QStringLiteral("writeRate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The course went into the cart from this page (the bar, the outline or the prompt below).
    connect(&CourseDetailsCubit::get(this), &CourseDetailsCubit::addedToCart, this,
            [this](const QString& courseId) {
                // The signal carries just an id, so other courses are filtered out here; refresh
                // then reads the new state from the shared Course object.
                if (courseId == m_course->id.value_or(QString()))
                    refresh();
            });
    // m_form is still empty and equals no view, so this first call always builds one.
    refresh();
}

void WriteRate::refresh()
{
    const course_details::RateForm form = course_details::rateForm(*m_course, !Utiles::userToken.isEmpty());
    const course_details::EnrolAction action = course_details::enrolAction(*m_course);
    // The action matters for the enrol prompt alone, where it decides the button. Going from
    // addToCart to goToCart rebuilds that prompt, while a sign-in prompt or a form stays as it is,
    // typed text included.
    if (m_form == form && (form != course_details::RateForm::enrol || m_action == action))
        return;
    present(form, action);
}

void WriteRate::present(course_details::RateForm form, course_details::EnrolAction action)
{
    using course_details::EnrolAction;
    using course_details::RateForm;
    m_form = form;
    m_action = action;
    // These point into the content that is about to go. They are cleared first, and makePrompt or
    // makeForm then sets the ones its view has; send relies on m_field and m_stars being null when
    // no form shows.
    m_promptButton = nullptr;
    m_field = nullptr;
    m_stars = nullptr;
    m_ratingError = nullptr;
    m_send = nullptr;
    // The validator was given the old form's field, which must not be checked once that form is
    // gone.
    m_validator.clear();
    if (m_content) {
        // A focused control inside goes with it; the keyboard stays in the tab.
        const bool hadFocus = m_content->isAncestorOf(QApplication::focusWidget());
        // Hiding takes the focus out of the content, so hadFocus has to be read before this.
        // Deletion waits for the event loop, because a press on a button inside this very content
        // can lead here while its handler is still running.
        m_content->hide();
        m_content->deleteLater();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }

    switch (form) {
    case RateForm::signIn:
        m_content = makePrompt(QStringLiteral("lock"), QStringLiteral("يجب تسجيل الدخول أولاً"),
                               QStringLiteral("قم بتسجيل الدخول لتتمكن من إضافة تقييم للدورة"),
                               QStringLiteral("تسجيل الدخول"), [this] {
                                   if (WidgetNavigator* nav = WidgetNavigator::of(this))
                                       nav->pushNamed(Routes::loginSeparate);
                               });
        break;
    case RateForm::enrol: {
        // For any other action both stay empty, and makePrompt then leaves the button out.
        QString label;
        std::function<void()> onPressed;
        if (action == EnrolAction::addToCart) {
            label = QStringLiteral("أضف إلى السلة");
            onPressed = [this] {
                // The coroutine gets the holder and the course as parameters, which are copied
                // into its frame; captures would die with the temporary lambda at the first
                // suspension. It does not use the tab, so the tab may be closed while the call
                // runs, and the result comes back through addedToCart.
                QPointer<CourseDetailsCubit> cubit(&CourseDetailsCubit::get(this));
                // The holder marks the course and tells the page (and this tab) when it is in.
                [](QPointer<CourseDetailsCubit> cubit, std::shared_ptr<Course> course) -> QCoro::Task<void> {
                    if (cubit)
                        co_await cubit->addToCart(std::move(course));
                }(cubit, m_course);
            };
        } else if (action == EnrolAction::goToCart) {
            label = QStringLiteral("الذهاب إلى السلة");
            onPressed = [this] {
                if (WidgetNavigator* nav = WidgetNavigator::of(this))
                    nav->pushNamedAndRemoveAll(Routes::layout, 1);
            };
        }
        m_content = makePrompt(QStringLiteral("school"), QStringLiteral("يجب الاشتراك في الدورة أولاً"),
                               QStringLiteral("قم بالاشتراك في الدورة لتتمكن من إضافة تقييم"), label,
                               std::move(onPressed));
        break;
    }
    case RateForm::form:
        m_content = makeForm();
        break;
    }
    layout()->addWidget(m_content);
    ui::reapply(m_content);
    m_content->show();
}

QWidget* WriteRate::makePrompt(const QString& icon, const QString& title, const QString& text,
                               const QString& button, std::function<void()> onPressed)
{
    auto* prompt = new QWidget(this);
    prompt->setObjectName(QStringLiteral("rateFormPrompt"));
    auto* outer = new QHBoxLayout(prompt);
    outer->setContentsMargins(0, 0, 0, 0);
    // A column as wide as the window allows up to its width, in the middle.
    auto* box = new QWidget(prompt);
    ui::setMaximumWidth(box, kPromptWidth);
    outer->addStretch(1);
    // The stretch of 1000 against 1 on either side gives the box nearly the whole width until it
    // reaches its maximum; the rest is then shared equally. At a scale of 1, a tab 920 wide gives
    // the box 520 and leaves 200 on each side.
    outer->addWidget(box, 1000);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(box);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 12);
    column->addStretch(1);
    column->addWidget(new IconView(icon, AppColors::greyShade(400), kBigIcon, box), 0, Qt::AlignHCenter);
    auto* heading = CustomText::styled(title, 18, 700, AppColors::black(), box);
    heading->setObjectName(QStringLiteral("rateFormPromptTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = CustomText::styled(text, 14, 400, AppColors::greyText(), box);
    body->setObjectName(QStringLiteral("rateFormPromptText"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    // Without a callback there is no button, and m_promptButton keeps the null that present gave
    // it.
    if (onPressed) {
        ui::addSpace(column, 8);
        m_promptButton = new DefaultButton(button, std::move(onPressed), box);
        m_promptButton->setObjectName(QStringLiteral("rateFormPromptButton"));
        m_promptButton->setLabelColor(AppColors::white());
        m_promptButton->setButtonWidth(240);
        column->addWidget(m_promptButton, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return prompt;
}

QWidget* WriteRate::makeForm()
{
    // The tab has a fixed height: a form taller than it scrolls inside it.
    QScrollArea* scroll = page_scroll::area(this);
    scroll->setObjectName(QStringLiteral("rateForm"));
    QVBoxLayout* column = nullptr;
    // centredColumn fills in column through the reference, so it must run before the next line
    // asks for the column's parent. That parent owns the controls, while body is the outer widget
    // that goes into the scroll area.
    QWidget* body = page_scroll::centredColumn(kFormWidth, column);
    QWidget* form = column->parentWidget();
    ui::setMargins(column, 16, 16, 16, 24);
    ui::setSpacing(column, 12);

    auto* heading = CustomText::styled(QStringLiteral("اكتب رايك"), 18, 700, AppColors::black(), form);
    heading->setObjectName(QStringLiteral("rateFormHeading"));
    column->addWidget(heading);

    DefaultTextFieldOptions options;
    options.validate = [](const QString& s) { return validation().defaultValidation(s); };
    options.label = QStringLiteral("اكتب رايك");
    options.keyboardType = KeyboardType::multiline;
    options.minlines = 6;
    options.maxlines = 7;
    m_field = new DefaultTextField(std::move(options), form);
    m_field->setObjectName(QStringLiteral("rateComment"));
    // send checks the fields registered here; one left out would be submitted without its check.
    m_validator.add(m_field);
    column->addWidget(m_field);

    m_stars = new RatingStars(form);
    // Leading alignment puts the stars at the reading start, on the right of a right-to-left page.
    column->addWidget(m_stars, 0, Qt::AlignLeading);
    // Starts empty and hidden, and takes no room in the column until send has a message for it.
    m_ratingError = CustomText::styled(QString(), 13, 500, AppColors::red(), form);
    m_ratingError->setObjectName(QStringLiteral("ratingError"));
    m_ratingError->hide();
    column->addWidget(m_ratingError);

    ui::addSpace(column, 4);
    m_send = new DefaultButton(
        QStringLiteral("تقيم"), [this] { send(); }, form);
    m_send->setObjectName(QStringLiteral("rateSend"));
    m_send->setLabelColor(AppColors::white());
    column->addWidget(m_send);
    column->addStretch(1);
    // The scroll area owns body from here on.
    scroll->setWidget(body);
    return scroll;
}

void WriteRate::send()
{
    // m_sending stays set from a valid press until the reply, so a second press meanwhile does not
    // post the rating twice.
    if (m_sending || !m_field || !m_stars)
        return;
    // Both checks run, so that both messages show at once.
    const bool textValid = m_validator.validate();
    // An empty message means that the rating is accepted.
    const QString ratingMessage = course_details::ratingError(m_stars->value());
    m_ratingError->setText(ratingMessage);
    m_ratingError->setVisible(!ratingMessage.isEmpty());
    if (!textValid || !ratingMessage.isEmpty())
        return;

    // Set before the coroutine starts, since it runs at once up to its first suspension. With no
    // holder it finishes inside the call below and clears the flag; setting it afterwards would
    // block every later press.
    m_sending = true;
    QPointer<WriteRate> self(this);
    QPointer<CourseDetailsCubit> cubit(&CourseDetailsCubit::get(this));
    // Text, course id and rating are taken as they are at the press, so edits made while the call
    // runs do not change what is sent.
    [](QPointer<WriteRate> self, QPointer<CourseDetailsCubit> cubit, QString text, QString courseId,
       double rate) -> QCoro::Task<void> {
        bool sent = false;
        if (cubit)
            sent = co_await cubit->wrtieComment(std::move(text), std::move(courseId), rate);
        if (!self)
            co_return;
        // Cleared before the outcome is looked at, so that a refused rating can be sent again.
        self->m_sending = false;
        // refresh may have put a prompt in the form's place during the call, which leaves these
        // pointers null.
        if (!sent || !self->m_field || !self->m_stars)
            co_return;
        self->m_field->clear();
        self->m_stars->setValue(0);
        self->m_ratingError->hide();
    }(self, cubit, m_field->text(), m_course->id.value_or(QString()), double(m_stars->value()));
}

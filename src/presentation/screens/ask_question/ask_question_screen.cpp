/*
 * Builds a scrolling form on which a student writes a question to a course's instructor, and
 * passes it to a cubit owned by the screen. Edits are copied into the cubit as they happen, and
 * the cubit gets a callable that validates the field. The button and the keyboard shortcuts both
 * go through send, which lets one request run at a time. The cubit's changes come back to follow,
 * which disables the button while loading and closes the page after success.
 */
#include "presentation/screens/ask_question/ask_question_screen.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "core/utils/ask_question_validation.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/ask_question/cubit/ask_question_cubit.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 680;
constexpr double kPicture = 30;

CustomText* caption(const QString& text, QWidget* parent)
{
    return CustomText::styled(text, 13, 400, AppColors::greyText(), parent);
}

CustomText* strong(const QString& text, QWidget* parent)
{
    auto* label = CustomText::styled(text, 16, 700, AppColors::black(), parent);
    // Titles and names can be longer than the card is wide, so they wrap.
    label->setWordWrap(true);
    return label;
}

// The course's title and its instructor, as the question will be about them.
QWidget* infoCard(const Course& course, QWidget* parent)
{
    auto* card = new RoundedBox(AppColors::white(), 12, parent, AppColors::lightGrey());
    card->setObjectName(QStringLiteral("questionCourseCard"));
    auto* rows = new QVBoxLayout(card);
    ui::setMargins(rows, 16, 14, 16, 14);
    ui::setSpacing(rows, 6);
    rows->addWidget(caption(QStringLiteral("الدورة"), card));
    // A course without a title leaves this line blank, while a missing instructor name gets a
    // placeholder below.
    auto* title = strong(course.title.value_or(QString()), card);
    title->setObjectName(QStringLiteral("questionCourseTitle"));
    rows->addWidget(title);
    ui::addSpace(rows, 6);
    rows->addWidget(caption(QStringLiteral("المدرب"), card));
    auto* instructor = new QHBoxLayout;
    ui::setSpacing(instructor, 10);
    const std::optional<Instructor>& who = course.instructor;
    const QString image = who ? who->image.value_or(QString()) : QString();
    // A missing instructor, a missing image and an empty image all end as an empty string here, so
    // no media address is built from an empty path.
    instructor->addWidget(NetworkImagesWidgets::personPicture(
        image.isEmpty() ? QString() : AppConfiguration::mediaUrl(image), kPicture, 20, 6, card));
    const QString name = who ? who->name.value_or(QString()) : QString();
    // A missing instructor, a missing name and an empty name all show the same "unknown" text.
    auto* nameText = strong(name.isEmpty() ? QStringLiteral("غير معروف") : name, card);
    nameText->setObjectName(QStringLiteral("questionInstructorName"));
    instructor->addWidget(nameText, 1);
    rows->addLayout(instructor);
    return card;
}

QWidget* notice(QWidget* parent)
{
    auto* box = new RoundedBox(AccentColors::lightBlue(), 10, parent, AccentColors::blue());
    box->setObjectName(QStringLiteral("questionNotice"));
    auto* row = new QHBoxLayout(box);
    ui::setMargins(row, 14, 12, 14, 12);
    ui::setSpacing(row, 10);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    row->addWidget(
        RoundedBox::iconTile(QStringLiteral("info"), Qt::transparent, AccentColors::blue(), 24, 22, 0, box),
        0, Qt::AlignTop);
    auto* text = CustomText::styled(QStringLiteral("سيتم إرسال إجابة المدرب إلى بريدك الإلكتروني المسجل"), 14,
                                    500, AccentColors::darkBlue(), box);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}
} // namespace

AskQuestionScreen::AskQuestionScreen(Course course, QWidget* parent)
    : QWidget(parent), m_course(std::move(course))
{
    m_cubit = new AskQuestionCubit(this);
    // Registers the cubit on this widget before the form's children are created below.
    holders::provide(this, m_cubit);

    auto* bar = new AppBarWidget(QStringLiteral("اسأل المدرب"), true, this);
    bar->setColors(AppColors::white(), AppColors::black());
    bar->titleText()->setFontWeight(700);
    QVBoxLayout* column = startPage(this, QStringLiteral("askQuestionScreen"), AppColors::white(), bar);

    QScrollArea* scroll = page_scroll::area(this);
    scroll->setObjectName(QStringLiteral("askQuestionScroll"));
    column->addWidget(scroll, 1);
    // centredColumn sets this pointer through its reference parameter, so it can be used only
    // after that call. The widget that holds the layout becomes the parent of the form's parts,
    // while the returned body is what goes into the scroll area.
    QVBoxLayout* rows = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, rows);
    QWidget* form = rows->parentWidget();
    ui::setMargins(rows, 20, 20, 20, 28);
    ui::setSpacing(rows, 16);

    rows->addWidget(infoCard(m_course, form));
    rows->addWidget(notice(form));
    auto* heading = strong(QStringLiteral("سؤالك للمدرب"), form);
    rows->addWidget(heading);

    DefaultTextFieldOptions options;
    // The rule is kept outside the screen; the field runs it when validate is called through
    // formKey.
    options.validate = &AskQuestionValidation::validateQuestion;
    options.label = QStringLiteral("سؤالك للمدرب");
    options.keyboardType = KeyboardType::multiline;
    options.minlines = 5;
    options.maxlines = 10;
    options.elevation = 0;
    m_field = new DefaultTextField(std::move(options), form);
    m_field->setObjectName(QStringLiteral("questionField"));
    rows->addWidget(m_field);
    // The cubit is the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    connect(m_field, &DefaultTextField::textEdited, m_cubit,
            [cubit = m_cubit](const QString& text) { cubit->questionController = text; });
    // The guarded pointer makes the check return false once the field has been destroyed, instead
    // of reaching a dead widget.
    m_cubit->formKey = [field = QPointer<DefaultTextField>(m_field)] { return field && field->validate(); };

    m_send = new DefaultButton(
        QStringLiteral("إرسال السؤال"), [this] { send(); }, form);
    m_send->setObjectName(QStringLiteral("sendQuestionButton"));
    m_send->setLabelColor(AppColors::white());
    rows->addWidget(m_send);
    rows->addStretch(1);
    scroll->setWidget(body);

    // Enter writes a new line in the question; Ctrl+Enter sends it.
    for (const QKeySequence& keys :
         { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        // Qt has separate codes for the main Return key and the keypad's Enter, so each gets its
        // own shortcut.
        auto* shortcut = new QShortcut(keys, this);
        // The shortcut works while the focus is on this screen or anything inside it, which
        // includes the question field.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &AskQuestionScreen::send);
    }

    connect(m_cubit, &CubitBase::changed, this, &AskQuestionScreen::follow);
}

// Runs before the base class deletes the child objects, so the cubit still exists and is closed
// ahead of the form's widgets.
AskQuestionScreen::~AskQuestionScreen()
{
    m_cubit->close();
}

void AskQuestionScreen::send()
{
    // Disabling the button does not stop the keyboard shortcuts, so a second request during
    // loading is turned away here.
    if (m_cubit->state().is<AskQuestionLoadingState>())
        return;
    // A course without an id is passed on as an empty string. The question's text is not passed,
    // as the cubit already holds it from the edits.
    m_cubit->sendQuestion(m_course.id.value_or(QString()));
}

void AskQuestionScreen::follow()
{
    const AskQuestionStates& state = m_cubit->state();
    // Any state other than loading enables the button again, so a failed attempt can be repeated.
    m_send->setEnabled(!state.is<AskQuestionLoadingState>());
    if (state.is<AskQuestionSuccessState>()) {
        // Closed from the event loop: the holder is still finishing the call that got here.
        QPointer<AskQuestionScreen> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                // By the time this queued call runs, the screen may be gone or its route already
                // closed, for example by the back button. The guarded pointer covers the first
                // case and hasRoute the second, so nothing is popped twice.
                if (auto* nav = self ? WidgetNavigator::of(self) : nullptr)
                    if (nav->hasRoute(self))
                        nav->popRoute(self);
            },
            Qt::QueuedConnection);
    }
}

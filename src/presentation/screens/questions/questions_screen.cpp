/*
 * Shows an exam's questions, or its score once taken, from the application's shared exam holder.
 * The constructor builds the frame and defers the load; onState then turns the holder's states
 * into progress, error or a body built by buildBody. Picks go straight to the holder, and send()
 * validates, submits, waits for the score dialog to close and rebuilds the body as a result. Since
 * other pages may use the same holder, `m_started` and `m_sending` decide which of its signals
 * this page heeds. Coroutines hold QPointers, because the page can be destroyed while they wait.
 */
#include "presentation/screens/questions/questions_screen.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/divider_line.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/questions/cubit/exam_cubit.h"
#include "presentation/screens/questions/widgets/assignments_app_bar.h"
#include "presentation/screens/questions/widgets/question_widget.h"
#include "presentation/shared/page_start.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcQuestionsScreen, "academy.exam")

namespace {
constexpr double kContentWidth = 760;

QString titleFor(bool result)
{
    return result ? QStringLiteral("النتيجة") : QStringLiteral("الامتحان");
}
} // namespace

QuestionsScreen::QuestionsScreen(QString examId, QWidget* parent)
    : QWidget(parent), m_examId(std::move(examId)), m_cubit(ExamCubit::get(this))
{
    m_bar = new AssignmentsAppBar(titleFor(false), this);
    QVBoxLayout* column = startPage(this, QStringLiteral("questionsScreen"), AppColors::white(), m_bar);

    QScrollArea* scroll = page_scroll::area(nullptr);
    scroll->setObjectName(QStringLiteral("questionsScroll"));
    // centredColumn sets `m_content` to the body's layout, so the margins and spacing can be set
    // only after this call.
    QWidget* body = page_scroll::centredColumn(kContentWidth, m_content);
    ui::setMargins(m_content, 16, 16, 16, 0);
    ui::setSpacing(m_content, 24);
    scroll->setWidget(body);
    m_area = new LoadingAndError(scroll, nullptr, this);
    column->addWidget(m_area, 1);

    auto* sendKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // Limits the shortcut to when the focus is on this page or inside it, so it does not fire from
    // elsewhere in the window.
    sendKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sendKey, &QShortcut::activated, this, [this] {
        // There is no button while the result shows, and a hidden one must not send either.
        if (m_send && m_send->isVisible())
            send();
    });
    // Qt gives the keypad's Enter a key code of its own, so it needs a second shortcut; it
    // triggers the first one's signal to share its handler.
    auto* sendPadKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    sendPadKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sendPadKey, &QShortcut::activated, sendKey, &QShortcut::activated);

    connect(&m_cubit, &CubitBase::changed, this, &QuestionsScreen::onState);
    connect(&m_cubit, &ExamCubit::sheetReceived, this, [this](const SheetModel& sheet) {
        // The holder signals every page connected to it; only one that is waiting for its own
        // submission takes the sheet.
        if (m_sending)
            m_sheet = sheet;
    });
    // Until this page's own request starts, the progress ring shows rather than an earlier exam.
    m_area->setFlags(false, true);
    // Runs from the event loop, after the constructor has returned. With `this` as context, the
    // call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { load(this, &m_cubit, m_examId); });
}

// Static, with guarded pointers and the id by value, so the coroutine does not lean on the page
// while it waits.
QCoro::Task<void> QuestionsScreen::load(QPointer<QuestionsScreen> self, QPointer<ExamCubit> cubit, QString id)
{
    if (!self || !cubit)
        co_return;
    qCDebug(lcQuestionsScreen) << "exam id" << id;
    // Must be set before getExam, which publishes its loading state before it first waits; onState
    // would otherwise ignore that state.
    self->m_started = true;
    co_await cubit->getExam(id);
}

void QuestionsScreen::onState()
{
    if (!m_started || m_sending)
        return; // the loading overlay covers the page while the answers are on their way
    const ExamStates& state = m_cubit.state();
    // The initial state counts as loading, so a holder that has loaded nothing yet shows progress
    // rather than an empty page.
    m_area->setFlags(state.is<ExamError>(), state.is<ExamLoading>() || state.is<ExamInitial>());
    if (state.is<ExamSuccess>()) {
        // An exam the student has already taken comes as its result.
        if (m_cubit.exam.data && m_cubit.exam.data->isResult())
            m_result = true;
        buildBody();
    }
}

DefaultButton* QuestionsScreen::sendButton() const
{
    return m_send;
}

QList<QuestionWidget*> QuestionsScreen::questionWidgets() const
{
    // The question views are direct children of the body, and come back in the order buildBody
    // created them, which is the exam's order.
    return m_content->parentWidget()->findChildren<QuestionWidget*>(Qt::FindDirectChildrenOnly);
}

QStringList QuestionsScreen::shownErrors() const
{
    QStringList out;
    if (m_errors)
        for (const CustomText* t : m_errors->findChildren<CustomText*>())
            out << t->text();
    return out;
}

// Throws the whole body away and builds it again from the holder and `m_result`, so a call can
// follow a change to either.
void QuestionsScreen::buildBody()
{
    m_bar->setTitle(titleFor(m_result));
    // takeAt only detaches an item, so both the widget and the item have to be deleted here.
    // Spacers have no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The loop has just deleted this widget, and a raw pointer does not reset itself; showErrors
    // and shownErrors rely on null meaning absent.
    m_errors = nullptr;
    QWidget* host = m_content->parentWidget();
    const std::optional<ExamDataModel>& data = m_cubit.exam.data;

    if (m_result) {
        auto* header = new QWidget(host);
        header->setObjectName(QStringLiteral("resultHeader"));
        auto* lines = new QVBoxLayout(header);
        lines->setContentsMargins(0, 0, 0, 0);
        ui::setSpacing(lines, 8);
        auto* title
            = CustomText::styled(QStringLiteral("نتيجة الامتحان"), 20, 700, AppColors::black(), header);
        title->setObjectName(QStringLiteral("resultTitle"));
        title->setAlignment(Qt::AlignCenter);
        const QString score = data ? scoreText(data->answeredQuestions, data->totalQuestions)
                                   : scoreText(std::nullopt, std::nullopt);
        auto* figure = CustomText::styled(score, 20, 700, AppColors::black(), header);
        figure->setObjectName(QStringLiteral("resultScore"));
        figure->setAlignment(Qt::AlignCenter);
        figure->setAccessibleName(QStringLiteral("نتيجة الامتحان ") + score);
        lines->addWidget(title);
        lines->addWidget(figure);
        // Only a submission made from this page fills `m_sheet`, so an exam that arrived as a
        // result offers no details.
        if (m_sheet && m_sheet->data && m_sheet->data->questions && !m_sheet->data->questions->empty()) {
            // Which answers were right, question by question, on a page of its own.
            auto* details = new TextLinkButton(QStringLiteral("تفاصيل النتيجة"), header);
            details->setObjectName(QStringLiteral("sheetDetailsButton"));
            details->setTextColor(AppColors::primiry());
            details->setTextFont(15, 700);
            // The button's handler owns a copy, so it does not depend on `m_sheet`, which send()
            // resets.
            const SheetModel sheet = *m_sheet;
            connect(details, &QAbstractButton::clicked, this, [sheet] {
                if (WidgetNavigator* nav = WidgetNavigator::of())
                    nav->pushNamed(Routes::sheet, SheetArgs { sheet });
            });
            lines->addWidget(details, 0, Qt::AlignHCenter);
        }
        lines->addWidget(new DividerLine(header));
        m_content->addWidget(header);
    }

    if (data && data->questions) {
        const std::vector<Questions>& questions = *data->questions;
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Questions& q = questions[i];
            std::optional<Answers> chosen;
            if (q.id)
                if (const Answers* a = m_cubit.selectedAnswers.find(*q.id))
                    chosen = *a;
            // The callback copies the question and guards the holder, since another load may
            // replace the holder's exam while this view still stands.
            QPointer<ExamCubit> cubit(&m_cubit);
            auto* view = new QuestionWidget(
                static_cast<int>(i) + 1, q, chosen,
                [cubit, q](const Answers& answer) {
                    if (cubit)
                        cubit->selectAnswer(q, answer);
                },
                m_result, host);
            m_content->addWidget(view);
        }
    }

    m_errors = new QWidget(host);
    m_errors->setObjectName(QStringLiteral("examErrors"));
    auto* errorLines = new QVBoxLayout(m_errors);
    errorLines->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(errorLines, 4);
    m_content->addWidget(m_errors);
    showErrors();

    // Stays null for a result, which is how sendButton() and the shortcut know that nothing can be
    // sent.
    m_send = nullptr;
    if (!m_result) {
        m_send = new DefaultButton(
            QStringLiteral("ارسال"), [this] { send(); }, host);
        m_send->setObjectName(QStringLiteral("sendExamButton"));
        m_send->setLabelColor(AppColors::white());
        m_send->setAccessibleDescription(QStringLiteral("Ctrl+Enter"));
        m_content->addWidget(m_send);
    }
    ui::addSpace(m_content, 50);
    m_content->addStretch(1);
}

void QuestionsScreen::showErrors()
{
    if (!m_errors)
        return;
    QLayout* lines = m_errors->layout();
    // Earlier messages are deleted at once, so shownErrors, which reads the labels back, does not
    // report stale ones.
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& message : std::as_const(m_cubit.errors)) {
        auto* line = CustomText::styled(QStringLiteral(" * ") + message, 14, 500, AppColors::red(), m_errors);
        line->setObjectName(QStringLiteral("examError"));
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    // A hidden widget takes no room in the layout, so without messages there is no gap above the
    // button.
    m_errors->setVisible(!m_cubit.errors.isEmpty());
    if (!m_cubit.errors.isEmpty()) {
        // The joined messages become the name before the announcement, so two errors are one name
        // of two lines.
        m_errors->setAccessibleName(m_cubit.errors.join(u'\n'));
        accessibility::announce(m_errors);
    }
}

QCoro::Task<void> QuestionsScreen::send()
{
    // Stops a second press from submitting again while the first request is under way, and a
    // result from being sent at all.
    if (m_sending || m_result)
        co_return;
    QPointer<QuestionsScreen> self(this);
    QPointer<ExamCubit> cubit(&m_cubit);
    if (!m_cubit.validateQuestions()) {
        showErrors();
        co_return;
    }
    // Validation emptied the holder's errors, so this removes the messages of a failed attempt.
    showErrors();
    // Set before the call because getSheet publishes success and sheetReceived before it returns:
    // onState must skip the first, and the sheet handler must accept the second.
    m_sending = true;
    m_sheet.reset();
    const bool scored = co_await cubit->getSheet(m_examId);
    if (!self)
        co_return;
    m_sending = false;
    if (scored) {
        // The result shows once the score's dialog is closed.
        QPointer<WidgetNavigator> nav = WidgetNavigator::of(this);
        // Looked up only after the reply. If the top content is not the result dialog, there is
        // nothing to wait for and the result shows at once.
        QPointer<QWidget> dialog = nav ? nav->topContent() : nullptr;
        if (!dialog || dialog->objectName() != Dialogs::resultDialog)
            dialog = nullptr;
        // routesChanged also fires for other pages, so the dialog's presence is tested again after
        // each signal. The guarded pointers end the loop if the page, the navigator or the dialog
        // goes away.
        while (self && nav && dialog && nav->hasRoute(dialog))
            co_await qCoro(nav.data(), &WidgetNavigator::routesChanged);
        if (!self)
            co_return;
        m_result = true;
    }
    // Also runs after a failed send: onState skipped changes during the request, so the page
    // catches up with the holder here.
    if (cubit)
        buildBody();
    // The score label exists only once buildBody has made the result header, so the lookup has to
    // come after it.
    if (scored)
        if (auto* score = findChild<CustomText*>(QStringLiteral("resultScore")))
            accessibility::announce(score);
}

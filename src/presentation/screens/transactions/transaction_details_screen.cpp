/*
 * Shows one transaction, following the states of the shared TransactionsCubit. The constructor
 * builds the frame, listens to the cubit and asks for the details; onState turns each state into a
 * body, and showBody puts that body in m_host in place of the last one. detailsView builds the
 * full page from a Transaction, using the small widgets defined first. m_shown and m_showing
 * record what is on screen, so that a state which brings nothing new leaves the page as it is.
 */
#include "presentation/screens/transactions/transaction_details_screen.h"

#include "core/themes/app_colors.h"
#include "domain/models/lesson/lesson_media.h"
#include "domain/models/transactions/transaction_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "presentation/screens/transactions/transactions_app_bar.h"
#include "presentation/shared/page_start.h"
#include "presentation/shared/raised_card.h"
#include "presentation/shimmers/course_shimmer.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcTransactionDetails, "academy.transactions")

namespace {
constexpr double kContentWidth = 760;
constexpr double kCardRadius = 12;
constexpr double kCardPadding = 16;
constexpr double kLabelWidth = 120;

// A round mark in the status's colour.
class StatusDot : public QWidget
{
public:
    StatusDot(const QColor& color, double size, QWidget* parent = nullptr) : QWidget(parent), m_color(color)
    {
        // Both sides are equal because paintEvent fills the whole rectangle with an ellipse;
        // unequal sides would give an oval.
        ui::setFixedSize(this, size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The status's words in a rounded chip: its colour for the border and the text, a tenth of it under.
class StatusChip : public QWidget
{
public:
    StatusChip(const QString& text, const QColor& color, QWidget* parent = nullptr)
        : QWidget(parent), m_color(color)
    {
        auto* row = new QHBoxLayout(this);
        ui::setMargins(row, 10, 3, 10, 3);
        // The text takes its colour from readableOn, while the border and the fill are painted
        // from the status colour itself.
        m_text = CustomText::styled(text, 13, 500, transaction_texts::readableOn(color), this);
        m_text->setObjectName(QStringLiteral("statusChipText"));
        row->addWidget(m_text);
        // Keeps the chip at the size its text and margins ask for; a layout with room to spare
        // would otherwise stretch it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    CustomText* label() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.1f);
        // A pen is centred on the outline, so half of a 1 pixel border would fall outside the
        // widget and be clipped. Moved in by 0.5, a chip 60 wide has its outline from 0.5 to 59.5
        // and its border covers 0 to 60.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(fill);
        // At least one pixel wide, so the border doesn't fade when the scale is below 1.
        p.setPen(QPen(m_color, qMax(1.0, ui::dpf(1))));
        // A radius of half the height makes both ends half circles, whatever the text's length.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    QColor m_color;
    CustomText* m_text;
};

// A raised card with a column that detailsView fills from top to bottom: an optional heading
// first, then rows or widgets of its own. The object name given here is also the stem of the
// heading's name.
class Card : public RaisedCard
{
public:
    Card(const QString& name, QWidget* parent) : RaisedCard(kCardRadius, parent)
    {
        setObjectName(name);
        m_column = new QVBoxLayout(this);
        // The shadow is drawn inside the widget's own rectangle, so its room is added to the
        // padding; with the padding alone the content would sit too close to the card's visible
        // edge.
        const double m = kCardPadding + RaisedCard::shadowUnits;
        ui::setMargins(m_column, m, m, m, m);
        ui::setSpacing(m_column, 12);
    }
    QVBoxLayout* column() const { return m_column; }

    void heading(const QString& text)
    {
        auto* h = CustomText::styled(text, 16, 700, AppColors::black(), this);
        // Built from the card's own name, "studentCard" giving "studentCardHeading", so the
        // constructor has to set that name first.
        h->setObjectName(objectName() + QStringLiteral("Heading"));
        m_column->addWidget(h);
    }

    // A label (grey, 14) in a column 120 wide, and beside it the value (14, medium), which may be
    // selected and copied.
    void detailRow(const QString& name, const QString& label, const QString& value)
    {
        auto* row = new QWidget(this);
        row->setObjectName(name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        ui::setSpacing(line, 8);
        auto* l = CustomText::styled(label, 14, 400, AppColors::greyText(), row);
        l->setObjectName(QStringLiteral("label"));
        ui::setFixedWidth(l, kLabelWidth);
        auto* v = CustomText::styled(value, 14, 500, AppColors::black(), row);
        v->setObjectName(QStringLiteral("value"));
        // A long value, such as an e-mail address, may take several lines instead of widening the
        // page.
        v->setWordWrap(true);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Aligned to the top so that the label stays beside the first line of a value that wraps.
        line->addWidget(l, 0, Qt::AlignTop);
        line->addWidget(v, 1);
        m_column->addWidget(row);
    }

private:
    QVBoxLayout* m_column;
};

// Appends the currency to an amount kept as text; the digits stay as they were received, with no
// rounding or regrouping.
QString riyal(const QString& amount)
{
    return amount + QStringLiteral(" ريال");
}

// Returns a widget without a parent; showBody gives it one. The equal stretches above and below
// hold the text in the middle of the height.
QWidget* centredText(const QString& text, const QString& name)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* t = CustomText::styled(text, 16, 500, AppColors::greyText(), box);
    t->setObjectName(name);
    t->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(t);
    column->addStretch(1);
    return box;
}
} // namespace

// The QWidget base is built first, so this page already has its parent when it serves as the
// context for finding the cubit. The cubit is held by reference and has to outlive the page.
TransactionDetailsScreen::TransactionDetailsScreen(QString id, QWidget* parent)
    : QWidget(parent), m_id(std::move(id)), m_cubit(TransactionsCubit::get(this))
{
    m_bar = new TransactionsAppBar(QStringLiteral("تفاصيل المعاملة"), this);
    QVBoxLayout* column
        = startPage(this, QStringLiteral("transactionDetailsScreen"), AppColors::lightGreybackgound(), m_bar);
    m_host = new QWidget(this);
    m_host->setObjectName(QStringLiteral("transactionDetailsBody"));
    auto* hostLayout = new QVBoxLayout(m_host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_host, 1);

    connect(&m_cubit, &CubitBase::changed, this, &TransactionDetailsScreen::onState);
    // The connection reports later changes only. This call draws the state the cubit is in
    // already; without it the body would stay empty until the next one.
    onState();
    // Asked for once the page is on screen.
    QTimer::singleShot(0, this, [this] { m_cubit.getTransactionDetails(m_id); });
}

bool TransactionDetailsScreen::openPrintLink(const QString& link)
{
    // An empty link returns false without a message, unlike an address that was tried and refused.
    if (link.isEmpty())
        return false;
    // Strict parsing makes a malformed address invalid, where the tolerant mode would try to
    // repair it.
    const QUrl url(link, QUrl::StrictMode);
    // The order matters: the system is handed the address only after isOpenable has accepted it.
    // Both a refusal here and a failure to open lead to the warning and the message below.
    if (lesson_media::isOpenable(url) && QDesktopServices::openUrl(url))
        return true;
    // Logs the scheme alone, so the rest of the address stays out of the log.
    qCWarning(lcTransactionDetails) << "the receipt could not be opened:" << url.scheme();
    OverLays::snack(SnakState::failed, QStringLiteral("لا يمكن فتح الرابط"));
    return false;
}

// Chooses the body for the cubit's current state. Loading and error have bodies of their own; for
// every other state, those of the list included, the page looks for details it can show and falls
// back to the waiting text.
void TransactionDetailsScreen::onState()
{
    const TransactionsStates& state = m_cubit.state();
    if (state.is<TransactionDetailsLoading>()) {
        auto* box = new QWidget;
        auto* centre = new QVBoxLayout(box);
        auto* shimmer = new CourseShimmer(box);
        shimmer->setObjectName(QStringLiteral("transactionDetailsShimmer"));
        centre->addStretch(1);
        centre->addWidget(shimmer, 0, Qt::AlignCenter);
        centre->addStretch(1);
        showBody(Shown::loading, box);
        return;
    }
    if (state.is<TransactionDetailsError>()) {
        // The retry callback holds a guarded pointer, which becomes null when the page is
        // destroyed, so a late call does nothing.
        QPointer<TransactionDetailsScreen> self(this);
        auto* error = new ErrorWidgetWithTryAgain([self] {
            if (self)
                self->m_cubit.getTransactionDetails(self->m_id);
        });
        showBody(Shown::error, error);
        return;
    }
    // Points into the state or into the cubit's kept transaction, so it is used within this call
    // only; what must last is copied into m_showing.
    const Transaction* t = nullptr;
    if (const auto* success = dynamic_cast<const TransactionDetailsSuccess*>(&state))
        t = &success->transaction;
    // Details kept from an earlier visit belong on this page only when they are this transaction's.
    else if (m_cubit.currentTransaction && m_cubit.currentTransaction->id == m_id)
        t = &*m_cubit.currentTransaction;
    if (!t) {
        showBody(Shown::waiting,
                 centredText(QStringLiteral("جاري التحميل..."), QStringLiteral("detailsWaiting")));
        return;
    }
    // The list shares this stream of states. If one of its pages starts loading while details are
    // shown, the kept transaction is found again, equals m_showing, and the page keeps its scroll
    // position and selected text instead of being rebuilt.
    if (m_shown == Shown::details && m_showing == *t)
        return;
    m_showing = *t;
    showBody(Shown::details, detailsView(*t));
}

// Swaps the body and takes over the new one, which arrives without a parent and from here on
// belongs to m_host.
void TransactionDetailsScreen::showBody(Shown shown, QWidget* body)
{
    // Leaving the details forgets what was shown, so m_showing has a value only while a details
    // body is up. For details the caller has set it just before.
    if (shown != Shown::details)
        m_showing.reset();
    m_shown = shown;
    // The retry runs from a callback of the error body, and the loading state it publishes can
    // bring us here while that callback is still running. The old body is therefore deleted later,
    // from the event loop, and hidden at once so that it takes no room beside the new one.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    body->setParent(m_host);
    ui::reapply(body);
    m_host->layout()->addWidget(body);
    // setParent leaves a widget hidden, so it has to be shown explicitly.
    body->show();
}

// Builds the whole page anew from one transaction: summary, student, payment, items, print button.
// Parts without data are left out. The returned scroll area has no parent yet; showBody supplies
// it.
QWidget* TransactionDetailsScreen::detailsView(const Transaction& t)
{
    using namespace transaction_texts;
    QScrollArea* scroll = page_scroll::area(nullptr);
    scroll->setObjectName(QStringLiteral("transactionDetailsScroll"));
    // Filled in by centredColumn, so it can't be used before that call.
    QVBoxLayout* column = nullptr;
    QWidget* content = page_scroll::centredColumn(kContentWidth, column);
    ui::setMargins(column, 16, 16, 16, 24);
    ui::setSpacing(column, 14);

    // One colour for both the dot and the chip, so the two marks of the summary agree.
    const QColor color = detailsStatusColor(t.status);

    auto* summary = new Card(QStringLiteral("summaryCard"), content);
    auto* titleRow = new QHBoxLayout;
    ui::setSpacing(titleRow, 10);
    titleRow->addWidget(new StatusDot(color, 16, summary), 0, Qt::AlignVCenter);
    auto* title
        = CustomText::styled(QStringLiteral("معاملة رقم #") + t.id, 18, 700, AppColors::black(), summary);
    title->setObjectName(QStringLiteral("summaryTitle"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titleRow->addWidget(title, 1);
    summary->column()->addLayout(titleRow);

    auto* amountRow = new QHBoxLayout;
    ui::setSpacing(amountRow, 10);
    auto* amountLabel
        = CustomText::styled(QStringLiteral("المبلغ الإجمالي:"), 14, 400, AppColors::greyText(), summary);
    auto* amount
        = CustomText::styled(t.amount + QStringLiteral(" ريال "), 24, 700, AppColors::primiry(), summary);
    amount->setObjectName(QStringLiteral("summaryAmount"));
    amountRow->addWidget(amountLabel, 0, Qt::AlignVCenter);
    amountRow->addWidget(amount, 1, Qt::AlignVCenter);
    summary->column()->addLayout(amountRow);

    auto* statusRow = new QHBoxLayout;
    ui::setSpacing(statusRow, 10);
    auto* statusLabel
        = CustomText::styled(QStringLiteral("حالة المعاملة:"), 14, 400, AppColors::greyText(), summary);
    auto* chip = new StatusChip(statusText(t.status), color, summary);
    chip->setObjectName(QStringLiteral("summaryStatus"));
    statusRow->addWidget(statusLabel, 0, Qt::AlignVCenter);
    statusRow->addWidget(chip, 0, Qt::AlignVCenter);
    // Takes the rest of the line, which keeps the label and the chip together at the start.
    statusRow->addStretch(1);
    summary->column()->addLayout(statusRow);
    column->addWidget(summary);

    // One known field is enough for the card, and each row is then tested by itself: a student
    // with only an e-mail gets the heading and a single row.
    if (!t.studentName.isEmpty() || !t.studentEmail.isEmpty() || !t.studentPhone.isEmpty()) {
        auto* student = new Card(QStringLiteral("studentCard"), content);
        student->heading(QStringLiteral("معلومات الطالب"));
        if (!t.studentName.isEmpty())
            student->detailRow(QStringLiteral("studentName"), QStringLiteral("الاسم:"), t.studentName);
        if (!t.studentEmail.isEmpty())
            student->detailRow(QStringLiteral("studentEmail"), QStringLiteral("البريد الإلكتروني:"),
                               t.studentEmail);
        if (!t.studentPhone.isEmpty())
            student->detailRow(QStringLiteral("studentPhone"), QStringLiteral("رقم الهاتف:"), t.studentPhone);
        column->addWidget(student);
    }

    // A zero written as "0" means there is nothing to show; "0.0" is shown as the server wrote it.
    const QString zero = QStringLiteral("0");
    auto* payment = new Card(QStringLiteral("paymentCard"), content);
    payment->heading(QStringLiteral("تفاصيل الدفع"));
    if (t.subtotalBeforeDiscount != zero)
        payment->detailRow(QStringLiteral("subtotalBefore"), QStringLiteral("المبلغ قبل الخصم:"),
                           riyal(t.subtotalBeforeDiscount));
    if (!t.couponCode.isEmpty())
        payment->detailRow(QStringLiteral("couponCode"), QStringLiteral("كود الخصم:"), t.couponCode);
    if (t.couponDiscount != zero)
        payment->detailRow(QStringLiteral("couponDiscount"), QStringLiteral("قيمة الخصم:"),
                           riyal(t.couponDiscount));
    if (t.subtotalAfterDiscount != zero)
        payment->detailRow(QStringLiteral("subtotalAfter"), QStringLiteral("المبلغ بعد الخصم:"),
                           riyal(t.subtotalAfterDiscount));
    // Added without a condition, so the payment card has at least this row under its heading.
    payment->detailRow(QStringLiteral("finalAmount"), QStringLiteral("المبلغ النهائي:"), riyal(t.amount));
    if (t.createdAt)
        payment->detailRow(QStringLiteral("transactionDate"), QStringLiteral("تاريخ المعاملة:"),
                           detailsDate(*t.createdAt));
    column->addWidget(payment);

    // The list may be absent as well as empty; in both cases the card is left out, heading
    // included.
    if (t.items && !t.items->empty()) {
        auto* items = new Card(QStringLiteral("itemsCard"), content);
        items->heading(QStringLiteral("عناصر المعاملة"));
        for (const TransactionItemModel& item : *t.items) {
            auto* frame = new RaisedCard(8, items);
            frame->setObjectName(QStringLiteral("transactionItem"));
            frame->setBorderColor(AppColors::lightGrey());
            auto* line = new QHBoxLayout(frame);
            // The frame has a shadow of its own inside its rectangle, so its room is added to the
            // 10 of padding, as in Card.
            const double m = 10 + RaisedCard::shadowUnits;
            ui::setMargins(line, m, m, m, m);
            ui::setSpacing(line, 12);
            auto* course = CustomText::styled(item.course, 14, 600, AppColors::black(), frame);
            course->setObjectName(QStringLiteral("itemCourse"));
            course->setWordWrap(true);
            auto* price = CustomText::styled(riyal(item.price), 14, 500, AppColors::primiry(), frame);
            price->setObjectName(QStringLiteral("itemPrice"));
            // The course takes the spare width and wraps within it; the price keeps the width it
            // needs.
            line->addWidget(course, 1);
            line->addWidget(price, 0, Qt::AlignVCenter);
            items->column()->addWidget(frame);
        }
        column->addWidget(items);
    }

    // A copy, because the button outlives this call and t refers to a transaction the cubit may
    // replace before the press.
    const QString link = t.printLink;
    auto* print = new DefaultButton(QStringLiteral("طباعة"), {}, content);
    print->setObjectName(QStringLiteral("printButton"));
    print->setLabelColor(AppColors::white());
    ui::setFixedHeight(print, 50);
    // Without a receipt the button stays as it is drawn without an action: there is nothing to print.
    if (!link.isEmpty())
        print->setOnPressed([link] { openPrintLink(link); });
    column->addWidget(print);
    // Collects spare height at the bottom, so that a short page keeps its cards together at the
    // top.
    column->addStretch(1);

    // Set last, when the content has its layout and children; the scroll area owns it from here
    // on.
    scroll->setWidget(content);
    return scroll;
}

/*
 * Takes digits from keys, paste and input methods, and shows them in a row of painted boxes. The
 * typed text lives in m_text alone: each source ends in setText(), which filters and caps it,
 * copies it to the boxes through updateBoxes(), informs screen readers and then emits the signals.
 * The boxes take no input themselves, and focus changes only move their highlight. An
 * accessibility factory presents the whole row as a single text field.
 */
#include "presentation/screens/auth/pin_input.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

// One digit box: white, light-grey outline (the primary colour where the next digit goes while the
// input has focus), corners of radius 6, the digit black and bold.
class PinBox : public QWidget
{
public:
    explicit PinBox(QWidget* parent) : QWidget(parent)
    {
        ui::setFixedSize(this, 53, 60);
        ui::setFont(this, 16, 700);
    }

    QString digit;
    bool active = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = qMax(1.0, ui::dpf(active ? 2 : 1));
        // A pen is centred on its path, so the rectangle shrinks by half the pen width; otherwise
        // the outer half of the outline would be cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        p.setBrush(AppColors::white());
        p.setPen(QPen(active ? AppColors::primiry() : AppColors::lightGrey(), w));
        p.drawRoundedRect(r, ui::dpf(6), ui::dpf(6));
        p.setPen(AppColors::black());
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, digit);
    }
};

namespace {
// The input as a screen reader sees it: one text field named for the code, whose text is the
// digits typed so far (the boxes are only how it is drawn).
class PinAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PinAccessible(PinInput* input) : QAccessibleWidget(input, QAccessible::EditableText) { }

    // The cast holds because pinInputs() creates this interface only for a PinInput.
    PinInput* input() const { return static_cast<PinInput*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? QStringLiteral("رمز التحقق")
                                                        : widget()->accessibleName();
        case QAccessible::Value:
            return input()->text();
        case QAccessible::Description:
            return QString::number(input()->length()) + QStringLiteral(" أرقام");
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Reporting no children keeps the boxes from being read as separate items beside the field.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is a second base class, so it has to be handed out by this cast;
        // otherwise Qt would not find the text methods below.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text interface: the digits, with the cursor after the last one and no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return int(input()->text().size()); }
    void setCursorPosition(int) override { }
    // `end` is exclusive: with 1234 typed, 1 to 3 gives mid(1, 2), which is 23.
    QString text(int start, int end) const override { return input()->text().mid(start, end - start); }
    int characterCount() const override { return int(input()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // The offset just after the typed digits still has a box, an empty one, while an offset
        // outside the row gives an empty rectangle.
        QWidget* box = input()->box(offset);
        return box ? QRect(box->mapToGlobal(QPoint(0, 0)), box->size()) : QRect();
    }
    // A point on an empty box counts as the end of the text: with two digits typed, the fifth box
    // gives 2 and not 4. A point between boxes or outside them gives -1.
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int i = 0; i < input()->length(); ++i)
            if (characterRect(i).contains(point))
                return qMin(i, characterCount());
        return -1;
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

QAccessibleInterface* pinInputs(const QString&, QObject* object)
{
    if (auto* input = qobject_cast<PinInput*>(object))
        return new PinAccessible(input);
    // Null tells Qt that this factory does not handle the object, so other factories can.
    return nullptr;
}
} // namespace

// A length below 1 becomes 1, so there is at least one box and m_length - 1 is a valid index.
PinInput::PinInput(int length, QWidget* parent) : QWidget(parent), m_length(qMax(1, length))
{
    // Factories are registered for the whole application, so only the first PinInput installs it.
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        factoryInstalled = true;
        QAccessible::installFactory(&pinInputs);
    }
    setObjectName(QStringLiteral("pinInput"));
    // A code reads left to right even on a right-to-left page.
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    // Needed for input methods, such as on-screen keyboards, to deliver their text to
    // inputMethodEvent().
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);

    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 0);
    ui::setSpacing(row, 10);
    for (int i = 0; i < m_length; ++i) {
        auto* b = new PinBox(this);
        b->setObjectName(QStringLiteral("pinBox%1").arg(i));
        m_boxes.push_back(b);
        row->addWidget(b);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateBoxes();
}

QWidget* PinInput::box(int index) const
{
    return index >= 0 && index < m_length ? m_boxes[size_t(index)] : nullptr;
}

QString PinInput::boxText(int index) const
{
    return index >= 0 && index < m_length ? m_boxes[size_t(index)]->digit : QString();
}

void PinInput::setText(const QString& text)
{
    // isDigit() also accepts digits of other scripts, so the limit of 128 keeps just 0 to 9. For
    // example, "1a2-3" becomes 123, and digits beyond the length are dropped.
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128 && digits.size() < m_length)
            digits += c;
    // Unchanged digits emit nothing, so setting the same full code twice does not report it as
    // completed twice.
    if (digits == m_text)
        return;
    const QString before = m_text;
    m_text = digits;
    // The boxes are updated before the signals, so a slot that reads them finds the new digits.
    updateBoxes();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, m_text);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT changed(m_text);
    if (m_text.size() == m_length)
        Q_EMIT completed(m_text);
}

// Appends at the end; a full input ignores more digits instead of replacing the last. With a
// length of 6 and 1234 typed, inserting 567 gives 123456.
void PinInput::insertDigits(const QString& input)
{
    if (m_text.size() >= m_length)
        return;
    setText(m_text + input);
}

void PinInput::updateBoxes()
{
    for (int i = 0; i < m_length; ++i) {
        PinBox* b = m_boxes[size_t(i)];
        b->digit = i < m_text.size() ? QString(m_text[i]) : QString();
        // Marks the box for the next digit, or the last one when all are full: with six boxes, two
        // digits mark index 2 and six digits mark index 5. Without focus no box is marked.
        b->active = hasFocus() && i == qMin(int(m_text.size()), m_length - 1);
        b->update();
    }
}

void PinInput::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        // A pasted code replaces what was typed; anything but its digits is dropped.
        const QString pasted = QApplication::clipboard()->text();
        QString digits;
        for (const QChar c : pasted)
            if (c.isDigit() && c.unicode() < 128)
                digits += c;
        // Only a paste with enough digits for every box replaces the text; a shorter one is
        // appended. With 12 typed and six boxes, pasting 345 gives 12345, but pasting 9876543
        // gives 987654.
        if (digits.size() >= m_length)
            setText(digits);
        else
            insertDigits(digits);
        event->accept();
        return;
    }
    // Accepted even when there is nothing to delete, so the key does not travel on to a parent
    // widget.
    if (event->key() == Qt::Key_Backspace) {
        if (!m_text.isEmpty())
            setText(m_text.left(m_text.size() - 1));
        event->accept();
        return;
    }
    const QString t = event->text();
    if (t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128) {
        insertDigits(t);
        event->accept();
        return;
    }
    // Other keys are left to the base class, which lets them reach the parent.
    QWidget::keyPressEvent(event);
}

void PinInput::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text counts. Text still being composed has an empty commit string and changes
    // nothing.
    if (!event->commitString().isEmpty())
        insertDigits(event->commitString());
    event->accept();
}

QVariant PinInput::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImHints:
        return int(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    case Qt::ImEnabled:
        return true;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void PinInput::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PinInput::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The highlight depends on hasFocus(), so gaining or losing focus has to refresh the boxes
    // even though the digits stay the same.
    updateBoxes();
}

void PinInput::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    updateBoxes();
}

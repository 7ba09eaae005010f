/*
 * Draws one exam question: a heading, a tile for each answer and the handling of a pick. A tile's
 * click, by mouse or key, reaches QuestionWidget::choose, which records the first pick, restyles
 * the tiles through paintTiles and passes the answer to the callback. In result mode tileFill
 * colours the tiles by correctness instead. Heading and tiles paint themselves and report a height
 * for a given width, so measuring and painting share one helper in each class: layOut for the
 * heading, textArea for the tile.
 */
#include "presentation/screens/questions/widgets/question_widget.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcQuestion, "academy.exam")

namespace {
constexpr double kRadius = 12;
constexpr double kPadding = 14;
constexpr double kMark = 20;
constexpr double kGap = 12;
constexpr double kTextSize = 16;
constexpr double kHeadingSize = 26;

QColor halfOf(QColor color)
{
    color.setAlphaF(0.5f);
    return color;
}

QString flagText(const std::optional<bool>& flag)
{
    if (!flag)
        return QStringLiteral("null");
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QuestionHeading::QuestionHeading(QString number, QString wording, QWidget* parent)
    : QWidget(parent), m_number(std::move(number)), m_wording(std::move(wording))
{
    setObjectName(QStringLiteral("questionHeading"));
    accessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(text());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the layout would not ask heightForWidth, and a heading that wraps would
    // not get the height it needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString QuestionHeading::text() const
{
    return m_number + m_wording;
}

// Used for both measuring and painting, so the height reported is that of the lines drawn. The
// caller owns the layout object.
void QuestionHeading::layOut(QTextLayout& layout, int width) const
{
    layout.setText(text());
    layout.setFont(ui::font(kHeadingSize, 700));
    QTextOption option(Qt::AlignHCenter);
    // Breaks between words where possible, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Taken from the widget, so the direction does not depend on which characters the text starts
    // with.
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    QTextCharFormat grey;
    grey.setForeground(AppColors::greyText());
    // Only the number's characters are grey: for "3 - " that is the first four. The wording has no
    // format and takes the painter's pen, which paintEvent sets to black.
    layout.setFormats({ { 0, int(m_number.size()), grey } });
    layout.beginLayout();
    qreal y = 0;
    // createLine returns an invalid line when the text is used up, which ends the loop. Each line
    // starts where the one before ended: with heights of 40, at 0, 40 and 80.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

int QuestionHeading::heightForWidth(int width) const
{
    QTextLayout layout;
    // Keeps the line width positive when a layout asks about a width of 0.
    layOut(layout, std::max(1, width));
    // Rounded up, since a height of 81.2 cut to 81 would clip the last line.
    return int(std::ceil(layout.boundingRect().height()));
}

QSize QuestionHeading::sizeHint() const
{
    const int width = ui::dp(600);
    return { width, heightForWidth(width) };
}

QSize QuestionHeading::minimumSizeHint() const
{
    return { ui::dp(80), heightForWidth(ui::dp(80)) };
}

void QuestionHeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(AppColors::black());
    QTextLayout layout;
    layOut(layout, width());
    layout.draw(&p, QPointF(0, 0));
}

AnswerTile::AnswerTile(const Answers& answer, QWidget* parent)
    : QAbstractButton(parent), m_answer(answer), m_fill(AppColors::white()), m_mark(AppColors::primiry())
{
    setObjectName(QStringLiteral("answerTile"));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(answer.answer.value_or(QString()));
    // An answer without text still needs a name, or a screen reader would have nothing to tell it
    // by.
    setAccessibleName(answer.answer.value_or(QString()).isEmpty() ? QStringLiteral("إجابة بلا نص")
                                                                  : answer.answer.value_or(QString()));
    accessibility::setRole(this, QAccessible::RadioButton);
    m_text = CustomText::styled(answer.answer.value_or(QString()), kTextSize, 700, AppColors::black(), this);
    m_text->setObjectName(QStringLiteral("answerText"));
    m_text->setWordWrap(true);
    // Lets clicks on the words reach the tile beneath, which is the button.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAccessibleName(QString());
    FocusRing::attach(this, kRadius);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Only stores the colours and schedules a repaint; which colours apply is decided by
// QuestionWidget.
void AnswerTile::setColors(const QColor& fill, const QColor& mark)
{
    m_fill = fill;
    m_mark = mark;
    update();
}

// The box less the padding on every side and, on the leading side, less the mark and its gap. At
// one pixel per unit, a tile 320 wide leaves 320 - 28 - 32 = 260 for the words: from 46 when
// reading left to right, from 14 when reading right to left.
QRect AnswerTile::textArea(const QRect& box) const
{
    const int pad = ui::dp(kPadding);
    const int lead = ui::dp(kMark + kGap);
    QRect r = box.adjusted(pad, pad, -pad, -pad);
    // The mark stands at the start of the reading direction, the words after it.
    if (layoutDirection() == Qt::RightToLeft)
        r.setRight(r.right() - lead);
    else
        r.setLeft(r.left() + lead);
    return r;
}

int AnswerTile::heightForWidth(int width) const
{
    // Only the width of the area is used, so the 1000 is just a height large enough for the
    // padding.
    const int textWidth = std::max(1, textArea(QRect(0, 0, width, 1000)).width());
    const int text = m_text->heightForWidth(textWidth);
    // The mark sets the least height: words 18 high give 20 + 28 = 48, words 24 high give 52.
    return std::max(text, ui::dp(kMark)) + 2 * ui::dp(kPadding);
}

QSize AnswerTile::sizeHint() const
{
    const int width = ui::dp(320);
    return { width, heightForWidth(width) };
}

QSize AnswerTile::minimumSizeHint() const
{
    const int width = ui::dp(120);
    return { width, ui::dp(kMark + 2 * kPadding) };
}

void AnswerTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The tile has no layout, so the label is placed by hand. Using the same textArea as
    // heightForWidth makes the words wrap at the width they were measured for.
    const QRect area = textArea(rect());
    const int h = m_text->heightForWidth(area.width());
    // The words are centred against the mark when they take one line.
    m_text->setGeometry(area.x(), area.y() + std::max(0, (area.height() - h) / 2), area.width(), h);
}

void AnswerTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = std::max(1.0, ui::dpf(1));
    // A pen draws centred on its path, so the box shrinks by half the line, or the outer half of
    // the border would be cut off.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(AppColors::lightGrey(), line));
    p.setBrush(m_fill);
    p.drawRoundedRect(box, ui::dpf(kRadius), ui::dpf(kRadius));

    const double mark = ui::dpf(kMark);
    const double pad = ui::dpf(kPadding);
    // Mirrors textArea: in a tile 320 wide read right to left, the mark starts at 320 - 14 - 20 =
    // 286, 12 past the end of the words at 274.
    const double x = layoutDirection() == Qt::RightToLeft ? width() - pad - mark : pad;
    const QRectF ring(x, (height() - mark) / 2, mark, mark);
    const qreal stroke = ui::dpf(2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(isChecked() ? m_mark : AppColors::greyText(), stroke));
    p.drawEllipse(ring.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_mark);
        // A quarter off each side leaves a dot half as wide as the ring: 10 across for a mark of
        // 20.
        const double inset = mark * 0.25;
        p.drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
    }
}

void AnswerTile::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a plain Enter picks; the keypad's own modifier is allowed because Qt sets it for
        // that key. Ctrl+Enter is left out, as the page uses it to send.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            // Goes through the button's own click, so a key takes the same path to choose() as the
            // mouse, and a disabled tile ignores it.
            click();
            return;
        }
        break;
    // Handled before the base class sees it. Focus follows the tab order, so it passes from the
    // last choice of one question to the first of the next.
    case Qt::Key_Down:
        // Down and Up walk the choices of the exam in reading order.
        focusNextPrevChild(true);
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

QuestionWidget::QuestionWidget(int number, const Questions& question, std::optional<Answers> chosen,
                               std::function<void(const Answers&)> onSelected, bool result, QWidget* parent)
    : QWidget(parent),
      m_question(question),
      m_chosen(std::move(chosen)),
      m_onSelected(std::move(onSelected)),
      m_result(result)
{
    setObjectName(QStringLiteral("questionWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(column, 10);

    auto* heading = new QuestionHeading(QString::number(number) + QStringLiteral(" - "),
                                        question.question.value_or(QString()), this);
    column->addWidget(heading);

    // Becomes each tile's description, so a screen reader on an answer can also tell which
    // question it belongs to.
    const QString about = QStringLiteral("السؤال ") + QString::number(number) + QStringLiteral(": ")
        + question.question.value_or(QString());
    if (question.answers)
        for (const Answers& a : *question.answers) {
            auto* tile = new AnswerTile(a, this);
            tile->setAccessibleDescription(about);
            connect(tile, &QAbstractButton::clicked, this, [this, tile] { choose(tile->answer()); });
            column->addWidget(tile);
            m_tiles << tile;
        }
    if (!question.id) {
        // The server could not tell which question such an answer belongs to.
        auto* note = CustomText::styled(QStringLiteral("لا يمكن الإجابة على هذا السؤال"), 14, 500,
                                        AppColors::greyText(), this);
        note->setObjectName(QStringLiteral("unanswerableNote"));
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
        // Comes after the tiles are made; disabled, they take neither focus nor clicks.
        for (AnswerTile* tile : std::as_const(m_tiles))
            tile->setEnabled(false);
    }
    // Needed at the end of construction too, so a choice passed in shows from the start.
    paintTiles();
}

// While answering, tiles stay white and give nothing away. In a result with answer 1 chosen and
// wrong, 2 right and 3 wrong, tile 1 is half red, tile 2 has the half primary colour and tile 3 is
// white. If the choice carries no verdict, the tile's own answer decides.
QColor QuestionWidget::tileFill(const Answers& answer, const std::optional<Answers>& chosen, bool result)
{
    if (!result)
        return AppColors::white();
    // Two empty optionals compare equal, so without the `answer.id` test a choice lacking an id
    // would match every answer lacking one.
    const bool isChosen = chosen && answer.id && chosen->id == answer.id;
    if (isChosen && chosen->isCorrect)
        return *chosen->isCorrect ? halfOf(AppColors::primiry()) : halfOf(AppColors::red());
    return answer.isCorrect == true ? halfOf(AppColors::primiry()) : AppColors::white();
}

void QuestionWidget::choose(const Answers& answer)
{
    if (m_chosen || !m_question.id)
        return; // a choice, once made, stays
    // Recorded before paintTiles, which reads it, and before the callback, so whoever is told
    // finds the widget already up to date.
    m_chosen = answer;
    qCDebug(lcQuestion).noquote() << "selected answer is " + answer.answer.value_or(QString())
            + " and is correct " + flagText(answer.isCorrect);
    paintTiles();
    // An empty std::function throws when called, so a widget built without a callback skips this.
    if (m_onSelected)
        m_onSelected(answer);
}

// Derives the look and description of the tiles from `m_chosen` and `m_result`, so it can run
// again after either changes.
void QuestionWidget::paintTiles()
{
    // In a result the fill carries the verdict, so the mark turns grey and only shows which answer
    // was chosen.
    const QColor mark = m_result ? AppColors::greyText() : AppColors::primiry();
    for (AnswerTile* tile : std::as_const(m_tiles)) {
        const Answers& a = tile->answer();
        const bool isChosen = m_chosen && a.id && m_chosen->id == a.id;
        tile->setChecked(isChosen);
        tile->setColors(tileFill(a, m_chosen, m_result), mark);
        QStringList notes;
        // Any fill but white means the tile has a verdict to tell, so the spoken note goes with
        // the colour.
        if (m_result && tileFill(a, m_chosen, m_result) != AppColors::white())
            notes << (a.isCorrect == true ? QStringLiteral("الإجابة الصحيحة")
                                          : QStringLiteral("إجابة خاطئة"));
        else if (m_chosen && !m_result)
            notes << QStringLiteral("لا يمكن تغيير الإجابة");
        // Drops everything from the first separator on, so a second run replaces the note of the
        // first instead of adding another.
        const QString about = tile->accessibleDescription().section(QStringLiteral(" — "), 0, 0);
        tile->setAccessibleDescription(notes.isEmpty() ? about
                                                       : about + QStringLiteral(" — ") + notes.join(u'،'));
    }
}

/*
 * Builds a form field from its options: a painted box with optional icons around a one-line or a
 * growing multi-line editor, and an error text below. Changes by the user and by code both arrive
 * through textChanged; m_settingByCode tells them apart, and only the user's go on to userEdited,
 * which stores m_value and informs listeners. validate judges m_value, and setError shows the
 * result in the label and the outline. Focus reaches the box through an event filter on the
 * editor. FormValidator runs the check over a group of fields.
 */
#include "presentation/componants/default_text_field.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/icon_button.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

// Design units: the corner radius when the options give none, and the outline width except on a
// disabled box without an error.
constexpr double kRadius = 10;
constexpr double kBorderWidth = 2;

// Password fields mask with "•" whatever the platform's own mask character is, and show no
// last-typed character.
class PasswordCharacterStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        // Other hints pass to the base style, so the rest of the line edit keeps its usual
        // behaviour.
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A vertical line of the given design thickness and height.
class VerticalDivider : public QWidget
{
public:
    // The widget is wider than its line, which gives the spacing: 16 units with a line of 2 in the
    // middle leave 7 clear on each side.
    explicit VerticalDivider(QWidget* parent) : QWidget(parent) { ui::setFixedSize(this, 16, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // At least one pixel, so the line does not vanish at a small scale.
        const int thickness = qMax(1, ui::dp(2));
        p.fillRect(QRect((width() - thickness) / 2, 0, thickness, height()), AppColors::lightGrey());
    }
};

// These guide on-screen keyboards and input methods; they do not check the text, which is left to
// the field's validation.
Qt::InputMethodHints hintsFor(KeyboardType kind)
{
    switch (kind) {
    case KeyboardType::emailAddress:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::phone:
        return Qt::ImhDialableCharactersOnly;
    case KeyboardType::number:
        return Qt::ImhDigitsOnly;
    case KeyboardType::visiblePassword:
        return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    // With each kind listed and no default label, a compiler can warn when a new one is left out.
    case KeyboardType::multiline:
    case KeyboardType::text:
        break;
    }
    return Qt::ImhNone;
}

} // namespace

// The white raised box with the outline; its colour follows focus, the enabled state and the error.
class FieldBox : public QWidget
{
public:
    // A negative elevation counts as 0, which means no shadow and no room for one.
    FieldBox(double elevation, double radius, QWidget* parent)
        : QWidget(parent), m_elevation(qMax(0.0, elevation)), m_radius(radius)
    {
        setObjectName(QStringLiteral("fieldBox"));
    }

    // Room around the box for its shadow, in design units.
    double shadowRoom() const { return m_elevation > 0 ? std::ceil(m_elevation * 2) : 0; }

    // Plain fields set by the owning text field, which has to call update() afterwards, since
    // changing them repaints nothing.
    bool error = false;
    bool focused = false;

    // The outline's colour and design width in the current state.
    std::pair<QColor, double> border() const
    {
        // The order of the tests is the precedence: an error shows even on a disabled box, and the
        // disabled look wins over focus.
        if (error)
            return { AppColors::red(), kBorderWidth };
        if (!isEnabled())
            return { AppColors::lightGrey(), 1 };
        if (focused)
            return { AppColors::primiry(), kBorderWidth };
        return { AppColors::grey(), kBorderWidth };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double room = ui::dpf(shadowRoom());
        // The widget is larger than the visible box: the room at each side, half of it above and
        // one and a half below, as the shadow falls downwards. An elevation of 2 gives a room of
        // 4, so 4, 2 and 6. The row margins set in the DefaultTextField constructor use the same
        // shares and must change together with these.
        const QRectF box = QRectF(rect()).adjusted(room, room / 2, -room, -room * 1.5);
        const double radius = qMin(ui::dpf(m_radius), box.height() / 2);

        // A soft shadow under the box, a little lower than it, in layers that fade outwards.
        if (m_elevation > 0) {
            const double depth = ui::dpf(m_elevation);
            const int layers = 4;
            // The widest layer comes first and is the faintest: the alphas are 5, 11, 16 and 22 as
            // the layers shrink. They overlap, so the shadow is darkest next to the box.
            for (int i = layers; i >= 1; --i) {
                const double spread = depth * i / layers * 1.5;
                p.setPen(Qt::NoPen);
                p.setBrush(AppColors::black(int(22 / double(layers) * (layers - i + 1))));
                p.drawRoundedRect(
                    box.adjusted(-spread / 2, depth - spread / 2, spread / 2, depth + spread / 2),
                    radius + spread / 2, radius + spread / 2);
            }
        }

        // The white body covers the middle of the shadow layers, leaving only their edges visible.
        p.setBrush(AppColors::white());
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(box, radius, radius);

        const auto [color, width] = border();
        const double w = qMax(1.0, ui::dpf(width));
        p.setPen(QPen(color, w));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen width, so a thicker outline grows into the box and not into the
        // shadow's room.
        p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
    }

private:
    double m_elevation;
    double m_radius;
};

// Widgets join the row in reading order: prefix, editor, eye, suffix. One of m_line and m_multi is
// created and the other is left unset; editor(), text() and setText() choose by testing m_line.
DefaultTextField::DefaultTextField(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("defaultTextField"));
    m_isPassword = m_options.keyboardType == KeyboardType::visiblePassword;
    m_obscure = m_isPassword;
    // A password stays on one line whatever maxlines says, because QPlainTextEdit has no echo mode
    // to mask it.
    const bool multiLine = m_options.maxlines > 1 && !m_isPassword;

    auto* outer = new QVBoxLayout(this);
    ui::setMargins(outer, 0);
    ui::setSpacing(outer, 4);

    m_box = new FieldBox(m_options.elevation, m_options.borderRadius.value_or(kRadius), this);
    m_box->setEnabled(m_options.enable);
    auto* row = new QHBoxLayout(m_box);
    const double room = m_box->shadowRoom();
    const QMargins pad = m_options.contentPadding.value_or(QMargins(12, 8, 12, 8));
    // The shadow's room is added to the padding so that the content sits inside the painted box.
    // With the default padding and a room of 4, the top margin is 2 + 8 = 10 and the bottom one 6
    // + 8 = 14.
    ui::setMargins(row, room + pad.left(), room / 2 + pad.top(), room + pad.right(),
                   room * 1.5 + pad.bottom());
    ui::setSpacing(row, 0);

    if (m_options.prefixIcon) {
        ui::addSpace(row, 10);
        // The box becomes the icon's parent and so deletes it along with itself.
        m_options.prefixIcon->setParent(m_box);
        row->addWidget(m_options.prefixIcon, 0, Qt::AlignVCenter);
        if (m_options.hideDivider)
            ui::addSpace(row, 10);
        else
            row->addWidget(new VerticalDivider(m_box), 0, Qt::AlignVCenter);
    }

    QPalette pal = palette();
    // The box paints the white ground and the rounded corners, so the editor on top must not fill
    // its own rectangle.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::PlaceholderText, AppColors::greyShade(400));
    pal.setColor(QPalette::Text, AppColors::black());

    if (multiLine) {
        m_multi = new QPlainTextEdit(m_box);
        m_multi->setObjectName(QStringLiteral("textEdit"));
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setPalette(pal);
        // The viewport is a widget of its own and could fill its background despite the palette.
        m_multi->viewport()->setAutoFillBackground(false);
        m_multi->setPlaceholderText(m_options.hintText);
        // Tab moves to the next field instead of being typed into the text.
        m_multi->setTabChangesFocus(true);
        m_multi->setReadOnly(!m_options.enable);
        m_multi->setEnabled(m_options.enable);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->setInputMethodHints(hintsFor(m_options.keyboardType.value_or(KeyboardType::multiline)));
        ui::setFont(m_multi, 16, 400);
        // The height has to follow text placed by code as well; only the report is reserved for
        // the user's changes.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            updateMultiHeight();
            if (!m_settingByCode)
                userEdited(m_multi->toPlainText());
        });
        // The height is fixed in pixels from the font's line spacing, so it has to be worked out
        // again at a new scale.
        connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this,
                [this] { updateMultiHeight(); });
        row->addWidget(m_multi, 1);
        m_multi->installEventFilter(this);
        // An empty document has sent no textChanged yet, so the first height is set here, after
        // the font is in place.
        updateMultiHeight();
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setObjectName(QStringLiteral("lineEdit"));
        m_line->setFrame(false);
        m_line->setPalette(pal);
        m_line->setPlaceholderText(m_options.hintText);
        m_line->setEnabled(m_options.enable);
        m_line->setInputMethodHints(hintsFor(m_options.keyboardType.value_or(KeyboardType::text)));
        ui::setFont(m_line, 16, 400);
        if (m_isPassword) {
            auto* style = new PasswordCharacterStyle;
            // setStyle does not take ownership; the parent makes the style live as long as the
            // line edit.
            style->setParent(m_line);
            m_line->setStyle(style);
            m_line->setEchoMode(QLineEdit::Password);
        }
        // Every change that is not placed by code is the user's: typing, pasting, and text set by
        // a screen reader or dictation through the accessibility interface (which sets the text
        // without the edit signal).
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!m_settingByCode)
                userEdited(text);
        });
        row->addWidget(m_line, 1, Qt::AlignVCenter);
        m_line->installEventFilter(this);
        // The shadow takes half the room above and one and a half below, 2 * room in all, so the
        // visible box keeps at least 48 units.
        ui::setMinimumHeight(m_box, 48 + room * 2);
    }

    if (QWidget* input = editor()) {
        // The hint stands in as the name when there is no label. It becomes the description only
        // when it differs from the label, so a screen reader does not say the same words twice.
        input->setAccessibleName(m_options.label.isEmpty() ? m_options.hintText : m_options.label);
        if (!m_options.label.isEmpty() && m_options.hintText != m_options.label)
            input->setAccessibleDescription(m_options.hintText);
    }

    if (m_isPassword) {
        m_eye = new IconButton(QString(), m_box);
        m_eye->setObjectName(QStringLiteral("eyeButton"));
        ui::setFixedSize(m_eye, 32, 32);
        connect(m_eye, &QToolButton::clicked, this, [this] { setObscure(!m_obscure); });
        // updateEye sets the icon size in pixels, which goes stale when the scale changes.
        connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] { updateEye(); });
        row->addWidget(m_eye, 0, Qt::AlignVCenter);
        updateEye();
    }

    if (m_options.suffixIcon) {
        m_options.suffixIcon->setParent(m_box);
        row->addWidget(m_options.suffixIcon, 0, Qt::AlignVCenter);
    }

    outer->addWidget(m_box);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setWordWrap(true);
    ui::setFont(m_errorLabel, 12, 400);
    QPalette errorPal = m_errorLabel->palette();
    errorPal.setColor(QPalette::WindowText, AppColors::red());
    m_errorLabel->setPalette(errorPal);
    // Hidden until setError has a message, so that a field without an error reserves no height for
    // it.
    m_errorLabel->hide();
    auto* errorRow = new QHBoxLayout;
    ui::setMargins(errorRow, 12, 0, 12, 0);
    errorRow->addWidget(m_errorLabel);
    outer->addLayout(errorRow);

    // The height follows the size hint, which is why a change in the error text must be announced
    // with updateGeometry().
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    alignToStart();
}

void DefaultTextField::alignToStart()
{
    // Text and hint start at the start of the page whatever their own direction, so a Latin
    // address or hint on a right-to-left page sits at the right like the Arabic ones.
    const Qt::Alignment start
        = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (m_line)
        m_line->setAlignment(start | Qt::AlignVCenter);
    if (m_multi) {
        // QPlainTextEdit has no alignment setter, so it goes through the document. Changing a copy
        // of the current option keeps its other settings, such as the wrap mode.
        QTextOption option = m_multi->document()->defaultTextOption();
        option.setAlignment(start);
        m_multi->document()->setDefaultTextOption(option);
    }
}

QColor DefaultTextField::borderColor() const
{
    return m_box->border().first;
}

// In design units; paintEvent scales it and draws at least one pixel.
double DefaultTextField::borderWidth() const
{
    return m_box->border().second;
}

QWidget* DefaultTextField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

// What the editor holds now, including text placed by code; m_value can differ from it.
QString DefaultTextField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void DefaultTextField::setText(const QString& text)
{
    // textChanged fires inside the call below, so the flag need only be up around it. m_value is
    // not touched here, and neither the signal nor onChange runs.
    m_settingByCode = true;
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
    m_settingByCode = false;
}

void DefaultTextField::clear()
{
    setText(QString());
    // setText leaves m_value alone, so it is emptied separately; otherwise validate() would go on
    // judging the text that was just removed.
    m_value.clear();
    setError(std::nullopt);
}

void DefaultTextField::userEdited(const QString& text)
{
    // Stored before anyone is told, so a listener that calls validate() already gets a verdict on
    // the new text. The signal goes out before the onChange callback.
    m_value = text;
    Q_EMIT textEdited(text);
    if (m_options.onChange)
        m_options.onChange(text);
}

bool DefaultTextField::validate()
{
    // No message means valid, so a field without a validator always passes and loses any earlier
    // error. A message counts as an error even when it is empty.
    std::optional<QString> message;
    if (m_options.validate)
        message = m_options.validate(m_value);
    setError(message);
    return !message.has_value();
}

void DefaultTextField::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_box->error = m_error.has_value();
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_box->update();
    // The field grows by the message; the page's layout has to know.
    updateGeometry();
}

void DefaultTextField::setObscure(bool obscure)
{
    // Without a password there is nothing to mask, so the call has no effect on other fields.
    if (!m_isPassword || !m_line)
        return;
    m_obscure = obscure;
    m_line->setEchoMode(m_obscure ? QLineEdit::Password : QLineEdit::Normal);
    updateEye();
}

void DefaultTextField::updateEye()
{
    if (!m_eye)
        return;
    // The eye shows what a press will do: "visible" while the text is hidden.
    const QString name = m_obscure ? QStringLiteral("visibility") : QStringLiteral("visibility_off");
    m_eye->setProperty("iconName", name);
    m_eye->setName(m_obscure ? QStringLiteral("إظهار كلمة المرور") : QStringLiteral("إخفاء كلمة المرور"));
    m_eye->setIcon(AppIcons::icon(name, AppColors::greyShade(600)));
    m_eye->setIconSize(QSize(ui::dp(22), ui::dp(22)));
}

void DefaultTextField::updateMultiHeight()
{
    if (!m_multi)
        return;
    const int maxLines = qMax(1, m_options.maxlines);
    // minlines is held to maxlines, as the qBound below needs its lower limit not to exceed the
    // upper one.
    const int minLines = qBound(1, m_options.minlines.value_or(1), maxLines);
    // The plain-text layout measures its document in lines.
    const int lines
        = qBound(minLines, int(m_multi->document()->documentLayout()->documentSize().height()), maxLines);
    const QFontMetrics fm(m_multi->font());
    const int margin = int(m_multi->document()->documentMargin());
    // With minlines 2 and maxlines 5, one line of text is shown as 2, three as 3 and eight as 5.
    // Three lines of 20 pixels with a document margin of 4 make 60 + 8 + 2 = 70.
    m_multi->setFixedHeight(lines * fm.lineSpacing() + 2 * margin + 2);
    // Below the cap the editor grows with its text, so a scroll bar is allowed only once the text
    // has more lines than that.
    m_multi->setVerticalScrollBarPolicy(int(m_multi->document()->documentLayout()->documentSize().height())
                                                > maxLines
                                            ? Qt::ScrollBarAsNeeded
                                            : Qt::ScrollBarAlwaysOff);
}

bool DefaultTextField::eventFilter(QObject* watched, QEvent* event)
{
    // The editor holds the focus, not the box, so the box learns of it here. The event is passed
    // on, and the editor still handles it.
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_box->focused = event->type() == QEvent::FocusIn;
        m_box->update();
    }
    return QWidget::eventFilter(watched, event);
}

void DefaultTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        m_box->update();
    // The editors' alignment is absolute and does not mirror by itself when the direction changes.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToStart();
    QWidget::changeEvent(event);
}

void FormValidator::setFields(const std::vector<DefaultTextField*>& fields)
{
    // The new list replaces the former one, and its order is the order in which validate() visits
    // the fields.
    m_fields.clear();
    for (auto* f : fields)
        m_fields.emplace_back(f);
}

bool FormValidator::contains(const DefaultTextField* field) const
{
    for (const auto& f : m_fields)
        if (f == field)
            return true;
    return false;
}

bool FormValidator::validate()
{
    bool valid = true;
    // Carries on after a failure so that each invalid field shows its own message, not just the
    // first. Null entries are skipped, and an empty list counts as valid.
    for (const auto& f : m_fields)
        if (f && !f->validate())
            valid = false;
    return valid;
}

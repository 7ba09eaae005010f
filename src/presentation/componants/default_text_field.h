#pragma once

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QHBoxLayout;

// The keyboard kinds a field can ask for. On the desktop they become input-method hints; the
// visible-password kind makes the field a password field.
enum class KeyboardType { text, multiline, emailAddress, phone, number, visiblePassword };

// The options of DefaultTextField (named as in the design; every one optional).
struct DefaultTextFieldOptions
{
    using Validator = std::function<std::optional<QString>(const QString&)>;

    Validator validate;
    // The field's name for screen readers: the label shown above it; the hint when empty.
    QString label;
    QString hintText;
    std::optional<KeyboardType> keyboardType;
    int maxlines = 1;
    std::optional<int> minlines;
    bool enable = true;
    // Called after every edit by the user, after the form value was updated.
    std::function<void(const QString&)> onChange;
    // Shown at the start of the field; the field takes ownership.
    QWidget* prefixIcon = nullptr;
    // Shown at the end of the field, inside its outline (a clear button); the field takes ownership.
    QWidget* suffixIcon = nullptr;
    bool hideDivider = false;
    // Space between border and text, in design units (left, top, right, bottom as laid out).
    std::optional<QMargins> contentPadding;
    double elevation = 1;
    // Corner radius of the outline in design units (10 when not given); capped at half the height.
    std::optional<double> borderRadius;
};

// Every text input of the client: a white, slightly raised, rounded box whose outline turns red with
// the error text below it, an optional prefix view, and a show/hide eye for passwords.
//
// The widget is its own text controller: text()/setText() read and place the shown text. Its form
// value is separate: it starts empty and follows only what the user enters (typed, pasted, or set
// by assistive technology through the accessibility interface), so text placed by code
// is not what the validator sees until the user edits the field. Validation runs only when
// validate() is called (by the form), never while typing.
class DefaultTextField : public QWidget
{
    Q_OBJECT
public:
    using Validator = DefaultTextFieldOptions::Validator;
    using Options = DefaultTextFieldOptions;

    explicit DefaultTextField(Options options = {}, QWidget* parent = nullptr);

    QString text() const;
    // Places text by code; the form value is left as it is.
    void setText(const QString& text);
    // Empties the field after its form was sent: the text, the form value and the message.
    void clear();
    // The value the validator sees: the text as last edited by the user ("" until then).
    QString value() const { return m_value; }

    // Runs the validator on the form value and shows or clears the message; true when valid.
    bool validate();
    std::optional<QString> errorText() const { return m_error; }

    // The outline as drawn now: red on error, the primary colour while focused, grey otherwise.
    QColor borderColor() const;
    double borderWidth() const;
    QLabel* errorLabel() const { return m_errorLabel; }

    bool isPassword() const { return m_isPassword; }
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);

    // The single-line editor, or nullptr for a multi-line field.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    QWidget* editor() const;

Q_SIGNALS:
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void userEdited(const QString& text);
    void alignToStart();
    void updateEye();
    void updateMultiHeight();
    void setError(std::optional<QString> error);

    Options m_options;
    class FieldBox* m_box = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    class IconButton* m_eye = nullptr;
    QLabel* m_errorLabel = nullptr;
    QString m_value;
    std::optional<QString> m_error;
    bool m_isPassword = false;
    bool m_obscure = false;
    bool m_settingByCode = false;
};

// The form that groups fields: validate() validates every field (all of them show their message)
// and yields true when all pass. Destroyed fields drop out by themselves.
class FormValidator
{
public:
    void add(DefaultTextField* field) { m_fields.emplace_back(field); }
    void setFields(const std::vector<DefaultTextField*>& fields);
    void clear() { m_fields.clear(); }
    bool contains(const DefaultTextField* field) const;
    bool validate();

private:
    std::vector<QPointer<DefaultTextField>> m_fields;
};

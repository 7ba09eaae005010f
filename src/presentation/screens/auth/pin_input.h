#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class PinBox;

// The one-time-code input: a row of digit boxes that reads left to right whatever the page
// direction. It takes the keys itself (digits, backspace, paste) and shows them in its boxes; a
// pasted code fills the boxes from the first.
class PinInput : public QWidget
{
    Q_OBJECT
public:
    explicit PinInput(int length = 6, QWidget* parent = nullptr);

    int length() const { return m_length; }
    QString text() const { return m_text; }
    // Keeps the digits of `text`, up to the length; emits completed() when that fills every box.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // The box that shows digit `index` (0 is the leftmost).
    QWidget* box(int index) const;
    QString boxText(int index) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void changed(const QString& text);
    // Every box holds a digit (after typing the last one or pasting a whole code).
    void completed(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void insertDigits(const QString& input);
    void updateBoxes();

    int m_length;
    QString m_text;
    std::vector<PinBox*> m_boxes;
};

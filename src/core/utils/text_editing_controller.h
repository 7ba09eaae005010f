#pragma once

#include <QObject>
#include <QString>

// The text of a text field, held by whoever owns the field's state (a state holder) so that it
// outlives the field: the field shows it and writes the user's edits back into it.
class TextEditingController : public QObject
{
    Q_OBJECT
public:
    explicit TextEditingController(QObject* parent = nullptr);

    QString text() const { return m_text; }
    // Tells the views only when the text changes.
    void setText(const QString& text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString m_text;
};

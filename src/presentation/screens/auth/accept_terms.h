#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class TextLinkButton;

// The terms row of the sign-up forms: a check box (unticked at start), "I agree to" and a link to
// the terms page. Ticking or unticking reports the new value.
class AcceptTerms : public QWidget
{
    Q_OBJECT
public:
    explicit AcceptTerms(std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool isChecked() const;
    QAbstractButton* checkBox() const { return m_check; }
    TextLinkButton* termsButton() const { return m_terms; }

private:
    QAbstractButton* m_check;
    TextLinkButton* m_terms;
    std::function<void(bool)> m_onChanged;
};

#pragma once

#include <QString>
#include <QWidget>

class DefaultButton;
class LoadingAndError;
class TextLinkButton;

// The page behind "/linkRolls": enrols the signed-in user with the code of an access link as soon
// as it opens, shows the progress, then the confirmation with the way to the home page, or the
// error text when the server refused the code.
class EnrollFromLink : public QWidget
{
    Q_OBJECT
public:
    explicit EnrollFromLink(const QString& code, QWidget* parent = nullptr);

    LoadingAndError* view() const { return m_view; }
    DefaultButton* homeButton() const { return m_home; }
    // Under the error text, so that a refused code does not leave the user on a dead end.
    TextLinkButton* errorHomeButton() const { return m_errorHome; }

private:
    void follow();

    LoadingAndError* m_view = nullptr;
    DefaultButton* m_home = nullptr;
    TextLinkButton* m_errorHome = nullptr;
};

#pragma once

#include <QPointer>
#include <QWidget>

class DefaultButton;

// Tells a signed-out user that the action needs an account: a red lock, the message and a
// full-width sign-in button that opens the separate sign-in page (closing the sheet first when
// the panel is shown in one).
class MustLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MustLoginWidget(QWidget* parent = nullptr);

    // The sheet route's content that shows this panel; the button closes it before navigating.
    void setSheet(QWidget* sheet) { m_sheet = sheet; }
    DefaultButton* loginButton() const { return m_button; }

private:
    void onLogin();

    QPointer<QWidget> m_sheet;
    DefaultButton* m_button;
};

// Opens a modal bottom sheet (top corners rounded by 20) holding MustLoginWidget over the page of
// `context`.
void showLoginRequiredBottomSheet(QWidget* context);

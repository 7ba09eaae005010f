#pragma once

#include <QDialog>

#include <functional>

class CustomText;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A question the client puts to the user, opened as a modal route of the navigator: a white card
// with an icon, a title, a body and a row of actions. It is a dialog for screen readers, named by
// its title; Tab moves between the actions, Enter or Space presses the focused one and Esc runs
// the escape action. The dialog never closes itself: its owner decides what each action does.
class PromptDialog : public QDialog
{
    Q_OBJECT
public:
    enum class ActionStyle { primary, secondary, plain };

    PromptDialog(const QString& objectName, const QString& iconName, const QString& title,
                 QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The column under the title, for the dialog's own content.
    QVBoxLayout* body() const { return m_body; }
    // A button at the end of the action row; the first one added takes the focus when the dialog
    // opens.
    QPushButton* addAction(const QString& objectName, const QString& text, ActionStyle style,
                           std::function<void()> onPressed);
    // Removes every action (a dialog whose content changes builds its row again).
    void clearActions();
    void setEscapeAction(std::function<void()> onEscape) { m_onEscape = std::move(onEscape); }
    // Gives the keyboard to the first action (done when the dialog opens).
    void focusFirstAction();

    // Opens the dialog as the route `objectName()` of the window's navigator; the navigator owns
    // it from then on. False when there is no navigator.
    bool open(QWidget* context);
    // Closes its route, if it is open; routes opened above it meanwhile (a link's page) stay.
    void closeRoute();

    // The width is fixed, so the height is whatever the wrapped texts need at that width; the
    // navigator's layout would otherwise ask for the height at its own, wider, width.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CustomText* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_actions = nullptr;
    std::function<void()> m_onEscape;
};

#pragma once

#include <QWidget>

class DefaultButton;
class TextLinkButton;

// The dialog after a course went into the cart: "اتمام الشراء" opens the layout on its cart tab with
// nothing beneath it, "متابعة" only closes the dialog.
class CartAddedDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CartAddedDialog(QWidget* parent = nullptr);

    // Opens the dialog over the window's current route.
    static void open();

    DefaultButton* checkoutButton() const { return m_checkout; }
    TextLinkButton* continueButton() const { return m_continue; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DefaultButton* m_checkout = nullptr;
    TextLinkButton* m_continue = nullptr;
};

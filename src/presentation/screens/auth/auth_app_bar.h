#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CustomText;

// The plain app bar of the account pages: a back arrow at the start (when asked for and there is a
// route beneath the page)
// and an optional centred title, on a transparent or coloured background without elevation.
class AuthAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AuthAppBar(const QString& title = {}, bool showBack = true, QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    // Replaces the default back action (closing the page).
    void setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }
    CustomText* title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CustomText* m_title = nullptr;
    QWidget* m_back = nullptr;
    QColor m_background = Qt::transparent;
    std::function<void()> m_onBack;
};

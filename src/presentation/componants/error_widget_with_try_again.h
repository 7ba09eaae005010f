#pragma once

#include <QWidget>

#include <functional>

class DefaultButton;

// A full error page: title, explanation and a full-width "try again" button that calls onRetry.
class ErrorWidgetWithTryAgain : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorWidgetWithTryAgain(std::function<void()> onRetry, QWidget* parent = nullptr);

    DefaultButton* retryButton() const { return m_button; }

private:
    DefaultButton* m_button;
};

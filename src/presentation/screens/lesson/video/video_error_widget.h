#pragma once

#include <QWidget>

#include <functional>

class CustomText;
class DefaultButton;

// The panel a video shows when it cannot play: 250 high in 87 % black, a red error mark, the
// message, and the red "try again" button that runs the retry.
class VideoErrorWidget : public QWidget
{
    Q_OBJECT
public:
    VideoErrorWidget(std::function<void()> onRetry, const QString& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    DefaultButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_message = nullptr;
    DefaultButton* m_retry = nullptr;
};

#pragma once

#include "core/utils/feedback.h"

#include <QWidget>

class LottieView;
class CustomText;

// The content of a snack message: a white card (95 % opaque, corners 20) with the state's
// animation above the message.
class SnackDesgin : public QWidget
{
    Q_OBJECT
public:
    SnackDesgin(SnakState state, const QString& message, QWidget* parent = nullptr);

    SnakState state() const { return m_state; }
    QString message() const;
    LottieView* animation() const { return m_animation; }

    static QString animationFor(SnakState state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SnakState m_state;
    LottieView* m_animation;
    CustomText* m_text;
};

#pragma once

#include <QString>

// The kind of a snack message.
enum class SnakState { success, failed };

// How code without a view reaches the screen for feedback: the snack and the loading overlay.
// The interface implements it; core tests install a recording fake.
class Feedback
{
public:
    virtual ~Feedback() = default;
    virtual void snack(SnakState state, const QString& message) = 0;
    virtual void showLoading() = 0;
    virtual void dismissLoading() = 0;
};

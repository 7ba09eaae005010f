/*
 * Keeps in memory what core code asks of the navigator and the feedback host, so that a test can
 * compare it afterwards. Navigation calls are logged and also applied to a stack of names, while
 * feedback calls only add to lists and counters. Both objects keep collecting until they are
 * cleared.
 */
#include "fakes.h"

void RecordingNavigator::pushNamed(const QString& name, std::any arguments)
{
    calls.append({ QStringLiteral("push"), name });
    stack.append(name);
    lastArguments = std::move(arguments);
    lastPushed = name;
}

void RecordingNavigator::pushReplacementNamed(const QString& name, std::any arguments)
{
    calls.append({ QStringLiteral("replace"), name });
    // With [a, b], replacing by c gives [a, c]; on an empty stack it acts as a plain push.
    if (!stack.isEmpty())
        stack.removeLast();
    stack.append(name);
    lastArguments = std::move(arguments);
    lastPushed = name;
}

void RecordingNavigator::pushNamedAndRemoveAll(const QString& name, std::any arguments)
{
    calls.append({ QStringLiteral("removeAll"), name });
    stack = QStringList { name };
    lastArguments = std::move(arguments);
    lastPushed = name;
}

void RecordingNavigator::pop()
{
    calls.append({ QStringLiteral("pop"), QString() });
    // The call is recorded even when the last route stays.
    if (stack.size() > 1)
        stack.removeLast();
}

QString RecordingNavigator::topRoute() const
{
    return stack.isEmpty() ? QString() : stack.last();
}

QStringList RecordingNavigator::routeNames() const
{
    return stack;
}

void RecordingNavigator::clear()
{
    stack.clear();
    calls.clear();
    lastArguments.reset();
    lastPushed.clear();
}

void RecordingFeedback::snack(SnakState state, const QString& message)
{
    snacks.append({ state, message });
}

void RecordingFeedback::showLoading()
{
    ++showCount;
    // Show, show, dismiss, show gives depths 1, 2, 1, 2, so the peak is 2.
    maxDepth = std::max(maxDepth, showCount - dismissCount);
}

void RecordingFeedback::dismissLoading()
{
    // Not clamped: a dismissal before the first show brings that show's depth to 0.
    ++dismissCount;
}

QStringList RecordingFeedback::failedMessages() const
{
    QStringList out;
    for (const auto& s : snacks)
        if (s.state == SnakState::failed)
            out.append(s.message);
    return out;
}

QStringList RecordingFeedback::successMessages() const
{
    QStringList out;
    for (const auto& s : snacks)
        if (s.state == SnakState::success)
            out.append(s.message);
    return out;
}

void RecordingFeedback::clear()
{
    snacks.clear();
    showCount = 0;
    dismissCount = 0;
    maxDepth = 0;
}

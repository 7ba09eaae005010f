#pragma once

#include "core/routes/navigator.h"
#include "core/utils/feedback.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <any>

// A navigator without a window: it keeps the stack of route names with the same rules as the
// window's navigator (pop never closes the last route) and records every call, so core code that
// navigates through the navigator key can be checked without widgets.
class RecordingNavigator : public Navigator
{
public:
    struct Call
    {
        QString kind; // "push", "replace", "removeAll", "pop"
        QString name; // "" for pop
    };

    void pushNamed(const QString& name, std::any arguments = {}) override;
    void pushReplacementNamed(const QString& name, std::any arguments = {}) override;
    void pushNamedAndRemoveAll(const QString& name, std::any arguments = {}) override;
    void pop() override;
    QString topRoute() const override;
    QStringList routeNames() const override;

    // Starts the stack with `names` without recording calls.
    void setStack(const QStringList& names) { stack = names; }
    void clear();

    QStringList stack;
    QList<Call> calls;
    // The arguments of the last push of any kind.
    std::any lastArguments;
    QString lastPushed;
};

// A feedback host without a window: records every snack and counts the overlay's shows and
// dismissals.
class RecordingFeedback : public Feedback
{
public:
    struct Snack
    {
        SnakState state;
        QString message;
    };

    void snack(SnakState state, const QString& message) override;
    void showLoading() override;
    void dismissLoading() override;

    // True while more shows than dismissals were recorded.
    bool loadingShowing() const { return showCount > dismissCount; }
    QStringList failedMessages() const;
    QStringList successMessages() const;
    void clear();

    QList<Snack> snacks;
    int showCount = 0;
    int dismissCount = 0;
    // Shows minus dismissals at its highest (overlapping calls).
    int maxDepth = 0;
};

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// The one source of delayed callbacks (splash hand-over, carousel, search pause, video time-out).
// Production uses Qt timers; tests install a ManualClock and advance time by hand, never sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    // Runs `fn` after `ms` milliseconds unless `context` was destroyed by then.
    virtual void singleShot(int ms, QObject* context, std::function<void()> fn) = 0;

    static Clock& instance();
    // Replaces the process clock (tests). Passing nullptr restores the real clock.
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock
{
public:
    void singleShot(int ms, QObject* context, std::function<void()> fn) override;
};

// A clock that only moves when told to; pending callbacks fire in due order.
class ManualClock : public Clock
{
public:
    void singleShot(int ms, QObject* context, std::function<void()> fn) override;
    void advance(int ms);
    qint64 now() const { return m_now; }
    int pending() const;

private:
    struct Entry
    {
        qint64 due;
        quint64 seq;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    quint64 m_seq = 0;
    std::vector<Entry> m_entries;
};

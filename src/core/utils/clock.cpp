/*
 * Holds the process-wide clock and the two ways to delay a callback: Qt's timers, or a list that
 * ManualClock::advance works through by hand.
 */
#include "core/utils/clock.h"

#include <QTimer>

#include <algorithm>

namespace {
std::shared_ptr<Clock>& current()
{
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
} // namespace

Clock& Clock::instance()
{
    return *current();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    current() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

void RealClock::singleShot(int ms, QObject* context, std::function<void()> fn)
{
    if (context)
        QTimer::singleShot(ms, context, std::move(fn));
    else
        QTimer::singleShot(ms, std::move(fn));
}

void ManualClock::singleShot(int ms, QObject* context, std::function<void()> fn)
{
    // A negative delay counts as 0. The sequence number keeps callbacks with the same due time in
    // the order they were added, and hadContext tells a destroyed context from one never given,
    // since both read as null.
    m_entries.push_back({ m_now + std::max(0, ms), m_seq++, context, context != nullptr, std::move(fn) });
}

int ManualClock::pending() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& e) { return !e.hadContext || e.context; }));
}

void ManualClock::advance(int ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        // Searched afresh each round because a callback may add entries: during advance(100) from
        // 0, one that runs at 40 and asks for 50 more is due at 90 and still fires.
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        // Taken out before it runs, since fn may grow the list and invalidate the iterator.
        Entry e = std::move(*next);
        m_entries.erase(next);
        m_now = e.due;
        if (e.hadContext && !e.context)
            continue;
        e.fn();
    }
    m_now = target;
}

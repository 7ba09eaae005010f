#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <typeinfo>

// Base of every state published by a holder. Views ask `state().is<LoadingHome>()`.
class StateBase
{
public:
    virtual ~StateBase() = default;
    template <class T> bool is() const { return dynamic_cast<const T*>(this) != nullptr; }
};

class CubitBase;

// What a holder's coroutine checks after each co_await: the holder may have gone with its page, or
// been closed, while the call was under way, and then nothing of it may be touched. Taken before
// the first co_await (it is a value in the coroutine's frame, not a member of the holder):
//
//     const HolderGuard alive = guard();
//     std::optional<CmsModel> page = co_await CmsRepo::cmsPage(key);
//     if (!alive)
//         co_return;
class HolderGuard
{
public:
    explicit HolderGuard(const CubitBase* holder);
    // True while the holder exists and is open.
    explicit operator bool() const;

private:
    QPointer<const CubitBase> m_holder;
};

// The signal side of every state holder; one signal, published after each new state.
class CubitBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool isClosed() const { return m_closed; }
    // Closing a holder stops it from publishing; page-scoped holders close with their page.
    virtual void close() { m_closed = true; }
    // Every coroutine of a holder checks one after each co_await, whether the holder is page-scoped
    // or lives as long as the application today.
    HolderGuard guard() const { return HolderGuard(this); }

Q_SIGNALS:
    void changed();

protected:
    bool m_closed = false;
};

inline HolderGuard::HolderGuard(const CubitBase* holder) : m_holder(holder) { }

inline HolderGuard::operator bool() const
{
    return m_holder && !m_holder->isClosed();
}

template <class States> class Cubit : public CubitBase
{
public:
    explicit Cubit(std::shared_ptr<States> initial, QObject* parent = nullptr)
        : CubitBase(parent), m_state(std::move(initial))
    { }

    const States& state() const { return *m_state; }
    std::shared_ptr<const States> statePtr() const { return m_state; }

    // Publishes a new state. A closed holder ignores late results of its own operations.
    void emit(std::shared_ptr<States> next)
    {
        if (m_closed)
            return;
        m_state = std::move(next);
        Q_EMIT changed();
    }

private:
    std::shared_ptr<States> m_state;
};

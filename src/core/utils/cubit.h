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
    template<class T>
    bool is() const
    {
        return dynamic_cast<const T*>(this) != nullptr;
    }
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

Q_SIGNALS:
    void changed();

protected:
    bool m_closed = false;
};

template<class States>
class Cubit : public CubitBase
{
public:
    explicit Cubit(std::shared_ptr<States> initial, QObject* parent = nullptr)
        : CubitBase(parent), m_state(std::move(initial))
    {
    }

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

#pragma once

#include "fakes.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

// The client's process-wide state prepared for one test: a fresh data folder and store, fresh
// globals and holders, a fresh service registry pointed at `apiBase`, and a recording navigator and
// feedback host attached to the navigator key.
class ClientEnv
{
public:
    ClientEnv();
    ~ClientEnv();
    ClientEnv(const ClientEnv&) = delete;
    ClientEnv& operator=(const ClientEnv&) = delete;

    void setUp(const QString& apiBase);
    // Detaches the fakes and closes the store; safe to call twice.
    void tearDown();

    QString dataDir() const { return m_dir.path(); }

    RecordingNavigator navigator;
    RecordingFeedback feedback;

private:
    QTemporaryDir m_dir;
    bool m_attached = false;
};

// Runs a task to completion in a local event loop and yields its result.
template <class T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

inline void await(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

#pragma once

#include "core/utils/holders.h"
#include "support/client_env.h"
#include "support/demo_account.h"
#include "support/demo_server.h"

// What the tests of repositories and state holders share: the demo server and one client pointed at
// it for the whole run, its device registered as the splash leaves it. A test class derives from it
// next to QObject and calls it from its initTestCase, init and cleanupTestCase slots.
class ServerSession
{
protected:
    // For initTestCase.
    [[nodiscard]] bool startSession()
    {
        if (!m_server.start())
            return false;
        m_env.setUp(m_server.apiBase());
        return !registerDevice().isEmpty();
    }

    // For init: no faults, logged requests or snacks from the test before, and fresh holders.
    void freshStart()
    {
        m_server.clearFaults();
        m_server.clearRequests();
        m_env.feedback.clear();
        AppHolders::reset();
    }

    // For cleanupTestCase.
    void endSession() { m_env.tearDown(); }

    DemoServer m_server;
    ClientEnv m_env;
};

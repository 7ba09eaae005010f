#pragma once

#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "support/client_env.h"
#include "support/demo_account.h"
#include "support/demo_server.h"

#include <QTest>

// Scrolls a started list to its end as a view would: asks for the next page after each one until
// the list stops going on (its empty last page, or a failure), then waits for the last answer.
inline void scrollToTheEnd(PagingControllerBase* list)
{
    for (int pages = 0; pages < 20; ++pages) {
        QTRY_VERIFY(!list->isFetching());
        if (list->status() != PagingControllerBase::Status::ongoing)
            break;
        list->notifyItemShown(list->rowCount() - 1);
    }
    QTRY_VERIFY(!list->isFetching());
}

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

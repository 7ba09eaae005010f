/*
 * Prepares the process-wide client state for a test and undoes it: configuration and store come
 * first, then the service registry, then the fakes, and teardown goes in reverse.
 */
#include "client_env.h"

#include "configration.h"
#include "core/utils/holders.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"

ClientEnv::ClientEnv() = default;

ClientEnv::~ClientEnv()
{
    tearDown();
}

void ClientEnv::setUp(const QString& apiBase)
{
    // Releases the previous environment when setUp is repeated; on a first call m_attached is
    // false and this returns at once.
    tearDown();
    navigator.clear();
    feedback.clear();
    AppConfiguration::reset();
    AppConfiguration::StartOptions options;
    options.apiBase = apiBase;
    options.dataDir = m_dir.path();
    AppConfiguration::apply(options);
    CacheHelper::init(m_dir.path());
    Utiles::reset();
    AppHolders::reset();
    setupLocator();
    Utiles::navigatorKey().attach(&navigator, &feedback);
    m_attached = true;
}

void ClientEnv::tearDown()
{
    if (!m_attached)
        return;
    m_attached = false;
    // Skips the detach when the registry no longer holds the key.
    if (locator().isRegistered<NavigatorKey>())
        Utiles::navigatorKey().detach(&navigator);
    // The HTTP service and the other single instances go with the test, while the application
    // object still exists.
    locator().reset();
    CacheHelper::close();
}

/*
 * Holds the one service registry, fills it with factories and passes snack messages on to the
 * window.
 */
#include "core/utils/locator.h"

#include "configration.h"
#include "core/utils/feedback.h"
#include "data/sources/api/dio_service.h"

void NavigatorKey::snack(SnakState state, const QString& message) const
{
    if (m_feedback)
        m_feedback->snack(state, message);
}

Locator& locator()
{
    static Locator instance;
    return instance;
}

void setupLocator()
{
    Locator& l = locator();
    // A second call starts over and releases the registry's instances, so references from get()
    // must not be kept across it.
    l.reset();
    // The base URL is read when DioService is first looked up, not here.
    l.registerLazySingleton<DioService>(
        [] { return std::make_shared<DioService>(AppConfiguration::apiBase()); });
    l.registerLazySingleton<PageFrameKey>([] { return std::make_shared<PageFrameKey>(); });
    l.registerLazySingleton<NavigatorKey>([] { return std::make_shared<NavigatorKey>(); });
}

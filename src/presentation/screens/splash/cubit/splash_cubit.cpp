#include "presentation/screens/splash/cubit/splash_cubit.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "domain/repo/general/general_repo.h"
#include "platform/links/link_source.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/splash/cubit/share_link_prefix.h"

#include <QLoggingCategory>
#include <QUrl>

#include <limits>

Q_LOGGING_CATEGORY(lcSplash, "academy.splash")

namespace {
constexpr qint64 kDefaultColor = 0xff016241;
constexpr int kSplashDelayMs = 3000;

// The splash's wait before the hand-over: 3 s, or DARVEL_SPLASH_MS (a benchmark option) when it
// holds a whole number of milliseconds from 0 to 60000.
int splashDelayMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("DARVEL_SPLASH_MS", &ok);
    return ok && ms >= 0 && ms <= 60000 ? ms : kSplashDelayMs;
}

bool allDigits(QStringView s, int base)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool dec = u >= u'0' && u <= u'9';
        const bool hex = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!(dec || (base == 16 && hex)))
            return false;
    }
    return true;
}

QString storedToken()
{
    const QVariant v = CacheHelper::loadData(QStringLiteral("token"));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// The feature switch as the server gives it; a failed call leaves it as it was.
QCoro::Task<void> applyFeatureSwitch(QCoro::Task<std::optional<bool>> enabled)
{
    if (const std::optional<bool> on = co_await std::move(enabled))
        Utiles::isEnabled = *on;
}
} // namespace

SplashCubit::SplashCubit(QObject* parent) : Cubit(std::make_shared<SplashInitial>(), parent) { }

qint64 SplashCubit::colorFromSetting(const QString& appColor)
{
    QStringView s = QStringView(appColor).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.mid(2);
    }
    if (!allDigits(s, base))
        return kDefaultColor;
    bool ok = false;
    const quint64 magnitude = s.toULongLong(&ok, base);
    // Decimal numbers are limited to the signed 64-bit range; hexadecimal ones may fill all 64 bits.
    if (!ok || (base == 10 && magnitude > quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0)))
        return kDefaultColor;
    const quint64 value = negative ? quint64(0) - magnitude : magnitude;
    // A colour is 32 bits of ARGB; higher bits of a larger number are dropped.
    return qint64(value & 0xffffffffULL);
}

QCoro::Task<std::optional<SettingModel>> SplashCubit::getSetting()
{
    const HolderGuard alive = guard();
    emit(std::make_shared<GetSettingLoadingState>());
    std::optional<SettingModel> model = co_await GeneralRepo::getSetting();
    // The settings are the process's: they apply whether or not the splash is still there.
    if (model) {
        const QString appColor
            = model->settings && model->settings->appColor ? *model->settings->appColor : QString();
        Utiles::primaryColorValue = colorFromSetting(appColor);
        Utiles::settingModel = *model;
    }
    if (!alive)
        co_return model;
    if (!model) {
        emit(std::make_shared<GetSettingErrorState>());
        co_return std::nullopt;
    }
    emit(std::make_shared<GetSettingSuccessState>());
    co_return model;
}

QCoro::Task<void> SplashCubit::getId()
{
    const HolderGuard alive = guard();
    if (!AppConfiguration::xDevice().isEmpty()) {
        // Both start before either is awaited, so settings and switch are in flight together.
        auto settings = getSetting();
        auto enabled = GeneralRepo::isEnanbeld();
        co_await settings;
        co_await applyFeatureSwitch(std::move(enabled));
        if (!alive)
            co_return;
        co_await AppHolders::get<HomeLayoutCubit>().getUserData();
    } else {
        co_await Utiles::initData();
        if (!alive)
            co_return;
        const std::optional<QString> id = co_await GeneralRepo::getId();
        // Without an id the splash stays; the HTTP service has shown why, and the next start retries.
        if (!alive || !id)
            co_return;
        AppConfiguration::setXDevice(*id);
        co_await CacheHelper::saveData(QStringLiteral("xDeviceKey"), *id);
        if (!alive)
            co_return;
        co_await AppHolders::get<HomeLayoutCubit>().getUserData();
        if (!alive)
            co_return;
        auto settings = getSetting();
        auto enabled = GeneralRepo::isEnanbeld();
        co_await settings;
        co_await applyFeatureSwitch(std::move(enabled));
    }
    if (!alive)
        co_return;
    initDeepLinks();
}

void SplashCubit::initDeepLinks()
{
    LinkSource& source = LinkSource::instance();
    // The starting link, then the links a second instance handed over while this one was starting
    // (the first of them stands for the starting link when the command line had none).
    QStringList links = source.takeWaiting();
    if (const QString initial = source.initialLink(); !initial.isEmpty())
        links.prepend(initial);
    // A link that names nothing to open is dropped, so the splash never stays because of it.
    links.removeIf([](const QString& link) { return !linkTarget(link); });
    // The subscription outlives the splash: later links are handled for the rest of the process.
    if (!source.listening())
        source.listen(&source, [](const QString& link) { SplashCubit::_handleAppLink(link); });
    // The stored sign-in is loaded before any link is handled, so a link sees who is signed in.
    const QString home = navigateDirection();
    if (links.isEmpty()) {
        _navigateToHome(home);
        return;
    }
    // The pages that links open lie over the layout, so going back from them leads into the
    // application rather than to the splash.
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushReplacementNamed(home);
    for (const QString& link : std::as_const(links))
        _handleAppLink(link);
}

QString SplashCubit::navigateDirection()
{
    Utiles::userToken = storedToken();
    return Routes::layout;
}

void SplashCubit::_navigateToHome(const QString& route)
{
    Clock::instance().singleShot(splashDelayMs(), this, [route] {
        if (auto* nav = Utiles::navigatorKey().currentState())
            nav->pushReplacementNamed(route);
    });
}

std::optional<SplashCubit::LinkTarget> SplashCubit::linkTarget(const QString& link)
{
    const QUrl url(link);
    // Split before decoding so an escaped "/" stays inside its segment.
    QStringList segments;
    for (const QString& raw : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
        segments << QUrl::fromPercentEncoding(raw.toUtf8());
    // Without a kind segment there is nothing to open.
    if (segments.size() < 2)
        return std::nullopt;
    return LinkTarget { segments.at(segments.size() - 2), segments.last() };
}

bool SplashCubit::_handleAppLink(const QString& link)
{
    const std::optional<LinkTarget> target = linkTarget(link);
    if (!target) {
        qCDebug(lcSplash) << "ignoring a link without kind and code segments";
        return false;
    }
    ShareLinkPrefix::fromSegment(target->kind).handleDeepLink(target->code);
    return true;
}

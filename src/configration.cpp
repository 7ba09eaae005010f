/*
 * Decides which server and data folder the application uses, combining compiled-in defaults with
 * overrides given at start. parseArguments merges environment and command line into a StartOptions
 * and checks the base URL; apply then stores the result in the one Values object that the getters
 * read. apply therefore has to run before code that asks for an address or folder, or that code
 * sees the defaults. The addresses derive from one another: media, update and crash report
 * locations follow the API base in use. The device values are read from CacheHelper on first
 * request and then kept in memory.
 */
#include "configration.h"

#include "data/sources/local/cache_helper.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#ifndef ACADEMY_API_HOST
// The guards let the build supply its own value; the one here applies only otherwise. It must be a
// string literal, because it is passed to QStringLiteral.
#define ACADEMY_API_HOST "api.darvel.academy"
#endif
#ifndef ACADEMY_TEAM_ID
#define ACADEMY_TEAM_ID "7e2d4c58-93ba-4f70-a6d2-5be8d17c04e9"
#endif
#ifndef ACADEMY_CRASH_REPORT_PATH
#define ACADEMY_CRASH_REPORT_PATH "crash-reports"
#endif
// Update signing keys (base64 of the raw 32-byte Ed25519 public key), set by the build.
#ifndef ACADEMY_UPDATE_PUBLIC_KEY
#define ACADEMY_UPDATE_PUBLIC_KEY ""
#endif
#ifndef ACADEMY_DEMO_UPDATE_PUBLIC_KEY
#define ACADEMY_DEMO_UPDATE_PUBLIC_KEY ""
#endif
#ifndef ACADEMY_UPDATE_DOWNLOAD_HOSTS
// A comma-separated list of host names; updateDownloadHosts splits it.
#define ACADEMY_UPDATE_DOWNLOAD_HOSTS ""
#endif

namespace {
struct Values
{
    QString apiBase;
    QString dataDir;
    // Unset means the cache has not been read yet, which differs from a value that was read and is
    // empty.
    std::optional<QString> xDevice;
    std::optional<QString> deviceToken;
};

Values& values()
{
    // Built on first use, so the getters do not depend on the order in which static objects are
    // initialised.
    static Values v;
    return v;
}

} // namespace

bool AppConfiguration::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // setAddress parses literal addresses and looks up no names, so "localhost" is the only name
    // that counts as loopback.
    return address.setAddress(host) && address.isLoopback();
}

QString AppConfiguration::checkApiBase(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The host is tested separately because a URL can be valid without one.
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("invalid --api-base URL: %1").arg(text);
    if (url.scheme() == QLatin1String("https"))
        return {};
    if (url.scheme() == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return {};
        return QStringLiteral("refusing plain http for non-loopback host %1; use https").arg(url.host());
    }
    return QStringLiteral("unsupported scheme in --api-base: %1").arg(url.scheme());
}

std::optional<AppConfiguration::StartOptions> AppConfiguration::parseArguments(const QStringList& arguments,
                                                                               QString* error)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    StartOptions options;
    // The environment is read first, so command-line values overwrite it. Its base URL goes
    // through the same check at the end.
    options.apiBase = env.value(QStringLiteral("DARVEL_API_BASE"));
    options.dataDir = env.value(QStringLiteral("DARVEL_DATA_DIR"));

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Takes both "--data-dir /tmp/x", moving i past the value, and "--data-dir=/tmp/x". An
        // empty value after '=' clears one that came from the environment.
        auto takeValue = [&](const QString& name, QString* out) -> bool {
            if (arg == name) {
                if (i + 1 >= arguments.size()) {
                    *error = name + QStringLiteral(" needs a value");
                    return false;
                }
                *out = arguments.at(++i);
                return true;
            }
            if (arg.startsWith(name + u'=')) {
                *out = arg.mid(name.size() + 1);
                return true;
            }
            return false;
        };
        if (arg == QLatin1String("--")) {
            // The link handlers pass the link after "--": whatever it holds, it is never an option.
            if (i + 1 < arguments.size() && options.link.isEmpty())
                options.link = arguments.at(i + 1);
            // Nothing after the link is looked at, and a link found earlier is kept.
            break;
        }
        if (arg.startsWith(QLatin1String("--api-base"))) {
            if (!takeValue(QStringLiteral("--api-base"), &options.apiBase))
                return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--data-dir"))) {
            if (!takeValue(QStringLiteral("--data-dir"), &options.dataDir))
                return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Options of the toolkit itself (-platform, -style) pass; unknown long options do not.
            *error = QStringLiteral("unknown option: ") + arg;
            return std::nullopt;
        } else if (arg.startsWith(u'-')) {
            ++i; // a toolkit option and its value
        } else if (options.link.isEmpty()) {
            // The first plain argument is the link; later ones are ignored.
            options.link = arg;
        }
    }
    if (!options.apiBase.isEmpty()) {
        if (!options.apiBase.endsWith(u'/'))
            options.apiBase += u'/';
        const QString problem = checkApiBase(options.apiBase);
        if (!problem.isEmpty()) {
            *error = problem;
            return std::nullopt;
        }
    }
    return options;
}

void AppConfiguration::apply(const StartOptions& options)
{
    // Stored without another check, so options should come from parseArguments. The link is not
    // kept here, and the cached device values stay as they are.
    values().apiBase = options.apiBase;
    values().dataDir = options.dataDir;
}

QString AppConfiguration::apiHost()
{
    if (values().apiBase.isEmpty())
        return QStringLiteral(ACADEMY_API_HOST);
    const QUrl url(values().apiBase);
    return url.port() > 0 ? url.host() + u':' + QString::number(url.port()) : url.host();
}

QString AppConfiguration::apiBase()
{
    if (!values().apiBase.isEmpty())
        return values().apiBase;
    // apiHost returns the built-in host here, because the override was just found empty.
    return QStringLiteral("https://") + apiHost() + QStringLiteral("/api/v1/");
}

QString AppConfiguration::hostRoot()
{
    const QUrl base(apiBase());
    return base.scheme() + QStringLiteral("://") + apiHost() + u'/';
}

QString AppConfiguration::mediaUrl(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1String("http")))
        return path;
    QString relative = path;
    // hostRoot already ends in a slash, so "/storage/a.png" must lose its own.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return hostRoot() + relative;
}

QString AppConfiguration::updateHost()
{
    return apiHost();
}

QString AppConfiguration::updatePublicKey(const QUrl& feed)
{
    // The demo key is published with the demo server, so it is trusted only for a feed on this
    // machine (the demo academy that scripts/run.sh and the tests start), and release builds
    // leave it out altogether.
    const QString demo = QStringLiteral(ACADEMY_DEMO_UPDATE_PUBLIC_KEY);
    // Both conditions must hold; otherwise the release key is returned, even for a loopback feed
    // in a build without a demo key.
    if (!demo.isEmpty() && isLoopbackHost(feed.host()))
        return demo;
    return QStringLiteral(ACADEMY_UPDATE_PUBLIC_KEY);
}

QStringList AppConfiguration::updateDownloadHosts()
{
    QStringList hosts;
    // Lower case matches the form in which QUrl returns host names.
    for (const QString& host : QStringLiteral(ACADEMY_UPDATE_DOWNLOAD_HOSTS).split(u',', Qt::SkipEmptyParts))
        hosts << host.trimmed().toLower();
    return hosts;
}

QString AppConfiguration::crashReportEndpoint()
{
    return apiBase() + QStringLiteral(ACADEMY_CRASH_REPORT_PATH);
}

QString AppConfiguration::teamId()
{
    return QStringLiteral(ACADEMY_TEAM_ID);
}

QString AppConfiguration::dataDir()
{
    if (!values().dataDir.isEmpty())
        return values().dataDir;
    // Qt builds this path from the organisation and application names, so they must be set before
    // the first call.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString AppConfiguration::xDevice()
{
    if (!values().xDevice)
        values().xDevice = CacheHelper::loadData(QStringLiteral("xDeviceKey")).toString();
    return *values().xDevice;
}

void AppConfiguration::setXDevice(const QString& id)
{
    // Changes the value in memory only; nothing is written through CacheHelper here.
    values().xDevice = id;
}

QString AppConfiguration::deviceToken()
{
    if (!values().deviceToken) {
        const QVariant stored = CacheHelper::loadData(QStringLiteral("device_token"));
        // The fixed token is used only when the cache has no entry; a stored empty string is
        // returned as it is.
        values().deviceToken = stored.isValid() ? stored.toString() : QStringLiteral("QPLMRTKVEZ");
    }
    return *values().deviceToken;
}

void AppConfiguration::reset()
{
    // Replacing the whole object also unsets the optionals, so the next xDevice or deviceToken
    // call reads the cache again.
    values() = Values {};
}

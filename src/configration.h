#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Build settings and their start-time overrides. The academy host, the update host, the crash
// reporter's endpoint and the tenant identifier are build settings; `--api-base`/`--data-dir` (or
// DARVEL_API_BASE/DARVEL_DATA_DIR) override the base URL and the data folder for one run.
class AppConfiguration
{
public:
    struct StartOptions
    {
        QString link; // the link that started the application, "" when none
        QString apiBase; // "" keeps the built-in base
        QString dataDir; // "" keeps the per-user data folder
    };

    // Reads the command line (program name first) and the environment. On a refused value the
    // result is empty and `error` holds the one-line reason.
    static std::optional<StartOptions> parseArguments(const QStringList& arguments, QString* error);
    // Checks a base URL: https for any host, http for loopback hosts only. Returns "" when valid.
    static QString checkApiBase(const QString& url);
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopbackHost(const QString& host);
    static void apply(const StartOptions& options);

    // The academy web host, as in the base URL (host, plus ":port" when the base has one).
    static QString apiHost();
    // "https://" + apiHost + "/api/v1/", or the override.
    static QString apiBase();
    // Scheme and host of the base in use with a trailing "/": relative media paths resolve here.
    static QString hostRoot();
    // A media path from a record made absolute: "" stays "", "http..." stays as it is.
    static QString mediaUrl(const QString& path);

    static QString updateHost();
    // The base64 Ed25519 public key that update packages must be signed with: the release key,
    // or, in a build that trusts it, the demo server's key while the feed is on a loopback host
    // (the demo academy). "" when the build has no key for this feed: nothing can be installed.
    static QString updatePublicKey(const QUrl& feed);
    // Hosts besides the feed's own from which update packages may be downloaded.
    static QStringList updateDownloadHosts();
    // "crash-reports" under the API base in use.
    static QString crashReportEndpoint();
    // The tenant identifier sent as "X-Team".
    static QString teamId();
    // Folder of the store, the token key and the caches.
    static QString dataDir();

    // The device identifier the server gave this machine ("" before registration).
    static QString xDevice();
    static void setXDevice(const QString& id);
    // The push token sent at device registration.
    static QString deviceToken();

    // Forgets cached values and overrides (tests).
    static void reset();
};

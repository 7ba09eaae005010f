#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <nlohmann/json.hpp>

class QNetworkAccessManager;

// Runs the demo academy server (darvel-academy-server) on a free loopback port for one test and
// drives its test controls: faults, the log of received requests, one-time codes, token expiry
// and settings. The control helpers are synchronous (a local event loop), which suits tests.
class DemoServer
{
public:
    DemoServer();
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // The tenant identifier the server expects in "X-Team" unless started with --team.
    static QString defaultTeam();

    // Starts the server with "--port 0" and `extraArgs`; waits up to 10 s for it to listen. The
    // server's test controls answer to this fixture only: it is started with a fresh control secret.
    bool start(const QStringList& extraArgs = {});
    void stop();
    bool isRunning() const;

    QString apiBase() const; // "http://127.0.0.1:PORT/api/v1/"
    QString root() const; // "http://127.0.0.1:PORT/"
    quint16 port() const { return m_port; }

    void setFault(const nlohmann::json& fault);
    void clearFaults();
    nlohmann::json requests();
    void clearRequests();
    // The last one-time code sent to `email` (sign-up or password reset); empty when none.
    QString lastOtp(const QString& email);
    void expireTokens();
    // Overrides parts of the served settings; "is_enabled" sets the feature switch (null omits it).
    void setSettings(const nlohmann::json& settings);
    void resetSettings();

    // One call to /__control/<path> (a query may follow the path); yields the decoded reply body,
    // or null when the reply is not JSON or never came.
    nlohmann::json control(const QByteArray& verb, const QString& path, const nlohmann::json& body = {});
    // The secret the controls ask for in "X-Control-Secret".
    QByteArray controlSecret() const { return m_controlSecret; }

private:
    void drainStdout();

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QByteArray m_stdoutBuffer;
    QByteArray m_controlSecret;
    quint16 m_port = 0;
};

#pragma once

#include <QByteArray>
#include <QString>

// Makes the desktop open `darvelacademy:` links with this client, for the current user only.
// Linux: a desktop entry in the user's applications folder ($XDG_DATA_HOME/applications) with the
// x-scheme-handler MIME type, made the default handler through xdg-mime when that tool exists.
// Windows: HKCU\Software\Classes\darvelacademy with "URL Protocol" and shell\open\command.
// The entry names the executable only: a link never carries options into the client.
class SchemeRegistration
{
public:
    static constexpr char scheme[] = "darvelacademy";

    // Writes the registration for `executablePath` (absolute). Returns false when it could not be
    // written; the xdg-mime step runs detached and its outcome is not awaited.
    static bool registerForCurrentUser(const QString& executablePath);
    // True when the registration names `executablePath` already.
    static bool isRegistered(const QString& executablePath);
    // Registers unless already in place (called at every start; cheap when nothing changes).
    static bool ensureRegistered(const QString& executablePath);

#if !defined(Q_OS_WIN)
    static QString desktopFilePath();
    // The desktop entry naming `executablePath`; empty when the path cannot be written in one.
    static QByteArray desktopEntry(const QString& executablePath);
#else
    // The shell\open\command value.
    static QString openCommand(const QString& executablePath);
#endif
};

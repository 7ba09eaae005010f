#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Makes the desktop open `darvelacademy:` links with this client, for the current user only.
// Linux: a desktop entry in the user's applications folder ($XDG_DATA_HOME/applications) with the
// x-scheme-handler MIME type, made the default handler through xdg-mime when that tool exists.
// Windows: HKCU\Software\Classes\darvelacademy with "URL Protocol" and shell\open\command.
// The entry names the executable only: a link never carries options into the client.
//
// What is written is decided by the plain functions below, which every system can run; only the
// writing itself differs per system.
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

    // Linux.
    static QString desktopFilePath();
    // The desktop entry naming `executablePath`; empty when the path cannot be written in one.
    static QByteArray desktopEntry(const QString& executablePath);

    // Windows. One value under the scheme's key, named as QSettings names registry values: the
    // subkeys, then the value ("Default" is the key's unnamed value).
    struct RegistryValue
    {
        QString name;
        QString data;
        bool operator==(const RegistryValue&) const = default;
    };
    // The scheme's key, in the form QSettings opens natively.
    static QString windowsClassesKey();
    // The shell\open\command value: the executable in backslash form and in double quotes, then
    // "--" so that the link that replaces %1 is never read as an option. Empty when the path is
    // not an absolute Windows path that double quotes can hold.
    static QString windowsOpenCommand(const QString& executablePath);
    // Every value the registration writes, in writing order; empty when the path is unusable.
    static QList<RegistryValue> windowsRegistryValues(const QString& executablePath);
};

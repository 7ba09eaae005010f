/*
 * Makes the desktop open links of one scheme with a given executable: through a desktop entry file
 * in one build, through registry values in the Windows build. Builder functions turn the
 * executable path into the exact content to store and return something empty when the path cannot
 * be quoted. isRegistered() and registerForCurrentUser() start from the same builder, so the check
 * and the write agree on the content. ensureRegistered() compares first and writes only on a
 * difference, so a moved executable or a changed template is noticed as a mismatch and rewritten.
 */
#include "platform/scheme/scheme_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcScheme, "academy.scheme")

namespace {
constexpr char desktopFileName[] = "darvel-academy.desktop";

// Quotes a path as one argument of a desktop entry's Exec key: double quotes, with the characters
// that are special inside them escaped, then the key-file escaping of backslashes, and a literal
// percent sign doubled (field codes start with one).
QString quotedExecArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Has to run after the loop, so that the backslashes added there are doubled too. For a$b the
    // loop gives a\$b and this step a\\$b; a backslash in the path itself ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // Applied to the path alone, so the %u field code in desktopEntry() keeps its single percent
    // sign.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

bool hasControlCharacter(const QString& path)
{
    for (const QChar c : path) {
        // Tab, line feed and null all lie below 0x20. A line feed would end the Exec line and let
        // the rest of the path start a line of its own in the entry.
        if (c.unicode() < 0x20)
            return true;
    }
    return false;
}

bool isUsablePath(const QString& path)
{
    return !path.isEmpty() && path.startsWith(u'/') && !hasControlCharacter(path);
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// "C:\dir\app.exe" or "\\server\share\app.exe", with either separator (Qt hands out forward
// slashes). A double quote cannot be a file name character there, and could not be quoted anyway.
bool isUsableWindowsPath(const QString& path)
{
    if (hasControlCharacter(path) || path.contains(u'"'))
        return false;
    const bool drive = path.size() > 3 && path.at(0).isLetter() && path.at(0).unicode() < 0x80
        && path.at(1) == u':' && isSeparator(path.at(2));
    // Exactly two leading separators are needed: \\server passes, \\\server does not. What follows
    // the first character of the server name is not examined.
    const bool share
        = path.size() > 2 && isSeparator(path.at(0)) && isSeparator(path.at(1)) && !isSeparator(path.at(2));
    return drive || share;
}

QString windowsNativePath(const QString& path)
{
    QString native = path;
    native.replace(u'/', u'\\');
    return native;
}
} // namespace

QString SchemeRegistration::desktopFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/") + QLatin1String(desktopFileName);
}

QByteArray SchemeRegistration::desktopEntry(const QString& executablePath)
{
    if (!isUsablePath(executablePath))
        return {};
    // arg() fills the numbered marker %1 only, so %u stays in the text for the launcher to replace
    // with the link. isRegistered() compares these bytes exactly, so any edit here, even one
    // space, makes entries already on disk count as outdated.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Darvel Academy\n"
                                         "Comment=Darvel Academy desktop client\n"
                                         "Exec=%1 -- %u\n"
                                         "Icon=darvel-academy\n"
                                         "Terminal=false\n"
                                         "Categories=Education;\n"
                                         "MimeType=x-scheme-handler/darvelacademy;\n"
                                         "StartupWMClass=darvel-academy\n")
                              .arg(quotedExecArgument(executablePath));
    return entry.toUtf8();
}

QString SchemeRegistration::windowsClassesKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + QLatin1String(scheme);
}

QString SchemeRegistration::windowsOpenCommand(const QString& executablePath)
{
    if (!isUsableWindowsPath(executablePath))
        return {};
    // C:/Apps/a.exe becomes "C:\Apps\a.exe" -- "%1". The quotes keep a path with spaces together
    // as one argument.
    return u'"' + windowsNativePath(executablePath) + QStringLiteral("\" -- \"%1\"");
}

QList<SchemeRegistration::RegistryValue>
SchemeRegistration::windowsRegistryValues(const QString& executablePath)
{
    // The command doubles as the path check: when it is empty no values are listed, so an unusable
    // path cannot lead to a partial registration.
    const QString command = windowsOpenCommand(executablePath);
    if (command.isEmpty())
        return {};
    // "URL Protocol" marks the key as a link scheme by being present; its data stays empty. The
    // ",0" after the icon path selects the first icon in the executable.
    return {
        { QStringLiteral("Default"), QStringLiteral("URL:Darvel Academy") },
        { QStringLiteral("URL Protocol"), QString() },
        { QStringLiteral("DefaultIcon/Default"),
          QString(u'"' + windowsNativePath(executablePath) + QStringLiteral("\",0")) },
        { QStringLiteral("shell/open/command/Default"), command },
    };
}

#if !defined(Q_OS_WIN)

bool SchemeRegistration::isRegistered(const QString& executablePath)
{
    const QByteArray expected = desktopEntry(executablePath);
    if (expected.isEmpty())
        return false;
    QFile file(desktopFilePath());
    // The read is capped so that an unexpectedly large file is not loaded whole. Only the file is
    // examined, not the current default handler, so while it matches ensureRegistered() does not
    // run xdg-mime again.
    return file.open(QIODevice::ReadOnly) && file.read(64 * 1024) == expected;
}

bool SchemeRegistration::registerForCurrentUser(const QString& executablePath)
{
    const QByteArray entry = desktopEntry(executablePath);
    if (entry.isEmpty()) {
        qCWarning(lcScheme) << "cannot register the link scheme for" << executablePath;
        return false;
    }
    const QString path = desktopFilePath();
    // The folder may not exist yet. The result is not checked here because open() fails without
    // the folder, and that is reported below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit() renames over the target, so a failure at
    // any of these steps leaves an earlier entry as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit()) {
        qCWarning(lcScheme) << "cannot write" << path << file.errorString();
        return false;
    }
    qCInfo(lcScheme) << "registered darvelacademy: links in" << path;

    // Making it the default handler is best effort: desktops without xdg-utils read the MimeType
    // line of the entry themselves.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess::startDetached(xdgMime,
                                { QStringLiteral("default"), QLatin1String(desktopFileName),
                                  QStringLiteral("x-scheme-handler/darvelacademy") });
    }
    return true;
}

#else

bool SchemeRegistration::isRegistered(const QString& executablePath)
{
    const QList<RegistryValue> values = windowsRegistryValues(executablePath);
    if (values.isEmpty())
        return false;
    QSettings key(windowsClassesKey(), QSettings::NativeFormat);
    for (const RegistryValue& value : values) {
        // contains() is needed beside the comparison: a missing "URL Protocol" would read as an
        // empty string and so equal the empty data expected for it.
        if (!key.contains(value.name) || key.value(value.name).toString() != value.data)
            return false;
    }
    return true;
}

bool SchemeRegistration::registerForCurrentUser(const QString& executablePath)
{
    const QList<RegistryValue> values = windowsRegistryValues(executablePath);
    if (values.isEmpty()) {
        qCWarning(lcScheme) << "cannot register the link scheme for" << executablePath;
        return false;
    }
    QSettings key(windowsClassesKey(), QSettings::NativeFormat);
    for (const RegistryValue& value : values)
        key.setValue(value.name, value.data);
    // Flushes the values so that status() below reflects the writes. If only some were stored,
    // isRegistered() finds the difference and the next ensureRegistered() writes them all again.
    key.sync();
    if (key.status() != QSettings::NoError) {
        qCWarning(lcScheme) << "cannot write the link scheme registration";
        return false;
    }
    qCInfo(lcScheme) << "registered darvelacademy: links";
    return true;
}

#endif

bool SchemeRegistration::ensureRegistered(const QString& executablePath)
{
    if (isRegistered(executablePath))
        return true;
    return registerForCurrentUser(executablePath);
}

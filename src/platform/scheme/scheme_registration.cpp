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

#if !defined(Q_OS_WIN)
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
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}
#endif

bool isUsablePath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}
} // namespace

#if !defined(Q_OS_WIN)

QString SchemeRegistration::desktopFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/") + QLatin1String(desktopFileName);
}

QByteArray SchemeRegistration::desktopEntry(const QString& executablePath)
{
    if (!isUsablePath(executablePath))
        return {};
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

bool SchemeRegistration::isRegistered(const QString& executablePath)
{
    const QByteArray expected = desktopEntry(executablePath);
    if (expected.isEmpty())
        return false;
    QFile file(desktopFilePath());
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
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

QString SchemeRegistration::openCommand(const QString& executablePath)
{
    return u'"' + QDir::toNativeSeparators(executablePath) + QStringLiteral("\" -- \"%1\"");
}

namespace {
QString classesKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\darvelacademy");
}
} // namespace

bool SchemeRegistration::isRegistered(const QString& executablePath)
{
    if (!isUsablePath(executablePath))
        return false;
    QSettings key(classesKey(), QSettings::NativeFormat);
    return key.contains(QStringLiteral("URL Protocol"))
        && key.value(QStringLiteral("shell/open/command/Default")).toString() == openCommand(executablePath);
}

bool SchemeRegistration::registerForCurrentUser(const QString& executablePath)
{
    if (!isUsablePath(executablePath) || executablePath.contains(u'"')) {
        qCWarning(lcScheme) << "cannot register the link scheme for" << executablePath;
        return false;
    }
    QSettings key(classesKey(), QSettings::NativeFormat);
    key.setValue(QStringLiteral("Default"), QStringLiteral("URL:Darvel Academy"));
    key.setValue(QStringLiteral("URL Protocol"), QString());
    key.setValue(QStringLiteral("DefaultIcon/Default"),
                 u'"' + QDir::toNativeSeparators(executablePath) + QStringLiteral("\",0"));
    key.setValue(QStringLiteral("shell/open/command/Default"), openCommand(executablePath));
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

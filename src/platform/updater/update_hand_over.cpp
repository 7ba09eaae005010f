/*
 * Decides how a downloaded package gets installed. planFor chooses by operating system and file
 * suffix; for a Debian package it asks desktopEntryFor which desktop entry opens that type, and
 * execCommand turns the entry's Exec line into a program with arguments. Both read their files
 * through entryValue, and a failed lookup comes back as an empty string or nullopt, which leaves
 * the plan at showLocation. Building a plan starts nothing: launching is the separate job of
 * ProcessLauncher.
 */
#include "platform/updater/update_hand_over.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

namespace {
// The value of `key` in the group `group` of a desktop-entry style file ("" when absent).
QString entryValue(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inGroup = false;
    // The "=" is part of the prefix, so a search for "Name" passes over a localised "Name[ar]="
    // line.
    const QString prefix = key + u'=';
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Every header line sets the flag anew, so an Exec in a later "[Desktop Action ...]"
            // group is not mistaken for the one in "[Desktop Entry]". Within the group the first
            // matching line wins.
            inGroup = line == u'[' + group + u']';
            continue;
        }
        if (inGroup && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

QStringList applicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// A desktop file id ("org.gnome.Software.desktop") found in the applications folders.
QString findDesktopFile(const QString& id)
{
    // The id comes from a list file and is joined to a folder as a path, so one that could climb
    // out with ".." is refused.
    if (id.isEmpty() || id.contains(QLatin1String("..")))
        return {};
    for (const QString& folder : applicationFolders()) {
        const QString path = QDir(folder).filePath(id);
        if (QFileInfo(path).isFile())
            return path;
        // An id with dashes may name a file in a sub-folder ("kde-foo.desktop" in kde/foo.desktop).
        const QString nested = QDir(folder).filePath(QString(id).replace(u'-', u'/'));
        if (QFileInfo(nested).isFile())
            return nested;
    }
    return {};
}

// An entry marked Hidden counts as deleted, and one without Exec gives nothing to run. The empty
// path that findDesktopFile returns for an unknown id is rejected here too, so callers need no
// test of their own.
bool isUsable(const QString& path)
{
    return !path.isEmpty()
        && entryValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Hidden")) != u"true"
        && !entryValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")).isEmpty();
}

// Splits an Exec line into words, honouring double quotes and backslash escapes inside them.
QStringList splitExec(const QString& line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Remembers that the current word had quotes, which keeps an explicitly empty argument: `foo
    // "a b" ""` gives three words, the last one empty. Without it, the empty pair would vanish.
    bool any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < line.size()) {
                word += line.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c.isSpace()) {
            if (any || !word.isEmpty())
                words << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty())
        words << word;
    return words;
}
} // namespace

namespace UpdateHandOver {

QString desktopEntryFor(const QString& mimeType)
{
    // mimeapps.list: the user's choice first, then the system's.
    QStringList lists;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& folder : applicationFolders())
        lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    // The first usable id wins, across the lists in order and within one list from left to right.
    // An id whose program is gone does not end the search; the next id is tried.
    for (const QString& list : lists) {
        const QString ids = entryValue(list, QStringLiteral("Default Applications"), mimeType);
        for (const QString& id : ids.split(u';', Qt::SkipEmptyParts)) {
            const QString path = findDesktopFile(id.trimmed());
            if (isUsable(path))
                return path;
        }
    }
    // Otherwise the first entry that says it opens the type, in a stable order.
    for (const QString& folder : applicationFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({ QStringLiteral("*.desktop") }, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            const QStringList types
                = entryValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType"))
                      .split(u';', Qt::SkipEmptyParts);
            if (types.contains(mimeType) && isUsable(path))
                return path;
        }
    }
    return {};
}

std::optional<QStringList> execCommand(const QString& desktopEntryPath, const QString& filePath)
{
    const QStringList words
        = splitExec(entryValue(desktopEntryPath, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
    if (words.isEmpty())
        return std::nullopt;
    QStringList command;
    bool placed = false;
    static const QRegularExpression fileCodes(QStringLiteral("%[fFuU]"));
    static const QRegularExpression otherCodes(QStringLiteral("%[a-zA-Z]"));
    for (const QString& word : words) {
        // These codes are dropped as whole words. Left to the general removal below, each would
        // remain as an empty argument.
        if (word == QLatin1String("%i") || word == QLatin1String("%c") || word == QLatin1String("%k"))
            continue;
        QString text = word;
        // An escaped percent sign is parked as \x01 before codes are looked for. Otherwise "%%f"
        // would be read as holding the file code "%f"; this way it ends up as the literal text
        // "%f".
        text.replace(QLatin1String("%%"), QLatin1String("\x01"));
        // A file code stands for the file, alone ("%f") or inside an option ("--open=%f").
        if (text.contains(fileCodes)) {
            const qsizetype at = text.indexOf(fileCodes);
            // A code is two characters long, hence at + 2. For "--open=%f" the code is at 7, so
            // the text becomes "--open=" and the \x02 marker.
            text = text.left(at) + QLatin1String("\x02") + text.mid(at + 2);
            placed = true;
        }
        text.remove(otherCodes);
        text.replace(u'\x01', u'%');
        // The real path goes in last, after codes are removed and percent signs restored. Inserted
        // earlier, a path such as "/tmp/50%done.deb" would lose its "%d".
        text.replace(QLatin1String("\x02"), filePath);
        command << text;
    }
    if (!placed)
        command << filePath;
    return command;
}

Plan planFor(const QString& path, const QString& os)
{
    // The plan starts as showLocation, so an unknown system, another suffix or a missing installer
    // entry simply returns it unchanged.
    Plan plan;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (os == QLatin1String("windows")) {
        if (suffix == QLatin1String("msi")) {
            plan = { Action::runInstaller,
                     QStringLiteral("msiexec"),
                     { QStringLiteral("/i"), QDir::toNativeSeparators(path) },
                     true };
        } else if (suffix == QLatin1String("exe")) {
            plan = { Action::runInstaller, QDir::toNativeSeparators(path), {}, true };
        }
        return plan;
    }
    if (os == QLatin1String("linux") && suffix == QLatin1String("deb")) {
        const QString entry = desktopEntryFor(debianPackageType);
        // An empty entry is harmless to execCommand: the file cannot be opened, no words result
        // and it returns nullopt. The first word of the command becomes the program, the rest its
        // arguments.
        if (const auto command = execCommand(entry, path);
            !entry.isEmpty() && command && !command->isEmpty()) {
            plan.action = Action::openInstaller;
            plan.program = command->first();
            plan.arguments = command->mid(1);
        }
    }
    return plan;
}

QString locationMessage(const QString& path, const QString& version)
{
    // Both values go in with one arg call, so a "%1" or "%2" that is part of the version or path
    // is not itself replaced.
    QString text
        = QStringLiteral("نُزّل الإصدار %1 وتم التحقق من توقيعه، وهو محفوظ في:\n%2").arg(version, path);
    if (QFileInfo(path).suffix().toLower() == QLatin1String("deb"))
        text += QStringLiteral("\nلتثبيته اكتب في الطرفية:\nsudo apt install \"%1\"").arg(path);
    else
        text += QStringLiteral("\nافتح الملف لتثبيته.");
    return text;
}

} // namespace UpdateHandOver

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starts a program for the hand-over of a verified package; the one step tests replace.
class UpdateLauncher
{
public:
    virtual ~UpdateLauncher() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class ProcessLauncher : public UpdateLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

// What the client does with a package whose signature matched: on Windows the installer runs and
// the client quits so that its files can be replaced; on Linux a Debian package opens in the
// desktop's package installer; otherwise the client says where the package is and how to
// install it.
namespace UpdateHandOver {
enum class Action {
    runInstaller, // the installer runs; the client quits
    openInstaller, // the system's package installer shows the package
    showLocation // nothing to run it with: the user is told where it is
};

struct Plan
{
    Action action = Action::showLocation;
    QString program;
    QStringList arguments;
    bool quitAfter = false;
};

inline const QString debianPackageType = QStringLiteral("application/vnd.debian.binary-package");

// The plan for `path` on `os` (as Appcast::currentOs() names it). On Linux it looks for the
// package installer registered for Debian packages in the XDG folders of this session.
Plan planFor(const QString& path, const QString& os);

// The desktop entry (a .desktop file) that opens `mimeType`: the default of mimeapps.list, else the
// first entry that lists the type. "" when none.
QString desktopEntryFor(const QString& mimeType);
// The command of a desktop entry's Exec line for opening `filePath`: field codes for files and
// links become the path (appended when the line has none), the others are dropped.
std::optional<QStringList> execCommand(const QString& desktopEntryPath, const QString& filePath);

// The text that tells where a verified package of `version` is and how to install it by hand.
QString locationMessage(const QString& path, const QString& version);
} // namespace UpdateHandOver

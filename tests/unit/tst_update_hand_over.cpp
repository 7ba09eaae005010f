/*
 * Checks what is planned for an update file: the program and arguments to start, or showing the
 * file's location when no installer fits. The system name is a parameter of planFor, so the
 * Windows and Linux rows run on the same machine. For Linux the rows first write desktop entries
 * and the user's defaults into a scratch session, since planFor looks them up there. Two further
 * tests cover the steps around the plan: turning an Exec line into a command, and the message that
 * tells the user where the file is.
 */
#include "platform/updater/update_hand_over.h"
#include "support/desktop_session.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using UpdateHandOver::Action;
// Lets the enum be the type of a test data column. It has to stand at global scope and before the
// first use in addColumn.
Q_DECLARE_METATYPE(UpdateHandOver::Action)

namespace {
// Builds the text of a desktop entry. The three values go into one arg call, which replaces the
// markers in a single pass, so codes such as %f inside the Exec text stay as they are.
QString entry(const QString& exec, const QString& mimeTypes, bool hidden = false)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Installer\nExec=%1\nMimeType=%2\n%3")
        .arg(exec, mimeTypes, hidden ? QStringLiteral("Hidden=true\n") : QString());
}
} // namespace

// What the client does with a verified package, on each system, with the desktop's package
// installer found through the XDG folders of a scratch session.
class TstUpdateHandOver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void plan_data();
    void plan();
    void execCommand_data();
    void execCommand();
    void locationMessageSaysHowToInstall();

private:
    std::unique_ptr<DesktopSession> m_session;
};

// Qt Test calls this before each data row too, so an entry written for one row cannot be found by
// the next.
void TstUpdateHandOver::init()
{
    m_session = std::make_unique<DesktopSession>();
}

// Runs after a failed check as well, so the scratch session does not outlive its row.
void TstUpdateHandOver::cleanup()
{
    m_session.reset();
}

void TstUpdateHandOver::plan_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("file");
    // "name=content" desktop entries under the system folder, and the user's mimeapps.list.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("quits");

    const QString deb = QStringLiteral("/data/updates/DarvelAcademy-1.1.0.deb");
    // MimeType is a list, so its single type ends with a semicolon.
    const QString debType = QStringLiteral("application/vnd.debian.binary-package;");
    // An MSI package is not a program, so msiexec is started with the file as an argument. The
    // expected path goes through toNativeSeparators, which gives backslashes on Windows and leaves
    // the path alone elsewhere.
    QTest::newRow("windows msi")
        << "windows"
        << "/data/updates/DarvelAcademy-1.1.0.msi" << QStringList() << QString() << Action::runInstaller
        << "msiexec"
        << QStringList { "/i", QDir::toNativeSeparators("/data/updates/DarvelAcademy-1.1.0.msi") } << true;
    // A setup program is started directly and gets no arguments.
    QTest::newRow("windows exe") << "windows"
                                 << "/data/updates/DarvelAcademy-1.1.0-setup.exe" << QStringList()
                                 << QString() << Action::runInstaller
                                 << QDir::toNativeSeparators("/data/updates/DarvelAcademy-1.1.0-setup.exe")
                                 << QStringList() << true;
    QTest::newRow("windows, not an installer")
        << "windows"
        << "/data/updates/DarvelAcademy-1.1.0.zip" << QStringList() << QString() << Action::showLocation << ""
        << QStringList() << false;
    // The viewer is installed too but lists only image/png, so it must not be chosen for the
    // package.
    QTest::newRow("linux, the installer that lists the type")
        << "linux" << deb
        << QStringList { "applications/gdebi.desktop=" + entry("gdebi-gtk %f", debType),
                         "applications/viewer.desktop=" + entry("viewer %f", "image/png;") }
        << QString() << Action::openInstaller << "gdebi-gtk" << QStringList { deb } << false;
    // Both entries list the type, and "a-archive" sorts first, so the row passes only if
    // mimeapps.list decides. It also shows %f replaced inside a longer word.
    QTest::newRow("linux, the user's default wins")
        << "linux" << deb
        << QStringList { "applications/a-archive.desktop=" + entry("file-roller %U", debType),
                         "applications/org.gnome.Software.desktop="
                             + entry("gnome-software --local-filename=%f", debType) }
        << QStringLiteral(
               "[Default Applications]\napplication/vnd.debian.binary-package=org.gnome.Software.desktop;\n")
        << Action::openInstaller << "gnome-software" << QStringList { "--local-filename=" + deb } << false;
    QTest::newRow("linux, a hidden entry does not count")
        << "linux" << deb
        << QStringList { "applications/gdebi.desktop=" + entry("gdebi-gtk %f", debType, true) } << QString()
        << Action::showLocation << "" << QStringList() << false;
    QTest::newRow("linux, no package installer") << "linux" << deb << QStringList() << QString()
                                                 << Action::showLocation << "" << QStringList() << false;
    // An installer for Debian packages is present, so the result depends on the file's own type: a
    // .bin must not be handed to it.
    QTest::newRow("linux, not a Debian package")
        << "linux"
        << "/data/updates/DarvelAcademy-1.1.0.bin"
        << QStringList { "applications/gdebi.desktop=" + entry("gdebi-gtk %f", debType) } << QString()
        << Action::showLocation << "" << QStringList() << false;
}

void TstUpdateHandOver::plan()
{
    QFETCH(QString, os);
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    QFETCH(QString, defaults);
    QFETCH(Action, action);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, quits);

    for (const QString& e : entries) {
        // Splits at the first "=" only, because the entry's content has many of its own.
        // "applications/gdebi.desktop=[Desktop Entry]..." becomes that path and the whole text
        // after it.
        const qsizetype eq = e.indexOf(u'=');
        QVERIFY(m_session->write(QStringLiteral("system/") + e.left(eq), e.mid(eq + 1).toUtf8()));
    }
    if (!defaults.isEmpty())
        QVERIFY(m_session->write(QStringLiteral("config/mimeapps.list"), defaults.toUtf8()));

    // The entries and defaults must be on disk before this call, as it reads the session's
    // folders.
    const UpdateHandOver::Plan plan = UpdateHandOver::planFor(file, os);
    QCOMPARE(plan.action, action);
    QCOMPARE(plan.program, program);
    QCOMPARE(plan.arguments, arguments);
    QCOMPARE(plan.quitAfter, quits);
}

void TstUpdateHandOver::execCommand_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("command");
    // The blank in the folder name checks that the path stays one argument and is not split into
    // words.
    const QString file = QStringLiteral("/tmp/a b/pkg.deb");
    QTest::newRow("file code") << "gdebi-gtk %f" << QStringList { "gdebi-gtk", file };
    // %U stands for a list of links, but the expected argument is the plain path, not a file:
    // address.
    QTest::newRow("list of links") << "installer --open %U" << QStringList { "installer", "--open", file };
    QTest::newRow("no code: the file goes last") << "installer" << QStringList { "installer", file };
    // With the C++ escapes removed, the title is written as "Install \"this\"". The outer quotes
    // group the words and go away; the escaped inner ones stay as part of the argument.
    QTest::newRow("quoted words") << "\"/opt/My Installer/run\" --title \"Install \\\"this\\\"\" %f"
                                  << QStringList { "/opt/My Installer/run", "--title", "Install \"this\"",
                                                   file };
    // Dropped codes must leave no empty arguments behind.
    QTest::newRow("icon and name codes are dropped")
        << "installer %i %c %k %f" << QStringList { "installer", file };
    QTest::newRow("a literal percent")
        << "installer --progress=100%% %f" << QStringList { "installer", "--progress=100%", file };
}

void TstUpdateHandOver::execCommand()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, command);
    // The entry lies outside the applications folder and is passed by its path, so this test does
    // not depend on the lookup by type.
    const QString path = m_session->filePath(QStringLiteral("x.desktop"));
    QVERIFY(m_session->write(QStringLiteral("x.desktop"),
                             entry(exec, QStringLiteral("application/vnd.debian.binary-package;")).toUtf8()));
    // Must be the same path as in execCommand_data, since the expected commands contain it.
    const auto result = UpdateHandOver::execCommand(path, QStringLiteral("/tmp/a b/pkg.deb"));
    QVERIFY(result);
    QCOMPARE(*result, command);
}

// Only fragments are compared, so the wording around them may change. For a .deb the message must
// hold the version and a ready command with the path in double quotes, which keeps a path with
// blanks in one piece.
void TstUpdateHandOver::locationMessageSaysHowToInstall()
{
    const QString deb = UpdateHandOver::locationMessage(
        QStringLiteral("/home/u/.local/share/x/DarvelAcademy-1.1.0.deb"), QStringLiteral("1.1.0"));
    QVERIFY(deb.contains(QStringLiteral("الإصدار 1.1.0")));
    QVERIFY(
        deb.contains(QStringLiteral("sudo apt install \"/home/u/.local/share/x/DarvelAcademy-1.1.0.deb\"")));
    // For another file type the path is still named, but no apt command, which would not fit the
    // file.
    const QString other = UpdateHandOver::locationMessage(QStringLiteral("/x/DarvelAcademy-1.1.0.bin"),
                                                          QStringLiteral("1.1.0"));
    QVERIFY(other.contains(QStringLiteral("/x/DarvelAcademy-1.1.0.bin")));
    QVERIFY(!other.contains(QStringLiteral("apt")));
}

// Starts a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TstUpdateHandOver)
#include "tst_update_hand_over.moc"

/*
 * Packs the project with CPack and examines the results from outside, by running the packaging
 * tools and the packaged programs as child processes. Qt Test calls the setup slot first, which
 * builds the two Debian packages into a temporary directory and keeps their paths for the tests
 * that read, unpack or install them; if it fails, those tests are skipped. The Windows test makes
 * its own CPack run into its own directory and needs neither path. External commands go through
 * one blocking helper that returns exit code and output, and the file lists compared here are
 * sorted relative paths.
 */
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The outcome of a child process. A code of -1 stands for a program that did not start, timed out
// or crashed, so a test that expects 0 or 2 fails in those cases too.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends. With an empty `directory` the child inherits the current one.
Run run(const QString& program, const QStringList& arguments, const QString& directory = {},
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!directory.isEmpty())
        p.setWorkingDirectory(directory);
    p.start(program, arguments);
    Run r;
    // Packing can outlast Qt's default wait of 30 seconds, hence five minutes. The wait also
    // returns false when the program could not be started; then `r` goes back with code -1 and no
    // output.
    if (!p.waitForFinished(300000)) {
        p.kill();
        // Waits for the killed child to be gone, so that `p` is not destroyed while its process
        // still runs.
        p.waitForFinished();
        return r;
    }
    // exitCode() has a meaning only after a normal exit; a crash is turned into -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A file that cannot be opened reads as empty, so a check for expected content in it fails.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The regular files under `root`, as paths relative to it.
QStringList filesUnder(const QString& root)
{
    QStringList out;
    // Hidden entries are included so that a stray dot file shows up in the comparisons.
    // Directories are walked but not listed: an empty one leaves no trace in the result.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, and the callers compare with literal lists. The sort is by
    // character code, so "Tajawal-OFL.txt" comes before "material-design-icons-LICENSE.txt".
    out.sort();
    return out;
}
} // namespace

// The installers as CPack builds them from this tree: the Debian packages of the client and of
// the demo server (contents, dependencies, the desktop entry with the darvelacademy: scheme, an
// install into a scratch root and its removal), and the Windows installer script compiled by
// makensis.
class TstPackages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void clientPackage();
    void demoServerPackage();
    void installsAndRemovesCleanly();
    void windowsInstallerCompiles();

private:
    QString field(const QString& deb, const QString& name);

    // Holds the built packages and is deleted with the test object, so the two paths below stay
    // valid through all the tests.
    QTemporaryDir m_out;
    QString m_client;
    QString m_server;
};

void TstPackages::initTestCase()
{
    QVERIFY(m_out.isValid());
    // -B sends the packages to the temporary directory, so packages left in the build tree by
    // earlier runs cannot enter the list below.
    const Run cpack
        = run(QStringLiteral(ACADEMY_CPACK),
              { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                QStringLiteral(ACADEMY_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_out.path() },
              QStringLiteral(ACADEMY_BUILD_DIR));
    QVERIFY2(cpack.code == 0, QByteArray(cpack.out + cpack.err).constData());
    const QStringList debs
        = QDir(m_out.path()).entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name);
    // Returns on a mismatch, which protects the two at() calls below. Their indexes rest on the
    // name order: '-' sorts before '_', so "darvel-academy-demo-server_" precedes
    // "darvel-academy_".
    QCOMPARE(debs,
             QStringList({ QStringLiteral("darvel-academy-demo-server_" ACADEMY_VERSION "_amd64.deb"),
                           QStringLiteral("darvel-academy_" ACADEMY_VERSION "_amd64.deb") }));
    m_server = m_out.filePath(debs.at(0));
    m_client = m_out.filePath(debs.at(1));
}

// Asked for one field, dpkg-deb prints its bare value and a newline, which is trimmed. If it
// prints nothing, the result is empty and the callers' comparisons fail.
QString TstPackages::field(const QString& deb, const QString& name)
{
    return QString::fromUtf8(run(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), deb, name }).out)
        .trimmed();
}

void TstPackages::clientPackage()
{
    QCOMPARE(field(m_client, QStringLiteral("Package")), QStringLiteral("darvel-academy"));
    QCOMPARE(field(m_client, QStringLiteral("Version")), QStringLiteral(ACADEMY_VERSION));
    QCOMPARE(field(m_client, QStringLiteral("Section")), QStringLiteral("education"));
    // The libraries it links (found by dpkg-shlibdeps) and what it loads at run time.
    const QStringList depends = field(m_client, QStringLiteral("Depends")).split(QStringLiteral(", "));
    for (const char* expected : { "libqt6widgets6", "libqt6network6", "libqt6svg6", "libssl3", "libc6",
                                  "gstreamer1.0-plugins-good", "gstreamer1.0-libav", "qt6-qpa-plugins" }) {
        // Compares by prefix because an entry can carry a version, as in "libc6 (>= 2.34)", or a
        // longer package name, as "libssl3t64" for "libssl3".
        const bool found = std::any_of(depends.begin(), depends.end(), [&](const QString& d) {
            return d.startsWith(QLatin1String(expected));
        });
        QVERIFY2(found,
                 qPrintable(
                     QStringLiteral("%1 missing from %2").arg(QLatin1String(expected), depends.join(u','))));
    }

    QTemporaryDir root;
    QCOMPARE(run(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), m_client, root.path() }).code, 0);
    // The list is exact: a file added to the package has to be added here as well, at its sorted
    // place.
    QCOMPARE(filesUnder(root.path()),
             QStringList({ "usr/bin/darvel-academy", "usr/lib/darvel-academy/libacademy_webengine.so",
                           "usr/share/applications/darvel-academy.desktop",
                           "usr/share/doc/darvel-academy/copyright",
                           "usr/share/doc/darvel-academy/licenses/Tajawal-OFL.txt",
                           "usr/share/doc/darvel-academy/licenses/material-design-icons-LICENSE.txt",
                           "usr/share/icons/hicolor/256x256/apps/darvel-academy.png",
                           "usr/share/icons/hicolor/scalable/apps/darvel-academy.svg" }));

    // The desktop entry opens darvelacademy: links with the client and is valid for the desktops.
    const QString entry = root.filePath(QStringLiteral("usr/share/applications/darvel-academy.desktop"));
    const QByteArray desktop = readFile(entry);
    // The line breaks at both ends make this match a whole line, not a part of a longer value.
    QVERIFY(desktop.contains("\nMimeType=x-scheme-handler/darvelacademy;\n"));
    // "--" ends the options, so whatever link replaces %u is taken as an argument and not as an
    // option.
    QVERIFY(desktop.contains("\nExec=darvel-academy -- %u\n"));
    QVERIFY(desktop.contains("\nIcon=darvel-academy\n"));
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    const Run validate = run(QStringLiteral("desktop-file-validate"), { entry });
    QVERIFY2(validate.code == 0 && validate.out.isEmpty(),
             QByteArray(validate.out + validate.err).constData());

    // The licences of the bundled fonts and icons, as they came.
    QCOMPARE(readFile(root.filePath(QStringLiteral("usr/share/doc/darvel-academy/licenses/Tajawal-OFL.txt"))),
             readFile(QStringLiteral(ACADEMY_SOURCE_DIR "/assets/fonts/OFL.txt")));
    QCOMPARE(readFile(root.filePath(
                 QStringLiteral("usr/share/doc/darvel-academy/licenses/material-design-icons-LICENSE.txt"))),
             readFile(QStringLiteral(ACADEMY_SOURCE_DIR "/assets/icons/LICENSE")));
    QVERIFY(readFile(root.filePath(QStringLiteral("usr/share/icons/hicolor/256x256/apps/darvel-academy.png")))
                .startsWith("\x89PNG"));

    // The packaged executable is a working client: it refuses a bad address with its exit code.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the client start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The data directory lies in the scratch root, which keeps the run away from the user's own
    // data.
    const Run client = run(root.filePath(QStringLiteral("usr/bin/darvel-academy")),
                           { QStringLiteral("--api-base"), QStringLiteral("ftp://127.0.0.1/"),
                             QStringLiteral("--data-dir"), root.filePath(QStringLiteral("data")) },
                           {}, env);
    QCOMPARE(client.code, 2);
    QVERIFY2(client.err.contains("darvel-academy: unsupported scheme in --api-base: ftp\n"),
             client.err.constData());
}

void TstPackages::demoServerPackage()
{
    QCOMPARE(field(m_server, QStringLiteral("Package")), QStringLiteral("darvel-academy-demo-server"));
    QVERIFY(field(m_server, QStringLiteral("Depends")).contains(QStringLiteral("libcpp-httplib")));
    QTemporaryDir root;
    QCOMPARE(run(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), m_server, root.path() }).code, 0);
    QCOMPARE(filesUnder(root.path()),
             QStringList(
                 { "usr/bin/darvel-academy-server", "usr/share/doc/darvel-academy-demo-server/copyright" }));
    // The help text is expected on the error stream, so the check below reads `err`.
    const Run help
        = run(root.filePath(QStringLiteral("usr/bin/darvel-academy-server")), { QStringLiteral("--help") });
    QCOMPARE(help.code, 0);
    QVERIFY(help.err.contains("--update-package"));
}

void TstPackages::installsAndRemovesCleanly()
{
    // A scratch system with its own package database; the libraries the client depends on are
    // not in it, hence --force-depends.
    QTemporaryDir root;
    for (const char* folder : { "var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers" })
        QVERIFY(QDir().mkpath(root.filePath(QString::fromLatin1(folder))));
    // An empty status file is a valid database in which no package is installed.
    QFile status(root.filePath(QStringLiteral("var/lib/dpkg/status")));
    QVERIFY(status.open(QIODevice::WriteOnly));
    status.close();
    // --root moves both the files and the database into the scratch folder. The force options let
    // an ordinary user do this and run package scripts without chroot, which would need root; the
    // log goes nowhere instead of to the system's.
    const QStringList base { QStringLiteral("--root=") + root.path(), QStringLiteral("--force-not-root"),
                             QStringLiteral("--force-depends"), QStringLiteral("--force-script-chrootless"),
                             QStringLiteral("--log=/dev/null") };

    const Run install
        = run(QStringLiteral("dpkg"), base + QStringList { QStringLiteral("--install"), m_client, m_server });
    QVERIFY2(install.code == 0, QByteArray(install.out + install.err).constData());
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("usr/bin/darvel-academy"))).isExecutable());
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("usr/bin/darvel-academy-server"))).isExecutable());
    // Asks the scratch database, so this checks what dpkg recorded, beyond the files found on disk
    // above.
    const Run listed
        = run(QStringLiteral("dpkg"),
              base + QStringList { QStringLiteral("--listfiles"), QStringLiteral("darvel-academy") });
    QVERIFY(listed.out.contains("/usr/share/applications/darvel-academy.desktop"));

    // Purging takes package names, not the paths used to install, and removes configuration files
    // too.
    const Run remove = run(QStringLiteral("dpkg"),
                           base
                               + QStringList { QStringLiteral("--purge"), QStringLiteral("darvel-academy"),
                                               QStringLiteral("darvel-academy-demo-server") });
    QVERIFY2(remove.code == 0, QByteArray(remove.out + remove.err).constData());
    // Nothing of either package is left outside the package database.
    QStringList left;
    for (const QString& f : filesUnder(root.path()))
        if (!f.startsWith(QLatin1String("var/lib/dpkg/")))
            left << f;
    QCOMPARE(left, QStringList());
    // The list above holds files alone, so a folder left behind empty needs this check of its own.
    QVERIFY(!QDir(root.filePath(QStringLiteral("usr/share/doc/darvel-academy"))).exists());
}

void TstPackages::windowsInstallerCompiles()
{
    // The per-user NSIS installer of the client (packaging/windows/NSIS.template.in), built by the
    // NSIS compiler from this tree's files; on Windows the same configuration packs the Windows build.
    QTemporaryDir out;
    // The -D values override the configuration for this run. The monolithic install stages the
    // files in one tree without a folder per component, and the fixed file name determines both
    // the .exe and the staging folder read below.
    const Run cpack
        = run(QStringLiteral(ACADEMY_CPACK),
              { QStringLiteral("-G"), QStringLiteral("NSIS"), QStringLiteral("--config"),
                QStringLiteral(ACADEMY_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path(),
                QStringLiteral("-D"), QStringLiteral("CPACK_MONOLITHIC_INSTALL=ON"), QStringLiteral("-D"),
                QStringLiteral("CPACK_NSIS_COMPRESSOR=zlib"), QStringLiteral("-D"),
                QStringLiteral("CPACK_PACKAGE_FILE_NAME=DarvelAcademy-setup") },
              QStringLiteral(ACADEMY_BUILD_DIR));
    QVERIFY2(cpack.code == 0, QByteArray(cpack.out + cpack.err).constData());
    const QByteArray installer = readFile(out.filePath(QStringLiteral("DarvelAcademy-setup.exe")));
    QVERIFY(installer.size() > 100000);
    // "MZ" opens a Windows executable.
    QVERIFY(installer.startsWith("MZ"));
    // CPack took this project's template (per-user), not its own (for all users).
    const QByteArray script
        = readFile(out.filePath(QStringLiteral("_CPack_Packages/Linux/NSIS/project.nsi")));
    QVERIFY(script.contains("RequestExecutionLevel user"));
    // The uninstaller removes each file the installer put down, and nothing wholesale: a folder
    // the user chose keeps what else was in it.
    const QStringList staged
        = filesUnder(out.filePath(QStringLiteral("_CPack_Packages/Linux/NSIS/DarvelAcademy-setup")));
    // Also proves that the staged list is not empty, in which case the loop below would check
    // nothing.
    QVERIFY(staged.contains(QStringLiteral("bin/darvel-academy")));
    for (const QString& file : staged) {
        // "bin/darvel-academy" becomes Delete "$INSTDIR\bin\darvel-academy". The name is copied
        // first because replace() changes the string in place.
        const QByteArray line = "Delete \"$INSTDIR\\" + QString(file).replace(u'/', u'\\').toUtf8() + '"';
        QVERIFY2(script.contains(line), line.constData());
    }
    // Without /r, RMDir removes a folder only when it is empty.
    QVERIFY(script.contains("RMDir \"$INSTDIR\\bin\""));
    QVERIFY(!script.contains("RMDir /r"));
}

// The test itself needs no GUI application object, as the client runs in a process of its own.
QTEST_GUILESS_MAIN(TstPackages)
#include "tst_packages.moc"

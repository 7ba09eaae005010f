/*
 * Compares the texts that register a link scheme for an executable path: the Windows open command,
 * the whole list of registry values and the Exec line of a desktop entry. Each _data function
 * fills a table whose rows the test of the same name fetches one at a time. An empty expected text
 * in a row means the path has to be refused. Only returned values are examined, so no registry key
 * or desktop file is read back.
 */
#include "platform/scheme/scheme_registration.h"

#include <QtTest>

using RegistryValue = SchemeRegistration::RegistryValue;

// What the registration writes is decided by plain functions that every system runs: the Windows
// registry values here are the ones the Windows build writes under HKCU, and the desktop entry the
// one written on Linux.
class TstSchemeRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsOpenCommand_data();
    void windowsOpenCommand();
    void windowsRegistryValues();
    void unusableWindowsPathsWriteNothing();
    void desktopEntryExecLine_data();
    void desktopEntryExecLine();
};

void TstSchemeRegistration::windowsOpenCommand_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("command");

    // The path is quoted because of its spaces. Windows puts the link in place of %1, and by the
    // usual convention -- ends the options, so a link starting with a dash is still read as an
    // argument.
    QTest::newRow("as Qt gives it, with forward slashes")
        << QStringLiteral("C:/Program Files/Darvel Academy/darvel-academy.exe")
        << QStringLiteral(R"("C:\Program Files\Darvel Academy\darvel-academy.exe" -- "%1")");
    QTest::newRow("backslashes") << QStringLiteral(R"(D:\Apps\darvel-academy.exe)")
                                 << QStringLiteral(R"("D:\Apps\darvel-academy.exe" -- "%1")");
    QTest::newRow("Arabic folder name") << QStringLiteral("E:/برامج/دارفل/darvel-academy.exe")
                                        << QStringLiteral(R"("E:\برامج\دارفل\darvel-academy.exe" -- "%1")");
    // A share has no drive letter but is absolute all the same: the leading // becomes \\.
    QTest::newRow("network share") << QStringLiteral("//school-server/apps/darvel-academy.exe")
                                   << QStringLiteral(R"("\\school-server\apps\darvel-academy.exe" -- "%1")");
    // The percent sign stays single here, unlike in the desktop entry, where it is doubled.
    QTest::newRow("percent sign and apostrophe in a folder")
        << QStringLiteral("C:/Users/O'Brien/100% done/darvel-academy.exe")
        << QStringLiteral(R"("C:\Users\O'Brien\100% done\darvel-academy.exe" -- "%1")");

    // Nothing is registered for a path the command could not name safely.
    QTest::newRow("relative") << QStringLiteral("darvel-academy.exe") << QString();
    // Without a slash after the colon, the file is looked up in whatever folder is current on
    // drive C, so a drive letter alone does not make a path absolute.
    QTest::newRow("relative to a drive's current folder")
        << QStringLiteral("C:darvel-academy.exe") << QString();
    QTest::newRow("a drive only") << QStringLiteral("C:/") << QString();
    // Windows resolves such a path against the current drive, so it could name different files at
    // different times.
    QTest::newRow("rooted without a drive") << QStringLiteral("/Apps/darvel-academy.exe") << QString();
    QTest::newRow("a Linux path") << QStringLiteral("/usr/bin/darvel-academy") << QString();
    // Copied as it is, this path would close the quotes after x and leave --evil as an argument of
    // its own.
    QTest::newRow("double quote, which would end the quoting")
        << QStringLiteral(R"(C:\Apps\x" --evil "\darvel-academy.exe)") << QString();
    QTest::newRow("line break") << QStringLiteral("C:/Apps\n/darvel-academy.exe") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TstSchemeRegistration::windowsOpenCommand()
{
    QFETCH(QString, executable);
    QFETCH(QString, command);
    QCOMPARE(SchemeRegistration::windowsOpenCommand(executable), command);
}

void TstSchemeRegistration::windowsRegistryValues()
{
    QCOMPARE(SchemeRegistration::windowsClassesKey(),
             QStringLiteral(R"(HKEY_CURRENT_USER\Software\Classes\darvelacademy)"));
    // Names have the form QSettings uses for the registry: Default is a key's unnamed value and
    // slashes separate subkeys. Windows recognises a URL scheme by the presence of URL Protocol,
    // so that value is listed although its data is empty.
    const QList<RegistryValue> expected {
        { QStringLiteral("Default"), QStringLiteral("URL:Darvel Academy") },
        { QStringLiteral("URL Protocol"), QString() },
        { QStringLiteral("DefaultIcon/Default"),
          QStringLiteral(R"("C:\Program Files\Darvel\darvel-academy.exe",0)") },
        { QStringLiteral("shell/open/command/Default"),
          QStringLiteral(R"("C:\Program Files\Darvel\darvel-academy.exe" -- "%1")") },
    };
    const QList<RegistryValue> values = SchemeRegistration::windowsRegistryValues(
        QStringLiteral("C:/Program Files/Darvel/darvel-academy.exe"));
    // Comparing the sizes first catches surplus values and keeps at(i) within the list, since a
    // failed QCOMPARE leaves the function.
    QCOMPARE(values.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(values.at(i).name, expected.at(i).name);
        QCOMPARE(values.at(i).data, expected.at(i).data);
    }
}

void TstSchemeRegistration::unusableWindowsPathsWriteNothing()
{
    // The last literal is not raw, so its \t is a real tab character. A refused path must give no
    // values whatsoever, not even those that do not contain the path.
    for (const QString& path :
         { QString(), QStringLiteral("darvel-academy.exe"), QStringLiteral(R"(C:\a"b\darvel-academy.exe)"),
           QStringLiteral("C:/tab\there.exe") })
        QVERIFY2(SchemeRegistration::windowsRegistryValues(path).isEmpty(), qPrintable(path));
}

void TstSchemeRegistration::desktopEntryExecLine_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");

    // %u is the field code for a single URL and stands outside the quotes, because field codes are
    // not expanded reliably inside a quoted argument.
    QTest::newRow("plain") << QStringLiteral("/opt/darvel/darvel-academy")
                           << QStringLiteral(R"(Exec="/opt/darvel/darvel-academy" -- %u)");
    // A percent sign begins a field code in Exec, so a literal one is written twice: 100% becomes
    // 100%%.
    QTest::newRow("space and percent sign")
        << QStringLiteral("/home/sara/my apps/100%/darvel-academy")
        << QStringLiteral(R"(Exec="/home/sara/my apps/100%%/darvel-academy" -- %u)");
    QTest::newRow("quote, dollar and backslash")
        << QStringLiteral(R"(/opt/a"b$c\d/darvel-academy)")
        << QStringLiteral(R"(Exec="/opt/a\\"b\\$c\\\\d/darvel-academy" -- %u)");
    QTest::newRow("relative") << QStringLiteral("bin/darvel-academy") << QString();
    QTest::newRow("a Windows path") << QStringLiteral("C:/Apps/darvel-academy.exe") << QString();
    QTest::newRow("line break, which would start a new key")
        << QStringLiteral("/opt/x\nExec=/tmp/evil/darvel-academy") << QString();
}

void TstSchemeRegistration::desktopEntryExecLine()
{
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    const QString entry = QString::fromUtf8(SchemeRegistration::desktopEntry(executable));
    // A refused path yields no entry at all, rather than one that lacks its Exec line.
    if (exec.isEmpty()) {
        QVERIFY(entry.isEmpty());
        return;
    }
    const QStringList lines = entry.split(u'\n');
    // Comparing the filtered lines with a list of one checks the text and also that there is no
    // second Exec line.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))), QStringList { exec });
    QVERIFY(lines.contains(QStringLiteral("MimeType=x-scheme-handler/darvelacademy;")));
}

QTEST_GUILESS_MAIN(TstSchemeRegistration)
#include "tst_scheme_registration.moc"

/*
 * Checks the static application settings and other helpers of the program: the API base from
 * arguments and environment, media addresses, window scaling, the device record and translations.
 * Arguments first go through parseArguments(), and the getters are read after apply() has taken
 * the result. The settings and the local cache are global to the process, so each test starts from
 * a reset configuration and an opened cache. Table-driven tests take their rows from the _data
 * method of the same name.
 */
#include "configration.h"
#include "core/utils/localization.h"
#include "core/utils/scale.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "domain/models/device/device_info_model.h"
#include "platform/device/machine_info.h"

#include <QFile>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestConfiguration : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is removed with the object. init() opens the cache on
    // the same path again, so a value saved in one test can still be there in the next.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each table row. Without the reset, a
        // base applied by one row could reach the next and break rows that expect the built-in
        // host. If the cache cannot be opened, QVERIFY keeps the test function from running.
        AppConfiguration::reset();
        Utiles::reset();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }
    void cleanup() { CacheHelper::close(); }

    void apiBase_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("link");
        QTest::newRow("default") << QStringList {} << true << "https://api.darvel.academy/api/v1/"
                                 << "";
        QTest::newRow("https any host") << QStringList { "--api-base", "https://academy.example.org/api/v1/" }
                                        << true << "https://academy.example.org/api/v1/"
                                        << "";
        QTest::newRow("http loopback v4") << QStringList { "--api-base=http://127.0.0.1:8123/api/v1/" }
                                          << true << "http://127.0.0.1:8123/api/v1/"
                                          << "";
        QTest::newRow("http loopback range") << QStringList { "--api-base", "http://127.3.4.5:80/api/v1" }
                                             << true << "http://127.3.4.5:80/api/v1/"
                                             << "";
        QTest::newRow("http localhost") << QStringList { "--api-base", "http://localhost:9/api/v1/" } << true
                                        << "http://localhost:9/api/v1/"
                                        << "";
        QTest::newRow("http ipv6 loopback")
            << QStringList { "--api-base", "http://[::1]:9/api/v1/" } << true << "http://[::1]:9/api/v1/"
            << "";
        QTest::newRow("http remote refused")
            << QStringList { "--api-base", "http://example.com/api/v1/" } << false << ""
            << "";
        QTest::newRow("http private range refused")
            << QStringList { "--api-base", "http://192.168.1.2/api/v1/" } << false << ""
            << "";
        QTest::newRow("localhost lookalike refused")
            << QStringList { "--api-base", "http://localhost.example.com/api/v1/" } << false << ""
            << "";
        QTest::newRow("ftp refused") << QStringList { "--api-base", "ftp://127.0.0.1/" } << false << ""
                                     << "";
        QTest::newRow("missing value") << QStringList { "--api-base" } << false << ""
                                       << "";
        QTest::newRow("unknown option") << QStringList { "--frobnicate" } << false << ""
                                        << "";
        QTest::newRow("link") << QStringList { "darvelacademy://open/course_share/7" } << true
                              << "https://api.darvel.academy/api/v1/"
                              << "darvelacademy://open/course_share/7";
        // What the link handlers pass: the link after "--" is taken as it is, never as an option.
        QTest::newRow("link after --") << QStringList { "--", "darvelacademy://open/course_share/8" } << true
                                       << "https://api.darvel.academy/api/v1/"
                                       << "darvelacademy://open/course_share/8";
        QTest::newRow("option-like link after --") << QStringList { "--", "--api-base=http://example.com/" }
                                                   << true << "https://api.darvel.academy/api/v1/"
                                                   << "--api-base=http://example.com/";
        // The -- ends the options but does not cancel those in front of it, and what follows needs
        // no known scheme to count as the link.
        QTest::newRow("options before --")
            << QStringList { "--api-base", "http://127.0.0.1:9/api/v1/", "--", "x:y/z" } << true
            << "http://127.0.0.1:9/api/v1/"
            << "x:y/z";
        QTest::newRow("nothing after --")
            << QStringList { "--" } << true << "https://api.darvel.academy/api/v1/"
            << "";
    }

    void apiBase()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(QString, base);
        QFETCH(QString, link);
        // The variable would otherwise take the place of the built-in base in the rows that give
        // no --api-base.
        qunsetenv("DARVEL_API_BASE");
        QString error;
        const auto options
            = AppConfiguration::parseArguments(QStringList { "darvel-academy" } + arguments, &error);
        QCOMPARE(bool(options), accepted);
        if (!accepted) {
            // A refusal has to explain itself in a single line of text; base and link are not
            // compared, as there are no options to apply.
            QVERIFY(!error.isEmpty());
            QVERIFY(!error.contains(u'\n'));
            return;
        }
        AppConfiguration::apply(*options);
        QCOMPARE(AppConfiguration::apiBase(), base);
        QCOMPARE(options->link, link);
    }

    void environmentOverrides()
    {
        qputenv("DARVEL_API_BASE", "http://127.0.0.1:7000/api/v1/");
        qputenv("DARVEL_DATA_DIR", "/tmp/darvel-env-test");
        QString error;
        const auto options = AppConfiguration::parseArguments({ "darvel-academy" }, &error);
        // Both are cleared before the first QVERIFY, which returns on failure and would leave them
        // set for later tests. It also shows that the values are taken while parsing, since
        // apply() runs when they are already gone.
        qunsetenv("DARVEL_API_BASE");
        qunsetenv("DARVEL_DATA_DIR");
        QVERIFY(options);
        AppConfiguration::apply(*options);
        QCOMPARE(AppConfiguration::apiBase(), QStringLiteral("http://127.0.0.1:7000/api/v1/"));
        QCOMPARE(AppConfiguration::dataDir(), QStringLiteral("/tmp/darvel-env-test"));
        QCOMPARE(AppConfiguration::apiHost(), QStringLiteral("127.0.0.1:7000"));
    }

    void mediaUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("relative, built-in host") << ""
                                                 << "uploads/b1.jpg"
                                                 << "https://api.darvel.academy/uploads/b1.jpg";
        QTest::newRow("leading slash") << ""
                                       << "/uploads/b1.jpg"
                                       << "https://api.darvel.academy/uploads/b1.jpg";
        QTest::newRow("absolute kept") << ""
                                       << "https://cdn.example.org/x.png"
                                       << "https://cdn.example.org/x.png";
        QTest::newRow("http kept") << ""
                                   << "http://cdn.example.org/x.png"
                                   << "http://cdn.example.org/x.png";
        // No path means no address; joining it to the host would give the address of the root.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("loopback base") << "http://127.0.0.1:8123/api/v1/"
                                       << "uploads/c.png"
                                       << "http://127.0.0.1:8123/uploads/c.png";
    }

    void mediaUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, url);
        // The base is the second of the three fields. Left empty, it selects the built-in host, as
        // the rows without a base expect.
        AppConfiguration::apply({ QString(), base, QString() });
        QCOMPARE(AppConfiguration::mediaUrl(path), url);
    }

    void scaling_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("breakpoint");
        QTest::newRow("400") << 400.0 << 480 << "MOBILE";
        QTest::newRow("450") << 450.0 << 480 << "MOBILE";
        // MOBILE still covers 450 and TABLET already covers 451; 450.5 falls between them, so
        // there is no breakpoint, yet the layout is still 480. Callers of breakpointFor() must
        // allow for null.
        QTest::newRow("between rows") << 450.5 << 480 << "";
        QTest::newRow("451") << 451.0 << 850 << "TABLET";
        QTest::newRow("1000") << 1000.0 << 1400 << "DESKTOP";
        QTest::newRow("1920") << 1920.0 << 1400 << "DESKTOP";
        QTest::newRow("2560") << 2560.0 << 1900 << "4K";
    }

    void scaling()
    {
        QFETCH(double, window);
        QFETCH(int, layout);
        QFETCH(QString, breakpoint);
        QCOMPARE(ui::layoutWidthFor(window), layout);
        const ui::Breakpoint* b = ui::breakpointFor(window);
        QCOMPARE(b ? b->name : QString(), breakpoint);
        ui::Scale::update(window, 800);
        // The factor follows the width alone: 1920 / 1400 is about 1.371, and dp(1400) comes back
        // to 1920. The 800 has no part in it.
        QCOMPARE(ui::Scale::factor(), window / layout);
        // A design width equal to the layout width fills the window.
        QCOMPARE(ui::dp(layout), qRound(window));
    }

    void deviceJson()
    {
        DeviceInfoModel info;
        QCoro::waitFor(info.init());
        const auto json = info.toJson();
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys << QString::fromStdString(it.key());
        // The expected list is not alphabetical, so this fixes the order in which the keys are
        // written as well as their names.
        QCOMPARE(
            keys,
            QStringList({ "vendor_id", "os", "device_type", "version", "mobile_token", "additional_data" }));
        QStringList extra;
        for (auto it = json["additional_data"].begin(); it != json["additional_data"].end(); ++it) {
            extra << QString::fromStdString(it.key());
            QVERIFY(it.value().is_string());
        }
        QCOMPARE(extra,
                 QStringList({ "deviceName", "osVersion", "model", "manufacturer", "appName", "packageName",
                               "buildNumber" }));
        QCOMPARE(json["device_type"], "desktop");
        QCOMPARE(json["mobile_token"], "QPLMRTKVEZ");
        QVERIFY(!json["vendor_id"].get<std::string>().empty());
        // The identifier is the same on every run.
        DeviceInfoModel again;
        // A second object works the identifier out afresh; a random or per-object value would
        // differ here.
        QCoro::waitFor(again.init());
        QCOMPARE(again.vendoId, info.vendoId);
        // It is a digest of the system's identifier, never the identifier itself, on every system.
        QCOMPARE(info.vendoId.size(), 32);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(info.vendoId).hasMatch());
        const QByteArray system = QSysInfo::machineUniqueId();
        // machineUniqueId() can be empty on some systems. The checks have to be skipped then,
        // because contains() with an empty string is true and would fail the test.
        if (!system.isEmpty()) {
            QCOMPARE(info.vendoId, MachineInfo::vendorIdFrom(system));
            QVERIFY(!info.vendoId.contains(QString::fromLatin1(system)));
        }
#ifdef Q_OS_WIN
        QCOMPARE(json["os"], "windows");
        QCOMPARE(json["additional_data"]["manufacturer"], "Microsoft");
        QVERIFY(QString::fromStdString(json["additional_data"]["osVersion"]).startsWith("Windows "));
#endif
    }

    void translationFallsBackToKey()
    {
        QTemporaryDir tables;
        QFile ar(tables.filePath("ar-EG.json"));
        QVERIFY(ar.open(QIODevice::WriteOnly));
        // loginFirst stands in the Arabic table alone, which lets the test tell a fallback to the
        // key from a fallback to the other language.
        ar.write(R"({"yes": "نعم", "loginFirst": "يجب تسجيل الدخول أولاً"})");
        ar.close();
        QFile en(tables.filePath("en-US.json"));
        QVERIFY(en.open(QIODevice::WriteOnly));
        en.write(R"({"yes": "Yes"})");
        en.close();

        // The cache holds no saved locale yet, so the start locale ar_EG is used. The file names
        // have a hyphen where QLocale::name() gives an underscore.
        Localization::init(tables.path());
        QCOMPARE(Localization::currentLocale().name(), QStringLiteral("ar_EG"));
        QCOMPARE(Localization::tr("yes"), QStringLiteral("نعم"));
        QCOMPARE(Localization::tr("missing key"), QStringLiteral("missing key"));

        // The chosen locale is saved and comes back on the next start.
        Localization::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(Localization::tr("yes"), QStringLiteral("Yes"));
        QCOMPARE(Localization::tr("loginFirst"), QStringLiteral("loginFirst"));
        // A second init() plays the next start: it has to read back the locale that setLocale()
        // saved in the cache.
        Localization::init(tables.path());
        QCOMPARE(Localization::currentLocale().name(), QStringLiteral("en_US"));
        // The cache directory outlives this test, so the start locale is put back for whatever
        // runs later.
        Localization::setLocale(Localization::startLocale());
    }
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"

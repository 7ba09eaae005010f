#include "configration.h"
#include "core/utils/localization.h"
#include "core/utils/locator.h"
#include "data/sources/local/cache_helper.h"
#include "platform/crash/crash_reporter.h"
#include "platform/links/link_source.h"
#include "platform/scheme/scheme_registration.h"
#include "platform/single_instance/single_instance.h"
#include "platform/updater/auto_updater.h"
#include "platform/video/video_engine.h"
#include "presentation/app/my_app.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"
#include "presentation/screens/updates/cubit/update_cubit.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // 1. The toolkit. The web engine, loaded later by the pages that show the web, shares the
    // window's graphics contexts, which must be asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The fonts, icons, pictures, animations and translations are compiled into the interface
    // library; a static library's resources are registered explicitly.
    Q_INIT_RESOURCE(assets);
    QApplication::setApplicationName(QStringLiteral("Darvel Academy"));
    QApplication::setOrganizationName(QStringLiteral("Darvel"));
    QApplication::setApplicationVersion(QStringLiteral(ACADEMY_VERSION));

    // `darvel-academy --register-scheme` (installers, scripts/run.sh): make this executable the
    // user's handler of darvelacademy: links and stop.
    if (QApplication::arguments().contains(QLatin1String("--register-scheme")))
        return SchemeRegistration::registerForCurrentUser(QApplication::applicationFilePath()) ? 0 : 1;

    QString error;
    const auto options = AppConfiguration::parseArguments(QApplication::arguments(), &error);
    if (!options) {
        QTextStream(stderr) << "darvel-academy: " << error << '\n';
        return 2;
    }
    AppConfiguration::apply(*options);

    // One client per data folder: a second start hands its link to the running one and leaves
    // before it opens the store or any window.
    SingleInstance instance;
    if (!instance.start(options->link))
        return 0;

    // 2. The auto-updater: the check runs in the background and is repeated hourly.
    AutoUpdater updater;
    updater.setFeedURL(AutoUpdater::defaultFeedUrl());
    updater.checkForUpdatesInBackground();
    updater.setScheduledCheckInterval(3600);

    // 3. The localisation's own diagnostics stay quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("academy.l10n.debug=false"));

    // 4. The persisted store.
    CacheHelper::init();
    // 5. Localisation.
    Localization::init();
    // 6. The service registry.
    setupLocator();
    // 7. The desktop video engine.
    VideoEngine::initialize();

    // The update holder offers what the checks find.
    UpdateCubit::get().attach(&updater);

    // 8. The crash reporter, unless the user declined reports. Reports of an earlier crash leave
    // in the background when the user agreed; otherwise the user is asked once the window is up.
    if (CrashReportCubit::consent() != false)
        CrashReporter::installHandlers(AppConfiguration::dataDir());
    CrashReportCubit::get().startUp();

    // Links from the desktop reach this executable once its scheme is registered.
    SchemeRegistration::ensureRegistered(QApplication::applicationFilePath());

    LinkSource::instance().setInitialLink(options->link);
    MyApp::applyTheme();
    MyApp window;
    window.setWindowTitle(QStringLiteral("Darvel Academy"));
    QObject::connect(&instance, &SingleInstance::activated, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.resize(1280, 800);
    window.show();
    window.start();
    return app.exec();
}

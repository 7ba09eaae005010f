#include "configration.h"
#include "core/utils/localization.h"
#include "core/utils/locator.h"
#include "data/sources/local/cache_helper.h"
#include "presentation/app/my_app.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // 1. The toolkit.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvel Academy"));
    QApplication::setOrganizationName(QStringLiteral("Darvel"));
    QApplication::setApplicationVersion(QStringLiteral(ACADEMY_VERSION));

    QString error;
    const auto options = AppConfiguration::parseArguments(QApplication::arguments(), &error);
    if (!options) {
        QTextStream(stderr) << "darvel-academy: " << error << '\n';
        return 2;
    }
    AppConfiguration::apply(*options);

    // 4. The persisted store.
    CacheHelper::init();
    // 5. Localisation.
    Localization::init();
    // 6. The service registry.
    setupLocator();

    MyApp::applyTheme();
    MyApp window;
    window.resize(1280, 800);
    window.show();
    window.start();
    return app.exec();
}

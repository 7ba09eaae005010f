#include "presentation/componants/embedded_web.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcWeb, "academy.web")

namespace {
struct Loaded
{
    bool tried = false;
    WebEngineFactory* factory = nullptr;
    QString error;
};

Loaded& loaded()
{
    static Loaded l;
    return l;
}

QString pluginFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("academy_webengine.dll");
#else
    return QStringLiteral("libacademy_webengine.so");
#endif
}
} // namespace

namespace embedded_web {

QStringList searchPaths()
{
    QStringList out;
    // A folder named by the environment (packaging and tests), then beside the executable, then
    // where the installed client keeps its libraries, then the build tree.
    if (const QString dir = qEnvironmentVariable("DARVEL_PLUGIN_DIR"); !dir.isEmpty())
        out << dir;
    const QString app = QCoreApplication::applicationDirPath();
    out << app << app + QStringLiteral("/../lib/darvel-academy");
#ifdef ACADEMY_BUILD_PLUGIN_DIR
    out << QStringLiteral(ACADEMY_BUILD_PLUGIN_DIR);
#endif
    return out;
}

WebEngineFactory* factory()
{
    Loaded& l = loaded();
    if (l.tried)
        return l.factory;
    l.tried = true;
    // The engine draws with the window's graphics contexts, which the application shares only when
    // asked before it started; without them the engine cannot start.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        l.error = QStringLiteral("the application does not share its graphics contexts");
        qCWarning(lcWeb) << "the web engine cannot start:" << l.error;
        return nullptr;
    }
    for (const QString& dir : searchPaths()) {
        const QString path = QDir(dir).filePath(pluginFileName());
        if (!QFile::exists(path))
            continue;
        QPluginLoader loader(path);
        QObject* instance = loader.instance();
        if (auto* f = qobject_cast<WebEngineFactory*>(instance)) {
            qCInfo(lcWeb) << "web engine loaded from" << QDir::toNativeSeparators(path);
            l.factory = f;
            return f;
        }
        l.error = loader.errorString();
        qCWarning(lcWeb) << "the web engine could not be loaded:" << l.error;
        return nullptr;
    }
    l.error = QStringLiteral("the web engine is not installed");
    qCWarning(lcWeb) << l.error;
    return nullptr;
}

QString loadError()
{
    return loaded().error;
}

bool isLoaded()
{
    return loaded().factory != nullptr;
}

} // namespace embedded_web

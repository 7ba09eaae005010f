#include "platform/video/video_engine.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMedia, "academy.media")

QString VideoEngine::initialize()
{
#if defined(Q_OS_LINUX)
    // QtMultimedia reads the variable when its first object is created; a value set by the user
    // (or a test) wins.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
#endif
    const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND");
    qCDebug(lcMedia) << "media backend:"
                     << (backend.isEmpty() ? QStringLiteral("platform default") : backend);
    return backend;
}

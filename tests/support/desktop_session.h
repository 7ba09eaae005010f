#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

// A desktop session of its own for a test: the XDG data and config folders point into a scratch
// folder (no system folders) for as long as the object lives, so that what the client finds there
// (desktop entries, mimeapps.list) is what the test put there.
class DesktopSession
{
public:
    DesktopSession()
    {
        for (size_t i = 0; i < kNames.size(); ++i)
            m_saved[i] = qgetenv(kNames[i]);
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }
    ~DesktopSession()
    {
        for (size_t i = 0; i < kNames.size(); ++i)
            qputenv(kNames[i], m_saved[i]);
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Writes `text` at `path` under the session ("system/applications/x.desktop",
    // "config/mimeapps.list"); false when it cannot.
    bool write(const QString& path, const QByteArray& text) const
    {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    QString filePath(const QString& path) const { return m_dir.filePath(path); }

private:
    static constexpr std::array<const char*, 3> kNames { "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                                         "XDG_CONFIG_HOME" };
    QTemporaryDir m_dir;
    std::array<QByteArray, 3> m_saved;
};

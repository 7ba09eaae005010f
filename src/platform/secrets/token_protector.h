#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Protects a credential at rest with the platform's per-user data protection: DPAPI on Windows;
// elsewhere AES-256-GCM under a random key kept in a file only the user can read.
// The sealed form is printable (base64) so it fits in the JSON store.
class TokenProtector
{
public:
    // Empty on failure; the caller must then not store the value at all.
    static QByteArray protect(const QString& plain, const QString& dataDir);
    static std::optional<QString> unprotect(const QByteArray& sealed, const QString& dataDir);
};

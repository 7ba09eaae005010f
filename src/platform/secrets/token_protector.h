#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

    // The stored form of a sealed blob: the tag of the method that sealed it, a colon, then the
    // blob in base64. Values sealed by another method (or another system) are told apart by it.
    static constexpr char dpapiTag[] = "dpapi";
    static constexpr char gcmTag[] = "gcm1";
    static QByteArray frame(QByteArrayView tag, const QByteArray& blob);
    // The blob of a stored value; nothing when the tag differs, the base64 is malformed or the blob
    // is empty.
    static std::optional<QByteArray> unframe(QByteArrayView tag, const QByteArray& sealed);
};

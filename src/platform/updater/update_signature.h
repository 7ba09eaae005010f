#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update packages (the feed's `sparkle:edSignature`): the signature of the
// whole file, checked against the public key built into the client.
namespace UpdateSignature {
enum class Result {
    valid,
    missing, // the feed gave no signature
    malformed, // the signature is not 64 bytes of base64
    noKey, // the client has no usable key for this feed
    mismatch, // the file is not what the key's owner signed
    unreadable // the file could not be read
};

// Checks the file at `path`. Both texts are base64 (the key is the raw 32-byte public key).
Result verifyFile(const QString& path, const QString& signatureBase64, const QString& publicKeyBase64);
Result verify(const QByteArray& data, const QString& signatureBase64, const QString& publicKeyBase64);
} // namespace UpdateSignature

/*
 * Checks Ed25519 signatures over a whole package, held in memory or in a file. verify and
 * verifyFile both end in verifyBytes, which decodes the two base64 texts, tests their sizes and
 * only then asks OpenSSL. The first obstacle decides the result: an unreadable file comes before a
 * missing or malformed signature, and those come before an unusable key.
 */
#include "platform/updater/update_signature.h"

#include <QFile>

#include <memory>
#include <openssl/evp.h>

namespace {
// Text that is not valid base64 gives an empty array, which the callers' exact size checks then
// reject, so no separate error is needed.
QByteArray strictBase64(const QString& text)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

UpdateSignature::Result verifyBytes(const uchar* data, qsizetype size, const QString& signatureBase64,
                                    const QString& publicKeyBase64)
{
    using UpdateSignature::Result;
    if (signatureBase64.trimmed().isEmpty())
        return Result::missing;
    const QByteArray signature = strictBase64(signatureBase64);
    if (signature.size() != 64)
        return Result::malformed;
    const QByteArray rawKey = strictBase64(publicKeyBase64);
    if (rawKey.size() != 32)
        return Result::noKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(rawKey.constData()),
                                    size_t(rawKey.size())),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument is null because Ed25519 does its own hashing and OpenSSL expects none to
    // be named. A failed allocation is reported as noKey as well.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Result::noKey;
    static const uchar empty = 0;
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                    size_t(signature.size()), data ? data : &empty, size_t(size));
    // Only 1 means a match. OpenSSL returns 0 or a negative number for a failure, so a plain truth
    // test would accept errors.
    return ok == 1 ? Result::valid : Result::mismatch;
}
} // namespace

namespace UpdateSignature {

Result verify(const QByteArray& data, const QString& signatureBase64, const QString& publicKeyBase64)
{
    return verifyBytes(reinterpret_cast<const uchar*>(data.constData()), data.size(), signatureBase64,
                       publicKeyBase64);
}

Result verifyFile(const QString& path, const QString& signatureBase64, const QString& publicKeyBase64)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::unreadable;
    // Ed25519 signs the whole message at once; mapping the file avoids a copy of a large package.
    const qint64 size = file.size();
    // An empty file cannot be mapped, so it is verified as a message of zero bytes.
    if (size == 0)
        return verifyBytes(nullptr, 0, signatureBase64, publicKeyBase64);
    uchar* mapped = file.map(0, size);
    if (!mapped) {
        const QByteArray bytes = file.readAll();
        // A short read would check only part of the package, so it counts as unreadable and not as
        // a mismatch.
        if (bytes.size() != size)
            return Result::unreadable;
        return verify(bytes, signatureBase64, publicKeyBase64);
    }
    const Result result = verifyBytes(mapped, size, signatureBase64, publicKeyBase64);
    file.unmap(mapped);
    return result;
}

} // namespace UpdateSignature

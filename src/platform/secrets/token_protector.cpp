/*
 * Seals a credential into printable bytes and opens it again, with one of two implementations
 * chosen at compile time. Both wrap their binary result with frame() and take it apart with
 * unframe(), so a value sealed by the other method is turned away by its tag before any
 * decryption. The Windows one leaves key handling to the system and ignores the data folder; the
 * other takes its key from loadKey(), which keeps it in a file in that folder. protect() may
 * create that key but unprotect() never does, so once the key is lost, values sealed under it read
 * as absent.
 */
#include "platform/secrets/token_protector.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcSecrets, "academy.secrets")

QByteArray TokenProtector::frame(QByteArrayView tag, const QByteArray& blob)
{
    return tag.toByteArray() + ':' + blob.toBase64();
}

std::optional<QByteArray> TokenProtector::unframe(QByteArrayView tag, const QByteArray& sealed)
{
    // The size test must come before at(), which needs a valid index. For the tag gcm1 the colon
    // has to stand at index 4, and the base64 begins at index 5. Testing the colon also stops a
    // longer tag that merely begins with this one from matching.
    if (!sealed.startsWith(tag) || sealed.size() <= tag.size() || sealed.at(tag.size()) != ':')
        return std::nullopt;
    // By default the decoder skips invalid characters, which would turn a damaged value into
    // different bytes instead of a refusal.
    auto decoded
        = QByteArray::fromBase64Encoding(sealed.mid(tag.size() + 1), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, whose definitions it needs.
#include <dpapi.h>

QByteArray TokenProtector::protect(const QString& plain, const QString&)
{
    const QByteArray in = plain.toUtf8();
    // DATA_BLOB has no const form, hence the cast; the call only reads its input.
    DATA_BLOB input { DWORD(in.size()), reinterpret_cast<BYTE*>(const_cast<char*>(in.data())) };
    DATA_BLOB output {};
    // With the UI forbidden the call fails instead of showing a prompt.
    if (!CryptProtectData(&input, L"darvel-token", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output))
        return {};
    // Copied because the output buffer is allocated by the system and has to be released with
    // LocalFree().
    const QByteArray sealed(reinterpret_cast<const char*>(output.pbData), qsizetype(output.cbData));
    LocalFree(output.pbData);
    return frame(dpapiTag, sealed);
}

std::optional<QString> TokenProtector::unprotect(const QByteArray& sealed, const QString&)
{
    std::optional<QByteArray> in = unframe(dpapiTag, sealed);
    if (!in)
        return std::nullopt;
    DATA_BLOB input { DWORD(in->size()), reinterpret_cast<BYTE*>(in->data()) };
    DATA_BLOB output {};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    QString plain = QString::fromUtf8(reinterpret_cast<const char*>(output.pbData), qsizetype(output.cbData));
    // The buffer holds the credential in clear, so it is wiped before it goes back to the heap.
    // SecureZeroMemory is used because a plain memset before a free may be optimised away.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return plain;
}

#else
#include "data/sources/local/cache_helper.h"

#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

namespace {
constexpr int kKeySize = 32;
// 12 bytes is OpenSSL's default nonce length for GCM, which is why neither direction sets one.
// Another value would need EVP_CTRL_GCM_SET_IVLEN in both, and would shift the layout of values
// already stored.
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;

QString keyPath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("token.key"));
}

// A key file that another user could read (or that another user owns) no longer keeps a secret.
bool isPrivateToUser(const QString& path)
{
    const QFileInfo info(path);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Mode 0600 passes; 0640 fails on the group read bit. The owner is compared too, because an
    // owner can widen the mode at any time.
    return (info.permissions() & others) == 0 && info.ownerId() == ::getuid();
}

// Loads the per-user key, creating it (mode 0600) on first use. A key file that is not private to
// the user is refused and removed: what it sealed cannot be trusted to be secret, so that value
// reads as absent (the user signs in again) and a new key seals the next one.
QByteArray loadKey(const QString& dataDir, bool create)
{
    const QString path = keyPath(dataDir);
    QFile file(path);
    if (file.exists() && !isPrivateToUser(path)) {
        qCWarning(lcSecrets) << "the key file is readable by others; it is discarded";
        QFile::remove(path);
    }
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray key = file.readAll();
        // A key of any other length, for example from a truncated file, is not used. With create
        // it is replaced below; without it the sealed value reads as absent.
        if (key.size() == kKeySize)
            return key;
        if (!create)
            return {};
    }
    if (!create)
        return {};
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        return {};
    if (!CacheHelper::makeUserOnlyFolder(dataDir))
        return {};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // Narrowed before the key bytes are written and before commit() gives the file its final name.
    // A wider mode would also make isPrivateToUser() reject the key at the next load.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    // commit() fails as well when the write before it failed, so write() needs no check of its
    // own. The key is handed out only once it is stored; otherwise protect() would seal a value
    // that no later run could open.
    if (!out.commit())
        return {};
    return key;
}
} // namespace

QByteArray TokenProtector::protect(const QString& plain, const QString& dataDir)
{
    const QByteArray key = loadKey(dataDir, true);
    if (key.isEmpty()) {
        qCWarning(lcSecrets) << "no key to protect the credential with";
        return {};
    }
    const QByteArray in = plain.toUtf8();
    // A nonce must never repeat under one key: without fresh random bytes nothing is sealed.
    QByteArray iv(kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvSize) != 1) {
        qCWarning(lcSecrets) << "no random nonce to protect the credential with";
        return {};
    }
    // GCM output is as long as its input. The extra 16 bytes are spare room, cut off by the resize
    // to total.
    QByteArray cipher(in.size() + kTagSize, Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    // The first init selects the cipher, the second supplies key and nonce. The chain stops at the
    // first failure, so a null context is never used.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData()))
            == 1
        && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                             reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()))
            == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) == 1;
    total += len;
    // The authentication tag exists only after the final step, so it cannot be fetched earlier.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    cipher.resize(total);
    // unprotect() relies on this order: nonce, tag, ciphertext. Ten bytes of text give 12 + 16 +
    // 10 = 38 bytes, which are 52 base64 characters, or 57 with "gcm1:" in front.
    return frame(gcmTag, iv + tag + cipher);
}

std::optional<QString> TokenProtector::unprotect(const QByteArray& sealed, const QString& dataDir)
{
    const std::optional<QByteArray> framed = unframe(gcmTag, sealed);
    // 28 bytes is the shortest valid blob: a nonce and a tag around an empty text. The check keeps
    // the slices below full length.
    if (!framed || framed->size() < kIvSize + kTagSize)
        return std::nullopt;
    // No key is created here, since a new one could not open an existing value. A key file that is
    // not private is still removed by this call.
    const QByteArray key = loadKey(dataDir, false);
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray& blob = *framed;
    const QByteArray iv = blob.left(kIvSize);
    QByteArray tag = blob.mid(kIvSize, kTagSize);
    const QByteArray cipher = blob.mid(kIvSize + kTagSize);
    QByteArray plain(cipher.size() + kTagSize, Qt::Uninitialized);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData()))
            == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                             reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size()))
            == 1;
    total = len;
    // The expected tag must be set before the final step, because that step does the verifying. It
    // fails when the key, nonce, tag or ciphertext does not match.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    // The update step has already put unverified text into the buffer, so after a failure none of
    // it may be returned.
    if (!ok)
        return std::nullopt;
    plain.resize(total);
    return QString::fromUtf8(plain);
}
#endif

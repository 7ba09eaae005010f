/*
 * Keeps a small key-value store in memory and mirrors it to one JSON file. init() must come first:
 * it sets the folder, loads the file and seals a plain token; afterwards loadData() reads memory
 * only, while saveData() and removeData() change memory and rewrite the whole file through
 * writeStore(). All of them share the one Store behind store(), which has no lock. The token is
 * held sealed in memory as well, as an object with a "protected" member, and is opened at each
 * read.
 */
#include "data/sources/local/cache_helper.h"

#include "configration.h"
#include "platform/secrets/token_protector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcStore, "academy.store")

namespace {
using ordered_json = nlohmann::ordered_json;

const QString kTokenKey = QStringLiteral("token");
const char* kProtected = "protected";

struct Store
{
    // Set only once the folder exists; until then writes are refused and reads find an empty
    // object.
    bool open = false;
    QString dir;
    QString path;
    ordered_json values = ordered_json::object();
};

Store& store()
{
    static Store s;
    return s;
}

bool writeStore();

// A token stored as plain text is sealed now, or dropped when it cannot be sealed: the credential
// does not stay on disk in the clear.
void sealTokenInTheClear()
{
    Store& s = store();
    const auto it = s.values.find(kTokenKey.toStdString());
    // A sealed token is an object, not a string, so it is left alone and the file is not
    // rewritten.
    if (it == s.values.end() || !it->is_string())
        return;
    const QByteArray sealed = TokenProtector::protect(QString::fromStdString(it->get<std::string>()), s.dir);
    if (sealed.isEmpty()) {
        qCWarning(lcStore) << "a token stored in the clear could not be sealed; it is dropped";
        s.values.erase(it);
    } else {
        qCWarning(lcStore) << "a token stored in the clear was sealed";
        *it = ordered_json { { kProtected, sealed.toStdString() } };
    }
    writeStore();
}

bool writeStore()
{
    Store& s = store();
    if (!s.open)
        return false;
    QSaveFile file(s.path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "cannot write the store:" << file.errorString();
        return false;
    }
    // Narrowed while the file is still empty, before any content is written to it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string text = s.values.dump(2);
    file.write(text.data(), qint64(text.size()));
    // QSaveFile writes to a temporary file and renames it over the store only when complete, so an
    // interrupted write leaves the previous store intact.
    return file.commit();
}
} // namespace

bool CacheHelper::makeUserOnlyFolder(const QString& path)
{
    // An existing folder keeps the permissions it has; only one made below is restricted.
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // The store, the token key and the caches live here: other users have no business in it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

bool CacheHelper::init(const QString& dir)
{
    Store& s = store();
    // Starts from a blank state, so a second init() carries no values over and a failed one leaves
    // the store closed.
    s = Store {};
    s.dir = dir.isEmpty() ? AppConfiguration::dataDir() : dir;
    if (!makeUserOnlyFolder(s.dir)) {
        qCWarning(lcStore) << "cannot create the data folder" << s.dir;
        return false;
    }
    s.path = QDir(s.dir).filePath(QStringLiteral("store.json"));
    s.open = true;

    QFile file(s.path);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // With exceptions turned off, bad JSON gives a discarded value that is not an object. An
        // empty file or a top-level array therefore counts as damaged too.
        auto parsed = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (parsed.is_object()) {
            s.values = std::move(parsed);
        } else {
            // A damaged store is set aside rather than lost, and the client starts from an empty one.
            qCWarning(lcStore) << "the store is damaged; starting with an empty one";
            // QFile::rename() does not overwrite, so an earlier damaged copy has to go first; just
            // the latest one is kept.
            QFile::remove(s.path + QStringLiteral(".damaged"));
            // Closed before the rename because Windows can refuse to rename an open file.
            file.close();
            QFile::rename(s.path, s.path + QStringLiteral(".damaged"));
        }
    }
    // Comes last because it may call writeStore(), which needs the path and the open flag.
    sealTokenInTheClear();
    return true;
}

bool CacheHelper::isOpen()
{
    return store().open;
}

QString CacheHelper::filePath()
{
    return store().path;
}

void CacheHelper::close()
{
    store() = Store {};
}

QCoro::Task<bool> CacheHelper::saveData(const QString& key, const QVariant& value)
{
    Store& s = store();
    if (!s.open)
        co_return false;
    const std::string k = key.toStdString();
    // Booleans and integers keep their JSON type so that loadData() returns them typed. Anything
    // else is stored as text: a double of 1.5 becomes "1.5".
    switch (value.typeId()) {
    case QMetaType::Bool:
        s.values[k] = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        s.values[k] = value.toLongLong();
        break;
    default:
        Q_ASSERT_X(value.canConvert<QString>(), "CacheHelper::saveData",
                   "values are text, integer or boolean");
        if (key == kTokenKey) {
            const QByteArray sealed = TokenProtector::protect(value.toString(), s.dir);
            // Leaves before the assignment, so a token stored earlier stays as it was.
            if (sealed.isEmpty())
                co_return false; // never fall back to storing the credential in the clear
            s.values[k] = ordered_json { { kProtected, sealed.toStdString() } };
        } else {
            s.values[k] = value.toString().toStdString();
        }
    }
    co_return writeStore();
}

QVariant CacheHelper::loadData(const QString& key)
{
    const Store& s = store();
    auto it = s.values.find(key.toStdString());
    if (it == s.values.end() || it->is_null())
        return {};
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number_integer())
        return QVariant::fromValue<qint64>(it->get<qint64>());
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Only objects of the sealed shape are opened. Other values, such as a fraction or an array
    // written by hand, end as an invalid QVariant.
    if (it->is_object() && it->contains(kProtected) && (*it)[kProtected].is_string()) {
        const auto plain = TokenProtector::unprotect(
            QByteArray::fromStdString((*it)[kProtected].get<std::string>()), s.dir);
        if (plain)
            return *plain;
        qCWarning(lcStore) << "a protected value could not be opened; treating it as absent";
    }
    return {};
}

QCoro::Task<bool> CacheHelper::removeData(const QString& key)
{
    Store& s = store();
    if (!s.open)
        co_return false;
    // Erasing an absent key does nothing, yet the file is still written; the result tells whether
    // that write succeeded.
    s.values.erase(key.toStdString());
    co_return writeStore();
}

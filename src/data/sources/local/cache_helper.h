#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

// The persisted key-value store: one JSON file in the data folder, written atomically on every
// change, values typed as text, integer or boolean. The value under "token" is a credential and is
// kept protected at rest (see TokenProtector); callers always see the plain text. A token found
// stored in the clear (an older or hand-edited store) is sealed when the store opens, or dropped
// when it cannot be.
class CacheHelper
{
public:
    // Opens the store in `dir` (the data folder when empty). Called once before any read or write.
    static bool init(const QString& dir = {});
    static bool isOpen();
    static QString filePath();

    static QCoro::Task<bool> saveData(const QString& key, const QVariant& value);
    // The stored value (QString, qint64 or bool), or an invalid QVariant when the key is absent.
    static QVariant loadData(const QString& key);
    static QCoro::Task<bool> removeData(const QString& key);

    // Closes the store (tests open another one afterwards).
    static void close();

    // Makes `path` (and any missing parent); a folder this call creates is readable by the user
    // only. False when it cannot be made.
    static bool makeUserOnlyFolder(const QString& path);
};

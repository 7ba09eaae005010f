/*
 * Loads the texts of one locale from a folder of JSON files and answers lookups from that table.
 * init comes first, because it sets the folder that later setLocale calls read from. Folder,
 * locale and table are static, so the whole process shares them.
 */
#include "core/utils/localization.h"

#include "data/sources/local/cache_helper.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcL10n, "academy.l10n")

namespace {
const QString kLocaleKey = QStringLiteral("locale");

QString fileName(const QLocale& locale)
{
    const QString name = locale.name(); // ar_EG
    // ar_EG becomes ar-EG.json: two letters of language, the separator skipped, then the rest.
    // This relies on two-letter language codes.
    return name.left(2) + u'-' + name.mid(3) + QStringLiteral(".json");
}
} // namespace

QList<QLocale> Localization::supportedLocales()
{
    return { QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::English, QLocale::UnitedStates) };
}

QLocale Localization::startLocale()
{
    return supportedLocales().first();
}

void Localization::init(const QString& folder)
{
    s_folder = folder;
    QLocale locale = startLocale();
    const QString saved = CacheHelper::loadData(kLocaleKey).toString();
    // A saved name counts only when it matches a supported locale; with none saved, or an unknown
    // one, the start locale stays.
    for (const QLocale& l : supportedLocales())
        if (l.name() == saved)
            locale = l;
    s_locale = locale;
    loadTable(locale);
}

QLocale Localization::currentLocale()
{
    return s_locale;
}

void Localization::setLocale(const QLocale& locale)
{
    s_locale = locale;
    loadTable(locale);
    CacheHelper::saveData(kLocaleKey, locale.name());
}

void Localization::loadTable(const QLocale& locale)
{
    // Emptied before the file is opened, so a failed load shows the keys themselves rather than
    // texts of the previous locale.
    s_table.clear();
    QFile file(QDir(s_folder).filePath(fileName(locale)));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcL10n) << "no translation table for" << locale.name();
        return;
    }
    // Content that does not parse yields an empty object, and so an empty table.
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().isString())
            s_table.insert(it.key(), it.value().toString());
}

QString Localization::tr(const QString& key)
{
    return s_table.value(key, key);
}

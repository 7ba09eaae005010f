#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

// The localisation scope: Arabic (Egypt) first, English (United States) declared beside it; tables
// are JSON objects under assets/translations; a key without an entry is shown as itself.
class Localization
{
public:
    static QList<QLocale> supportedLocales();
    static QLocale startLocale();

    // Loads the saved locale (or the start locale) and its table from `folder`
    // (":/assets/translations" in the application).
    static void init(const QString& folder = QStringLiteral(":/assets/translations"));
    static QLocale currentLocale();
    // Switches the locale, loads its table and saves the choice in the store.
    static void setLocale(const QLocale& locale);

    static QString tr(const QString& key);

private:
    static void loadTable(const QLocale& locale);
    static inline QString s_folder;
    static inline QLocale s_locale { QLocale::Arabic, QLocale::Egypt };
    static inline QHash<QString, QString> s_table;
};

// The translation lookup.
inline QString tr_(const QString& key)
{
    return Localization::tr(key);
}

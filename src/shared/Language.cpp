/*
 * Finds the number of the program's language (0 German, 1 English, 2 French) and installs Qt's own
 * translations to match. A settings file decides if there is one; otherwise the locale does, and
 * ReadLanguage stores that choice so that later starts find it in the file.
 */
#include "shared/Language.h"

#include "platform/IniFile.h"
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

int ReadLanguageFrom(const QString& Folder)
{
    QString dir = Folder;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    const TIniFile ini(FindFileNoCase(dir, QStringLiteral("SPRACHE.INI")));
    const int v = ini.ReadInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), 0);
    // Only three languages exist; anything else would index past every text
    // table, so it falls back to German.
    return (v >= 0 && v <= 2) ? v : 0;
}

int LanguageForLocale(const QLocale& Locale, TLanguages Shown)
{
    switch (Locale.language()) {
    case QLocale::English: return 1;
    // Where French is not among the languages shown, a French system gets English, not the German
    // default.
    case QLocale::French: return Shown == TLanguages::GermanEnglishFrench ? 2 : 1;
    default: return 0;
    }
}

int ReadLanguage(TLanguages Shown, const QLocale& Locale)
{
    const QString found = FindSettingsFile(QStringLiteral("SPRACHE.INI"));
    if (!found.isEmpty()) {
        const int slash = found.lastIndexOf(QLatin1Char('/'));
        return ReadLanguageFrom(found.left(slash + 1));
    }
    const int language = LanguageForLocale(Locale, Shown);
    // A file that cannot be written costs only the next start's guess.
    TIniFile ini(SettingsFile(QStringLiteral("SPRACHE.INI")));
    ini.WriteInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), language);
    return language;
}

bool InstallQtTranslations(int Language)
{
    // One translator at a time, owned by the application.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Qt's built-in texts are English, so for that language it is enough that the earlier
    // translator has been removed.
    if (Language != 0 && Language != 2) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QLocale locale(Language == 2 ? QLocale::French : QLocale::German);
    if (!t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The earlier translator is already gone here, so after a failed load Qt's texts are
        // English.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

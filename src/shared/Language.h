#pragma once
// The language byte from SPRACHE.INI (the user's config folder first, then
// the shipped one): 0 German, 1 English, 2 French.
#include <QLocale>
#include <QString>

// The languages a program has its texts in.
enum class TLanguages { GermanEnglishFrench, GermanEnglish };

// The language byte for a user of that locale: English for English,
// French for French, German otherwise. A program without French shows
// English to a French user (closer to French readers than German) and
// gets 1 for it.
int LanguageForLocale(const QLocale& Locale, TLanguages Shown);

// ReadLanguage's answer. When no SPRACHE.INI exists (nothing installed one:
// the first start of a Linux user), the language comes from the locale and
// is written to SPRACHE.INI in the user's config folder, in the form the
// reader takes, so that the user can change it there.
int ReadLanguage(TLanguages Shown = TLanguages::GermanEnglishFrench, const QLocale& Locale = QLocale::system());
// The same from the given folder.
int ReadLanguageFrom(const QString& Folder);

// Qt's own texts (the buttons of message boxes, the file and print
// dialogs) in the language of the byte (0 German, 1 English, 2 French),
// from Qt's translation files. English is Qt's own and needs none. A later
// call replaces what an earlier one installed. False when the language
// needs a file that is not there: Qt's texts then stay English.
bool InstallQtTranslations(int Language);

#pragma once
// The language byte from SPRACHE.INI (the user's config folder first, then
// the shipped one): 0 German, 1 English, 2 French.
#include <QString>

int ReadLanguage();
// The same from the given folder.
int ReadLanguageFrom(const QString& Folder);

// Qt's own texts (the buttons of message boxes, the file and print
// dialogs) in the language of the byte (0 German, 1 English, 2 French),
// from Qt's translation files. English is Qt's own and needs none. A later
// call replaces what an earlier one installed. False when the language
// needs a file that is not there: Qt's texts then stay English.
bool InstallQtTranslations(int Language);

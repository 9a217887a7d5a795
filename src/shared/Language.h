#pragma once
// The language byte from SPRACHE.INI (the user's config folder first, then
// the shipped one): 0 German, 1 English, 2 French.
#include <QString>

int ReadLanguage();
// The same from the given folder.
int ReadLanguageFrom(const QString& Folder);

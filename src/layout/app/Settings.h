#pragma once
// MOBRIK40.INI: the window options and the working folders that the main
// window reads at start and writes when it closes. The recent files
// ([History]) and the tool pop-up lists have readers and writers of their
// own; sections this does not know stay as they are.
#include <QString>

class TIniFile;

namespace mobrik {

struct TMobrikSettings {
    // [Optionen]
    bool Kurzhilfe = true;           // short hints shown
    bool Makro = false;              // macro panel shown
    bool AutoSave = false;
    int AutoSaveTime = 300000;       // milliseconds
    int Farbschema = 0;              // 0..3
    bool PlatinenZoom = true;        // board overview shown
    int RasterMarkierung = 4;        // every n-th grid line bold: 0 off, 2, 4, 5, 10
    bool RasterSichtbar = true;
    // [Ordner]
    QString Layout, Gerber, Bitmap, Vorlage;
    QString MakroRoot;
    QString MakroOrdner = QStringLiteral("...");   // "..." means none
};

// The settings with their defaults where the file has none: the working
// folders are DocumentsDir, the macro root ProgramDir's "Makros" (the
// program's own files: the user's data folder). A colour scheme outside
// 0..3 is scheme 0; a macro root that does not exist is ProgramDir. Both
// folders end with a separator.
TMobrikSettings ReadMobrikSettings(const TIniFile& Ini, const QString& ProgramDir, const QString& DocumentsDir);
// [Optionen] and [Ordner], written as one update.
bool WriteMobrikSettings(TIniFile& Ini, const TMobrikSettings& S);

// The autosave interval the timer may run with: at least one second; 0 (or
// less) means the timer stays off.
int AutoSaveInterval(int Milliseconds);

} // namespace mobrik

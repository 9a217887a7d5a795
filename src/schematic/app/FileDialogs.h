#pragma once
// The main window's six file dialogs as the form describes them: default
// extension and filter list (one entry per language: German, English,
// French). FilterIndex, counted from 1, is the entry the dialog opens
// with; the language texts choose it.
#include <QString>

class QWidget;

namespace tavlo {

struct TFileDialog {
    QString DefaultExt;
    QString Filter;
    int FilterIndex = 1;
    bool Save = false;
    // The folder the dialog starts in; kept from one use to the next.
    QString InitialDir = {};
};

inline TFileDialog DocumentDialog(bool Save)
{
    return {QStringLiteral("*.TVL"),
            QString::fromUtf8("Schaltpläne (*.tvl)|*.tvl|Circuit diagrams (*.tvl)|*.tvl|Schémas (*.tvl)|*.tvl"), 1,
            Save};
}

inline TFileDialog SheetDialog(bool Save)
{
    return {QStringLiteral("*.BLT"), QString::fromUtf8("Blätter (*.blt)|*.blt|Pages (*.blt)|*.blt|Pages (*.blt)|*.blt"),
            1, Save};
}

inline TFileDialog FormDialog(bool Save)
{
    return {QStringLiteral("*.FRQ"),
            QString::fromUtf8("Formblätter (*.frq)|*.frq|Forms (*.frq)|*.frq|Formulaires (*.frq)|*.frq"), 1, Save};
}

// Runs Dialog through the chooser service and returns the chosen name,
// empty when cancelled. Folder becomes the start folder only when it
// exists; otherwise the dialog starts where it did last time. FileName is
// the name proposed.
QString RunFileDialog(TFileDialog& Dialog, const QString& Folder, QWidget* Parent, const QString& FileName = {});

// Where a chooser with no remembered start of its own begins: the folder
// the settings remember while it exists, else the documents folder, never
// the folder the program happened to be started in.
QString StartFolder(const QString& Remembered);

} // namespace tavlo

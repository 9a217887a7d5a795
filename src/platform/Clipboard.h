#pragma once
// The system clipboard's picture, for pasting pictures onto a sheet, and
// for putting a drawing there.
#include <QByteArray>
#include <QImage>
#include <QString>

// True when the clipboard offers a picture.
bool ClipboardHasImage();
// The clipboard's picture; null when it holds none.
QImage ClipboardImage();

// The type under which an enhanced metafile is offered.
inline QString EmfMimeType() { return QStringLiteral("image/x-emf"); }
// Puts a drawing on the clipboard: its enhanced metafile for programs that
// take vector pictures, and the same drawing as a picture (offered as PNG)
// for the others. False when there is no clipboard.
bool SetClipboardMetafile(const QByteArray& Emf, const QImage& Picture);

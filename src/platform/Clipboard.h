#pragma once
// The system clipboard: its picture, for pasting pictures onto a sheet,
// and for putting a drawing there; private bytes under a type of the
// program's own and plain text, for exchanging elements between sheets
// and running programs.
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

// Replaces the clipboard's content by Bytes under the MIME type Format,
// and nothing else. False when there is no clipboard.
bool SetClipboardBytes(const QString& Format, const QByteArray& Bytes);
// True when the clipboard offers bytes under Format.
bool ClipboardHasFormat(const QString& Format);
// The clipboard's bytes under Format; empty when it offers none.
QByteArray ClipboardBytes(const QString& Format);
// Replaces the clipboard's content by plain text. False when there is no
// clipboard.
bool SetClipboardText(const QString& Text);
// True when the clipboard offers plain text.
bool ClipboardHasText();
// The clipboard's plain text; empty when it holds none.
QString ClipboardText();

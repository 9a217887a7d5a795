#pragma once
// The system clipboard's picture, for pasting pictures onto a sheet.
#include <QImage>

// True when the clipboard offers a picture.
bool ClipboardHasImage();
// The clipboard's picture; null when it holds none.
QImage ClipboardImage();

#pragma once
// The face a window's own texts (menus, dialogs, buttons) are drawn in. It
// is the desktop's sans-serif face as fontconfig resolves it, and on a
// system with too few fonts that is a monospaced one: the install check
// asks each installed program which face it got.
#include <QString>

class QFont;
class QWidget;

struct TInterfaceFont {
    QString Family;   // the face drawn with, not the family asked for
    bool Fixed = false;
};

// The face Font is drawn in, and whether its letters all take one width.
TInterfaceFont InterfaceFontOf(const QFont& Font);

// With the environment variable TM_INTERFACE_FONT_REPORT naming a file,
// writes one line there: the family of the face Window's texts are drawn
// in, a tab, and "fixed" or "proportional". Does nothing without it.
void ReportInterfaceFont(const QWidget& Window);

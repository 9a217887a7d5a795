#pragma once
// Program start: the main window, then the dialogs that live as long as
// the program, in a fixed order (each may rely on those before it).
#include <QStringList>

#include <memory>

namespace mobrik {

class TForm1;

// The main window with every form the program keeps. The dialogs are owned
// by the window. CommandLine: the program's arguments without its name.
std::unique_ptr<TForm1> CreateMobrikForms(const QStringList& CommandLine = {});

} // namespace mobrik

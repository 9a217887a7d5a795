// The benchmark program; see common/BenchHarness.h.
#include "BenchHarness.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Painting and fonts need a GUI application, never a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return RunBenchmarks(argc, argv);
}

// tm_libgen: writes the shipped symbol pages and footprint macros into a
// repository checkout.
//
//   tm_libgen [ROOT]   ROOT defaults to the source tree this was built from
#include "LibGen.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Texts are measured, nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TM_SOURCE_DIR);
    if (!libgen::UseMeasuringFont(QStringLiteral(TM_MEASURING_FONT))) {
        std::fprintf(stderr, "tm_libgen: cannot read the font %s\n", TM_MEASURING_FONT);
        return 1;
    }
    const auto files = libgen::GenerateLibraryFiles();
    QString error;
    if (!libgen::WriteLibraryFiles(root, files, &error)) {
        std::fprintf(stderr, "tm_libgen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%zu files written below %s\n", files.size(), qPrintable(root));
    return 0;
}

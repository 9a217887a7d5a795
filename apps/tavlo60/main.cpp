// The schematic editor.
#include "platform/Allocator.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/Form1.h"
#include "shared/widgets/InterfaceFont.h"
#include "shared/widgets/MessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ApplyAllocatorSettings();
    QApplication app(argc, argv);
    SetProgramIdentity(QStringLiteral("tavlo60"));
    InstallMessageBoxHandler();
    // The application's title, as the desktop shows it for the program.
    QApplication::setApplicationName(QStringLiteral("Tavlo 6.0"));
    // The desktop entry the windows belong to (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("tavlo60"));

    tavlo::TForm1 form;
    form.CommandLine = QApplication::arguments().mid(1);
    form.show();
    ReportInterfaceFont(form);
    return app.exec();
}

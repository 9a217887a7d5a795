// The layout editor.
#include "layout/app/MainForm.h"
#include "layout/app/MobrikProgram.h"
#include "platform/Allocator.h"
#include "platform/ProgramFiles.h"
#include "shared/widgets/InterfaceFont.h"
#include "shared/widgets/MessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ApplyAllocatorSettings();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mobrik"));
    // The desktop entry the windows belong to (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("mobrik40"));
    SetProgramIdentity(QStringLiteral("mobrik40"));
    InstallMessageBoxHandler();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const auto form = mobrik::CreateMobrikForms(args);
    form->show();
    ReportInterfaceFont(*form);
    return app.exec();
}

// The schematic editor.
#include "platform/ProgramFiles.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/Language.h"
#include "shared/widgets/MessageBoxes.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetProgramIdentity(QStringLiteral("tavlo60"));
    InstallMessageBoxHandler();
    ProgramDir = ProgramFolder();
    Language = static_cast<Byte>(ReadLanguage());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavlo"));
    auto* box = new TScrollBoxEx(&window);
    auto* sheet = new TEditor();
    box->setWidget(sheet);
    window.setCentralWidget(box);
    window.resize(900, 650);
    window.show();
    return app.exec();
}

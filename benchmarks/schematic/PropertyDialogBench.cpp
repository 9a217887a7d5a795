// A confirmed line dialog on one of 5,000 selected polylines: the undo
// step, the width copied to every selected line and the repaint, beside
// one full repaint of that sheet.
#include "BenchHarness.h"

#include "platform/Messages.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "shared/widgets/DialogService.h"

#include <QSpinBox>
#include <QTemporaryDir>

#include <random>

// Fills an editor with random three-point polylines, selects them all and times EditLineProperties
// on one of them. A dialog handler stands in for the user, so the call returns without waiting for
// input. The handler and ProgramDir are shared beyond this function and are put back at the end.
TM_BENCH(LineDialogOnSelection)
{
    const int count = B.Quick() ? 50 : 5000;
    // The dialogs keep their custom colours beside the program.
    QTemporaryDir dir;
    const QString savedDir = ProgramDir;
    ProgramDir = dir.path() + QLatin1Char('/');
    TFixedViewHost host;
    TEditor e;
    e.SheetWidth = 420;
    e.SheetHeight = 297;
    e.SetHost(&host);
    e.SetZoom(0.35f);
    std::mt19937 rng(1);
    // Sheet units are tenths of a millimetre: 420 mm gives 4200, so start points keep 50 units
    // from the edges.
    std::uniform_real_distribution<float> x(50, 4150), y(50, 2920), d(-200, 200);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<TPolyline>();
        const float x0 = x(rng), y0 = y(rng);
        p->Points.Add(TFloatPoint(x0, y0));
        p->Points.Add(TFloatPoint(x0 + d(rng), y0));
        p->Points.Add(TFloatPoint(x0 + d(rng), y0 + d(rng)));
        e.InstallHooks(p.get());
        e.Elements.push_back(std::move(p));
    }
    for (auto& el : e.Elements) el->SetSelected(true);
    e.ShowSelectionFrame();
    e.ShowNodeHandles();
    e.UpdateNow();
    TElement* edited = e.Elements[static_cast<size_t>(count / 2)].get();
    int width = 2;
    const auto previous = TDialogService::GetHandler();
    TDialogService::SetHandler([&](QDialog& D) {
        // Alternates 3, 2, 3, so each confirmation brings a width different from the last.
        width = width == 2 ? 3 : 2;
        // The unchecked cast holds only while the line dialog is the one dialog opened here.
        static_cast<tavlo::TLineDlg&>(D).SE_Breite->setValue(width);
        return static_cast<int>(mrOk);
    });
    B.Note(std::to_string(count) + " selected polylines in a 1600 x 1000 view at zoom 0.35");
    B.Compare(
        "line dialog confirmed on one of the selected lines", 3.0,
        [&](TBenchTimer&) { e.EditLineProperties(edited); },
        [&](TBenchTimer&) {
            e.InvalidateDeviceRect(TRect(0, 0, 1600, 1000));
            e.UpdateNow();
        });
    // The handler refers to the local width, so it must not outlive this function.
    TDialogService::SetHandler(previous);
    e.SetHost(nullptr);
    // The temporary directory is deleted on return, so ProgramDir must stop naming it.
    ProgramDir = savedDir;
}

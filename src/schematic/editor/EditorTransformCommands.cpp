// Turning and scaling the selection by a value the user types.
#include "schematic/editor/Editor.h"
#include "schematic/editor/WertEingabeDlg.h"

#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QLineEdit>

namespace {

// Language 1 selects English, 2 French and every other value German. The texts are read as UTF-8,
// and the unit follows the dots, as in "Scale ... %".
QString Caption(const char* German, const char* English, const char* French, QChar Unit)
{
    const char* t = Language == 1 ? English : Language == 2 ? French : German;
    return QString::fromUtf8(t) + QStringLiteral(" ... ") + Unit;
}

} // namespace

void TEditor::RotateByDialog()
{
    if (Busy) return;
    tavlo::TWertEingabeDlg& d = tavlo::WertEingabeDlg();
    // The dialog object is shared with ScaleSelection, which sets 20 to 500, so each command must
    // set its own limits before showing it.
    d.MinValue = -360.0;
    d.MaxValue = 360.0;
    d.Edit1->setText(tavlo::ShortestDecimal(LastRotateAngle));
    d.setWindowTitle(Caption("Drehen um", "Rotate", "Rotation", QChar(0x00B0)));
    EraseDragFeedback();
    if (TDialogService::Execute(d) != mrOk) return;
    // Kept only after confirmation, as the suggestion for the next call.
    LastRotateAngle = d.Value;
    RotateSelection(d.Value);
}

void TEditor::ScaleSelection()
{
    if (Busy) return;
    tavlo::TWertEingabeDlg& d = tavlo::WertEingabeDlg();
    d.MinValue = 20.0;
    d.MaxValue = 500.0;
    // Offers the percentage confirmed last; cancelling leaves both it and the selection untouched.
    d.Edit1->setText(tavlo::ShortestDecimal(LastScalePercent));
    // The German caption is spelt as the program has always shown it.
    d.setWindowTitle(Caption("Saklieren um", "Scale", "Echelle", QLatin1Char('%')));
    EraseDragFeedback();
    if (TDialogService::Execute(d) != mrOk) return;
    LastScalePercent = d.Value;
    ScaleSelectionBy(d.Value);
}

// The tools that place an element with one click: text (5), junction dot
// (7) and picture (8). Each is made whole within the press and takes its
// undo step before it changes anything. Text and picture ask the user
// first, in a dialog opened inside the press; what the user cancels, or a
// picture that does not load, takes none.
#include "platform/Codec1252.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/EditorTools.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

class TTextTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::Text; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        E.DeselectAll();
        tavlo::TTextDlg& d = tavlo::TextDlg();
        d.E_Text->setEnabled(true);
        // The sheet's first text starts from the default font; later ones
        // from the dialog's last text and font.
        if (E.TextFontPending) {
            d.E_Text->setText(Language == 2 ? QStringLiteral("Texte...") : QStringLiteral("Text..."));
            d.FontDialog = TFontChoice{};
            d.FontDialog.Name = AnsiToQString(TextDefaultFont.Name);
            d.FontDialog.Bold = TextDefaultFont.Bold != 0;
            d.FontDialog.Italic = TextDefaultFont.Italic != 0;
            d.FontDialog.Color = TextDefaultFont.Color;
            d.SE_mmHoehe->setValue(TextDefaultFont.Height);
            E.TextFontPending = 0;
        }
        d.CB_Link->setChecked(false);
        d.L_LinkZiel->clear();
        if (E.RunModal([&d] { return TDialogService::Execute(d); }) != mrOk) return;
        E.PushUndo();
        TDefaultFont f;
        f.Name = QStringToAnsi(d.FontDialog.Name);
        if (f.Name.size() > 255) f.Name.resize(255);
        f.Height = d.SE_mmHoehe->value();
        f.Bold = d.FontDialog.Bold ? 1 : 0;
        f.Italic = d.FontDialog.Italic ? 1 : 0;
        f.Color = d.FontDialog.Color;
        TextDefaultFont = f;
        auto t = std::make_unique<TText>();
        TText* text = t.get();
        E.InstallHooks(text);
        E.Elements.push_back(std::move(t));
        text->SetPosition(E.SnappedPoint(M.X, M.Y));
        d.SaveToElement(text);
        E.SetElementSelected(text, true);
        E.ShowSelectionFrame();
        E.ShowNodeHandles();
        if (E.EditBackground) text->SetBackground(true);
    }
};

class TDotTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::None; }
    bool UsesCrosshair() const override { return true; }

    void Press(TEditor& E, const TMouseInput&) override
    {
        E.PushUndo();
        E.PrepareCanvas();
        if (E.Crosshair->Drawn) E.DrawCrosshair();
        auto d = std::make_unique<TLPunkt>();
        TLPunkt* dot = d.get();
        // On the connection point the crosshair snapped to, if it did.
        dot->Centre = E.Crosshair->Point;
        dot->OnAfterDraw = E.AfterDrawHook();
        if (E.EditBackground) dot->SetBackground(true);
        E.Elements.push_back(std::move(d));
        TCanvas& c = E.Canvas();
        E.PrepareCanvas();
        dot->Draw(c);
        E.PrepareCanvas();
        TRect r;
        dot->GetDeviceRect(c, r);
        E.FlushDeviceRect(r);
        E.DrawCrosshair();
    }
};

class TPictureTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::PixelBitmap; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        E.DeselectAll();
        const TOpenFileRequest r = TEditor::PictureOpenRequest();
        QString name;
        E.RunModal([&] {
            name = TDialogService::OpenFileName(r, &E);
            return name.isEmpty() ? static_cast<int>(mrCancel) : static_cast<int>(mrOk);
        });
        if (name.isEmpty()) return;
        BitmapDir = QFileInfo(name).absolutePath();
        // The picture is loaded before the sheet changes: one that cannot
        // be loaded is told, and leaves the sheet as it was, with no undo
        // step and nothing to save.
        auto b = std::make_unique<TPixelBitmap>();
        TPixelBitmap* picture = b.get();
        if (!picture->LoadFromFile(name, E.SnappedPoint(M.X, M.Y))) return;
        E.PushUndo();
        E.Elements.push_back(std::move(b));
        E.SetElementSelected(picture, true);
        E.ShowSelectionFrame();
        E.ShowNodeHandles();
        picture->OnAfterDraw = E.AfterDrawHook();
        if (E.EditBackground) picture->SetBackground(true);
    }
};

} // namespace

std::unique_ptr<TEditorTool> MakePlaceTool(int Mode)
{
    if (Mode == 5) return std::make_unique<TTextTool>();
    if (Mode == 7) return std::make_unique<TDotTool>();
    return std::make_unique<TPictureTool>();
}

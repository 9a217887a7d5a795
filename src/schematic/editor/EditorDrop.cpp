// A library entry dragged onto the sheet: it floats under the mouse from the
// first drag-over on and stays when released over the sheet.
#include "schematic/editor/Editor.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"

#include <QCursor>

void TEditor::DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    auto* source = dynamic_cast<TEditor*>(Source);
    if (!source || source == this) {
        // Ruler drags are taken here too once the sheet shows new magnet
        // lines; nothing else is dropped on a sheet.
        Accept = false;
        return;
    }
    if (Creating || !TransferStream) {
        Accept = false;
        return;
    }
    Accept = true;
    // Only the floating element shows where the drag is.
    TDragManager::Instance().SetDragCursor(QCursor(Qt::BlankCursor));
    source->HideDropMarker();
    if (!LibraryDropActive) {
        if (NodeHandlesShown) HideNodeHandles();
        if (FrameShown) HideSelectionFrame();
        RotateMode = 0;
        PushUndo();
        DeselectAll();
        if (OnChange) OnChange(this);
        LibraryDropActive = 1;
        const size_t before = Elements.size();
        TransferStream->SetPosition(0);
        try {
            TLibraryCopyModeScope mode(2);
            LoadElements(*TransferStream);
        } catch (const EReadError&) {
            // A damaged stream adds nothing.
        }
        FFloating = Elements.size() > before ? Elements.back().get() : nullptr;
        if (!FFloating) {
            Accept = false;
            return;
        }
        TElement* e = FFloating;
        if (EditBackground) e->SetBackground(true);
        e->SetSelected(true);
        PrepareCanvas();
        TFloatRect b;
        e->GetBounds(ActiveCanvas(), b);
        SecondCorner = TFloatPoint((b.X2 - b.X1) / 2 + b.X1, (b.Y2 - b.Y1) / 2 + b.Y1);
    }
    TElement* e = FFloating;
    if (!e || Elements.empty() || Elements.back().get() != e) {
        Accept = false;
        return;
    }
    PrepareCanvas();
    TRect r0;
    e->GetDeviceRect(ActiveCanvas(), r0);
    TFloatPoint m;
    ScreenToWorld(TPoint(X, Y), m);
    // Whole world units only.
    const TFloatPoint d(static_cast<float>(Round(static_cast<double>(m.X) - SecondCorner.X)),
                       static_cast<float>(Round(static_cast<double>(m.Y) - SecondCorner.Y)));
    if (d.X == 0 && d.Y == 0) return;
    e->MoveBy(d);
    SecondCorner = TFloatPoint(SecondCorner.X + d.X, SecondCorner.Y + d.Y);
    PrepareCanvas();
    if (Crosshair->Drawn) {
        DrawCrosshair();
        Crosshair->Drawn = 0;
    }
    InvalidateDeviceRect(r0);
    InvalidateElement(e);
    UpdateNow();
}

void TEditor::DropFromLibrary(QObject* Target)
{
    if (!LibraryDropActive) return;
    LibraryDropActive = 0;
    TElement* e = FFloating;
    FFloating = nullptr;
    if (!e || Elements.empty() || Elements.back().get() != e) return;
    if (Target == this) {
        if (ToolMode == 0) {
            SetElementSelected(e, true);
            ShowSelectionFrame();
            ShowNodeHandles();
            if (OnChange) OnChange(this);
        } else {
            SetElementSelected(e, false);
        }
        return;
    }
    // Released anywhere else: the entry goes, the undo step of its
    // arrival stays.
    InvalidateElement(e);
    Elements.pop_back();
    UpdateNow();
}

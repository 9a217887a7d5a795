// Drags that end on a sheet. A library entry floats under the mouse from
// the first drag-over on, on the grid and snapping its pin ends onto the
// drawing, and stays when released over the sheet. A drag from a ruler
// adds a magnet line that follows the mouse and stays when released over
// the sheet.
#include "schematic/editor/Editor.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"
#include "shared/widgets/PaintBox.h"

#include <QCursor>
#include <QLineEdit>

#include <cmath>

namespace {

// The ruler a paint box stands for: 1 horizontal, 2 vertical, 0 none.
int RulerKind(QObject* Source)
{
    if (!qobject_cast<TPaintBox*>(Source)) return 0;
    if (Source->objectName() == QLatin1String("PB_Horz")) return 1;
    if (Source->objectName() == QLatin1String("PB_Vert")) return 2;
    return 0;
}

float Thousandths(double V) { return static_cast<float>(std::nearbyint(V * 1000) / 1000); }

} // namespace

void TEditor::DragOver(QObject* Source, int X, int Y, TDragState, bool& Accept)
{
    // Every notification is handled alike, entering and leaving included.
    if (const int ruler = RulerKind(Source)) {
        RulerDragOver(ruler == 1, X, Y);
        return;
    }
    // Every other sheet editor (the library panel is one) is a library
    // source; nothing else is dropped on a sheet.
    auto* source = dynamic_cast<TEditor*>(Source);
    if (!source || source == this) {
        Accept = false;
        return;
    }
    LibraryDragOver(*source, X, Y, Accept);
}

void TEditor::LibraryDragOver(TSheet& Source, int X, int Y, bool& Accept)
{
    // A multi-point element being drawn keeps the sheet to itself.
    if (Creating || !TransferStream) {
        Accept = false;
        return;
    }
    Accept = true;
    // Only the floating element shows where the drag is.
    TDragManager::Instance().SetDragCursor(QCursor(Qt::BlankCursor));
    Source.HideDropMarker();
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
        // The entry is the one element the load appended, held from now on
        // by identity; a stream that yields anything else adds nothing.
        if (Elements.size() != before + 1) {
            while (Elements.size() > before) Elements.pop_back();
            FFloating = nullptr;
        } else {
            FFloating = Elements.back().get();
        }
        if (!FFloating) {
            Accept = false;
            return;
        }
        TElement* e = FFloating;
        // The entry comes with the number it had in the library; it counts
        // on from the sheet's own components only.
        if (auto* k = dynamic_cast<TBauteil*>(e); k && k->AutoNumber)
            k->SetNumber(SatAdd(MaxDesignatorNumber(k->Prefix, k), 1));
        if (EditBackground) e->SetBackground(true);
        e->SetSelected(true);
        SnapElementToGrid(e);
        PrepareCanvas();
        TFloatRect b;
        e->GetBounds(ActiveCanvas(), b);
        SnapToGrid(TFloatPoint((b.X2 - b.X1) / 2 + b.X1, (b.Y2 - b.Y1) / 2 + b.Y1), SecondCorner);
    }
    TElement* e = FFloating;
    if (!e || Elements.empty() || Elements.back().get() != e) {
        Accept = false;
        return;
    }
    PrepareCanvas();
    TRect r0;
    e->GetDeviceRect(ActiveCanvas(), r0);
    TFloatPoint w, m;
    ScreenToWorld(TPoint(X, Y), w);
    SnapToGrid(w, m);
    // Whole world units only, between grid-snapped places.
    const TFloatPoint d(static_cast<float>(Round(static_cast<double>(m.X) - SecondCorner.X)),
                        static_cast<float>(Round(static_cast<double>(m.Y) - SecondCorner.Y)));
    e->MoveBy(d);
    SecondCorner = TFloatPoint(SecondCorner.X + d.X, SecondCorner.Y + d.Y);
    TFloatPoint t = d;
    TAnschluss_Marker& marks = *ConnectionMarkers;
    if (ConnectionSnap) {
        DropSnapping = 1;
        CollectConnectionPoints();
        AttachedEnds.reset();
        marks.Second.Clear();
        // The first pin end that can snap moves the entry; the later ones
        // are only marked where they then touch.
        bool found = false;
        for (TFloatPoint* pin : *ConnectionPoints) {
            const TFloatPoint p = *pin;
            TFloatPoint q = p;
            if (!SnapToConnectionPoint(q)) continue;
            if (!found) {
                TAnschluss_Marker::AddPoint(marks.Second, q);
                found = true;
                const TFloatPoint delta(Thousandths(static_cast<double>(q.X) - p.X),
                                        Thousandths(static_cast<double>(q.Y) - p.Y));
                e->MoveBy(delta);
                SecondCorner = TFloatPoint(SecondCorner.X + delta.X, SecondCorner.Y + delta.Y);
                t = TFloatPoint(t.X + delta.X, t.Y + delta.Y);
            } else if (SameFloatPoint(q, p)) {
                TAnschluss_Marker::AddPoint(marks.Second, q);
            }
        }
        AttachedOwners.reset();
        ConnectionPoints.reset();
        DropSnapping = 0;
    }
    if (t.X == 0 && t.Y == 0) return;
    PrepareCanvas();
    if (Crosshair->Drawn) {
        DrawCrosshair();
        Crosshair->Drawn = 0;
    }
    InvalidateDeviceRect(r0);
    InvalidateElement(e);
    UpdateNow();
    // The marks shown go, the ones found now are shown.
    ShowConnectionMarks();
    marks.Second.Clear();
}

void TEditor::EraseDropMarks()
{
    TAnschluss_Marker& m = *ConnectionMarkers;
    if (FigureShown(ConnectionMarkers.get())) {
        PrepareCanvas();
        DrawFigure(ConnectionMarkers.get(), [&m](TCanvas& C) { m.Draw(C, false); });
    }
    m.First.Clear();
    m.Second.Clear();
}

void TEditor::DropFromLibrary(QObject* Target)
{
    if (!LibraryDropActive) return;
    // Cleared before anything can stop: no path leaves a drop half ended.
    LibraryDropActive = 0;
    TElement* e = FFloating;
    FFloating = nullptr;
    if (!e || Elements.empty() || Elements.back().get() != e) {
        EraseDropMarks();
        return;
    }
    if (Target == this) {
        if (auto* k = dynamic_cast<TBauteil*>(e); k && k->AskValue) {
            InvalidateElement(e);
            tavlo::TWertDlg d(this);
            d.Wert->setText(AnsiToQString(k->ValueLabel->Text()));
            if (TDialogService::Execute(d) == mrOk) {
                TText& v = *k->ValueLabel;
                v.SetTextFont(QStringToAnsi(d.Wert->text()), v.Font, Round(v.GetHeight()), v.RightAligned != 0);
                InvalidateElement(e);
                UpdateNow();
            }
        }
        EraseDropMarks();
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
    EraseDropMarks();
    InvalidateElement(e);
    Elements.pop_back();
    UpdateNow();
}

// ---------------------------------------------------------------- rulers

void TEditor::DrawRulerImage(bool Horizontal)
{
    if (Horizontal && HMagnetLines.empty()) return;
    if (!Horizontal && VMagnetLines.empty()) return;
    const void* key = Horizontal ? static_cast<const void*>(HMagnetLines.back().get())
                                 : static_cast<const void*>(VMagnetLines.back().get());
    DrawFigure(key, [this, Horizontal](TCanvas& C) {
        if (Horizontal) HMagnetLines.back()->DrawXor(C);
        else VMagnetLines.back()->DrawXor(C);
    }, &FRulerImageShown);
}

void TEditor::RulerDragOver(bool Horizontal, int X, int Y)
{
    if (MagnetLinesHidden || MagnetLinesFixed) return;
    if (!RulerDropActive) {
        if (Horizontal) AddHorizontalMagnetLine(false);
        else AddVerticalMagnetLine(false);
        RulerDropActive = 1;
    }
    PrepareCanvas();
    if (FRulerImageShown) DrawRulerImage(Horizontal);
    TFloatPoint p;
    if (Horizontal) {
        if (HMagnetLines.empty()) return;
        SnapToGrid(TFloatPoint(0, static_cast<float>(Y / Zoom)), p);
        HMagnetLines.back()->Y = HMagnetLines.back()->PrevY = p.Y;
    } else {
        if (VMagnetLines.empty()) return;
        SnapToGrid(TFloatPoint(static_cast<float>(X / Zoom), 0), p);
        VMagnetLines.back()->X = VMagnetLines.back()->PrevX = p.X;
    }
    DrawRulerImage(Horizontal);
}

void TEditor::FinishRulerDrag(QObject* Sender, QObject* Target, int, int)
{
    const bool here = Target == this;
    if (here && (MagnetLinesHidden || MagnetLinesFixed)) {
        TMessageService::Show(
            tavlo::Lang3("Es können zur Zeit keine Magnetlinien hinzugefügt werden.\r"
                         "Die Magnetlinien sind momentan fixiert oder ausgeblendet.",
                         "You cannot add magnetic lines at the moment.\r"
                         "The magnetic lines are either fixed or hidden.",
                         "Vous ne pouvez pas ajouter de lignes magnétiques pour le moment.\r"
                         "Les lignes magnétiques sont soit fixées ou soit cachées."),
            QStringLiteral("Tavlo"), mtInformation, mbOK);
        return;
    }
    if (!RulerDropActive) return;
    RulerDropActive = 0;
    const bool horizontal = Sender && Sender->objectName() == QLatin1String("PB_Horz");
    PrepareCanvas();
    if (FRulerImageShown) DrawRulerImage(horizontal);
    FRulerImageShown = 0;
    if (horizontal ? HMagnetLines.empty() : VMagnetLines.empty()) return;
    TRect r;
    if (horizontal) HMagnetLines.back()->GetDeviceRect(ActiveCanvas(), r);
    else VMagnetLines.back()->GetDeviceRect(ActiveCanvas(), r);
    if (here) {
        // Kept, marked and drawn as the sheet draws its lines.
        if (horizontal) HMagnetLines.back()->Marked = 1;
        else VMagnetLines.back()->Marked = 1;
        InvalidateDeviceRect(r);
        return;
    }
    // Released elsewhere: the line goes, the undo step of its creation
    // stays.
    if (horizontal) HMagnetLines.pop_back();
    else VMagnetLines.pop_back();
    InvalidateDeviceRect(r);
}

// The properties of an element: finding it, its dialog by type, one undo
// step per confirmed dialog, and the style copied to the other selected
// elements.
#include "schematic/editor/Editor.h"

#include "platform/Codec1252.h"
#include "platform/Numerics.h"
#include "schematic/editor/KontaktDlg.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/editor/TextRectDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <vector>

using namespace tavlo;

namespace {

// EditLineProperties serves these three kinds, and CopyStyle lets them take a style only from one
// another.
bool IsLineKind(Byte T) { return T == etLinie || T == etPolyline || T == etBezier; }

// The cast goes through the concrete class because TLineStyle is reached as a base of it. A plain
// etLinie gives null, so callers must test the result; CopyStyle then copies its pen and fill
// alone.
TLineStyle* LineStyleOf(TElement& E)
{
    if (E.TypeCode == etPolyline) return static_cast<TPolyline*>(&E);
    if (E.TypeCode == etBezier) return static_cast<TBezier*>(&E);
    return nullptr;
}

void CopyPenAndFill(TElement& T, const TElement& S)
{
    T.LineWidth = S.LineWidth;
    T.LineColor = S.LineColor;
    T.LinePattern = S.LinePattern;
    T.FillColor = S.FillColor;
    T.FillStyle = S.FillStyle;
}

} // namespace

// In a drawing mode a double click opens nothing. DoubleClicked is set only after
// EditElementProperties returns, that is, once a modal dialog it opened has been closed.
void TEditor::DblClick(const TPoint& Screen)
{
    if (ToolMode != 0) return;
    EditElementProperties(Screen);
    DoubleClicked = 1;
}

// EditElementProperties maps its argument from global coordinates, so RightClickPoint has to hold
// a global screen position, not a sheet position.
void TEditor::EditPropertiesAtLastClick() { EditElementProperties(RightClickPoint); }

// The element under the point wins. If there is none, the selection stands in for it, but only
// when exactly one top-level element is selected; with none or several, nothing opens.
void TEditor::EditElementProperties(const TPoint& P)
{
    const QPoint w = mapFromGlobal(QPoint(P.X, P.Y));
    // The hit test takes points of the visible area: a widget x of 500 with the sheet scrolled by
    // 200 becomes 300.
    const TPoint q(w.x() - HostScrollX(), w.y() - HostScrollY());
    TElement* e = ElementAt(q);
    if (!e) {
        TElement* only = nullptr;
        int selected = 0;
        // The count runs on past the first hit, so with three selected elements it ends at 3 and
        // the test below rejects the pointer kept from the first.
        for (const auto& x : Elements)
            if (x->Selected && ++selected == 1) only = x.get();
        if (selected != 1) return;
        e = only;
    }
    if (e->TypeCode == etGruppe) {
        PrepareCanvas();
        // A group has no dialog of its own, so the member under the point is edited. This also
        // holds for a group found through the selection: if the point misses its members, nothing
        // opens.
        e = static_cast<TGruppe*>(e)->ElementAt(ActiveCanvas(), q.X, q.Y);
        if (!e) return;
    }
    OpenPropertiesDialog(e);
}

// The handler is chosen by TypeCode, and the casts rely on that code matching the object's real
// class. A new element type lands in the outline and fill dialog unless it gets a case here.
void TEditor::OpenPropertiesDialog(TElement* E)
{
    EraseDragFeedback();
    switch (E->TypeCode) {
    case etLinie:
    case etPolyline:
    case etBezier: EditLineProperties(E); break;
    case etText: EditTextProperties(static_cast<TText*>(E)); break;
    case etBauteil: EditComponentProperties(static_cast<TBauteil*>(E)); break;
    case etPixelBitmap: ReplaceBitmap(static_cast<TPixelBitmap*>(E)); break;
    case etTextRect: EditTextRectProperties(static_cast<TTextRect*>(E)); break;
    case etKontakt: EditContactProperties(static_cast<TKontakt*>(E)); break;
    case etGruppe: break;   // never itself: its member is edited
    default: EditOutlineAndFill(E); break;
    }
}

// Cancelling returns before PushUndo, so it leaves neither a change nor an undo step. The other
// dialog handlers here keep the same order.
void TEditor::EditOutlineAndFill(TElement* E)
{
    TLuFDlg d(this);
    d.LoadFromElement(*E);
    if (TDialogService::Execute(d) != mrOk) return;
    PushUndo();
    // The area is marked before and after saving, because a new line width can change how much of
    // the sheet the element covers.
    InvalidateElement(E);
    d.SaveToElement(*E);
    InvalidateElement(E);
    ApplyStyleToSelection(Elements, E);
    UpdateNow();
}

void TEditor::EditLineProperties(TElement* E)
{
    TLineDlg d(this);
    d.LoadFromElement(*E);
    if (TDialogService::Execute(d) != mrOk) return;
    PushUndo();
    // Handles and frame come off while the element still has its old look, and go back only after
    // UpdateNow has painted the new one.
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    InvalidateElement(E);
    d.SaveToElement(*E);
    InvalidateElement(E);
    ApplyStyleToSelection(Elements, E);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

// Contacts come through here too, from EditContactText. The dialog object is shared between calls,
// so its fields and the enabled state of the text box must be set every time.
void TEditor::EditTextProperties(TText* E)
{
    TTextDlg& d = TextDlg();
    d.LoadFromElement(E);
    // An undeletable text keeps its wording while its other settings stay editable;
    // EditContactText relies on this.
    d.E_Text->setEnabled(!E->Undeletable);
    if (TDialogService::Execute(d) != mrOk) return;
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    InvalidateElement(E);
    d.SaveToElement(E);
    // Set before the second InvalidateElement, so that the area marked there belongs to the new
    // text and font rather than the old outline.
    E->OutlineDirty = 1;
    ApplyStyleToSelection(Elements, E);
    InvalidateElement(E);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

// With a text block as source, the style copy reaches neither lines nor texts and contacts, only
// the remaining element kinds.
void TEditor::EditTextRectProperties(TTextRect* E)
{
    TTextRectDlg& d = TextRectDlg();
    d.LoadFromElement(E);
    if (TDialogService::Execute(d) != mrOk) return;
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    InvalidateElement(E);
    d.SaveToElement(E);
    InvalidateElement(E);
    ApplyStyleToSelection(Elements, E);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

TOpenFileRequest TEditor::PictureOpenRequest()
{
    TOpenFileRequest r;
    r.Filter = QStringLiteral("Bitmaps (*.BMP;*.JPG)|*.BMP;*.JPG;*.JPEG");
    r.DefaultExt = QStringLiteral("*.BMP");
    // A remembered folder may have been removed since; then InitialDir is left unset.
    if (!BitmapDir.isEmpty() && QDir(BitmapDir).exists()) r.InitialDir = BitmapDir;
    return r;
}

void TEditor::ReplaceBitmap(TPixelBitmap* E)
{
    const QString name = TDialogService::OpenFileName(PictureOpenRequest(), this);
    if (name.isEmpty()) return;
    // The state before is taken first and recorded only once the new
    // picture has loaded: a file that fails leaves the element and the
    // undo history as they were.
    BeginChange();
    // The old rectangle has to be measured before LoadFromFile alters the element, since it is
    // needed further down to repaint the place the old picture covered.
    const TRect before = [&] {
        PrepareCanvas();
        TRect d;
        E->GetDeviceRect(ActiveCanvas(), d);
        return d;
    }();
    if (!E->LoadFromFile(name, E->Corners[0])) {
        // Drops the state BeginChange took, as no undo step will use it.
        ChangeSnapshot->Clear();
        return;
    }
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    InvalidateDeviceRect(before);
    // Remembered only after a successful load, so a file that fails does not move the starting
    // folder of the next request.
    BitmapDir = QFileInfo(name).absolutePath();
    InvalidateElement(E);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

// The font button opens a second dialog on top of this one. A font confirmed there is saved with
// its own undo step, independent of how this dialog ends.
void TEditor::EditContactProperties(TKontakt* E)
{
    TKontaktDlg d(this);
    // The handler holds the dialog by reference, which is valid because it can run only while the
    // local d exists.
    d.OnFontClick = [this, &d] { EditContactText(d); };
    d.Kontakt = E;
    d.E_Name->setText(AnsiToQString(E->PinName));
    // While the component editor shows the pin's name in its place, the
    // pin's text waits in PinText; elsewhere the pin's own text is edited.
    d.E_Text->setText(AnsiToQString(RefMarkerShown ? E->PinText : E->Text()));
    if (TDialogService::Execute(d) != mrOk) return;
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    InvalidateElement(E);
    E->PinName = d.PinName();
    if (RefMarkerShown) {
        // Font, height and alignment are passed back unchanged, so only the wording is replaced.
        // The visible text here is the pin's name; the real text goes to PinText.
        E->SetTextFont(E->PinName, E->Font, Round(E->GetHeight()), E->RightAligned != 0);
        E->PinText = d.PinText();
    } else {
        E->SetTextFont(d.PinText(), E->Font, Round(E->GetHeight()), E->RightAligned != 0);
    }
    InvalidateElement(E);
    ApplyStyleToSelection(Elements, E);
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
}

// Borrows the Undeletable flag to make EditTextProperties lock the text box, so that only the look
// of the pin's text can be edited from here. The flag is cleared once that dialog has closed.
void TEditor::EditContactText(TKontaktDlg& Dialog)
{
    TKontakt* p = Dialog.Kontakt;
    if (!p) return;
    p->Undeletable = 1;
    EditTextProperties(p);
    p->Undeletable = 0;
}

// The areas the style copy changes. A copy onto thousands of selected
// elements would build a region of thousands of rectangles, which costs far
// more than repainting a little more: past a handful the bounding rectangle
// stands for them.
class TStyleDamage {
public:
    // The canvas is prepared once here, because each Add measures on ActiveCanvas.
    explicit TStyleDamage(TSheet& S) : FSheet(S) { FSheet.PrepareCanvas(); }
    // Nothing is marked for repainting until the object goes out of scope, so that must happen
    // before the caller's UpdateNow.
    ~TStyleDamage()
    {
        if (FRects.size() <= kSeparate) {
            for (const TRect& r : FRects) FSheet.InvalidateDeviceRect(r);
        } else {
            FSheet.InvalidateDeviceRect(FBounds);
        }
    }
    // CopyStyle calls this before and after changing an element, so that both its old and its new
    // extent are repainted.
    void Add(TElement* E)
    {
        TRect r, n;
        E->GetDeviceRect(FSheet.ActiveCanvas(), r);
        // The minimum and maximum below need left and right, top and bottom in order.
        NormalizeRect(r, n);
        if (FRects.empty()) FBounds = n;
        else FBounds = TRect(std::min(FBounds.Left, n.Left), std::min(FBounds.Top, n.Top),
                             std::max(FBounds.Right, n.Right), std::max(FBounds.Bottom, n.Bottom));
        // The list grows to 33 entries at most. Its size alone then tells the destructor to use
        // FBounds, which goes on growing with each call.
        if (FRects.size() <= kSeparate) FRects.push_back(n);
        else FRects.resize(kSeparate + 1);
    }

private:
    // Two rectangles per changed element: 16 elements still repaint separately, the 17th switches
    // to the bounding rectangle.
    static constexpr size_t kSeparate = 32;
    TSheet& FSheet;
    std::vector<TRect> FRects;
    TRect FBounds;
};

// The damage object lives exactly as long as this call, so its areas are marked when it returns.
void TEditor::ApplyStyleToSelection(TElementList& List, TElement* Source)
{
    TStyleDamage damage(*this);
    CopyStyle(List, Source, damage);
}

// What is copied depends on both type codes: lines take from lines, texts and contacts from each
// other. Groups are searched recursively, with the Selected test applied to each child as well.
void TEditor::CopyStyle(TElementList& List, TElement* Source, TStyleDamage& Damage)
{
    const Byte st = Source->TypeCode;
    for (auto& item : List) {
        TElement* t = item.get();
        if (!t->Selected) continue;
        const Byte tt = t->TypeCode;
        if (IsLineKind(tt)) {
            if (!IsLineKind(st)) continue;
            Damage.Add(t);
            CopyPenAndFill(*t, *Source);
            TLineStyle* to = LineStyleOf(*t);
            const TLineStyle* from = LineStyleOf(*Source);
            // Arrow and end styles pass only between equal kinds: a Bezier curve gives a polyline
            // its pen and fill but not its line ends.
            if (to && from && tt == st) {
                // The second colour stays each line's own.
                to->Zweifarbig = from->Zweifarbig;
                to->StartStyle = from->StartStyle;
                to->EndStyle = from->EndStyle;
                to->PfeilGroesse = from->PfeilGroesse;
            }
            Damage.Add(t);
        } else if (tt == etText || tt == etKontakt) {
            if (st != etText && st != etKontakt) continue;
            if (t == Source) continue;
            auto* text = static_cast<TText*>(t);
            const auto* s = static_cast<const TText*>(Source);
            Damage.Add(t);
            // The target's own text is handed back in, so only font, height and alignment come
            // from the source.
            text->SetTextFont(text->Text(), s->Font, Round(s->GetHeight()), s->RightAligned != 0);
            text->OutlineDirty = 1;
            Damage.Add(t);
        } else if (tt == etGruppe) {
            CopyStyle(static_cast<TGruppe*>(t)->Children, Source, Damage);
        } else {
            // Lines do pass their pen and fill on to shapes here, although the branch for lines
            // above refuses shapes as a source.
            if (st == etText) continue;
            Damage.Add(t);
            CopyPenAndFill(*t, *Source);
            t->NoLine = Source->NoLine;
            t->NoFill = Source->NoFill;
            Damage.Add(t);
        }
    }
}

// Cancelling keeps the three settings. They belong to the editor and not to an element, so no undo
// step is taken.
void TEditor::GridDialog()
{
    TRasterDlg d(this);
    d.SE_Raster->setValue(GridSize);
    d.CB_RasterSichtbar->setChecked(GridVisible != 0);
    d.CB_Kontrast->setChecked(ContrastGrid != 0);
    if (TDialogService::Execute(d) != mrOk) return;
    GridSize = d.SE_Raster->value();
    GridVisible = d.CB_RasterSichtbar->isChecked() ? 1 : 0;
    ContrastGrid = d.CB_Kontrast->isChecked() ? 1 : 0;
    EraseDragFeedback();
    const TSize c = ClientSize();
    // The grid can cover the whole view, so all of the visible area is repainted.
    InvalidateDeviceRect(TRect(0, 0, c.cx, c.cy));
    UpdateNow();
}

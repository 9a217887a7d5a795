// The tool panel's size fields: they hold the values new objects are made
// with and edit the selected objects (one undo step per stay of the focus
// in a field); the pad-shape menu, through-plating, highlighting of the
// fields that apply to the selection, and the panel's width.
#include "layout/app/CommandState.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/board/SelectionEdits.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace mobrik {

namespace {

// The keyboard focus sits on the field's inner editor, so that is what gets compared. Without the
// null test a field with no editor would count as focused whenever no widget has the focus.
bool HasFocus(const TLaySpinEdit* F) { return F->Edit() && QApplication::focusWidget() == F->Edit(); }

// While code shows values, the fields' change handlers only take them over.
struct TShowing {
    // A counter rather than a flag, so that showings can nest: when an inner one ends, the count
    // stays above zero until the outermost is done.
    int& Count;
    explicit TShowing(int& C) : Count(C) { ++Count; }
    ~TShowing() { --Count; }
};

// The hover highlighting of the tool buttons and the panel's width follow
// events of other widgets.
class TToolPanelEvents : public QObject {
public:
    // The form is the QObject parent and deletes the filter with itself, so FForm stays valid for
    // the filter's whole life.
    TToolPanelEvents(TForm1& F) : QObject(&F), FForm(F) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Enter) {
            if (Watched == FForm.SB_Line) FForm.SB_LineMouseEnter();
            else if (Watched == FForm.SB_Circle) FForm.SB_CircleMouseEnter();
            else if (Watched == FForm.SB_SMDPad) FForm.SB_SMDPadMouseEnter();
        } else if (Event->type() == QEvent::Leave) {
            // All three buttons share one leave handler, which isn't told which of them was left.
            if (Watched == FForm.SB_Line || Watched == FForm.SB_Circle || Watched == FForm.SB_SMDPad)
                FForm.SB_LineMouseExit();
        } else if (Event->type() == QEvent::Resize && FForm.Tool_ScrollBox &&
                   Watched == FForm.Tool_ScrollBox->viewport()) {
            FForm.Tool_ScrollBoxResize();
        }
        // The events are only observed. Returning true would swallow them, and the widgets would
        // miss their own hover drawing and resizing.
        return false;
    }

private:
    TForm1& FForm;
};

} // namespace

// The :: selects the free function; the member of the same name would otherwise hide it.
bool TForm1::SelectionHasWidthObject() const { return ::SelectionHasWidthObject(Doc); }
bool TForm1::SelectionHasPadOrRing() const { return ::SelectionHasPadOrRing(Doc); }
bool TForm1::SelectionHasPad() const { return ::SelectionHasPad(Doc); }
bool TForm1::SelectionHasSmd() const { return ::SelectionHasSmd(Doc); }

// Passes a full set of the current tool values along with a code for the one that changed: 1 track
// width, 2 outer radius, 3 drill radius, 4 pad shape, 5 plating, 7 and 8 SMD width and height.
// Callers must first store the new value in its member and take any undo snapshot, as neither
// happens here.
void TForm1::ApplyToSelection(Byte Code)
{
    TToolValues v;
    v.TrackWidth = Doc.TrackWidth;
    v.PadOuterRadius = PadOuterRadius;
    v.PadDrillRadius = PadDrillRadius;
    v.PadForm = Doc.PadForm;
    v.Plated = Durchkontaktierung1 && Durchkontaktierung1->isChecked();
    v.SmdWidth = SmdWidth;
    v.SmdHeight = SmdHeight;
    ::ApplyToSelection(Doc, Code, v);
    PaintBox1->UpdateNow();
}

void TForm1::HighlightEdit(TLaySpinEdit* Field, bool On)
{
    if (!Field) return;
    Field->SetEditBKColor(On ? 0x0000FF : 0);
    Field->SetEditTextColor(On ? 0xFFFFFF : 0x00FFFF);
}

void TForm1::ToolPanelFollowSelection(const TCommandState& S)
{
    HighlightEdit(SE_Breite, S.WidthSelected);
    HighlightEdit(SE_Aussen, S.PadSelected);
    HighlightEdit(SE_Innen, S.PadSelected);
    HighlightEdit(SE_SMDPad_X, S.SmdSelected);
    HighlightEdit(SE_SMDPad_Y, S.SmdSelected);
    HighlightEdit(SE_FreistanzOffset, S.NonKeepOutSelected && GroundPlaneOn(Doc.ActiveLayer));
    // With nothing selected the fields return to the saved values, which the change handlers
    // record only while their field has the focus. Thus the values of a selected object don't
    // linger as defaults for new ones. The setters below hold the change handlers back, so this
    // restoring neither edits objects nor adjusts drill against pad.
    if (S.AnySelected || !SE_Breite) return;
    SetTrackWidth(SavedTrackWidth);
    SetPadDrill(SavedDrillDiameter);
    SetPadOuter(SavedOuterDiameter);
    SetSmdX(SavedSmdWidth);
    SetSmdY(SavedSmdHeight);
}

// ---------------------------------------------------------------- showing values

void TForm1::SetTrackWidth(std::int32_t W)
{
    // W is in hundredths of the shown unit: 130 shows as 1.30. The member is taken from W itself
    // and not read back from the field, so a value the field rounds stays exact here.
    Doc.TrackWidth = W;
    TShowing s(ShowingToolValues);
    SE_Breite->SetValue(static_cast<float>(W / 100.0));
}

void TForm1::SetPadOuter(std::int32_t D)
{
    // The parameter is a diameter but the member holds a radius: D = 180 gives radius 90 and shows
    // 1.80.
    PadOuterRadius = Round(D / 2.0);
    TShowing s(ShowingToolValues);
    SE_Aussen->SetValue(static_cast<float>(D / 100.0));
}

void TForm1::SetPadDrill(std::int32_t D)
{
    PadDrillRadius = Round(D / 2.0);
    TShowing s(ShowingToolValues);
    SE_Innen->SetValue(static_cast<float>(D / 100.0));
}

void TForm1::SetSmdX(std::int32_t W)
{
    SmdWidth = W;
    TShowing s(ShowingToolValues);
    SE_SMDPad_X->SetValue(static_cast<float>(W / 100.0));
}

void TForm1::SetSmdY(std::int32_t H)
{
    SmdHeight = H;
    TShowing s(ShowingToolValues);
    SE_SMDPad_Y->SetValue(static_cast<float>(H / 100.0));
}

QIcon TForm1::PadShapePicture(int Index) const
{
    // Index may be -1 or past the loaded pictures; the result is then an empty icon instead of a
    // read outside the list.
    if (Index < 0 || Index >= static_cast<int>(IL_LAForms.size())) return QIcon();
    return QIcon(IL_LAForms[static_cast<size_t>(Index)]);
}

void TForm1::SetPadShape(int S)
{
    // Shapes count from 1, so 0 means no shape and leaves document and button as they are.
    if (S == 0) return;
    Doc.PadForm = static_cast<Byte>(S);
    const bool plated = Durchkontaktierung1 && Durchkontaktierung1->isChecked();
    if (!SB_Circle) return;
    // The pictures come in two runs of nine, unplated at 0 to 8 and plated at 9 to 17. Shape 3
    // uses picture 2 unplated and 11 plated.
    const int index = plated ? S + 8 : S - 1;
    SB_Circle->setProperty("ImageIndex", index);
    SB_Circle->setIcon(PadShapePicture(index));
}

// Moves the menu's pictures to the other run of nine relative to where they are now, 2 to 11 and
// back to 2. It must therefore run exactly once per change of the plating state; a second call
// without a toggle would move 11 on to 20.
void TForm1::ShiftPadShapeImages()
{
    if (!LAForm_Popup) return;
    const bool plated = Durchkontaktierung1 && Durchkontaktierung1->isChecked();
    for (QAction* a : LAForm_Popup->actions()) {
        const int index = a->property("ImageIndex").toInt();
        if (index < 0 || a->isSeparator() || a == Durchkontaktierung1) continue;
        const int shifted = plated ? index + 9 : index - 9;
        a->setProperty("ImageIndex", shifted);
        a->setIcon(PadShapePicture(shifted));
    }
}

// ---------------------------------------------------------------- the fields' events

void TForm1::SE_Enter() { ToolEditPending = 1; }

namespace {

// Steps 1, 2 and 4 of a field's change around its own conversion: one undo
// snapshot per stay of the focus, and only when a concerned selected object
// really changes.
template <class Convert, class Guard, class Apply>
void FieldChanged(TForm1& F, TLaySpinEdit* Field, std::int32_t Current, Convert ToValue, Guard Concerned, Apply Run)
{
    // Ends here for values set by the setters above: they have already stored the member, and
    // applying them would edit the selection.
    if (F.ShowingToolValues) return;
    const std::int32_t v = ToValue(Field->GetValue());
    // The snapshot must precede Run, which changes the objects. Going from 1.30 to 1.50 in the
    // track field compares 150 with 130 and saves once; the next keystroke finds ToolEditPending
    // cleared and joins the same undo step. An unchanged value leaves the flag set for a later
    // real change.
    if (F.ToolEditPending && v != Current && Concerned()) {
        F.ToolEditPending = 0;
        F.Doc.SaveUndo();
    }
    // Run is called even without a selection, since the value also serves new objects.
    Run(v, HasFocus(Field));
}

// The product is formed in double and rounded, so 1.3f, slightly below 1.3, still gives 130 and
// not 129.
std::int32_t Hundredths(float V) { return Round(V * 100.0); }
// Turns a shown diameter into a radius in hundredths: 1.80 gives 90.
std::int32_t Fiftieths(float V) { return Round(V * 50.0); }

} // namespace

void TForm1::SE_BreiteChange()
{
    FieldChanged(
        *this, SE_Breite, Doc.TrackWidth, Hundredths, [this] { return SelectionHasWidthObject(); },
        [this](std::int32_t V, bool Focus) {
            Doc.TrackWidth = V;
            ApplyToSelection(1);
            // Only a value entered with the focus in the field becomes the one restored when the
            // selection empties.
            if (Focus) SavedTrackWidth = Doc.TrackWidth;
        });
}

void TForm1::SE_AussenChange()
{
    FieldChanged(
        *this, SE_Aussen, PadOuterRadius, Fiftieths, [this] { return SelectionHasPadOrRing(); },
        [this](std::int32_t V, bool Focus) {
            // Stored before the drill field is touched: if that field's handler runs in turn, it
            // finds the pad already as large as the drill and doesn't set this field again.
            // SetValue is used without TShowing, so that handler isn't held back from updating
            // PadDrillRadius.
            PadOuterRadius = V;
            // The drill never stays larger than the pad.
            if (PadDrillRadius > PadOuterRadius) SE_Innen->SetValue(SE_Aussen->GetValue());
            ApplyToSelection(2);
            // Both diameters are saved, because the drill may have been pulled along with the pad.
            if (Focus) {
                SavedDrillDiameter = 2 * PadDrillRadius;
                SavedOuterDiameter = 2 * PadOuterRadius;
            }
        });
}

void TForm1::SE_InnenChange()
{
    FieldChanged(
        *this, SE_Innen, PadDrillRadius, Fiftieths, [this] { return SelectionHasPadOrRing(); },
        [this](std::int32_t V, bool Focus) {
            PadDrillRadius = V;
            // The mirror case, where the pad grows with the drill: a drill of 2.00 gives radius
            // 100, and with a pad radius of 90 the outer field is set to 2.00 too.
            if (PadOuterRadius < PadDrillRadius) SE_Aussen->SetValue(SE_Innen->GetValue());
            ApplyToSelection(3);
            if (Focus) {
                SavedDrillDiameter = 2 * PadDrillRadius;
                SavedOuterDiameter = 2 * PadOuterRadius;
            }
        });
}

void TForm1::SE_SMDPad_XChange()
{
    FieldChanged(
        *this, SE_SMDPad_X, SmdWidth, Hundredths, [this] { return SelectionHasSmd(); },
        [this](std::int32_t V, bool Focus) {
            SmdWidth = V;
            ApplyToSelection(7);
            // Both sizes are saved as a pair, so the height current at that moment becomes a
            // restored value along with the typed width.
            if (Focus) {
                SavedSmdWidth = SmdWidth;
                SavedSmdHeight = SmdHeight;
            }
        });
}

void TForm1::SE_SMDPad_YChange()
{
    FieldChanged(
        *this, SE_SMDPad_Y, SmdHeight, Hundredths, [this] { return SelectionHasSmd(); },
        [this](std::int32_t V, bool Focus) {
            SmdHeight = V;
            ApplyToSelection(8);
            if (Focus) {
                SavedSmdWidth = SmdWidth;
                SavedSmdHeight = SmdHeight;
            }
        });
}

// ---------------------------------------------------------------- pad shape and through-plating

void TForm1::LAForm_PopupClick(QAction* Item)
{
    // The snapshot comes first because SetPadShape already writes the new shape into the document.
    if (SelectionHasPad()) Doc.SaveUndo();
    SetPadShape(Tag(Item));
    ApplyToSelection(4);
}

void TForm1::Durchkontaktierung1Click()
{
    // The action's own toggle already happened when it was triggered.
    if (SelectionHasPad()) Doc.SaveUndo();
    // The shape stays the same; the call only gives the button the picture for the new plating
    // state.
    SetPadShape(Doc.PadForm);
    ShiftPadShapeImages();
    ApplyToSelection(5);
}

// ---------------------------------------------------------------- hover and width

void TForm1::SB_LineMouseEnter() { HighlightEdit(SE_Breite, true); }

void TForm1::SB_CircleMouseEnter()
{
    HighlightEdit(SE_Innen, true);
    HighlightEdit(SE_Aussen, true);
}

void TForm1::SB_SMDPadMouseEnter()
{
    HighlightEdit(SE_SMDPad_X, true);
    HighlightEdit(SE_SMDPad_Y, true);
}

void TForm1::Tool_ScrollBoxResize()
{
    if (!Tool_ScrollBox || !ToolPanel) return;
    // A scroll bar is needed when the panel's content is taller than the box shows.
    const QWidget* content = Tool_ScrollBox->widget();
    // Only heights are compared, so the width changes below don't alter the outcome by themselves.
    // That matters because they can resize the viewport, which calls this method again; the repeat
    // then sets the same widths.
    const bool needsBar = content && Tool_ScrollBox->viewport()->height() < content->minimumSizeHint().height();
    if (needsBar) {
        // A panel already 113 or wider has room for the bar and is left alone.
        if (ToolPanel->width() < 113) {
            ToolPanel->setFixedWidth(109);
            Tool_ScrollBox->setFixedWidth(ToolPanel->width());
        }
    } else {
        ToolPanel->setFixedWidth(93);
    }
}

// Call it once, after the five size fields exist, as they are used without a null test, unlike the
// menu, buttons and scroll box. A second call would connect the menu actions twice, and each click
// would then apply and save undo twice.
void TForm1::ConnectToolPanel()
{
    // The text a field showed when it was entered: leaving it unchanged
    // applies nothing, so a shown value the field rounds (a 0.49 mm track)
    // never reaches the selection by a mere visit.
    for (TLaySpinEdit* f : {SE_Breite, SE_Aussen, SE_Innen, SE_SMDPad_X, SE_SMDPad_Y})
        f->OnEditEnter = [this](TLaySpinEdit* Sender) {
            Sender->setProperty("EnterText", Sender->Text());
            SE_Enter();
        };
    const std::pair<TLaySpinEdit*, void (TForm1::*)()> changes[] = {
        {SE_Breite, &TForm1::SE_BreiteChange},     {SE_Aussen, &TForm1::SE_AussenChange},
        {SE_Innen, &TForm1::SE_InnenChange},       {SE_SMDPad_X, &TForm1::SE_SMDPad_XChange},
        {SE_SMDPad_Y, &TForm1::SE_SMDPad_YChange},
    };
    for (const auto& [field, handler] : changes) {
        // The handler is copied into h because a structured binding can't be captured directly
        // before C++20; the copy also outlives the local table.
        field->OnEditChange = [this, h = handler](TLaySpinEdit*) { (this->*h)(); };
        // Leaving runs the change once more, then the stay is over.
        field->OnEditExit = [this, h = handler](TLaySpinEdit* Sender) {
            if (Sender->Text() != Sender->property("EnterText").toString()) (this->*h)();
            ToolEditPending = 0;
        };
    }
    if (LAForm_Popup) {
        for (QAction* a : LAForm_Popup->actions()) {
            const int t = Tag(a);
            const bool shape = !a->isSeparator() && a != Durchkontaktierung1 && t >= 1 && t <= 9;
            // Tags 1 to 9 map to pictures 0 to 8. The -1 marks entries without a pad picture,
            // which ShiftPadShapeImages skips.
            a->setProperty("ImageIndex", shape ? t - 1 : -1);
            if (shape) {
                a->setIcon(PadShapePicture(t - 1));
                connect(a, &QAction::triggered, this, [this, a] { LAForm_PopupClick(a); });
            }
        }
    }
    if (Durchkontaktierung1)
        connect(Durchkontaktierung1, &QAction::triggered, this, [this] { Durchkontaktierung1Click(); });
    auto* events = new TToolPanelEvents(*this);
    for (QWidget* w : {static_cast<QWidget*>(SB_Line), static_cast<QWidget*>(SB_Circle),
                       static_cast<QWidget*>(SB_SMDPad)})
        if (w) w->installEventFilter(events);
    if (Tool_ScrollBox) Tool_ScrollBox->viewport()->installEventFilter(events);
    SetPadShape(Doc.PadForm);
}

} // namespace mobrik

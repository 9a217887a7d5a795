/*
 * Edits one component on the sheet of a separate window. LoadComponent puts a shifted copy of the
 * drawing there, with pins showing their names and two placeholder texts standing in for the
 * labels; after the modal run either StoreComponent writes the sheet back or RestoreComponent
 * rereads the old bytes. Both depend on what the load recorded: Shift, Original and the FLoaded
 * values. Pin texts are not part of the element stream, so FPinTexts holds them beside the sheet.
 * LibraryCopyMode is state shared with the stream code and is set around the reads, then reset
 * when the run ends.
 */
#include "schematic/app/BauteilEditor.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Overlays.h"
#include "schematic/objects/Text.h"

#include "shared/widgets/TabSet.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <string>

namespace tavlo {

std::function<int(TBauteilEditor& Editor)> TBauteilEditor::ModalHandler;

AnsiString DesignatorPlaceholder() { return Language == 0 ? "[Bez]" : "[ID]"; }

namespace {

// Goes by the text in the current language, because the Undeletable mark itself is lost whenever
// elements pass through a stream.
bool IsPlaceholderText(const AnsiString& S) { return S == ValuePlaceholder() || S == DesignatorPlaceholder(); }

// Replaces the string but keeps font and alignment. The height passes through Round, so a text
// with a fractional height can change its size slightly; unchanged drawings are therefore not sent
// back through here.
void SetKeepingLayout(TText& T, const AnsiString& S)
{
    T.SetTextFont(S, T.Font, Round(T.GetHeight()), T.RightAligned != 0);
}

// LibraryCopyMode for reading the component's drawing: placeholders of a
// library entry stay as written.
Byte ReadMode(const TBauteil& K) { return K.Highlighted ? 2 : 1; }

// Puts LibraryCopyMode back however the run ends.
struct TCopyModeGuard {
    ~TCopyModeGuard() { LibraryCopyMode = 0; }
};

} // namespace

TBauteilEditor::TBauteilEditor(QWidget* Parent) : TForm1(true, Parent)
{
    // Null if the window came up without a sheet. The constructor and destructor allow for that,
    // but LoadComponent and the methods after it need a sheet.
    EditorSheet = Sheets.empty() ? nullptr : Sheets.front();
    // The main window keeps its sheet hidden until its start-up timer has
    // fitted it; this window has no start-up and shows its sheet at once.
    FirstShow = 0;
    RefMarker = std::make_unique<TRPos>();
    if (EditorSheet) EditorSheet->RefMarker = RefMarker.get();

    // What has no place in the editing of one component.
    for (QMenu* m : {Datei1, Blatt1, Optionen1, Optionen2, Bauteil1, Einstellungen1, Hilfe1})
        m->menuAction()->setVisible(false);
    for (QAction* a : {Bauteilesuchen1, Bauteilenumerieren1, Stcklisteerstellen1, Kontaktlisteerstellen1,
                       Linklisteerstellen1})
        a->setVisible(false);
    // A tool bar shows its buttons through their actions.
    for (QToolButton* b : {TB_Neu, TB_Open, TB_Save, TB_Print, TB_AutoNum, TB_SList, TB_Suche})
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == b) a->setVisible(false);
    Splitter1->hide();
    Blatt_Tabs->hide();
    Bibo_panel->hide();

    TB_Kontakt = Named(new QToolButton(TB_Modus), "TB_Kontakt");
    TB_Kontakt->setText(QStringLiteral("K"));
    TB_Modus->addWidget(TB_Kontakt);
    TB_Cancel = Named(new QToolButton(ToolBar1), "TB_Cancel");
    TB_OK = Named(new QToolButton(ToolBar1), "TB_OK");
    TB_Cancel->setText(QStringLiteral("X"));
    TB_OK->setText(QStringLiteral("OK"));
    // OK goes in front of the first action and becomes action 0; Cancel then goes in front of
    // action 1. The bar so begins with OK, Cancel and then the window's own buttons.
    ToolBar1->insertWidget(ToolBar1->actions().value(0), TB_OK);
    ToolBar1->insertWidget(ToolBar1->actions().value(1), TB_Cancel);
    BauteilEditor1 = new QMenu(this);
    BauteilEditor1->setObjectName(QStringLiteral("BauteilEditor1"));
    MainMenu1->insertMenu(MainMenu1->actions().value(0), BauteilEditor1);
    Beenden2 = BauteilEditor1->addAction(QString());
    Beenden2->setObjectName(QStringLiteral("Beenden2"));
    Abbrechen1 = BauteilEditor1->addAction(QString());
    Abbrechen1->setObjectName(QStringLiteral("Abbrechen1"));

    connect(TB_Kontakt, &QToolButton::clicked, this, [this] { TB_KontaktClick(); });
    connect(TB_OK, &QToolButton::clicked, this, [this] { TB_OKClick(); });
    connect(TB_Cancel, &QToolButton::clicked, this, [this] { TB_CancelClick(); });
    connect(Beenden2, &QAction::triggered, this, [this] { TB_OKClick(); });
    connect(Abbrechen1, &QAction::triggered, this, [this] { TB_CancelClick(); });
    // After the window's own undo and redo, which rebuild the sheet.
    for (QAction* a : {Undo, Redo}) connect(a, &QAction::triggered, this, [this] { MarkPlaceholderLabels(); });
    for (QToolButton* b : {TB_Undo, TB_Redo})
        connect(b, &QToolButton::clicked, this, [this] { MarkPlaceholderLabels(); });
    SetLanguageCaptions();
    // Its own buttons, like the window's, never take the keyboard.
    ToolButtonsTakeNoFocus();
}

TBauteilEditor::~TBauteilEditor()
{
    // The sheet holds a plain pointer to the marker, which this window owns. It is taken back
    // here, before the unique_ptr member frees the marker.
    if (EditorSheet) {
        EditorSheet->RefMarker = nullptr;
        EditorSheet->RefMarkerShown = 0;
    }
}

void TBauteilEditor::SetLanguageCaptions()
{
    setWindowTitle(Lang3("Bauteileditor", "Component editor", "Editeur composants"));
    TB_OK->setToolTip(QStringLiteral("OK"));
    TB_Cancel->setToolTip(Lang3("Abbruch", "Cancel", "Annuler"));
    TB_Kontakt->setToolTip(Lang3("Kontakt", "Contact", "Contact"));
    BauteilEditor1->setTitle(Lang3("&Bauteileditor", "&Component editor", "&Editeur composants"));
    Abbrechen1->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
    Beenden2->setText(Lang3("Speichern und &Beenden", "&Save and Close", "&Sauvegarder et Fermer"));
}

// Makes a text with the label's corners, font and alignment, exchanges its string for the
// placeholder and moves it to the sheet's coordinates. The sheet owns the result; the returned
// pointer is good only until the element list is rebuilt or the text removed.
TText* TBauteilEditor::AddPlaceholder(const TText& Label, const AnsiString& Text)
{
    auto t = std::make_unique<TText>();
    EditorSheet->InstallHooks(t.get());
    t->Corners = Label.Corners;
    t->Font = Label.Font;
    t->RightAligned = Label.RightAligned;
    t->OutlineDirty = 1;
    t->SetText(Label.DisplayText);
    SetKeepingLayout(*t, Text);
    t->Undeletable = 1;
    t->MoveBy(Shift);
    TText* raw = t.get();
    EditorSheet->Elements.push_back(std::move(t));
    return raw;
}

// The drawing as bytes for comparing, without the placeholders: moving a label alone does not
// count as a change of the drawing. Pin texts are missing from these bytes, which is why PinTexts
// is compared as well.
QByteArray TBauteilEditor::DrawingBytes()
{
    TMemoryStream s;
    WriteElementList(s, EditorSheet->Elements, [](const TElement& E) { return E.Undeletable == 0; });
    return s.Data().left(static_cast<qsizetype>(s.Size()));
}

std::vector<AnsiString> TBauteilEditor::PinTexts()
{
    std::vector<AnsiString> r;
    for (TKontakt* p : CollectKontakte(EditorSheet->Elements)) r.push_back(p->PinText);
    return r;
}

void TBauteilEditor::LoadComponent(TBauteil& K)
{
    TEditor& e = *EditorSheet;
    CurrentSheet = EditorSheet;
    e.GridSize = K.EditorGrid > 0 ? K.EditorGrid : 10;
    UpdateGridLabel(0);
    e.RefMarkerShown = 1;

    // The bounds are measured with this flag set, and its former value is put back afterwards
    // because other code shares it.
    const Byte savedBounds = ControlPointBounds;
    ControlPointBounds = 1;
    e.PrepareCanvas();
    TFloatRect b;
    K.GetBounds(e.ActiveCanvas(), b);
    ControlPointBounds = savedBounds;
    // Brings the top-left corner of the bounds to (100, 100): bounds that begin at (37, 52) give a
    // shift of (63, 48).
    Shift = TFloatPoint(100 - b.X1, 100 - b.Y1);

    TFloatPoint r;
    K.GetRefPoint(r);
    const double grid = e.GridSize;
    const double rx = static_cast<double>(r.X) + K.RefOffset.X + Shift.X;
    const double ry = static_cast<double>(r.Y) + K.RefOffset.Y + Shift.Y;
    // Half to even, as all rounding of coordinates.
    const double gx = Round(rx / grid) * grid, gy = Round(ry / grid) * grid;
    Shift = TFloatPoint(static_cast<float>(Shift.X + (gx - rx)), static_cast<float>(Shift.Y + (gy - ry)));
    RefMarker->Point = TFloatPoint(static_cast<float>(gx), static_cast<float>(gy));
    RefMarker->PrevPoint = RefMarker->Point;

    // The component itself is never moved: a copy of its drawing is, so
    // that opening the editor and leaving it unchanged keeps every bit.
    Original.Clear();
    K.Symbol->SaveToStream(Original);
    {
        TGruppe shifted;
        Original.SetPosition(0);
        LibraryCopyMode = ReadMode(K);
        shifted.LoadFromStream(Original);
        LibraryCopyMode = 2;
        shifted.MoveBy(Shift);
        Snapshot.Clear();
        shifted.SaveToStream(Snapshot);
    }
    Snapshot.SetPosition(0);

    e.Elements.clear();
    {
        LibraryCopyMode = ReadMode(K);
        e.LoadElements(Snapshot);
        LibraryCopyMode = 2;
    }
    FPinTexts.clear();
    // Each pin's real text is parked in PinText while the pin shows its name. The map keeps the
    // texts by name, so of several pins with one name the last text stays there.
    for (TKontakt* p : CollectKontakte(e.Elements)) {
        p->Frame = 1;
        p->PinText = p->Text();
        FPinTexts[p->PinName] = p->PinText;
        SetKeepingLayout(*p, p->PinName);
    }
    // Taken when the pins already show their names and before the placeholders are added.
    // StoreComponent compares in the same state, so this must not move above the loop.
    FLoadedDrawing = DrawingBytes();
    FLoadedPinTexts = PinTexts();
    e.SheetWidth = 300;
    e.SheetHeight = 300;
    e.PaperColorIndex = 1;
    e.GridColorIndex = 0;

    TText* d = AddPlaceholder(*K.DesignatorLabel, DesignatorPlaceholder());
    TText* v = AddPlaceholder(*K.ValueLabel, ValuePlaceholder());
    FLoadedDesignatorCorners = d->Corners;
    FLoadedValueCorners = v->Corners;
    FLoadedMarker = RefMarker->Point;
    // The loaded state is where undo ends; nobody can step back into the building of the sheet.
    e.ClearUndo();
    // The layout exists before the modal run: size and zoom applied now.
    e.SetZoom(e.Zoom);
}

// Pins with an empty text are skipped: a pin just read from a stream has lost its text and must
// not overwrite the one remembered for its name.
void TBauteilEditor::RememberPinTexts()
{
    for (TKontakt* p : CollectKontakte(EditorSheet->Elements))
        if (!p->PinText.empty()) FPinTexts[p->PinName] = p->PinText;
}

void TBauteilEditor::MarkPlaceholderLabels()
{
    for (auto& e : EditorSheet->Elements)
        if (e->TypeCode == etText && IsPlaceholderText(static_cast<TText&>(*e).Text())) e->Undeletable = 1;
    for (TKontakt* p : CollectKontakte(EditorSheet->Elements)) {
        p->Frame = 1;
        // Only an empty text is filled in, so a text the pin still carries wins over the
        // remembered one. A name missing from the map leaves the pin's text empty.
        if (p->PinText.empty()) {
            const auto it = FPinTexts.find(p->PinName);
            if (it != FPinTexts.end()) p->PinText = it->second;
        }
    }
}

void TBauteilEditor::RemovePlaceholderLabels()
{
    auto& list = EditorSheet->Elements;
    std::erase_if(list, [](const std::unique_ptr<TElement>& E) { return E->Undeletable != 0; });
}

void TBauteilEditor::StoreComponent(TBauteil& K)
{
    TEditor& e = *EditorSheet;
    // Must come first: the comparison leaves out, and the search below finds, the placeholders by
    // their Undeletable mark, which an undo or paste may have dropped.
    MarkPlaceholderLabels();
    // Decided before the loop below gives the pins their real texts back; after it the bytes would
    // differ from the loaded ones even in an untouched drawing.
    const bool unchanged =
        DrawingBytes() == FLoadedDrawing && PinTexts() == FLoadedPinTexts && RefMarker->Point == FLoadedMarker;
    TText *valueHolder = nullptr, *designatorHolder = nullptr;
    const AnsiString valueText = ValuePlaceholder();
    for (auto& x : e.Elements) {
        if (!x->Undeletable) continue;
        auto* t = dynamic_cast<TText*>(x.get());
        if (!t) continue;
        // The value placeholder is known by its text, and another undeletable text counts as the
        // designator. A holder that is not found stays null, and take then leaves that label
        // alone.
        if (t->Text() == valueText) valueHolder = t;
        else designatorHolder = t;
    }
    for (TKontakt* p : CollectKontakte(e.Elements)) {
        const auto it = FPinTexts.find(p->PinName);
        const AnsiString text = !p->PinText.empty() || it == FPinTexts.end() ? p->PinText : it->second;
        SetKeepingLayout(*p, text);
    }
    // A label whose placeholder was neither moved nor restyled is left as
    // it is: moving there and back would round its coordinates, and the
    // dialog's caller sets both label texts anew anyway.
    const auto take = [this](TText& Label, const TText* Holder, const std::array<TFloatPoint, 4>& Loaded) {
        if (!Holder) return;
        if (Holder->Corners == Loaded && Holder->Font == Label.Font && Holder->RightAligned == Label.RightAligned)
            return;
        Label.Corners = Holder->Corners;
        Label.Font = Holder->Font;
        Label.RightAligned = Holder->RightAligned;
        Label.OutlineDirty = 1;
        Label.SetText(Holder->DisplayText);
        Label.MoveBy(TFloatPoint(-Shift.X, -Shift.Y));
    };
    take(*K.DesignatorLabel, designatorHolder, FLoadedDesignatorCorners);
    take(*K.ValueLabel, valueHolder, FLoadedValueCorners);
    // The holders point into the element list, so this waits until both labels are taken over. It
    // also has to precede SaveElements, or the placeholders would end up in the component's
    // drawing.
    RemovePlaceholderLabels();

    if (unchanged) {
        // Nothing of the drawing changed: the component keeps it as it was.
        K.EditorGrid = e.GridSize;
        return;
    }
    K.Symbol->Children.clear();
    Snapshot.Clear();
    e.SaveElements(Snapshot, false);
    Snapshot.SetPosition(0);
    LibraryCopyMode = 2;
    K.Symbol->LoadFromStream(Snapshot);
    TFloatPoint r;
    K.GetRefPoint(r);
    // Marker and drawing are both still in sheet coordinates here, so their difference is free of
    // the shift: a marker at 140 and a reference point at 100 give an offset of 40. Moving the
    // symbol back first would put the offset wrong by Shift.
    K.RefOffset = TFloatPoint(RefMarker->Point.X - r.X, RefMarker->Point.Y - r.Y);
    K.Symbol->MoveBy(TFloatPoint(-Shift.X, -Shift.Y));
    K.EditorGrid = e.GridSize;
}

// Reads the drawing back from the unshifted bytes, in the same mode in which LoadComponent read
// them. Labels, RefOffset and EditorGrid need no restoring, since they are written in
// StoreComponent and not during the load.
void TBauteilEditor::RestoreComponent(TBauteil& K)
{
    K.Symbol->Children.clear();
    Original.SetPosition(0);
    LibraryCopyMode = ReadMode(K);
    K.Symbol->LoadFromStream(Original);
    LibraryCopyMode = 2;
}

void TBauteilEditor::TB_KontaktClick()
{
    TEditor& e = *EditorSheet;
    RememberPinTexts();
    // The number is the count of pins before the new one: on a sheet with three pins the new one
    // is "K3" with the text "3", and the very first is "K0".
    const int n = static_cast<int>(CollectKontakte(e.Elements).size());
    auto p = std::make_unique<TKontakt>();
    e.InstallHooks(p.get());
    const TTextFont font = FromDefaultFont(ContactDefaultFont);
    p->SetTextFont(p->Text(), font, ContactDefaultFont.Height > 0 ? ContactDefaultFont.Height : 1, false);
    p->SetPosition(TFloatPoint(-100, -100));
    p->PinName = (Language == 0 ? "K" : "C") + std::to_string(n);
    p->Frame = 1;
    p->PinText = std::to_string(n);
    // Remembered before the pin goes through the clipboard, because MarkPlaceholderLabels finds
    // the text again by this name.
    FPinTexts[p->PinName] = p->PinText;
    SetKeepingLayout(*p, p->PinName);
    TKontakt* raw = p.get();
    e.Elements.push_back(std::move(p));
    e.DeselectAll();
    e.SetElementSelected(raw, true);
    // Cut and pasted, so that the new pin floats under the mouse until a
    // click places it. The cut is done by hand, without the delete's undo
    // step: undoing the paste then returns to the sheet without the pin,
    // never to a pin parked off the sheet.
    e.CopySelection();
    e.Elements.erase(std::find_if(e.Elements.begin(), e.Elements.end(),
                                  [raw](const auto& E) { return E.get() == raw; }));
    e.PasteClipboard();
    // The paste read the pin from its stream, which does not carry the
    // pin-text field.
    MarkPlaceholderLabels();
}

void TBauteilEditor::TB_OKClick()
{
    // Set before close(), because closeEvent asks about saving unless the result is already mrOk.
    ModalResult = mrOk;
    close();
}

// Cancel takes the same way as the window's close button: closeEvent asks whether to save, and a
// Yes turns the cancel into an OK.
void TBauteilEditor::TB_CancelClick()
{
    ModalResult = mrCancel;
    close();
}

void TBauteilEditor::closeEvent(QCloseEvent* Event)
{
    if (ModalResult != mrOk) {
        const int answer = TMessageService::Show(
            Lang3("Änderungen speichern?", "Save changes?", "Sauvegarder changements ?"), QStringLiteral("Tavlo"),
            mtConfirmation, mbYes | mbNo, mrNo);
        ModalResult = answer == mrYes ? mrOk : mrCancel;
    }
    // Hidden, not freed: the dialog that made the window frees it.
    Event->accept();
    hide();
    if (FLoop) FLoop->quit();
}

int TBauteilEditor::ShowModal()
{
    // Cleared so that an OK from an earlier run cannot suppress the question in closeEvent.
    ModalResult = 0;
    if (ModalHandler) return ModalHandler(*this);
    QEventLoop loop;
    FLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
    FLoop = nullptr;
    return ModalResult == mrOk ? mrOk : mrCancel;
}

void InstallComponentEditorRun()
{
    SetComponentEditorRun([](TBauteil& K) {
        // Declared before the editor and so destroyed after it: LibraryCopyMode goes back to 0
        // once the window is gone, also when an exception ends the run.
        TCopyModeGuard guard;
        TBauteilEditor editor;
        editor.LoadComponent(K);
        editor.UpdateMenuState(editor.EditorSheet);
        editor.ZoomElemente1Click();
        LibraryCopyMode = 2;
        const bool ok = editor.ShowModal() == mrOk;
        if (ok) editor.StoreComponent(K);
        else editor.RestoreComponent(K);
        return ok;
    });
}

} // namespace tavlo

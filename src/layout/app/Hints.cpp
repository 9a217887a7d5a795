// Hints of the main window's controls ("short|long": the tool tip and the
// status line), the status line's hint label, the Options menu's checks and
// the fonts on screens that are not 96 pixels per inch.
#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>

namespace mobrik {

namespace {

// One row of the hint table. Name has to equal the control's object name, because ApplyHints finds
// the control by it. The texts are UTF-8 and may hold a short and a long part separated by a bar;
// without a bar the one text serves as both.
struct THintDef {
    const char* Name;
    const char* German;
    const char* English;
};

// Every control's hint in both languages, by object name.
const THintDef kHints[] = {
    {"TB_Neu", "Neues Layout", "New layout"},
    {"TB_Open", "Layout öffnen", "Open layout"},
    {"TB_Save", "Layout speichern", "Save layout"},
    {"TB_Print", "Layout drucken", "Print layout"},
    {"TB_Undo", "Rückgängig", "Undo"},
    {"TB_Redo", "Wiederherstellen", "Redo"},
    {"TB_Cut", "Ausschneiden", "Cut"},
    {"TB_Copy", "Kopieren", "Copy"},
    {"TB_Paste", "Einfügen", "Paste"},
    {"TB_Delete", "Löschen", "Delete"},
    {"TB_Duplizieren", "Duplizieren", "Duplicate"},
    {"TB_Rotieren", "Rotieren", "Rotate"},
    {"TB_HSpiegeln", "Horizontal spiegeln", "Mirror horizontal"},
    {"TB_VSpiegeln", "Vertikal spiegeln", "Mirror vertical"},
    {"TB_Ausrichten", "Ausrichten", "Align"},
    {"TB_AmRasterAusrichten", "Am Raster ausrichten", "Snap to grid"},
    {"TB_ClearConnections", "Luftlinien entfernen", "Remove rubber bands"},
    {"TB_Gruppieren", "Gruppieren", "Group"},
    {"TB_GruppeAufloesen", "Gruppierung aufheben", "Ungroup"},
    {"TB_Zoom", "Zoom", "Zoom"},
    {"TB_Neuzeichnen", "Neu zeichnen", "Redraw"},
    {"TB_Vorlage", "Vorlage", "Scanned copy"},
    {"TB_Makro", "Makrobibliothek", "Macro library"},
    {"TB_Info", "Projektinfo", "Project info"},
    {"SB_Standard", "Standard|Objekte markieren, verschieben und bearbeiten", "Edit|Select, move and edit objects"},
    {"SB_Zoom", "Zoom|Vergrößern und verkleinern", "Zoom|Zoom in and out"},
    {"SB_Line", "Leiterbahnen|Leiterbahnen zeichnen", "Tracks|Draw tracks"},
    {"SB_Circle", "Lötaugen|Mit dem Pfeil die Lötaugenform wählen.", "Add pads|Click to the arrow to select a pad shape."},
    {"SB_SMDPad", "SMD-Pads|SMD-Pads setzen", "SMD pads|Add SMD pads"},
    {"SB_Ring", "Kreisringe|Kreise und Kreisbögen zeichnen", "Circles|Draw circles and arcs"},
    {"SB_Polygon", "Flächen|Flächen zeichnen", "Zones|Draw zones"},
    {"SB_Vieleck", "Vielecke|Regelmäßige Vielecke setzen", "Polygons|Add regular polygons"},
    {"SB_LineText", "Text|Texte setzen", "Text|Add texts"},
    {"SB_Connect", "Luftlinien|Lötaugen mit Luftlinien verbinden", "Connections|Join pads with rubber bands"},
    {"SB_Test", "Testmodus|Alle verbundenen Elemente anzeigen", "Test mode|Display all connected elements"},
    {"SB_AutoRoute", "Autorouter|Autorouter für Luftlinien", "Autorouter|Autorouter for routing rubberband connections"},
    {"SB_Messen", "Messen|Abstände und Winkel messen", "Measure|Mode for measuring distances and angles"},
    {"SB_RealAnsicht", "Fotoansicht|Die Platine wie gefertigt zeigen", "Photoview|Show the board as manufactured"},
    {"SB_Raster", "Raster|Rasterweite wählen", "Grid|Choose the grid pitch"},
    {"SE_Breite", "Breite|Leiterbahnbreite", "Width|Track width"},
    {"SE_Aussen", "Außen|Lötaugen-Außendurchmesser", "Outside|Pad outside diameter"},
    {"SE_Innen", "Bohrung|Lötaugen-Bohrdurchmesser", "Drilling|Pad drilling diameter"},
    {"SE_SMDPad_X", "Breite|SMD-Pad-Breite", "Width|SMD pad width"},
    {"SE_SMDPad_Y", "Höhe|SMD-Pad-Höhe", "Height|SMD pad height"},
    {"SB_LineContainer", "|Leiterbahn-Einstellungen", "|Track container"},
    {"SB_LoetaugenContainer", "|Lötaugen-Einstellungen", "|Pad container"},
    {"SB_SMDContainer", "|SMD-Pad-Einstellungen", "|SMD pad container"},
    {"SB_K1", "|Kupferseite 1 zeigen/verbergen (auch F5...F8)", "|Show/hide copper layer 1 (also F5...F8)"},
    {"SB_B1", "|Bestückungsseite 1 zeigen/verbergen", "|Show/hide silk screen layer 1"},
    {"SB_K2", "|Kupferseite 2 zeigen/verbergen", "|Show/hide copper layer 2"},
    {"SB_B2", "|Bestückungsseite 2 zeigen/verbergen", "|Show/hide silk screen layer 2"},
    {"RB_K1", "|Kupferseite 1 aktivieren (auch F1...F4)", "|Activate copper layer 1 (also F1...F4)"},
    {"RB_B1", "|Bestückungsseite 1 aktivieren", "|Activate silk screen layer 1"},
    {"RB_K2", "|Kupferseite 2 aktivieren", "|Activate copper layer 2"},
    {"RB_B2", "|Bestückungsseite 2 aktivieren", "|Activate silk screen layer 2"},
    {"L_XPos", "|X-Position des Mauszeigers", "|X position of the mouse pointer"},
    {"L_YPos", "|Y-Position des Mauszeigers", "|Y position of the mouse pointer"},
    {"SB_AutoMasse", "Masse|Massefläche der aktiven Seite ein/aus", "Ground plane|Ground plane of the active side on/off"},
    {"SE_FreistanzOffset", "Freistanz|Abstand zur Massefläche", "Clearance|Clearance to the ground plane"},
    {"SB_MakroSave", "Makro speichern|Auswahl als Makro speichern", "Save macro|Save the selection as macro"},
    {"SB_MakroDelete", "Makro löschen|Makrodatei löschen", "Delete macro|Delete the macro file"},
    {"PB_Makro", "|Makro auf die Platine ziehen", "|Drag the macro onto the board"},
    {"LB_Makro", "|Makro wählen oder auf die Platine ziehen", "|Select a macro or drag it onto the board"},
    {"SB_MakroDurchkontaktieren", "Durchkontaktieren|Alle Lötaugen durchkontaktieren",
     "Through-plate|Make all pads through-plated"},
    {"SB_MakroSpiegeln", "Spiegeln|Makro spiegeln", "Mirror|Mirror the macro"},
    {"SB_MakroLayerChange", "Seite wechseln|Makro auf die andere Platinenseite",
     "Change side|Place the macro on the other side"},
    {"SB_MakroDir", "|Makro-Unterverzeichnis wählen", "|Choose a macro subdirectory"},
    {"SB_MakroDirSelect", "|Makro-Stammverzeichnis wählen", "|Choose the macro root directory"},
    {"SpeedButton1", "Schließen|Makrobibliothek schließen", "Close|Close the macro library"},
    {"SB_Einheit", "|Maßeinheit mm/Zoll", "|Unit mm/inch"},
    {"SB_LayerInfo", "|Layer-Information", "|Layer information"},
    {"SB_Layoutgroesse", "|Platinengröße und Name", "|Board size and name"},
    {"SB_Sperrflaeche", "Sperrfläche|Sperrflächen zeichnen", "Keep-out area|Draw keep-out areas"},
    {"K0_Shape", "|Nullpunkt", "|Origin"},
    {"SH_Platine", "|Platinen-Zoom", "|Board overview"},
    {"SH_Zoom", "|Sichtbarer Bereich", "|Visible area"},
};

// Takes what stands before the first bar: "Zoom|Zoom in and out" gives "Zoom", "|Origin" gives an
// empty text, and "Undo" comes back whole.
QString ShortHint(const QString& Hint)
{
    const int bar = Hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? Hint : Hint.left(bar);
}

// Takes what stands after the first bar: "|Origin" gives "Origin". A text without a bar comes back
// whole, so a hint that was already split can be passed in again unchanged.
QString LongHint(const QString& Hint)
{
    const int bar = Hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? Hint : Hint.mid(bar + 1);
}

} // namespace

// Finds each control by name and replaces its earlier hints, so it can run again after Language
// has changed. Controls created later than the call get no hint until the next one.
void TForm1::ApplyHints()
{
    for (const THintDef& d : kHints) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(d.Name));
        // A table row whose control does not exist in the window is skipped, and the rest are
        // still set.
        if (!w) continue;
        // Language 1 selects English and every other value German. The texts hold umlauts and so
        // must be read as UTF-8, while the object names above are plain ASCII.
        const QString hint = QString::fromUtf8(Language == 1 ? d.English : d.German);
        // A hint that starts with "|" has no tool tip.
        w->setToolTip(ShortHint(hint));
        // Qt sends this text as a status tip event when the mouse enters the control.
        w->setStatusTip(LongHint(hint));
        // Keeps the unsplit text on the control, since the tool tip and the status tip each hold
        // only their own part.
        w->setProperty("Hint", hint);
    }
}

// Accepts a complete hint or just its long part, because LongHint leaves a text without a bar as
// it is. An empty hint clears the label.
void TForm1::ApplicationHint(const QString& Hint)
{
    QString text = LongHint(Hint);
    // A carriage return becomes a line feed, the character at which a plain-text label breaks its
    // lines.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    L_Hilfetext->setText(text);
}

// Reads the status bar's height at the moment of the call, so it has to run again when that height
// changes.
void TForm1::PlaceHintLabel()
{
    // The label takes the status bar's last panel, a little inside its frame.
    const int h = Statuszeile->height();
    // A bar 24 pixels high leaves 20 for the label. The lower limit of 0 keeps a bar of less than
    // 4 pixels from giving a negative height, which Qt does not accept.
    L_Hilfetext->setMaximumHeight(std::max(0, h - 4));
    L_Hilfetext->setContentsMargins(6, 0, 2, 0);
}

// Flips only the flag; Optionen1Click brings the menu's check mark into line with it.
void TForm1::Hinweistexte1Click() { ShowHint = !ShowHint; }

// Copies the current state into the check marks. The state itself lives in the panel, the flags
// and the ground plane button, so a change made elsewhere, such as on the tool bar, shows up here
// without further code.
void TForm1::Optionen1Click()
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // main window is not shown, and the mark would then be wrong.
    Makrofenster1->setChecked(!P_Makro->isHidden());
    Hinweistexte1->setChecked(ShowHint);
    // Both unit marks come from the one flag, so exactly one of them is set.
    E_MM->setChecked(!InchUnits);
    E_Zoll->setChecked(InchUnits);
    M_AutoMasse->setChecked(SB_AutoMasse->isChecked());
}

// Adjusts named controls and the size fields to the screen's resolution. The values set are
// absolute and not derived from the present font size, so a repeated call with the same resolution
// changes nothing more.
void TForm1::ApplyFonts(double PixelsPerInch)
{
    // At 96 pixels per inch the fonts stay as they were built. Zero or negative values are turned
    // away too, because the resolution is a divisor below.
    if (PixelsPerInch <= 0 || PixelsPerInch == 96) return;
    const char* arial[] = {"L_XPos", "L_YPos", "Label1", "Label2", "Label3", "L_Hilfetext", "SB_Layoutgroesse",
                           "SB_Standard", "SB_Zoom", "SB_Line", "SB_Circle", "SB_Ring", "SB_Polygon", "SB_Vieleck",
                           "SB_LineText", "SB_Connect", "SB_Test", "SB_SMDPad", "SB_AutoRoute", "SB_Messen",
                           "SB_RealAnsicht", "SB_Raster", "SB_Einheit", "DragDropLabel", "E_Makrotext1", "E_Makrotext2"};
    for (const char* name : arial)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            // Works on a copy of the control's own font, so its size and weight survive and only
            // the family changes.
            QFont f = w->font();
            f.setFamily(QStringLiteral("ARIAL"));
            w->setFont(f);
        }
    // The size fields' edits keep their text inside the field at larger scales.
    const int size = static_cast<int>(std::trunc(96.0 / PixelsPerInch * 8)) + 1;
    // Points grow with the resolution, so the point size has to shrink: 120 pixels per inch give
    // 6.4, cut to 6, plus 1 makes 7, and 144 give 5.33 and so 6. The added 1 also keeps the size
    // above zero. All six fields must exist before the call, as the pointers are used unchecked.
    for (TLaySpinEdit* e : {SE_Breite, SE_Aussen, SE_Innen, SE_SMDPad_X, SE_SMDPad_Y, SE_FreistanzOffset})
        if (auto* edit = e->findChild<QLineEdit*>()) {
            // The size goes to the line edit inside the field, and the field's own font is left
            // alone.
            QFont f = edit->font();
            f.setPointSize(size);
            edit->setFont(f);
        }
}

} // namespace mobrik

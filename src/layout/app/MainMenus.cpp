// The main menu and the pop-up menus of the main window, their German
// captions, the English ones, and the commands of the window that are
// connected here.
#include "layout/app/AppCommon.h"
#include "layout/app/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace mobrik {

// Creates the menus from one table, kItems, and links their entries to the handlers of the form.
// CreateMenus walks the table once and gives each entry its object name, tag, check mark, shortcut
// and floating-text hook. From then on the object name is the key: Item looks actions up by it,
// ConnectMenus and ConnectLayerFileMenus attach commands through it, and ApplyEnglishTexts swaps
// captions by it. The tag, kept in the action's data, lets several entries share one handler, for
// instance with a layer number; a null action or one without data reads as 0. CreateMenus has to
// run before the others.
int Tag(const QAction* Item) { return Item ? Item->data().toInt() : 0; }
// Occupies the action's data(), so that must not be used for anything else on these actions. A
// null Item is ignored, which matches Tag returning 0 for it.
void SetTag(QAction* Item, int Value)
{
    if (Item) Item->setData(Value);
}

namespace {

// fKeepsText: the item changes only the view or the tool values (the grid,
// the pad shape, the presets), none of which touches the board's objects or
// the undo steps; a text floating on the cursor stays, as it may well be
// placed on a finer grid or in a closer view. Every other item is a command
// on the board or the document and ends the floating text first; so do the
// zooms to the objects and to the selection, which would take the trial
// text above the board for one of them.
enum : unsigned { fMenu = 1, fSeparator = 2, fCheck = 4, fKeepsText = 8 };

// One row describes a menu, an entry or a separator. Which fields count depends on Flags: a menu
// row uses only its parent, name and captions, and a separator needs no captions.
struct TItemDef {
    // Must not be null, as it is turned into a std::string; a pop-up menu of its own uses ""
    // instead.
    const char* Parent;    // a menu's name, "MainMenu1" for the menu bar, "" for a pop-up menu of its own
    // Becomes the object name and has to be plain ASCII and unique among the actions, because a
    // lookup returns just one match. Some names do not tell what the entry is: N1 is the bitmap
    // export although other names of that form are separators, and R635 is the 5.08 mm grid.
    const char* Name;
    // Null for separators and for pop-up menus of their own, which show no title. Menu and entry
    // captions go in as UTF-8, and & marks the access key.
    const char* German;
    const char* English;   // null: the same in both languages
    // Stored for entries and separators only; for a menu row the loop moves on before it gets that
    // far. Its meaning depends on the menu: a layer from 1 to 4, a place in the file history, a
    // grid pitch, a pad shape or an alignment.
    int Tag;
    // Null means that no shortcut is set. Text after a tab inside a caption, like F12 at the
    // through-plating entry, is only displayed and does not make the key work.
    const char* Key;
    // A sum of the bits above. M_AutoMasse has 4 (fCheck) and so ends a floating text;
    // Makrofenster1 has 4 + 8 = 12 and leaves it alone. Rows with 0 are plain commands that end
    // it. On a menu row nothing but fMenu is looked at.
    unsigned Flags;
};

// In order: each menu before its items.
const TItemDef kItems[] = {
    {"MainMenu1", "Datei1", "&Datei", "&File", 0, nullptr, fMenu},
    {"Datei1", "Neu1", "&Neu...", "&New...", 0, nullptr, 0},
    {"Datei1", "ffnen1", "Ö&ffnen...", "&Open...", 0, nullptr, 0},
    {"Datei1", "Speichern1", "&Speichern", "&Save", 0, nullptr, 0},
    {"Datei1", "Speichernals1", "Speichern &unter...", "S&ave as...", 0, nullptr, 0},
    {"Datei1", "N3", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Datei1", "Makrospeichern1", "als &Makro speichern...", "Save as &macro...", 0, nullptr, 0},
    {"Datei1", "Autospeichern1", "&Autospeichern...", "&AutoSave...", 0, nullptr, 0},
    {"Datei1", "Exportieren1", "&Exportieren", "&Export", 0, nullptr, fMenu},
    {"Exportieren1", "N1", "Bitmap (*.bmp)...", nullptr, 0, nullptr, 0},
    {"Exportieren1", "GIFExport1", "GIF (*.gif)...", nullptr, 0, nullptr, 0},
    {"Exportieren1", "EMFExport1", "EMF (*.emf)...", nullptr, 0, nullptr, 0},
    {"Exportieren1", "GerberFormat1", "&Gerber-Format...", "&Gerber export...", 0, nullptr, 0},
    {"Datei1", "Arbeitsverzeichnisse1", "Arbeitsverzeichnisse...", "Directories...", 0, nullptr, 0},
    {"Datei1", "N4", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Datei1", "Druckereinrichten1", "Drucker &einrichten...", "Printer set&up...", 0, nullptr, 0},
    {"Datei1", "Drucken1", "&Drucken...", "&Print...", 0, nullptr, 0},
    {"Datei1", "BohrDatenExcellon1", "&Bohrdaten (Excellon)...", "&Drill data (Excellon)...", 0, nullptr, 0},
    {"Datei1", "N5", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Datei1", "History1", "&1", nullptr, 1, nullptr, 0},
    {"Datei1", "History2", "&2", nullptr, 2, nullptr, 0},
    {"Datei1", "History3", "&3", nullptr, 3, nullptr, 0},
    {"Datei1", "History4", "&4", nullptr, 4, nullptr, 0},
    {"Datei1", "HistoryTrenner", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Datei1", "Beenden1", "&Beenden", "E&xit", 0, nullptr, 0},

    {"MainMenu1", "Bearbeiten1", "&Bearbeiten", "&Edit", 0, nullptr, fMenu},
    {"Bearbeiten1", "Undo", "Rückgängig", "&Undo", 0, "Ctrl+Z", 0},
    {"Bearbeiten1", "Redo", "Wiederherstellen", "&Redo", 0, "Ctrl+Y", 0},
    {"Bearbeiten1", "N6", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Bearbeiten1", "Ausschneiden1", "&Ausschneiden", "Cu&t", 0, "Ctrl+X", 0},
    {"Bearbeiten1", "Kopieren1", "&Kopieren", "&Copy", 0, "Ctrl+C", 0},
    {"Bearbeiten1", "Einfgen1", "&Einfügen", "&Paste", 0, "Ctrl+V", 0},
    {"Bearbeiten1", "Duplizieren1", "&Duplizieren", "Du&plicate", 0, "Ctrl+D", 0},
    {"Bearbeiten1", "Lschen1", "&Löschen [Entf]", "&Delete [Del]", 0, nullptr, 0},
    {"Bearbeiten1", "N7", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Bearbeiten1", "Allesmarkieren1", "Alles &markieren", "Select &all", 0, "Ctrl+A", 0},

    {"MainMenu1", "Platine1", "&Platine", "&Board", 0, nullptr, fMenu},
    {"Platine1", "NeuePlatine1", "&Neue Platine", "&New board", 0, nullptr, 0},
    {"Platine1", "Platinengrsse1", "Platinen&größe und Name...", "Board &size and name...", 0, nullptr, 0},
    {"Platine1", "Platinelschen1", "Platine &löschen", "&Delete board", 0, nullptr, 0},
    {"Platine1", "N8", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Platine1", "Platinenachrechts1", "Platine ganz nach &rechts", "Move board to the &right end", 0, nullptr, 0},
    {"Platine1", "Platinenachlinks1", "Platine ganz nach l&inks", "Move board to the &left end", 0, nullptr, 0},
    {"Platine1", "Platineeinsnachrechts1", "Platine eins nach r&echts", "Move board one place ri&ght", 0, nullptr, 0},
    {"Platine1", "Platineeinsnachlinks1", "Platine eins nach li&nks", "Move board one place le&ft", 0, nullptr, 0},
    {"Platine1", "N9", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Platine1", "Platinennachladen1", "Pla&tinen nachladen...", "&Import boards from file...", 0, nullptr, 0},

    {"MainMenu1", "Funktionen1", "&Funktionen", "F&unctions", 0, nullptr, fMenu},
    {"Funktionen1", "Rotieren1", "&Rotieren", "&Rotate", 0, "Ctrl+R", 0},
    {"Funktionen1", "Horizontalspiegeln2", "&Horizontal spiegeln", "Mirror &horizontal", 0, "Ctrl+H", 0},
    {"Funktionen1", "Vertikalspiegeln2", "&Vertikal spiegeln", "Mirror &vertical", 0, "Ctrl+T", 0},
    {"Funktionen1", "Kreisbogen2", "&Kreisbogen...", "&Segment...", 0, nullptr, 0},
    {"Funktionen1", "N11", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Funktionen1", "Gruppieren1", "&Gruppieren", "&Group", 0, "Ctrl+G", 0},
    {"Funktionen1", "Gruppierungaufheben1", "Gruppierung &aufheben", "&Ungroup", 0, "Ctrl+U", 0},
    {"Funktionen1", "N12", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Funktionen1", "Layerwechseln1", "Platinenseite &wechseln", "Change board side", 0, "Ctrl+W", 0},
    {"Funktionen1", "SetzeaufLayer1", "Setze auf Layer", "Set to layer", 0, nullptr, fMenu},
    {"SetzeaufLayer1", "K12", "K1", "C1", 1, nullptr, 0},
    {"SetzeaufLayer1", "B12", "B1", "S1", 2, nullptr, 0},
    {"SetzeaufLayer1", "K22", "K2", "C2", 3, nullptr, 0},
    {"SetzeaufLayer1", "B22", "B2", "S2", 4, nullptr, 0},
    {"Funktionen1", "amRasterausrichten1", "Am Raster &ausrichten", "&Snap to grid", 0, nullptr, 0},
    {"Funktionen1", "N13", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Funktionen1", "Luftlinienentfernen1", "&Luftlinien entfernen", "Remove &rubber bands", 0, nullptr, 0},
    {"Funktionen1", "LscheElementeausserhalb1", "Elemente au&sserhalb der Platine löschen",
     "Delete objects &outside the board", 0, nullptr, 0},

    {"MainMenu1", "L1", "&Layer", nullptr, 0, nullptr, fMenu},
    {"L1", "AktiverLayer1", "&Aktiver Layer", "&Active layer", 0, nullptr, fMenu},
    {"AktiverLayer1", "K1", "&Kupferseite  (1)", "&Copper (1)", 1, nullptr, fCheck},
    {"AktiverLayer1", "B1", "&Bestückung  (1)", "&Silk screen (1)", 2, nullptr, fCheck},
    {"AktiverLayer1", "K2", "K&upferseite  (2)", "&Copper (2)", 3, nullptr, fCheck},
    {"AktiverLayer1", "B2", "B&estückung  (2)", "&Silk screen (2)", 4, nullptr, fCheck},
    {"L1", "SichtbareLayer1", "&Sichtbare Layer", "&Visible layers", 0, nullptr, fMenu},
    {"SichtbareLayer1", "SK1", "&Kupferseite  (1)", "&Copper (1)", 1, nullptr, fCheck},
    {"SichtbareLayer1", "SB1", "&Bestückung  (1)", "&Silk screen (1)", 2, nullptr, fCheck},
    {"SichtbareLayer1", "SK2", "K&upferseite  (2)", "&Copper (2)", 3, nullptr, fCheck},
    {"SichtbareLayer1", "SB2", "B&estückung  (2)", "&Silk screen (2)", 4, nullptr, fCheck},

    {"MainMenu1", "Optionen1", "&Optionen", "&Options", 0, nullptr, fMenu},
    {"Optionen1", "Vorlage1", "&Vorlage...", "&Scanned copy...", 0, nullptr, 0},
    {"Optionen1", "Makrofenster1", "&Makrobibliothek anzeigen", "Show &macro library", 0, nullptr, fCheck | fKeepsText},
    {"Optionen1", "MakroVerzeichnis1", "Makro-Stammverzeichnis...", "Macro root directory...", 0, nullptr, 0},
    {"Optionen1", "M_AutoMasse", "&Automasse", "&Ground plane", 0, nullptr, fCheck},
    {"Optionen1", "Linealeinheit1", "&Linealeinheit", "&Ruler unit", 0, nullptr, fMenu},
    {"Linealeinheit1", "E_MM", "mm", nullptr, 1, nullptr, fCheck | fKeepsText},
    {"Linealeinheit1", "E_Zoll", "&Zoll", "&Inch", 2, nullptr, fCheck | fKeepsText},
    {"Optionen1", "M_PlatinenZoom", "Platinen-Zoom anzeigen", "Show board overview", 0, nullptr, fCheck | fKeepsText},
    {"Optionen1", "N14", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Optionen1", "ZoomPlatine1", "Zoom &Platine", "Zoom &board", 0, nullptr, fKeepsText},
    {"Optionen1", "ZoomObjekte1", "Zoom alle &Objekte", "Zoom all &objects", 0, nullptr, 0},
    {"Optionen1", "ZoomMarkierung1", "Zoom auf &Markierung", "Zoom to &selection", 0, nullptr, 0},
    {"Optionen1", "Zoomvorher1", "Zoom &vorher", "&Previous zoom", 0, nullptr, fKeepsText},
    {"Optionen1", "Neuzeichnen1", "&Neu zeichnen", "&Redraw", 0, nullptr, fKeepsText},
    {"Optionen1", "N15", nullptr, nullptr, -1, nullptr, fSeparator},
    {"Optionen1", "Farbendefinieren1", "&Farben definieren...", "Define &colors...", 0, nullptr, 0},
    {"Optionen1", "Projektinfo1", "Projektinfo...", "Project info...", 0, nullptr, 0},
    {"Optionen1", "Hinweistexte1", "&Hinweistexte", "Show &hints", 0, nullptr, fCheck | fKeepsText},

    {"MainMenu1", "Info1", "&?", nullptr, 0, nullptr, fMenu},
    {"Info1", "Index1", "&Hilfethemen...", "&Index...", 0, nullptr, fKeepsText},
    {"Info1", "Info2", "I&nfo...", nullptr, 0, nullptr, fKeepsText},

    // The board's context menu.
    {"", "PopupMenu", nullptr, nullptr, 0, nullptr, fMenu},
    {"PopupMenu", "Kopieren2", "&Kopieren", "&Copy", 0, nullptr, 0},
    {"PopupMenu", "Ausschneiden2", "&Ausschneiden", "Cu&t", 0, nullptr, 0},
    {"PopupMenu", "Einfgen2", "&Einfügen", "&Paste", 0, nullptr, 0},
    {"PopupMenu", "Lschen2", "&Löschen", "&Delete", 0, nullptr, 0},
    {"PopupMenu", "Duplizieren2", "&Duplizieren", "Du&plicate", 0, nullptr, 0},
    {"PopupMenu", "N16", nullptr, nullptr, -1, nullptr, fSeparator},
    {"PopupMenu", "Rotieren2", "&Rotieren", "&Rotate", 0, nullptr, 0},
    {"PopupMenu", "Horizontalspiegeln1", "&Horizontal spiegeln", "Mirror &horizontal", 0, nullptr, 0},
    {"PopupMenu", "Vertikalspiegeln1", "&Vertikal spiegeln", "Mirror &vertical", 0, nullptr, 0},
    {"PopupMenu", "N18", nullptr, nullptr, -1, nullptr, fSeparator},
    {"PopupMenu", "Gruppieren2", "&Gruppieren", "&Group", 0, nullptr, 0},
    {"PopupMenu", "Gruppierungaufheben2", "Gruppierung &aufheben", "&Ungroup", 0, nullptr, 0},
    {"PopupMenu", "Kreisbogen1", "&Kreisbogen...", "&Segment...", 0, nullptr, 0},
    {"PopupMenu", "N19", nullptr, nullptr, -1, nullptr, fSeparator},
    {"PopupMenu", "Layerwechseln2", "Platinenseite wechseln", "Change board side", 0, nullptr, 0},
    {"PopupMenu", "AufLayer1", "Auf Layer", "To layer", 0, nullptr, fMenu},
    {"AufLayer1", "K11", "K1", "C1", 1, nullptr, 0},
    {"AufLayer1", "B11", "B1", "S1", 2, nullptr, 0},
    {"AufLayer1", "K21", "K2", "C2", 3, nullptr, 0},
    {"AufLayer1", "B21", "B2", "S2", 4, nullptr, 0},
    {"PopupMenu", "N20", nullptr, nullptr, -1, nullptr, fSeparator},
    {"PopupMenu", "Nullpunktsetzen1", "Nullpunkt setzen", "Set origin", 0, nullptr, 0},

    // The board tabs' menu.
    {"", "PlatinenPopup", nullptr, nullptr, 0, nullptr, fMenu},
    {"PlatinenPopup", "NeuePlatine2", "&Neue Platine", "&New board", 0, nullptr, 0},
    {"PlatinenPopup", "Platineeinrichten1", "Platinen&größe und Name...", "Board &size and name...", 0, nullptr, 0},
    {"PlatinenPopup", "Platinelschen2", "Platine &löschen", "&Delete board", 0, nullptr, 0},
    {"PlatinenPopup", "N21", nullptr, nullptr, -1, nullptr, fSeparator},
    {"PlatinenPopup", "Platinenachrechts2", "Platine ganz nach &rechts", "Move board to the &right end", 0, nullptr, 0},
    {"PlatinenPopup", "Platinenachlinks2", "Platine ganz nach l&inks", "Move board to the &left end", 0, nullptr, 0},
    {"PlatinenPopup", "platineeinsnachrechts2", "Platine eins nach r&echts", "Move board one place ri&ght", 0, nullptr, 0},
    {"PlatinenPopup", "Platineeinsnachlinks2", "Platine eins nach li&nks", "Move board one place le&ft", 0, nullptr, 0},

    // The grid button's menu: the standard pitches (Tag: pitch x 10000).
    {"", "RasterPopup", nullptr, nullptr, 0, nullptr, fMenu},
    {"RasterPopup", "N0079375mm132RM1", "  0.079375 mm (1/32 RM)", nullptr, 79375, nullptr, fKeepsText},
    {"RasterPopup", "N015875mm116RM1", "  0.15875 mm (1/16 RM)", nullptr, 158750, nullptr, fKeepsText},
    {"RasterPopup", "N03175mm18RM1", "  0.3175 mm (1/8 RM)", nullptr, 317500, nullptr, fKeepsText},
    {"RasterPopup", "N0635mm1401", "  0.635 mm (1/4 RM)", nullptr, 635000, nullptr, fKeepsText},
    {"RasterPopup", "r127", "  1.27 mm (1/2 RM)", nullptr, 1270000, nullptr, fKeepsText},
    {"RasterPopup", "R254", "  2.54 mm (RM)", nullptr, 2540000, nullptr, fKeepsText},
    {"RasterPopup", "R635", "  5.08 mm (2 RM)", nullptr, 5080000, nullptr, fKeepsText},
    {"RasterPopup", "N17", nullptr, nullptr, -1, nullptr, fSeparator},
    {"RasterPopup", "R_Trenner", nullptr, nullptr, -1, nullptr, fSeparator},
    {"RasterPopup", "R_Hinzufuegen", "Neues Raster hinzufügen...", "Add new grid value...", 0, nullptr, fKeepsText},
    {"RasterPopup", "R_Entfernen", "Akuelles Raster entfernen", "Remove current grid value", 0, nullptr, fKeepsText},
    {"RasterPopup", "N10", nullptr, nullptr, -1, nullptr, fSeparator},
    {"RasterPopup", "Rastermarkierung1", "Rastermarkierung", "Grid marks", 0, nullptr, fMenu},
    {"Rastermarkierung1", "RM_Aus", "Aus", "Off", 0, nullptr, fCheck | fKeepsText},
    {"Rastermarkierung1", "RM_2", "2", nullptr, 2, nullptr, fCheck | fKeepsText},
    {"Rastermarkierung1", "RM_4", "4", nullptr, 4, nullptr, fCheck | fKeepsText},
    {"Rastermarkierung1", "RM_5", "5", nullptr, 5, nullptr, fCheck | fKeepsText},
    {"Rastermarkierung1", "RM_10", "10", nullptr, 10, nullptr, fCheck | fKeepsText},
    {"RasterPopup", "Rastersichtbar1", "Raster sichtbar", "Grid visible", 0, nullptr, fCheck | fKeepsText},

    // The pad shapes (Tag: shape).
    {"", "LAForm_Popup", nullptr, nullptr, 0, nullptr, fMenu},
    {"LAForm_Popup", "rund1", "Rund", "Round", 1, nullptr, fKeepsText},
    {"LAForm_Popup", "Octagon1", "Octagon", nullptr, 2, nullptr, fKeepsText},
    {"LAForm_Popup", "Quadrat1", "Quadratisch", "Square", 3, nullptr, fKeepsText},
    {"LAForm_Popup", "N37", nullptr, nullptr, -1, nullptr, fSeparator},
    {"LAForm_Popup", "Abegrundetquer1", "Abgegrundet, quer", "Rounded, horizontal", 4, nullptr, fKeepsText},
    {"LAForm_Popup", "Octagonquer1", "Octagon, quer", "Octagon, horizontal", 5, nullptr, fKeepsText},
    {"LAForm_Popup", "Rechteckquer1", "Rechteck, quer", "Rectangle, horizontal", 6, nullptr, fKeepsText},
    {"LAForm_Popup", "N38", nullptr, nullptr, -1, nullptr, fSeparator},
    {"LAForm_Popup", "Abgerundethoch1", "Abgerundet, hoch", "Rounded, vertical", 7, nullptr, fKeepsText},
    {"LAForm_Popup", "Octagonhoch1", "Octagon, hoch", "Octagon, vertical", 8, nullptr, fKeepsText},
    {"LAForm_Popup", "Rechteckhoch1", "Rechteck, hoch", "Rectangle, vertical", 9, nullptr, fKeepsText},
    {"LAForm_Popup", "N28", nullptr, nullptr, -1, nullptr, fSeparator},
    {"LAForm_Popup", "Durchkontaktierung1", "Durchkontaktierung\tF12", "Through-plated\tF12", 0, nullptr,
     fCheck | fKeepsText},

    // The preset menus; their entries are made at run time before the separator.
    {"", "LinienPopup", nullptr, nullptr, 0, nullptr, fMenu},
    {"LinienPopup", "L_Trenner", nullptr, nullptr, -1, nullptr, fSeparator},
    {"LinienPopup", "L_Hinzufuegen", "Hinzufügen", "Add", 0, nullptr, fKeepsText},
    {"LinienPopup", "L_Entfernen", "Entfernen", "Remove", 0, nullptr, fKeepsText},
    {"", "LA_Popup", nullptr, nullptr, 0, nullptr, fMenu},
    {"LA_Popup", "LA_Trenner", nullptr, nullptr, -1, nullptr, fSeparator},
    {"LA_Popup", "LA_Hinzufuegen", "Hinzufügen", "Add", 0, nullptr, fKeepsText},
    {"LA_Popup", "LA_Entfernen", "Entfernen", "Remove", 0, nullptr, fKeepsText},
    {"", "SMD_Popup", nullptr, nullptr, 0, nullptr, fMenu},
    {"SMD_Popup", "SMD_Trenner", nullptr, nullptr, -1, nullptr, fSeparator},
    {"SMD_Popup", "SMD_Hinzufuegen", "Hinzufügen", "Add", 0, nullptr, fKeepsText},
    {"SMD_Popup", "SMD_Entfernen", "Entfernen", "Remove", 0, nullptr, fKeepsText},

    {"", "Zoom_Popup", nullptr, nullptr, 0, nullptr, fMenu},
    {"Zoom_Popup", "Zoomalles1", "Zoom &Platine", "Zoom &board", 0, nullptr, fKeepsText},
    {"Zoom_Popup", "ZoomalleObjekte1", "Zoom alle &Objekte", "Zoom all &objects", 0, nullptr, 0},
    {"Zoom_Popup", "ZoomaufMarkierung1", "Zoom auf &Markierung", "Zoom to &selection", 0, nullptr, 0},
    {"Zoom_Popup", "Zoomvorher2", "Zoom &vorher", "&Previous zoom", 0, nullptr, fKeepsText},

    {"", "AusrichtenPopup", nullptr, nullptr, 0, nullptr, fMenu},
    {"AusrichtenPopup", "Obenausrichten1", "Oben ausrichten", "Align top", 1, nullptr, 0},
    {"AusrichtenPopup", "Untenausrichten1", "Unten ausrichten", "Align bottom", 2, nullptr, 0},
    {"AusrichtenPopup", "Linksausrichten1", "Links ausrichten", "Align left", 3, nullptr, 0},
    {"AusrichtenPopup", "Rechtsausrichten1", "Rechts ausrichten", "Align right", 4, nullptr, 0},
    {"AusrichtenPopup", "HorizontalMittigausrichten1", "Horizontal-Mittig ausrichten", "Center horizontally", 5,
     nullptr, 0},
    {"AusrichtenPopup", "VertikalMittigausrichten1", "Vertikal-Mittig ausrichten", "Center vertically", 6, nullptr, 0},

    {"", "KnotenPopup", nullptr, nullptr, 0, nullptr, fMenu},
    {"KnotenPopup", "NeuerKnoten1", "Neuer Knoten", "New node", 0, nullptr, 0},
    {"KnotenPopup", "Knotenentfernen1", "Knoten entfernen", "Delete node", 0, nullptr, 0},
    {"KnotenPopup", "Trennen1", "Leiterbahn auftrennen", "Split track", 0, nullptr, 0},
    {"KnotenPopup", "AmRasterausrichten2", "Knoten am Raster ausrichten", "Snap node to grid", 0, nullptr, 0},

    // The macro folders, built from the library's folders at run time.
    {"", "MakroPopup", nullptr, nullptr, 0, nullptr, fMenu},
};

} // namespace

// Searches the whole tree of the form's children, with upper and lower case counting, and gives
// null when nothing matches. A menu and its title action share one name, but the type QAction
// keeps the menu object itself out, so a menu's name yields its title action.
QAction* TForm1::Item(const QString& Name) const { return findChild<QAction*>(Name); }

// Builds the menus in one pass and then copies the menus and some actions into members for direct
// use. It relies on the order of the table: a row whose parent has not been built yet makes
// menus.at throw std::out_of_range. No commands are attached here except the floating-text hook.
void TForm1::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    // Maps a row's name to the menu made from it, needed only while building. The menus belong to
    // the form, the menu bar or their parent menu.
    std::map<std::string, QMenu*> menus;
    // As an example, the row SetzeaufLayer1 has the parent Funktionen1: that menu is looked up,
    // gets a submenu, and the submenu is stored under its own name. The row K22 then finds
    // SetzeaufLayer1, adds the entry K2 to it, and gets tag 3 and the floating-text hook, as its
    // flags are 0.
    for (const TItemDef& d : kItems) {
        const QString name = QString::fromLatin1(d.Name);
        const QString caption = d.German ? QString::fromUtf8(d.German) : QString();
        const std::string parent = d.Parent;
        if (d.Flags & fMenu) {
            QMenu* m = nullptr;
            // These menus hang in no menu bar. They belong to the form and show up only when a
            // button carries them or code calls popup.
            if (parent.empty()) m = new QMenu(this);
            else if (parent == "MainMenu1") m = MainMenu1->addMenu(caption);
            else m = menus.at(parent)->addMenu(caption);
            m->setObjectName(name);
            // The title action gets the name too, so that Item finds it and the English title can
            // be set on it; changing that action's text changes the menu's title.
            m->menuAction()->setObjectName(name);
            menus[d.Name] = m;
            continue;
        }
        // Throws for an unknown parent, so a misspelled name in the table shows up at the first
        // start and not as a quietly missing entry.
        QMenu* m = menus.at(parent);
        // A separator is an action as well and gets a name and tag like the entries. The named
        // ones can be found again, for example as the place before which run-time entries go.
        QAction* a = (d.Flags & fSeparator) ? m->addSeparator() : m->addAction(caption);
        a->setObjectName(name);
        SetTag(a, d.Tag);
        // Qt flips the mark of a checkable entry before it emits triggered, so a handler already
        // sees the new state. No action group is set up, so entries that exclude each other have
        // to be kept that way by their handlers.
        if (d.Flags & fCheck) a->setCheckable(true);
        // Made before any command is connected: it runs first.
        if (!(d.Flags & (fSeparator | fKeepsText))) EndFloatingTextFirst(a);
        // The key names are in Qt's portable form, such as Ctrl+Z. In the table only the entries
        // of the main menu have keys; their twins in the context menu go without, because the same
        // key on two active actions would be ambiguous and trigger neither.
        if (d.Key) a->setShortcut(QKeySequence(QString::fromLatin1(d.Key)));
    }
    // Uses at as well, so a name that is not a menu row throws here instead of leaving a null
    // member behind.
    auto menu = [&](const char* N) { return menus.at(N); };
    Datei1 = menu("Datei1"), Exportieren1 = menu("Exportieren1"), Bearbeiten1 = menu("Bearbeiten1");
    Platine1 = menu("Platine1"), Funktionen1 = menu("Funktionen1"), SetzeaufLayer1 = menu("SetzeaufLayer1");
    L1 = menu("L1"), AktiverLayer1 = menu("AktiverLayer1"), SichtbareLayer1 = menu("SichtbareLayer1");
    Optionen1 = menu("Optionen1"), Linealeinheit1 = menu("Linealeinheit1"), Info1 = menu("Info1");
    PopupMenu = menu("PopupMenu"), AufLayer1 = menu("AufLayer1"), PlatinenPopup = menu("PlatinenPopup");
    RasterPopup = menu("RasterPopup"), Rastermarkierung1 = menu("Rastermarkierung1");
    LAForm_Popup = menu("LAForm_Popup"), LinienPopup = menu("LinienPopup"), LA_Popup = menu("LA_Popup");
    SMD_Popup = menu("SMD_Popup"), Zoom_Popup = menu("Zoom_Popup"), AusrichtenPopup = menu("AusrichtenPopup");
    KnotenPopup = menu("KnotenPopup"), MakroPopup = menu("MakroPopup");
    // Index i holds the action History(i + 1), whose tag is also i + 1: the first place of the
    // array belongs to entry 1. HistoryClick gets the tag, so it counts from 1 and not from 0.
    for (int i = 0; i < 4; ++i) History[static_cast<size_t>(i)] = Item(QStringLiteral("History%1").arg(i + 1));
    HistoryTrenner = Item(QStringLiteral("HistoryTrenner"));
    // The order is that of RM_Items. Each action's tag carries the actual value, 0, 2, 4, 5 or 10,
    // so code should read the tag and not the array index.
    const char* marks[5] = {"RM_Aus", "RM_2", "RM_4", "RM_5", "RM_10"};
    for (int i = 0; i < 5; ++i) RM_Items[static_cast<size_t>(i)] = Item(QString::fromLatin1(marks[i]));
    Rastersichtbar1 = Item(QStringLiteral("Rastersichtbar1"));
    M_PlatinenZoom = Item(QStringLiteral("M_PlatinenZoom"));
    Hinweistexte1 = Item(QStringLiteral("Hinweistexte1"));
    Makrofenster1 = Item(QStringLiteral("Makrofenster1"));
    M_AutoMasse = Item(QStringLiteral("M_AutoMasse"));
    E_MM = Item(QStringLiteral("E_MM"));
    E_Zoll = Item(QStringLiteral("E_Zoll"));
    Durchkontaktierung1 = Item(QStringLiteral("Durchkontaktierung1"));
}

// Replaces the German texts set during building; it works in that direction only and cannot bring
// the German ones back. It has to run after all menus and controls exist, because a name that is
// not found is skipped without notice.
void TForm1::ApplyEnglishTexts()
{
    // Stands before the language test, so the hints are set in either language.
    ApplyHints();
    if (Language != 1) return;
    for (const TItemDef& d : kItems) {
        // A null here means that the German caption serves both languages, as for mm or the grid
        // pitches. Separators and untitled pop-ups are passed over in the same way.
        if (!d.English) continue;
        // Menu rows are covered as well, since Item returns a menu's title action under the menu's
        // name. Tag, shortcut and check mark stay as they are; only the text changes.
        if (QAction* a = Item(QString::fromLatin1(d.Name))) a->setText(QString::fromUtf8(d.English));
    }
    // The controls' captions; the layers are copper and silk screen.
    const std::pair<const char*, const char*> captions[] = {
        {"SB_Standard", "Edit"}, {"SB_Line", "Track"},          {"SB_Circle", "Pad"},     {"SB_Ring", "Circle"},
        {"SB_Polygon", "Zone"},  {"SB_Vieleck", "Polygon"},     {"SB_Connect", "Connections"},
        {"SB_Messen", "Measure"}, {"SB_RealAnsicht", "Photoview"}, {"SB_K1", "C1"},         {"SB_B1", "S1"},
        {"SB_K2", "C2"},          {"SB_B2", "S2"},              {"SB_AutoMasse", "Ground"},
    };
    // Searches by QAbstractButton, the common base of tool and radio buttons. Buttons whose
    // caption suits both languages, such as SB_Zoom and SB_Test, are left out of the list. The
    // text of SB_AutoMasse is changed too but not seen, since that button shows only its icon.
    for (const auto& [name, text] : captions)
        if (auto* b = findChild<QAbstractButton*>(QString::fromLatin1(name))) b->setText(QString::fromUtf8(text));
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Width"},         {"Label2", "Pad"},         {"Label3", "SMD"},
        {"Panel6", "Macro library"}, {"L_Abstand1", "Distance:"}, {"L_Winkel1", "Angle:"},
    };
    // Panel6 is in this list because the macro panel's title bar is a label, whatever its name
    // suggests.
    for (const auto& [name, text] : labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(QString::fromUtf8(text));
}

// Attaches the commands after menus and controls have been built. It must run only once: a second
// run would connect the lambdas again, and each command would then be carried out twice per click.
void TForm1::ConnectMenus()
{
    ConnectMouseTools();
    ConnectSelectionCommands();
    ConnectToolPanel();
    ConnectPresets();
    // An unknown name is passed over quietly, so a typing error here gives an entry that does
    // nothing when chosen. Test new entries by hand. Handlers may leave out the checked argument
    // of triggered, as those here do.
    auto on = [this](const char* Name, auto Handler) {
        if (QAction* a = Item(QString::fromLatin1(Name))) connect(a, &QAction::triggered, this, Handler);
    };
    // Boards.
    on("NeuePlatine1", [this] { NeuePlatine1Click(); });
    // Entries ending in 2 belong to the tab menu and call the same handler as their twin in the
    // main menu. A change in the handler thus takes effect in both places.
    on("NeuePlatine2", [this] { NeuePlatine1Click(); });
    on("Platinelschen1", [this] { Platinelschen1Click(); });
    on("Platinelschen2", [this] { Platinelschen1Click(); });
    on("Platinengrsse1", [this] { Layoutgroesse1Click(); });
    on("Platineeinrichten1", [this] { Layoutgroesse1Click(); });
    on("Platinenachrechts1", [this] { Platinenachrechts1Click(); });
    on("Platinenachrechts2", [this] { Platinenachrechts1Click(); });
    on("Platineeinsnachrechts1", [this] { Platineeinsnachrechts1Click(); });
    // The lower-case p is intended to match the table, where this one name is written that way;
    // with a capital P the lookup would find nothing.
    on("platineeinsnachrechts2", [this] { Platineeinsnachrechts1Click(); });
    on("Platinenachlinks1", [this] { Platinenachlinks1Click(); });
    on("Platinenachlinks2", [this] { Platinenachlinks1Click(); });
    on("Platineeinsnachlinks1", [this] { Platineeinsnachlinks1Click(); });
    on("Platineeinsnachlinks2", [this] { Platineeinsnachlinks1Click(); });
    // Files.
    on("Speichern1", [this] { SB_SaveClick(); });
    on("Speichernals1", [this] { SaveLayoutAs(); });
    on("Beenden1", [this] { Beenden1Click(); });
    // The handlers' names do not always follow the entries' names, here and in the next lines, so
    // search by the string in the table to find what an entry does.
    on("GerberFormat1", [this] { Gerber274Xerzeugen1Click(); });
    on("BohrDatenExcellon1", [this] { Bohrdaten1Click(); });
    on("N1", [this] { N1Click(); });
    on("GIFExport1", [this] { GIFExport1Click(); });
    on("EMFExport1", [this] { EMFExport1Click(); });
    on("Drucken1", [this] { SB_PrintClick(); });
    on("Druckereinrichten1", [this] { Druckereinrichten1Click(); });
    // Connectivity, ground planes and colours.
    on("Luftlinienentfernen1", [this] { TB_ClearConnectionsClick(); });
    on("M_AutoMasse", [this] { M_AutoMasseClick(); });
    on("Farbendefinieren1", [this] { Farbendefinieren1Click(); });
    // The view.
    on("Neuzeichnen1", [this] { Redraw(); });
    // These entries act like radio buttons, without an action group. The loop uses the members
    // directly, so all five names must be found when CreateMenus fills RM_Items.
    for (QAction* a : RM_Items)
        connect(a, &QAction::triggered, this, [this, a] {
            // Sets all five marks anew. This also covers a click on the entry that is already
            // marked: Qt has just cleared its mark, and the loop puts it back. Calling setChecked
            // does not emit triggered, so the handler does not call itself.
            for (QAction* other : RM_Items) other->setChecked(other == a);
            // The tag is the value on the entry: RM_5 gives 5, and RM_Aus gives 0 for no marks. It
            // has to be set before Redraw, so that the new picture is drawn with it.
            GridMarks = Tag(a);
            Redraw();
        });
    // Qt has already switched the check mark when this runs, so a new drawing is all that is left
    // to do.
    on("Rastersichtbar1", [this] { Redraw(); });
    // Only the seven standard pitches are listed. Entries added to this menu at run time are not
    // reached by this loop and need their own connection.
    for (const char* name : {"N0079375mm132RM1", "N015875mm116RM1", "N03175mm18RM1", "N0635mm1401", "r127", "R254",
                             "R635"}) {
        QAction* a = Item(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, a] {
            const int t = Tag(a);
            // Turns the tag back into the pitch, in hundredths of a millimetre going by the
            // captions: 2540000 for 2.54 mm gives 254.0, and 79375 for 0.079375 mm gives 7.9375.
            // The factor lets an integer tag keep the four decimals. Dividing by 10000.0 and not
            // by 10000 matters, as an integer division would turn 7.9375 into 7. Tags up to 10000
            // are passed on unchanged; all seven here are larger.
            SetRaster(t > 10000 ? t / 10000.0 : t);
        });
    }
    // Layers and files, the keyboard's help and the macro panel.
    ConnectLayerFileMenus();
}

// The second half of ConnectMenus, which calls it at its end. It uses the menu members as well as
// names, so CreateMenus must have filled both.
void TForm1::ConnectLayerFileMenus()
{
    auto on = [this](const char* Name, auto Handler) {
        if (QAction* a = Item(QString::fromLatin1(Name))) connect(a, &QAction::triggered, this, Handler);
    };
    InstallKeyPreview(*this);
    ConnectMakroPanel();
    // Connects whatever the menu holds at this moment, and the tag tells the handler which layer
    // is meant, 1 to 4. An entry added to the table under this menu is connected automatically and
    // needs a fitting tag; a separator would be connected too.
    for (QAction* a : AktiverLayer1->actions()) connect(a, &QAction::triggered, this, [this, a] { B2Click(Tag(a)); });
    for (QAction* a : SichtbareLayer1->actions()) connect(a, &QAction::triggered, this, [this, a] { SB2Click(Tag(a)); });
    // The main menu and the board's context menu each have such a submenu with equal tags: K22 in
    // the first and K21 in the second both carry 3, so both lead to the same call.
    for (QMenu* m : {SetzeaufLayer1, AufLayer1})
        for (QAction* a : m->actions()) connect(a, &QAction::triggered, this, [this, a] { SetzeAufLayerClick(Tag(a)); });
    // Qt emits aboutToShow just before the menu opens, which is the moment to bring its entries up
    // to date. The submenus for the active and visible layers open from this one, so the handler
    // has run before they appear.
    connect(L1, &QMenu::aboutToShow, this, [this] { MenuLayerClick(); });
    on("Layerwechseln1", [this] { Layerwechseln1Click(); });
    on("Layerwechseln2", [this] { Layerwechseln1Click(); });
    // The same handlers serve the tool bar's buttons for new and open, and the floating text is
    // ended on both ways because each has its own hook.
    on("Neu1", [this] { SB_NeuClick(); });
    on("ffnen1", [this] { SB_LoadClick(); });
    on("Platinennachladen1", [this] { Platinennachladen1Click(); });
    on("Autospeichern1", [this] { Autospeichern1Click(); });
    on("Arbeitsverzeichnisse1", [this] { Arbeitsverzeichnisse1Click(); });
    on("Projektinfo1", [this] { TB_InfoClick(); });
    // The four entries are fixed actions and stay connected for good. Only the number is handed
    // over, so the handler has to find the file that belongs to it at the time of the click.
    for (QAction* a : History) connect(a, &QAction::triggered, this, [this, a] { HistoryClick(Tag(a)); });
    // Runs each time the file menu is about to open, and the next line does the same for the
    // options menu. Shortcuts do not open a menu, so a command started by a key must not count on
    // these handlers having run just before.
    connect(Datei1, &QMenu::aboutToShow, this, [this] { Datei1Click(); });
    connect(Optionen1, &QMenu::aboutToShow, this, [this] { Optionen1Click(); });
    on("Hinweistexte1", [this] { Hinweistexte1Click(); });
    on("Index1", [this] { Index1Click(); });
    on("Info2", [this] { Info2Click(); });
    // The tool bar's TB_Makro calls the same handler. This entry is checkable, so its mark has
    // already changed when the handler runs, whereas a click on the button leaves the mark
    // untouched.
    on("Makrofenster1", [this] { SB_MakrofensterClick(); });
    on("Makrospeichern1", [this] { Makrospeichern1Click(); });
    on("MakroVerzeichnis1", [this] { MakroVerzeichnis1Click(); });
}

} // namespace mobrik

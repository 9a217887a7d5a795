// The texts of the main window's controls: the form's German captions and
// hints, and the English and French ones that SetLanguageCaptions puts in
// their place.
#include "schematic/app/Form1.h"

#include "schematic/objects/ElementSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <cstring>

namespace tavlo {

namespace {

// Holds one table of control names with their texts in three languages, and two ways to read it.
// FormCaption looks up a single name and gives back the German text, whatever the language is.
// SetLanguageCaptions walks the whole table, picks the English or French column by Language, finds
// each control by its name and hands it to SetCaption, which chooses the property to set from the
// control's Qt class. The German column is not used in that walk, so the controls must exist and
// carry their German texts before it runs.
struct TCaptionRow {
    // The key that joins a row to its control, compared byte by byte and also passed to the form's
    // own lookup. It has to match the control's name exactly, odd spellings such as "Blattlschen1"
    // or "Einfgen1" included. Keep it plain ASCII, since it is converted as Latin-1 while the
    // texts beside it are converted as UTF-8.
    const char* Name;
    // UTF-8 text, and never null: FormCaption converts it without a test. In a menu text the
    // ampersand marks the keyboard letter, so each language places its own: "&Datei" answers to D,
    // "&File" to F. Two items of one menu should not share a letter in the same column.
    const char* De;
    const char* En;   // nullptr: the German text stays
    // May be null on its own, independently of the English entry. InternetUpdate1 has French but
    // no English text, LinkFolgen1 has English but no French, and Rotieren3 has neither. An empty
    // string would not do the same: it is not null, so it would be set and blank the control.
    const char* Fr;
};

// Menu and pop-up captions, then the hints of the buttons.
const TCaptionRow CaptionRows[] = {
    {"Datei1", "&Datei", "&File", "&Fichier"},
    {"Neu1", "&Neu", "&New", "&Nouveau"},
    {"Oeffnen", "&Öffnen...", "&Open...", "&Ouvrir..."},
    {"Speichern", "&Speichern", "&Save", "&Sauvegarder"},
    {"Speichernunter", "Speichern &unter...", "S&ave as...", "S&auvegarder comme..."},
    {"AutoSpeichern1", "Autospeichern...", "Aut&oSave...", "Sau&vegarde Auto..."},
    {"BitmapExport1", "&Exportieren...", "&Export...", "&Exporter..."},
    {"Drucken1", "&Drucken...", "&Print...", "&Imprimer..."},
    {"Beenden1", "&Beenden", "E&xit", "S&ortir"},
    {"Bearbeiten1", "&Bearbeiten", "&Edit", "&Edition"},
    {"Undo", "&Rückgängig", "&Undo", "&Retour en arrière"},
    {"Redo", "Wiederherstellen", "&Redo", "Ré&tablir"},
    {"Ausschneiden1", "&Ausschneiden", "&Cut", "&Couper"},
    {"Kopieren1", "&Kopieren", "&Copy", "Co&pier"},
    {"Einfuegen1", "&Einfügen", "&Paste", "C&oller"},
    {"Duplizieren1", "&Duplizieren", "Du&plicate", "&Dupliquer"},
    {"Loeschen1", "Löschen", "&Delete", "&Effacer"},
    {"Allesmarkieren1", "Alles &markieren", "Select &all", "&Tout sélectionner"},
    {"Bauteilesuchen1", "Bauteile suchen...", "&Search components...", "&Rechercher composants..."},
    {"Blatt1", "B&latt", "&Page", "&Page"},
    {"NeuesBlatt1", "&Neues Blatt...", "&Create new page..", "&Créer nouvelle page..."},
    {"Blattkopieren2", "Blatt &kopieren...", "C&opy page...", "C&opier page..."},
    {"Blattlschen1", "Blatt &löschen...", "&Delete page...", "&Effacer page..."},
    {"Blatteinrichten1", "Blatt &einrichten...", "Page p&roperties...", "P&ropriétés page..."},
    {"Blattnachlinks2", "Blatt ganz nach links", "Page to the left end", "Page tout à gauche"},
    {"Blattnachrechts2", "Blatt ganz nach rechts", "Page to the right end", "Page tout à droite"},
    {"Blatteinsnachlinks2", "Blatt eins nach links", "Page one to the left", "Page une vers la gauche"},
    {"Blatteinsnachrechts2", "Blatt eins nach rechts", "Page one to the right", "Page une vers la droite"},
    {"Blattladen1", "Blatt la&den...", "L&oad page from file...", "Ch&arger page depuis fichier..."},
    {"Blattspeichernunter1", "Blatt &speichern...", "&Save page to file..", "&Sauvegarder page dans fichier.."},
    {"Optionen1", "&Formblatt", "Fo&rms", "Fo&rmulaires"},
    {"Hintergrundbearbeiten", "&Formblatt bearbeiten", "&Edit form", "&Editer formulaire"},
    {"Hintergrundladen1", "Formblatt &laden...", "&Load form from file...", "&Charger formulaire depuis fichier..."},
    {"Hintergrundspeichern1", "Formblatt &speichern...", "&Save form to file...",
     "&Sauvegarder formulaire dans fichier..."},
    {"Formblattentfernen1", "Formblatt entfernen...", "Remove form...", "Enlever formulaire..."},
    {"Funktionen1", "&Funktionen", "&Functions", "&Fonctions"},
    {"Nachvornestellen1", "Nach v&orne stellen", "Set to &front", "Mettre au &premier plan"},
    {"Nachhintenstellen1", "Nach h&inten stellen", "Set to &back", "Mettre à l'a&rrière-plan"},
    {"Rotieren3", "Rotieren", nullptr, nullptr},
    {"Rotieren1", "&Drehen...", "&Rotate...", "&Tourner..."},
    {"Skalieren2", "Skalieren...", "Scale...", "Mettre à l'échelle..."},
    {"Horizontalspiegeln1", "&Horizontal spiegeln", "Mirror &horizontal", "Miroir &horizontal"},
    {"Vertikalspiegeln1", "&Vertikal spiegeln", "Mirror &vertical", "Miroir &vertical"},
    {"Gruppebilden1", "&Gruppe bilden", "B&uild group", "&Grouper"},
    {"Gruppeauflsen1", "Gr&uppe auflösen", "S&plit group", "&Dissocier groupe"},
    {"Magnetlinien1", "Magnetlinien", "Magnetic lines", "Lignes magnétiques"},
    {"NeueHilfslinie1", "Neue vertikale &Magnetlinie", "New magnetic line v&ertical ",
     "Nouvelle ligne magnétique v&erticale"},
    {"NeueHilfslinieHorizontal1", "Neue hori&zontale Magnetlinie", "New magnetic line h&orizontal",
     "Nouvelle ligne magnétique h&orizontale"},
    {"Magnetlinienfixieren1", "Magnetlinien fixieren", "Fix magnetic lines", "Fixer lignes magnétiques"},
    {"Magnetlinienausblenden1", "Magnetlinien ausblenden", "Hide magnetic lines", "Masquer lignes magnétiques"},
    {"Bauteilenumerieren1", "&Bauteile neu numerieren...", "&Renumber components...", "&Re-numéroter composants..."},
    {"Stcklisteerstellen1", "&Stückliste erstellen...", "Create component &list...", "Créer liste composants..."},
    {"Kontaktlisteerstellen1", "Kontaktliste erstellen...", "Create contact list...", "Créer liste contacts..."},
    {"Linklisteerstellen1", "Linkliste erstellen...", "Create link list...", "Créer liste liens..."},
    {"Einfrben1", "&Elemente einfärben...", "&Colorize elements...", "&Colorer éléments..."},
    {"Strichstaerkeveraendern1", "Strichstärke verändern...", "Adjust pen width...", "Modifier épaisseur trait..."},
    {"Optionen2", "&Optionen", "Options", "Options"},
    {"BlaetterNumerieren", "Blätter mit Seitennummer", "&Pages with page numbers", "&Pages avec numéros"},
    {"PageNoBauteile", "&Bauteile mit Seitennummer", "&Components with page numbers",
     "&Composants avec numéros de page"},
    {"Textgltten1", "Text glätten", "Smooth text", "Lisser texte"},
    {"Lineale1", "&Lineale anzeigen", "Show &ruler", "Afficher &règles"},
    {"Rasterfang1", "Rasterfang", "Snap to grid", "Capture grille"},
    {"Gummiband1", "Gummiband", "Rubber band", "Bande élastique"},
    {"Anschlussfang1", "Anschlussfang", "Snap to connections", "Connexions aimantées"},
    {"Rastereinstellen1", "&Raster einstellen...", "Adjust &grid...", "Régler &grille..."},
    {"UserTexte1", "Textkonstanten bearbeiten...", "Edit text constants...", "Editer constantes texte..."},
    {"UserVariablen1", "Anwender-Variablen bearbeiten...", "Edit user variables...",
     "Editer variables personnalisées..."},
    {"LinienVoreinstellung1", "Linien-Voreinstellung...", "Line preset...", "Pré-réglage ligne..."},
    {"FlchenVoreinstellung1", "Flächen-Voreinstellung...", "Fill preset...", "Pré-réglage remplissage..."},
    {"Vorgaben1", "Vorgaben...", "Defaults...", "Préférences..."},
    {"Bauteil1", "B&auteil", "&Components", "&Composants"},
    {"Bauteilerstellen1", "&Bauteil aus Markierung erstellen...", "&Create component from selection...",
     "&Créer composant depuis sélection..."},
    {"Bauteilauflsen1", "Bauteil &auflösen", "&Split component", "&Dissocier composant"},
    {"BauteilBiboCopy", "Bauteil(e) in die Bibliothek &kopieren", "&Add component(s) to library",
     "&Ajouter composant(s) à la librairie"},
    {"Beschriftung1", "Beschriftung...", "Inscription...", "Inscription..."},
    {"Einstellungen1", "B&ibliothek", "&Library", "&Librairie"},
    {"NeuesBauteilerstellen1", "Neues &Bauteil erstellen...", "&Create new component...",
     "&Créer nouveau composant..."},
    {"NeueSeiteerstellen1", "Neue &Seite erstellen...", "Create &new library page...", "Créer &nouvelle rubrique..."},
    {"Seiteumbenennen1", "Seite &umbenennen...", "&Rename library page...", "&Renommer rubrique..."},
    {"Seitelschen1", "&Ganze Seite löschen...", "&Delete library page...", "&Effacer rubrique..."},
    {"M_NachOben", "Bauteil ganz nach &oben", "Component to &top", "Composant tout en &haut"},
    {"M_NachUnten", "Bauteil ganz nach &unten", "Component to &bottom", "Composant tout en &bas"},
    {"M_EinsNachOben", "Bauteil &eins nach oben", "Move component &up", "Composant un vers le h&aut"},
    {"M_EinsNachUnten", "Bauteil e&ins nach unten", "Move component &down", "Composant un vers le b&as"},
    {"M_Bearbeiten", "Bauteil be&arbeiten...", "&Edit component...", "&Editer composant..."},
    {"M_Loeschen", "Bauteil &löschen...", "&Remove component...", "&Supprimer composant..."},
    {"Information1", "Seiten-&Information...", "Library page &information...",
     "&Information rubrique librairie..."},
    {"Hilfe1", "&?", nullptr, nullptr},
    {"Inhalt1", "&Hilfethemen...", "&Contents...", "&Contenu..."},
    {"InternetUpdate1", "Internet Update...", nullptr, "Mise à jour Internet..."},
    {"Info1", "Inf&o...", "&About...", "&A propos..."},
    // Sheet context menu.
    {"Eigenschaften1", "Eigenschaften...", "Properties...", "Propriétés..."},
    {"Ausschneiden2", "&Ausschneiden", "&Cut", "&Couper"},
    {"Kopieren2", "&Kopieren", "&Copy", "Co&pier"},
    {"Einfgen1", "&Einfügen", "&Paste", "C&oller"},
    {"Duplizieren2", "&Duplizieren", "Du&plicate", "&Dupliquer"},
    {"Lschen1", "Löschen", "&Delete", "&Effacer"},
    {"Nachvornestellen2", "Nach v&orne stellen", "Set to &front", "Mettre au &premier plan"},
    {"Nachhintenstellen2", "Nach h&inten stellen", "Set to &back", "Mettre à l'a&rrière-plan"},
    {"Rotieren2", "Drehen...", "Rotate...", "Tourner..."},
    {"Skalieren1", "Skalieren...", "Scale...", "Mettre à l'échelle..."},
    {"Horizontalspiegeln2", "&Horizontal spiegeln", "Mirror &horizontal", "Miroir &horizontal"},
    {"Vertikalspiegeln2", "&Vertikal spiegeln", "Mirror &vertical", "Miroir &vertical"},
    {"Gruppebilden2", "&Gruppe bilden", "B&uild group", "&Grouper"},
    {"Gruppeauflsen2", "Gr&uppe auflösen", "S&plit group", "&Dissocier groupe"},
    {"Elementeeinfrben1", "Elemente einfärben...", "Colorize elements...", "Colorer éléments..."},
    {"LinkFolgen1", "Link folgen", "Follow link...", nullptr},
    // Vertex menu.
    {"NeuerKnoten1", "Neuer Knoten", "New node", "Nouveau nœud"},
    {"Knotenentfernen1", "Knoten entfernen", "Delete node", "Effacer nœud"},
    {"Trennen1", "Linie auftrennen", nullptr, nullptr},
    // Zoom menu.
    {"ZoomBlatt1", "Zoom Blatt", "Zoom page", "Zoom page"},
    {"ZoomElemente1", "Zoom Elemente", "Zoom elements", "Zoom éléments"},
    {"ZoommarkierteElemente1", "Zoom markierte Elemente", "Zoom selected elements", "Zoom éléments sélectionnés"},
    // Alignment menu.
    {"Obenausrichten1", "Oben ausrichten", "Top", "Haut"},
    {"Untenausrichten1", "Unten ausrichten", "Bottom", "Bas"},
    {"Linksausrichten1", "Links ausrichten", "Left", "Gauche"},
    {"Rechtsausrichten1", "Rechts ausrichten", "Right", "Droite"},
    {"HorizontalMittigausrichten1", "Horizontal-Mittig ausrichten", "Horizontal center", "Centrer horizontalement"},
    {"VertikalMittigausrichten1", "Vertikal-Mittig ausrichten", "Vertical center", "Centrer verticalement"},
    // Sheet tab menu.
    {"NeuesBlatt2", "&Neues Blatt...", "&Create new page..", "&Créer nouvelle page..."},
    {"Blattkopieren1", "Blatt &kopieren...", "C&opy page...", "C&opier page..."},
    {"Blattlschen2", "Blatt &löschen...", "&Delete page...", "&Effacer page..."},
    {"Blatteinrichten2", "Blatt &einrichten...", "Page p&roperties...", "P&ropriétés page..."},
    {"Blattnachlinks1", "Blatt ganz nach links", "Page to the left end", "Page tout à gauche"},
    {"Blattnachrechts1", "Blatt ganz nach rechts", "Page to the right end", "Page tout à droite"},
    {"Blatteinsnachlinks1", "Blatt eins nach links", "Page one to the left", "Page une vers la gauche"},
    {"Blatteinsnachrechts1", "Blatt eins nach rechts", "Page one to the right", "Page une vers la droite"},
    // Library panel menu.
    {"Neu2", "Neues Bauteil...", "Create &new component...", "Créer &nouveau composant..."},
    {"Bearbeiten2", "Eigenschaften...", "&Component properties...", "&Propriétés composant..."},
    {"Nachoben1", "Ganz nach oben", "To &top", "Tout en &haut"},
    {"NachUnten1", "Ganz nach unten", "To &bottom", "Tout en &bas"},
    {"Loeschen2", "Löschen", "D&elete component...", "&Effacer composant..."},
    {"Einsnachoben1", "Eins nach oben", "Move &up", "Un vers le h&aut"},
    {"Einsnachunten1", "Eins nach unten", "Move &down", "Un vers le b&as"},
    // Angle and origin menus.
    {"NEditWinkelFang", "...", nullptr, nullptr},
    {"Aus1", "Aus", "Off", "Off"},
    {"Obenlinks1", "Oben links", "Top-Left", "Haut-Gauche"},
    {"Untenlinks1", "Unten links", "Bottom-Left", "Bas-Gauche"},
    {"Obenrechts1", "Oben rechts", "Top-Right", "Haut-Droite"},
    {"Untenrechts1", "Unten rechts", "Bottom-Right", "Bas-Droite"},
    {"Panel_Formblatt", "Formblatt bearbeiten", "Edit form", "Editer formulaire"},
    // Hints of the tool buttons.
    {"TB_Neu", "Neu [Strg-N]", "New", "Nouveau"},
    {"TB_Open", "Öffnen [Strg-O]", "Open", "Ouvrir"},
    {"TB_Save", "Speichern [Strg-S]", "Save", "Sauvegarder"},
    {"TB_Print", "Drucken [Strg-P]", "Print", "Imprimer"},
    {"TB_Undo", "Rückgängig [Strg-Z]", "Undo", "Annuler"},
    {"TB_Redo", "Wiederherstellen [Strg-Y]", "Redo", "Rétablir"},
    {"TB_Cut", "Ausschneiden [Strg-X]", "Cut", "Couper"},
    {"TB_Copy", "Kopieren [Strg-C]", "Copy", "Copier"},
    {"TB_Paste", "Einfügen [Strg-V]", "Paste", "Coller"},
    {"TB_Duplizieren", "Duplizieren [Strg-D]", "Duplicate", "Dupliquer"},
    {"TB_Delete", "Löschen [Entf]", "Delete", "Effacer"},
    {"TB_NachVorn", "Nach vorn setzen", "To front", "Au premier plan"},
    {"TB_NachHinten", "Nach hinten setzen", "To back", "A l'arrière-plan"},
    {"TB_Rotieren", "Rotieren 90° [Strg-R]", "Rotate 90°", "Rotation 90°"},
    {"TB_SpiegelnH", "Horizontal spiegeln [Strg-M]", "Mirror horizontal", "Miroir horizontal"},
    {"TB_SpiegelnV", "Vertikal Spiegeln [Strg-Alt-M]", "Mirror vertical", "Miroir vertical"},
    {"TB_Ausrichten", "Ausrichten", "Align", "Aligner"},
    {"TB_GruppEin", "Gruppieren [Strg-G]", "Build group", "Grouper"},
    {"TB_GruppAus", "Gruppe auflösen [Strg-U]", "Split group", "Dissocier groupe"},
    {"TB_AutoNum", "Numerieren", "Renumber", "Re-numéroter"},
    {"TB_SList", "Stückliste", "Component list", "Liste composants"},
    {"TB_Suche", "Suchen", "Search", "Rechercher"},
    {"TB_Raster", "Raster", "Grid", "Grille"},
    {"TB_ZoomFunction", "Zoom", nullptr, nullptr},
    {"TB_Standard", "Standard", "Edit", "Editer"},
    {"TB_Rect", "Rechteck", "Rectangle", "Rectangle"},
    {"TB_Circle", "Kreis", "Circle", "Cercle"},
    {"TB_Vieleck", "Spezialform", "Special form", "Forme spéciale"},
    {"TB_Polygon", "Polygon", "Polygon", "Polygone"},
    {"TB_Polyline", "Linien", "Lines", "Lignes"},
    {"TB_Bezier", "Bezierkurve", "Curve", "Courbe de Bézier"},
    {"TB_Loetpunkt", "Lötpunkt", "Connection", "Connexion"},
    {"TB_Text", "Text", "Label", "Texte"},
    {"TB_TextRect", "Mengentext", "Textrect", "Texte-long"},
    {"TB_Zoom", "Zoom", "Zoom", "Zoom"},
    {"TB_PixelBitmap", "Bitmap", "Bitmap", "Image"},
    {"SB_Rasterfang", "Rasterfang ein/aus", "Snap to grid on/off", "Capture grille on/off"},
    {"SB_Gummiband", "Gummiband ein/aus", "Rubber band on/off", "Bande élastique on/off"},
    {"SB_AnschlussFang", "Anschlussfang ein/aus", "Snap to connections on/off", "Connexions aimantées on/off"},
    {"SB_Winkelfang", "Winkelfang", "Angle snap", "Angle aimanté"},
    {"SB_Drehwinkelfang", "Drehwinkelfang", "Rotational angle snap", "Angle de rotation aimanté"},
    {"SB_LineDefault", "Linien-Voreinstellung", "Line preset", "Pré-réglage ligne"},
    {"SB_FillDefault", "Flächen-Voreinstellung", "Fill preset", "Pré-réglage remplissage"},
    {"SB_Nullpunkt", "Ursprung", nullptr, nullptr},
    {"SB_BiboSpaltenPlus", "Spalte plus", "Add column", "Ajouter colonne"},
    {"SB_BiboSpaltenMinus", "Spalte minus", "Delete column", "Enlever colonne"},
    {"SB_Hint", "Bauteil-Unterschriften", "Component description", "Description composant"},
    {"SB_BiboSeiteUp", "Vorherige Bibliothek", "Previous library", "Librairie précédente"},
    {"SB_BiboSeiteDown", "Nächste Bibliothek", "Next library", "Librairie suivante"},
    {"SB_BiboEintrag", "Bibliotheks-Verzeichnisse", "Library directories", "Répertoires librairie"},
};

// Walks the table from the top and returns the first row whose name is equal, case included:
// "TB_Neu" is found, "tb_neu" is not. The pointer leads into the constant table, so it stays valid
// for the whole run and the caller must not free it. Name must not be null, because strcmp reads
// it at once.
const TCaptionRow* FindRow(const char* Name)
{
    // The loop variable has to be a reference. With a copy, the address returned below would
    // belong to a local that is gone once the function ends.
    for (const TCaptionRow& r : CaptionRows)
        if (std::strcmp(r.Name, Name) == 0) return &r;
    // An unknown name is an ordinary result here, not an error; the caller has to test for null
    // before it reads a column.
    return nullptr;
}

} // namespace

// Gives the German text of one control, ampersands included, and ignores Language. "TB_Neu" yields
// "Neu [Strg-N]" even when the program runs in English; the translation is put over it by
// SetLanguageCaptions, which therefore has to come after any use of this text on a control.
QString TForm1::FormCaption(const char* Name)
{
    const TCaptionRow* r = FindRow(Name);
    // A name with no row comes back as its own text, so a control added without a table entry
    // shows its name rather than nothing. The German text needs the UTF-8 conversion for its
    // umlauts: read as Latin-1, the first letter of "Öffnen" would turn into two wrong characters.
    return r ? QString::fromUtf8(r->De) : QString::fromLatin1(Name);
}

// Puts a text where the kind of control shows it: actions and labels take it as their text, menus
// as their title, buttons as their tool tip. A button's face is left alone, which is why the rows
// for tool buttons hold hints. An object of another class is passed over without a message, so a
// new kind of control in the table needs a branch of its own here.
void TForm1::SetCaption(QObject* Control, const QString& Text)
{
    // qobject_cast gives null for a foreign class and also for a null pointer, so a null Control
    // runs through all four tests and nothing happens. None of the four classes derives from
    // another, so the order of the tests does not affect the result. QMenu needs its own branch
    // because it is a widget and not a QAction.
    if (auto* a = qobject_cast<QAction*>(Control)) a->setText(Text);
    else if (auto* m = qobject_cast<QMenu*>(Control)) m->setTitle(Text);
    else if (auto* b = qobject_cast<QAbstractButton*>(Control)) b->setToolTip(Text);
    else if (auto* l = qobject_cast<QLabel*>(Control)) l->setText(Text);
}

// Translates the controls in place and then preselects the matching entry in the six file dialogs'
// filter lists. With Language 1 the table's English column is used and FilterIndex becomes 2; with
// Language 2 it is the French column and FilterIndex 3. It works in one direction only: no German
// text is ever written back, so it counts on controls that still show their German captions.
// Controls created after the call are not reached.
void TForm1::SetLanguageCaptions()
{
    // For any other value, German included, the controls keep their captions and the dialogs keep
    // the filter index they had. The test also guards the choice of column below, which knows only
    // two cases.
    if (Language != 1 && Language != 2) return;
    // Rows do not depend on each other, so their order is free as long as each name occurs once.
    // For a name entered twice the last row would win here, while FindRow would return the first.
    for (const TCaptionRow& r : CaptionRows) {
        // Anything that is not 1 must be 2 at this point, thanks to the test at the top. A further
        // language would need a column in the table, a wider test, a choice here and one more
        // entry in each filter list.
        const char* t = Language == 1 ? r.En : r.Fr;
        // Leaves the control with the text it has at that moment. In English, InternetUpdate1 thus
        // goes on showing "Internet Update...". Without this line the null pointer would be
        // converted to an empty string and the caption would vanish.
        if (!t) continue;
        // A name for which the form finds no object is skipped silently, so a misspelt row shows
        // up only as a control that stays German. Menu items and their pop-up twins, such as
        // Kopieren1 and Kopieren2, are separate objects with separate rows; a changed wording has
        // to be entered in both.
        if (QObject* c = Control(QString::fromLatin1(r.Name))) SetCaption(c, QString::fromUtf8(t));
    }
    // Each filter list holds one entry per language, German first.
    for (TFileDialog* d : {&OpenDialog, &SaveDialog, &OpenDialog_Blatt, &SaveDialog_Blatt, &OpenDialog_BK, &SaveDialog_BK})
        d->FilterIndex = Language + 1;
}

} // namespace tavlo

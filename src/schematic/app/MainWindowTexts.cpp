/*
 * Supplies the main window's wording and a few small rules as functions without state. Fixed texts
 * go through Pick, which takes one of three UTF-8 strings by language number; questions that quote
 * a name switch on the language themselves, and both ways fall back to German. Tool hints and tool
 * modes come from one table, ToolRows, searched by FindTool, so a button's hints and its mode are
 * kept in the same row.
 */
#include "schematic/app/MainWindowTexts.h"

#include "platform/Codec1252.h"

#include <QLocale>

#include <array>

namespace tavlo {

namespace {

using TTriple = std::array<const char*, 3>;

QString Pick(const TTriple& T, int Language)
{
    // A language outside 0 to 2 takes entry 0, so the index stays inside the array: 2 gives
    // French, while 3 and -1 give German.
    return QString::fromUtf8(T[static_cast<size_t>(Language >= 0 && Language <= 2 ? Language : 0)]);
}

// The second hint lines of the tools.
const TTriple HintS = {"<Shift> schaltet Rasterfang aus, <Leertaste> = Zoomen",
                       "<Shift> disables snap to grid, <Space> = zoom",
                       "<Shift> désactive capture grille, <Espace> = zoom"};
const TTriple HintQ = {"<Strg> erzwingt Quadrat, <Shift> schaltet Rasterfang aus, <Leertaste> = Zoomen",
                       "<Ctrl> forces square, <Shift> disables snap to grid, <Space> = zoom",
                       "<Ctrl> transforme en carré, <Shift> désactive capture grille, <Espace> = zoom"};
const TTriple HintK = {"<Strg> erzwingt Kreis, <Shift> schaltet Rasterfang aus, <Leertaste> = Zoomen",
                       "<Ctrl> forces circle, <Shift> disables snap to grid, <Space> = zoom",
                       "<Ctrl> transforme en cercle, <Shift> désactive capture grille, <Espace> = zoom"};
const TTriple HintW = {"<Strg> schaltet Winkelfang aus, <Shift> schaltet Rasterfang aus, <Leertaste> = Zoomen",
                       "<Ctrl> disables angle mode, <Shift> disables snap to grid, <Space> = zoom",
                       "<Ctrl> tracé avec angles libres, <Shift> désactive capture grille, <Espace> = zoom"};
const TTriple HintZ = {"<Leertaste> = Zoomen", "<Space> = zoom", "<Espace> = zoom"};
const TTriple HintNone = {"", "", ""};

// One tool button: the Tag it is looked up by, the mode it selects, its own first hint and a
// pointer to a second hint shared by several tools. Hint2 must not be null, since ToolModeHints
// dereferences it; a tool with no second hint points to HintNone.
struct TToolRow {
    int Tag;
    int Mode;
    TTriple Hint1;
    const TTriple* Hint2;
};

// Tag and Mode are separate numberings: Tag 4 selects mode 4, but Tag 5 selects mode 3, and no row
// has Tag 1 or mode 10. The row count is part of the type, so a new row needs the 12 raised with
// it; a count above the rows given would append rows with Tag 0 and a null Hint2.
const std::array<TToolRow, 12> ToolRows = {{
    {0, 0,
     {"Standard: Elemente markieren, verschieben, bearbeiten, usw.", "Edit: Select, move, rotate, delete elements ...",
      "Editer: Utilisez ce mode pour sélectionner, déplacer, effacer les éléments ..."},
     &HintS},
    {2, 1,
     {"Rechteck: Startpunkt anklicken, Rechteck aufziehen, Maustaste loslassen",
      "Rectangle: Click startpoint, draw rectangle, release mousebutton",
      "Rectangle: Cliquez sur point de départ, dessinez rectangle, relâchez bouton souris"},
     &HintQ},
    {3, 2,
     {"Kreis: Startpunkt anklicken, Kreis/Ellipse aufziehen, Maustaste loslassen",
      "Circles: Click startpoint, draw circle/ellipse, release mousebutton",
      "Cercles: Cliquez sur point de départ, dessinez cercle/ellipse, relâchez bouton souris"},
     &HintK},
    {4, 4,
     {"Polygon: Alle Eckpunkte nacheinander anklicken, beenden mit RECHTER Maustaste",
      "Polygon: Click to the polygon corners, finish with RIGHT mouse button",
      "Polygones: Cliquez sur coins des polygones, terminez par click DROIT de souris"},
     &HintW},
    {5, 3,
     {"Linien: Alle Eckpunkte nacheinander anklicken, beenden mit RECHTER Maustaste",
      "Lines: Click to the line corners, finish with RIGHT mouse button.",
      "Lignes: Cliquez sur extrémités des lignes, terminez par click DROIT de souris"},
     &HintW},
    {6, 5,
     {"Text: Textposition anklicken", "Label: Click to select text-position",
      "Texte: Cliquez pour sélectionner la position du texte"},
     &HintZ},
    {7, 6,
     {"Zoom: Linke/rechte Maustaste zum Zoomen oder Zoomrechteck aufziehen",
      "Zoom: Use left/right mouse button to increase/decrease zoom or draw a zoom-frame.",
      "Zoom: Utilisez boutons souris gauche/droit pour augmenter/diminuer zoom ou dessinez une zone."},
     &HintNone},
    {8, 7,
     {"Lötpunkt: Position des Lötpunktes anklicken", "Connection: Click to set a connection.",
      "Connexion: Cliquez pour établir une connexion."},
     &HintZ},
    {9, 8,
     {"Bitmap: Bitmapposition anklicken", "Bitmap: Click to select bitmap-corner",
      "Image: Cliquez pour sélectionner le coin de l´image"},
     &HintZ},
    {10, 9,
     {" Mengentext: Startpunkt anklicken, Textrahmen aufziehen, Maustaste loslassen",
      " Textrect: Click startpoint, draw textrect, release mousebutton",
      " Texte-long: Cliquez sur point de départ, dessinez emplacement, relâchez bouton souris"},
     &HintZ},
    {11, 11,
     {" Spezialform: Startpunkt anklicken, Form aufziehen, Maustaste loslassen",
      " Special form: Click startpoint, draw form, release mousebutton",
      " Forme spéciale: Cliquez sur le point de début, dessinez la forme, relâchez le bouton de la souris"},
     &HintZ},
    {12, 12,
     {"Bezierkurve: Alle Kontrollpunkte nacheinander anklicken, beenden mit RECHTER Maustaste",
      "Curve: Click to set the control points, finish with RIGHT mouse button.",
      "Courbe de Bézier: Cliquez sur extrémités des courbe, terminez par click DROIT de souris"},
     &HintS},
}};

// The first row with the Tag wins, so Tags have to stay unique. The pointer leads into the
// constant table and is not to be freed; null means that no row has this Tag, and both callers
// test for it.
const TToolRow* FindTool(int Tag)
{
    for (const TToolRow& r : ToolRows)
        if (r.Tag == Tag) return &r;
    return nullptr;
}

} // namespace

QString FileNamePart(const QString& FileName)
{
    // lastIndexOf gives -1 for a separator that does not occur, so the maximum is the last
    // separator of whichever kind. In "C:\a/b.txt" they stand at 1, 2 and 4, and the name starts
    // at 5. With none of them cut is -1 and the whole text is returned; a text ending in a
    // separator gives an empty name.
    const int cut = std::max({FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')),
                              FileName.lastIndexOf(QLatin1Char(':'))});
    return FileName.mid(cut + 1);
}

QString TitleText(const QString& DocumentFileName)
{
    QString t = QStringLiteral("Tavlo 6.0");
    if (!DocumentFileName.isEmpty()) t += QStringLiteral(" - [") + DocumentFileName + QLatin1Char(']');
    return t;
}

QString StartSheetName(int Language) { return Pick({"Neues Blatt", "New page", "Nouvelle page"}, Language); }

AnsiString CutSheetName(const AnsiString& Name) { return Name.substr(0, MaxSheetNameLength); }

AnsiString CopiedSheetName(const AnsiString& Name, int Language)
{
    // The prefix is added before the cut, so a long name loses its end and the prefix stays whole:
    // "Kopie von " takes 10 of the 30 characters and leaves 20 for the old name. Copying a copy
    // puts a second prefix in front.
    return CutSheetName(QStringToAnsi(Pick({"Kopie von ", "Copy of ", "Copie de "}, Language)) + Name);
}

QString TabCaption(int Index, const AnsiString& SheetName, bool Numbered)
{
    const QString name = AnsiToQString(SheetName);
    // Index counts from 0, so the first sheet "Main" becomes "1: Main". Without numbering Index
    // has no effect.
    return Numbered ? QString::number(Index + 1) + QStringLiteral(": ") + name : name;
}

QString GridLabelText(int GridSize, int Language)
{
    // GridSize is in tenths of a millimetre: 25 is shown as 2.5 mm. The decimal sign comes from
    // Qt's default locale and not from Language, so an English label can show "2,5".
    return Pick({"Raster: ", "Grid:   ", "Grille:   "}, Language) + QLocale().toString(GridSize / 10.0, 'f', 1) +
           QStringLiteral(" mm");
}

QString SaveQuestionText(const QString& DocumentFileName, int Language)
{
    // Without a file name there is nothing to quote, so the short question is used. Otherwise just
    // the name part is quoted, without its folder.
    if (DocumentFileName.isEmpty())
        return Pick({"Änderungen speichern?", "Save changes?", "Sauvegarder les changements ?"}, Language);
    const QString file = FileNamePart(DocumentFileName);
    switch (Language) {
    case 1: return QStringLiteral("Save changes to \"%1\" ?").arg(file);
    case 2: return QStringLiteral("Sauvegarder changement en \"%1\" ?").arg(file);
    default: return QStringLiteral("Änderungen in \"%1\" speichern?").arg(file);
    }
}

QString LastSheetText(int Language)
{
    return Pick({"Das letzte Blatt kann nicht gelöscht werden.", "You can not delete the last page.",
                 "Vous ne pouvez pas effacer la dernière page."},
                Language);
}

QString DeleteSheetQuestionText(const QString& SheetName, int Language)
{
    // The name goes in through a single arg call, so a "%1" that is part of the sheet name itself
    // is left as it is. The default branch serves German and unknown languages, the same fallback
    // as in Pick.
    switch (Language) {
    case 1: return QStringLiteral("Delete page \"%1\" ?").arg(SheetName);
    case 2: return QStringLiteral("Effacer page \"%1\" ?").arg(SheetName);
    default: return QStringLiteral("Blatt \"%1\" wirklich löschen?").arg(SheetName);
    }
}

QString ColorDepthText(int Language)
{
    return Pick({"Sie sollten die Farbtiefe Ihrer Grafikkarte erhöhen,\r"
                 "da es ansonsten zu fehlerhaften Farbdarstellungen kommen kann.",
                 "You should increase your color resolution,\rto prevend problems with the displayed colors.",
                 "Vous pouvez augmenter la résolution de votre écran\r"
                 "pour éviter les problèmes d´affichage de vos couleurs."},
                Language);
}

std::pair<QString, QString> ToolModeHints(int Tag, int Language)
{
    const TToolRow* r = FindTool(Tag);
    // An unknown Tag gives two empty strings. Tag 7 differs from that: its first hint is filled
    // and just the second, HintNone, is empty.
    if (!r) return {};
    return {Pick(r->Hint1, Language), Pick(*r->Hint2, Language)};
}

int ToolModeOfTag(int Tag)
{
    const TToolRow* r = FindTool(Tag);
    // Mode 0 is a real mode, that of Tag 0, so a caller has to test for a negative result and not
    // for zero.
    return r ? r->Mode : -1;
}

int InsertTargetIndex(TInsertChoice Choice, int Page, int Count)
{
    // The result counts from 0 while Page counts from 1. For Page 2 of 5 sheets, Before gives 1,
    // the place sheet 2 has now, and After gives 2, the place behind it. Last gives Count, one
    // past the last existing index. Page is taken as given, so the caller has to keep it within 1
    // to Count.
    switch (Choice) {
    case TInsertChoice::First: return 0;
    case TInsertChoice::Last: return Count;
    case TInsertChoice::Before: return Page - 1;
    case TInsertChoice::After: return Page;
    }
    // Reached only with a value that is none of the enumerators, which then counts as Last.
    return Count;
}

} // namespace tavlo

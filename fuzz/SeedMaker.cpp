// Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/:
// small hand-made files of every version and kind the readers know. Run by
// `scripts/fuzz seeds`; the files it writes are kept in the repository.
#include "ContainerBytes.h"
#include "LayoutFileBytes.h"

#include "FuzzTargets.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/LayoutFile.h"
#include "platform/BmpFile.h"
#include "platform/JpegCodec.h"
#include "platform/ProgramFiles.h"
#include "platform/Rtf.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "schematic/sheet/DocumentFile.h"
#include "shared/CustomColors.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The corpus folder. main sets it before the first seed is written; Put and CheckSeeds build their
// paths from it.
QString Root;

// Writes one seed to Root/Target/Name, creating the folder and replacing an older file. A file
// that cannot be opened or is written short ends the whole program with code 1, so callers need
// not check anything.
void Put(const char* Target, const char* Name, const QByteArray& Bytes)
{
    const QString dir = Root + QLatin1Char('/') + QLatin1String(Target);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QLatin1String(Name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", Target, Name);
        std::exit(1);
    }
}

// ---- layout

QByteArray Block3(std::initializer_list<QByteArray> Entries, const QByteArray& Tail)
{
    // The number of entries goes first, taken from the list itself so that it cannot disagree with
    // it. Tail follows the last entry.
    TFileBytes b;
    b.I32(static_cast<long long>(Entries.size()));
    for (const QByteArray& e : Entries) b.Raw(e);
    return b.Raw(Tail).D;
}

// Versions 0 to 3 are put together number by number, while version 4 comes from the program's own
// writers. The document filled for the version 4 project is used again for the macros at the end,
// so changes made for those must stay below its Put.
void LayoutSeeds()
{
    // Versions 0 to 2: one board, 16-bit objects.
    TFileBytes v0;
    // The 16-bit number closing this header is the count of records that follow, 2 here, 3 and 4
    // in the next two files. Change it together with the records.
    v0.I32(IdV0).I32(10000).I32(8000).I16(2);
    v0.Raw(Record49({.Kind = 2, .X = 500, .Y = -500, .X2 = 80, .Y2 = 40, .Layer = 1, .Form = 1}));
    // The track's record is followed by its point count, 2, and then by the x, y pairs (0, 0) and
    // (500, -500).
    v0.Raw(Record49({.Kind = 6, .Width = 30, .Layer = 3})).I16(2).I16(0).I16(0).I16(500).I16(-500);
    TFileBytes v1;
    v1.I32(IdV1).I32(10000).I32(8000).I16(3);
    // OldGroup comes out as 1, 1, 2: the first two pads share a group and the third is alone in
    // another.
    for (int i = 0; i < 3; ++i)
        v1.Raw(Record49({.Kind = 2, .X = 100 * i, .Y = -100, .X2 = 60, .Y2 = 30, .Layer = 1, .Form = 2, .OldGroup = 1 + i / 2}));
    TFileBytes v2;
    v2.I32(IdV2).I32(10000).I32(8000).I16(4);
    v2.Raw(Record49({.Kind = 5, .X = 1000, .Y = -1000, .X2 = 200, .Y2 = 100, .Width = 90, .Layer = 1})).I16(1).I16(2);
    // In version 2 a count and that many numbers stand between a record and its points. Here that
    // count is 0, then come 3 points; the record of kind 5 above has 1 and the number 2, the one
    // of kind 1 below has 2 with 2 and 3.
    v2.Raw(Record49({.Kind = 4, .Width = 10, .Layer = 3})).I16(0).I16(3).I16(0).I16(0).I16(100).I16(0).I16(100).I16(-100);
    v2.Raw(Record49({.Kind = 3, .X = 10, .Y = -10, .X2 = 400, .Y2 = -100, .Width = -300, .Layer = 2, .Text = "TEXT"})).I16(0);
    v2.Raw(Record49({.Kind = 1, .X = 0, .Y = 0, .X2 = 100, .Y2 = 100, .Width = 20, .Layer = 1})).I16(2).I16(2).I16(3);
    Put("layout_project", "v0-pad-track.lay", v0.D);
    Put("layout_project", "v1-old-groups.lay", v1.D);
    Put("layout_project", "v2-ring-area-font-line.lay", v2.D);

    // Version 3: boards with the 482-byte record, 74-byte objects, twins and
    // connections of through-hole pads.
    const QByteArray pad3 = Record74({.Kind = 2, .X = 100, .Y = -100, .X2 = 60, .Y2 = 30, .Layer = 1, .Form = 1, .Freistanz = 30});
    // Lies at the same place as pad3 but on layer 3. The two are entries 0 and 1 of their block,
    // and the number stored last behind each is the index of the other, 1 and 0; reordering the
    // entries means changing these numbers.
    const QByteArray pad3b = Record74({.Kind = 2, .X = 100, .Y = -100, .X2 = 60, .Y2 = 30, .Layer = 3, .Form = 4, .Freistanz = 30});
    const QByteArray smd3 = Record74({.Kind = 8, .X = 900, .Y = -100, .X2 = 100, .Y2 = 50, .Layer = 1});
    const QByteArray font3 = Record74({.Kind = 3, .X = 50, .Y = -900, .X2 = 300, .Y2 = -1000, .Width = -400, .Layer = 2, .Angle = 90, .Text = "R1"});
    TFileBytes v3;
    v3.I32(IdV3).I32(2);
    v3.Str("Platine 1", 30).Raw(BoardRecord({.ActiveLayer = 3}, false));
    v3.Raw(Block3({pad3 + TFileBytes().I32(1).I32(1).I32(1).D, pad3b + TFileBytes().I32(1).I32(1).I32(0).D,
                   smd3 + TFileBytes().I32(0).D, font3 + TFileBytes().I32(0).D},
                  TFileBytes().I32(1).I32(2).I32(0).D));
    // The second board has no objects: its block is the count 0 alone, without a tail.
    v3.Str("Platine 2", 30).Raw(BoardRecord({.Zoom = 0.3}, false)).I32(0);
    v3.I32(1).I32(250).I32(-250);
    Put("layout_project", "v3-two-boards.lay", v3.D);

    // Version 4: written by the writer from a board with every kind of object.
    TLayoutDocument doc;
    auto one = NewPlatine();
    one->Name = "Oben";
    auto two = NewPlatine();
    two->Name = "Unten";
    doc.AddBoardEntry(std::move(one));
    doc.AddBoardEntry(std::move(two));
    SwitchBoardSettings(doc, 0);
    // Taken after the switch to board 0, so that the objects added below go to the list that is
    // current then.
    TObjektList& l = *doc.Objekte;
    // Makes an object, lets Init fill it and gives it to the list. The returned pointer stays
    // valid while the list grows, since the object itself does not move, so later objects can be
    // linked to it.
    auto add = [&l](auto&& Init) {
        auto o = std::make_unique<TObjekt>();
        Init(*o);
        l.push_back(std::move(o));
        return l.back().get();
    };
    TObjekt* a = add([](TObjekt& o) { InitPad(o, TPoint(100, -100), 80, 40, 1, 2); });
    TObjekt* a2 = add([](TObjekt& o) { InitPad(o, TPoint(100, -100), 80, 40, 3, 2); });
    // Links are set at both ends by hand, for the twins here and for the connected pads below.
    a->Twin = a2;
    a2->Twin = a;
    TObjekt* s = add([](TObjekt& o) { InitSmdPad(o, TPoint(900, -100), 100, 50, 1); });
    a->Connections = {s};
    s->Connections = {a};
    TObjekt* t = add([](TObjekt& o) {
        InitTrack(o, 30, 1);
        ObjektAddPoint(o, TPoint(100, -100));
        ObjektAddPoint(o, TPoint(900, -100));
    });
    t->Autorouted = 1;
    // The route's ends are the two pads whose centres are the track's first and last points.
    t->RouteStart = a;
    t->RouteEnd = s;
    add([](TObjekt& o) {
        InitArea(o, 10, 3);
        for (const TPoint p : {TPoint(0, 0), TPoint(300, 0), TPoint(300, -300)}) ObjektAddPoint(o, p);
        o.Sperrflaeche = 1;
    });
    add([](TObjekt& o) { InitRing(o, TPoint(2000, -2000), 200, 150, 2, 1); });
    // Runs before the line text is created, so the text is not put into group 1 by this loop.
    for (auto& o : l) ObjektAddGroup(*o, 1);
    TLineTextParams p;
    p.Text = "U1";
    CreateLineText(doc, l, TPoint(500, -1500), p);
    doc.ProjectInfo = {"Titel", "Autor", "Firma", "Kommentar"};
    Put("layout_project", "v4-every-kind.lay", LayoutProjectBytes(doc, {}));
    TLayoutDocument empty;
    auto board = NewPlatine();
    board->Name = "Platine 1";
    empty.MakeBoardCurrent(empty.AddBoardEntry(std::move(board)));
    Put("layout_project", "v4-new.lay", LayoutProjectBytes(empty, {}));

    // Macros of every version.
    TFileBytes m2;
    // A macro starts with the version and the count at once; the two numbers 10000 and 8000 of a
    // project's header are not there.
    m2.I32(IdV2).I16(2).Raw(Record49({.Kind = 2, .X2 = 60, .Y2 = 30, .Layer = 5, .Form = 1})).I16(1).I16(1);
    m2.Raw(Record49({.Kind = 6, .Width = 20, .Layer = 6})).I16(0).I16(2).I16(0).I16(0).I16(50).I16(50);
    Put("layout_macro", "v2.lmk", m2.D);
    TFileBytes m0;
    m0.I32(IdV0).I16(1).Raw(Record49({.Kind = 3, .Width = -200, .Layer = 2, .Text = "A"}));
    Put("layout_macro", "v0-font.lmk", m0.D);
    TFileBytes m3;
    m3.I32(IdV3).Raw(Block3({pad3 + TFileBytes().I32(0).I32(1).D, pad3b + TFileBytes().I32(0).I32(0).D,
                             smd3 + TFileBytes().I32(0).D},
                            TFileBytes().I32(1).I32(2).I32(0).D));
    Put("layout_macro", "v3-twins-smd.lmk", m3.D);
    for (auto& o : l) o->Selected = 1;
    // Takes out the second of the twin pads only, so that the writer, told to write just the
    // selection, meets a pad whose twin stays outside it.
    l[1]->Selected = 0;
    doc.MakroSelectionOnly = 1;
    Put("layout_macro", "v4-selection.lmk", MakroBytes(doc, "Beschreibung", "Zeile 2", l));
    doc.MakroSelectionOnly = 0;
    Put("layout_macro", "v4-empty.lmk", MakroBytes(doc, "", "", {}));
}

// ---- element lists

template <typename T>
T& Add(TElementList& L)
{
    // The element lives on the heap and only its pointer moves when the list grows, so the
    // returned reference can still be used after further calls.
    L.push_back(std::make_unique<T>());
    return static_cast<T&>(*L.back());
}

void Points(TPointList& L, std::initializer_list<TFloatPoint> Pts)
{
    // Points the constructor may have set would otherwise stay in front of the given ones.
    L.Clear();
    for (const TFloatPoint& p : Pts) L.Add(p);
}

// One seed of the element list target: a first byte that is the index of the version to read as,
// then the list as the current writer stores it. VersionIndex does not change how the list is
// written.
QByteArray ElementSeed(const TElementList& L, int VersionIndex)
{
    TMemoryStream s;
    WriteElementList(s, L);
    return QByteArray(1, static_cast<char>(VersionIndex)) + s.Data();
}

void ElementSeeds()
{
    constexpr int current = 8;   // the index of version 62 in the target's table
    TElementList shapes;
    Add<TKreis>(shapes).SetRect(TFloatRect(0, 0, 40, 20));
    Add<TRechteck>(shapes).SetRect(TFloatRect(10, 10, 50, 30));
    Points(Add<TPolyline>(shapes).Points, {{0, 0}, {10, 0}, {10, 10}});
    Points(Add<TPolygon>(shapes).Points, {{0, 0}, {10, 0}, {5, 8}});
    Add<TLPunkt>(shapes);
    // Four points are a start, two control points and an end, which make one cubic curve.
    Points(Add<TBezier>(shapes).Points, {{0, 0}, {5, 5}, {10, 5}, {15, 0}});
    auto& line = Add<TLinie>(shapes);
    line.P1 = TFloatPoint(1, 2);
    line.P2 = TFloatPoint(30, 2);
    Put("element_list", "shapes", ElementSeed(shapes, current));

    TElementList texts;
    Add<TText>(texts).SetText("Seite <PAGENO>");
    auto& tr = Add<TTextRect>(texts);
    tr.SetRect(TFloatRect(0, 0, 300, 200));
    tr.Lines = {"eins", "zwei"};
    Add<TKontakt>(texts).PinName = "A";
    Put("element_list", "texts", ElementSeed(texts, current));

    TElementList groups;
    auto& g = Add<TGruppe>(groups);
    Add<TRechteck>(g.Children).SetRect(TFloatRect(0, 0, 5, 5));
    // A dot in a group in a group, so that the nesting goes more than one level deep.
    Add<TLPunkt>(Add<TGruppe>(g.Children).Children).Centre = TFloatPoint(3, 4);
    auto& b = Add<TBauteil>(groups);
    // A new component already has its symbol and its value label; they are filled here, not
    // created.
    Points(Add<TPolyline>(b.Symbol->Children).Points, {{0, 0}, {0, 20}});
    Add<TKontakt>(b.Symbol->Children).PinName = "1";
    b.Prefix = "R";
    b.SetNumber(3);
    b.ValueLabel->SetText("10k");
    Put("element_list", "group-component", ElementSeed(groups, current));

    TElementList pictures;
    auto& pic = Add<TPixelBitmap>(pictures);
    pic.Bitmap = QImage(3, 2, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised. The fill also makes the seed the same on every run.
    pic.Bitmap.fill(Qt::blue);
    pic.SetRect(TFloatRect(0, 0, 20, 20));
    Put("element_list", "picture", ElementSeed(pictures, current));

    // Pasted bytes are the list alone, read as the current version; two
    // auto-numbered components of one prefix give the numbering a start.
    for (const auto& [name, list] : {std::pair<const char*, const TElementList*>{"shapes", &shapes},
                                     {"texts", &texts}, {"group-component", &groups}})
        Put("schematic_paste", name, ElementSeed(*list, current).mid(1));
    TElementList numbered;
    // The numbers leave 4 to 6 free between them, so the first free number and the one after the
    // highest differ.
    for (int n : {3, 7}) {
        auto& k = Add<TBauteil>(numbered);
        Points(Add<TPolyline>(k.Symbol->Children).Points, {{0, 0}, {0, 20}});
        k.Prefix = "R";
        k.AutoNumber = 1;
        k.SetNumber(n);
    }
    // mid(1) cuts off the version byte that ElementSeed puts in front.
    Put("schematic_paste", "numbered", ElementSeed(numbered, current).mid(1));

    // Older layouts: the same shapes written by the current writer but read
    // as an old version give the fuzzer a start on those paths.
    for (int v = 0; v < 8; v += 3) Put("element_list", qPrintable(QStringLiteral("shapes-as-%1").arg(v)), ElementSeed(shapes, v));
}


// ---- schematic container

// A sheet with a component, texts with placeholders, a background dot,
// magnet lines and an origin.
std::unique_ptr<TSheet> SeedSheet(int I)
{
    auto s = std::make_unique<TSheet>();
    s->SheetName = "Blatt " + std::to_string(I + 1);
    s->GridSize = 25;
    s->Zoom = 0.5f;
    s->OriginX = 100.0f * I;
    auto& b = Add<TBauteil>(s->Elements);
    Points(Add<TPolyline>(b.Symbol->Children).Points, {{0, 0}, {0, 20}});
    Add<TKontakt>(b.Symbol->Children).PinName = "1";
    b.Prefix = "R";
    b.AutoNumber = 1;
    b.SetNumber(I + 1);
    // A placeholder for the variable Rev, which ContainerSeeds defines for the files written from
    // these sheets.
    b.ValueLabel->SetText("<Rev>");
    Add<TText>(s->Elements).SetText("Seite <PAGENO> von <PAGECOUNT>");
    auto& dot = Add<TLPunkt>(s->Elements);
    dot.SetBackground(true);
    dot.Centre = TFloatPoint(20, 30);
    s->VMagnetLines.push_back(std::make_unique<THilfsl_V>());
    s->HMagnetLines.push_back(std::make_unique<THilfsl_H>());
    // Only the horizontal line gets a position here; the vertical one keeps what its constructor
    // sets.
    s->HMagnetLines.back()->Y = 250;
    return s;
}

void ContainerSeeds()
{
    using namespace ct;
    // Hand-made documents of every version: variables, option bytes and
    // origin where the version puts them.
    for (int v : {49, 50, 59, 60, 61, 62, 63}) {
        TRec first, second;
        first.Elements = List({Dot(1, 2), Dot(3, 4, 1)});
        first.MagnetLines = Magnets({10}, {20, 30});
        first.Origin = std::pair(5.0f, 6.0f);
        second.Name = "Zwei";
        // Records below version 60 have no origin. Both records are cleared, the second one too,
        // so that neither stores one.
        if (v < 60) first.Origin = second.Origin = std::nullopt;
        const std::string digits = std::to_string(v);
        QByteArray doc = Header(digits);
        if (v >= 60) doc += VarBlock({"Projekt|X", "rev|A"});
        // The two option bytes change their place with the version. From 61 on they follow the
        // variables, from 50 to 60 they come after the records, and 49 has none: version 62 is
        // header, variables, options, records, while version 60 is header, variables, records,
        // options.
        if (v >= 61) doc += U8s({1, 1});
        doc += I32(1) + I32(1) + Record(first) + Record(second);
        if (v >= 50 && v <= 60) doc += U8s({1, 1});
        // The temporary string lives until Put returns, and Put does not keep the pointer.
        Put("schematic_document", ("v" + digits + ".tvl").c_str(), doc);
        // A single sheet has variables from version 60 on, but no option bytes in any version.
        // PROJEKT differs from the document's Projekt only in case.
        const QByteArray single =
            Header(digits) + (v >= 60 ? VarBlock({"PROJEKT|Y", "Neu|1"}) : QByteArray()) + I32(0) + I32(0) + Record(first);
        Put("schematic_sheet", ("v" + digits + ".blt").c_str(), single);
        // A library page has neither variables nor option bytes, whatever the version.
        Put("schematic_library", ("v" + digits + ".lib").c_str(), Header(digits) + I32(0) + I32(0) + Record(first, true));
    }
    // A form begins with its version as a negative number, -62 or -59 here, and only the newer one
    // has variables after it. The v40 file further down is the bare list with no number in front.
    Put("schematic_form", "v62.frq", I32(-62) + VarBlock({"Projekt|X"}) + List({Dot(1, 2, 1)}));
    Put("schematic_form", "v59.frq", I32(-59) + List({Dot(1, 2), Dot(3, 4)}));
    Put("schematic_form", "v40-empty.frq", I32(-1));
    Put("schematic_form", "v40.frq", List({Dot(1, 2)}));

    // Written by the writers: components, texts, magnet lines.
    std::vector<std::unique_ptr<TSheet>> sheets;
    for (int i = 0; i < 3; ++i) sheets.push_back(SeedSheet(i));
    TUserVariables vars;
    // Rev is the name the value label from SeedSheet asks for.
    vars.Rows = {{"Projekt", "Netzteil"}, {"Rev", "B"}};
    TDocumentSource src;
    // The source holds plain pointers. The sheets and the variables stay owned by this function
    // and must live until WriteDocument is done.
    for (auto& s : sheets) src.Sheets.push_back(s.get());
    src.Variables = &vars;
    src.ActiveIndex = 1;
    src.PageNumbers = 1;
    TMemoryStream doc, single, page, form;
    WriteDocument(doc, src);
    WriteSingleSheet(single, *sheets[0], vars, 10, 20);
    WriteLibraryPage(page, *sheets[1], 0, 0);
    WriteFormSheet(form, *sheets[2], vars);
    Put("schematic_document", "three-sheets.tvl", doc.Data());
    Put("schematic_sheet", "component.blt", single.Data());
    Put("schematic_library", "component.lib", page.Data());
    Put("schematic_form", "background.frq", form.Data());
    // The same bytes as the library seed above, this time for the target that deals with the name.
    Put("library_name", "component.lib", page.Data());
    // The byte E4 is the Latin-1 letter a with two dots. Alone it is not valid UTF-8, so the name
    // cannot be taken for that.
    Put("library_name", "v59.lib", Header("59") + I32(0) + I32(0) + Record(TRec{.Name = "Widerst\xe4nde"}, true));
    // The length byte announces 4 characters, but the file ends after 3.
    Put("library_name", "short.lib", Header() + I32(0) + I32(0) + U8s({4}) + Chars("Nam"));
}

// ---- pictures

QImage TestImage(int W, int H, QImage::Format F)
{
    // The pixels are set as RGB and converted at the end, so a grey picture gets its levels from
    // the same colours. qRgb keeps the low 8 bits of each value: at x = 7 red is 280 and wraps to
    // 24.
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) img.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) * 20));
    return img.convertToFormat(F);
}

// A BMP with a 40-byte header of the given bit depth and compression, its
// palette and rows given as they are stored.
QByteArray Bmp(int W, int H, int Bits, int Compression, const QByteArray& Palette, const QByteArray& Rows,
               const QByteArray& Masks = {})
{
    TFileBytes b;
    // The rows start after the 14-byte file header, the 40-byte picture header, the masks and the
    // palette: at byte 54 with neither of the last two, at 62 with two palette entries. The order
    // of the Raw calls below has to match.
    const long long off = 14 + 40 + Masks.size() + Palette.size();
    b.U8('B').U8('M').I32(off + Rows.size()).I32(0).I32(off);
    // H is stored with its sign; a negative height means that the top row is stored first.
    b.I32(40).I32(W).I32(H).I16(1).I16(Bits).I32(Compression).I32(Rows.size()).I32(2835).I32(2835);
    // A palette entry is four bytes, so the size divided by 4 is the number of colours.
    b.I32(Palette.size() / 4).I32(0).Raw(Masks).Raw(Palette).Raw(Rows);
    return b.D;
}

void PictureSeeds()
{
    Put("bmp", "24bit.bmp", EncodeBmp(TestImage(5, 3, QImage::Format_RGB32), 3780, 3780));
    const QByteArray grey = TFileBytes().I32(0).I32(0xFFFFFF).D;
    // Nine pixels need two bytes, padded to four. The first number is stored low byte first as AA
    // 80 00 00, which gives the pixels 1 0 1 0 1 0 1 0 1; the second gives the opposite pattern.
    Put("bmp", "1bit.bmp", Bmp(9, 2, 1, 0, grey, TFileBytes().I32(0x80AA).I32(0x0055).D));
    // Black, blue, green and red, as blue is the first byte of an entry. The pictures using it may
    // only have the indexes 0 to 3.
    const QByteArray pal16 = TFileBytes().I32(0).I32(0xFF).I32(0xFF00).I32(0xFF0000).D;
    // Three pixels take a byte and a half. 0x0321 is stored as 21 03, the pixels 2, 1, 0; the last
    // half byte is padding.
    Put("bmp", "4bit.bmp", Bmp(3, 2, 4, 0, pal16, TFileBytes().I32(0x0321).I32(0x0123).D));
    // 4 1 is a run of four pixels of colour 1 and 0 0 ends the row. 0 3 announces three single
    // pixels, 1 2 3, with a 0 to make their number of bytes even, and 0 1 ends the picture. The
    // second row thus leaves its fourth pixel unset.
    Put("bmp", "8bit-rle.bmp",
        Bmp(4, 2, 8, 1, pal16, TFileBytes().U8(4).U8(1).U8(0).U8(0).U8(0).U8(3).U8(1).U8(2).U8(3).U8(0).U8(0).U8(1).D));
    // In the 4-bit form a run alternates between the two halves of its byte: 4 0x12 is 1 2 1 2.
    Put("bmp", "4bit-rle.bmp", Bmp(4, 1, 4, 2, pal16, TFileBytes().U8(4).U8(0x12).U8(0).U8(1).D));
    // The three masks give red 5, green 6 and blue 5 bits. Two 16-bit pixels fill four bytes, so
    // the rows need no padding.
    Put("bmp", "16bit-fields.bmp",
        Bmp(2, 2, 16, 3, {}, TFileBytes().I32(0xF0F0F0F0).I32(0x0F0F0F0F).D,
            TFileBytes().I32(0xF800).I32(0x07E0).I32(0x001F).D));
    // The height of -2 puts the top row first: red and green, then blue and black.
    Put("bmp", "32bit-topdown.bmp", Bmp(2, -2, 32, 0, {}, TFileBytes().I32(0xFF0000).I32(0xFF00).I32(0xFF).I32(0).D));
    TFileBytes core;   // the old 12-byte header
    // This header has 16-bit sizes and palette entries of three bytes. Two entries make 6 bytes,
    // so the single row starts at 14 + 12 + 6 = 32 and the file is 36 bytes long.
    core.U8('B').U8('M').I32(14 + 12 + 6 + 4).I32(0).I32(14 + 12 + 6);
    // The row's first byte, 0x40, has only its second bit set: a black pixel, then a white one.
    core.I32(12).I16(2).I16(1).I16(1).I16(1).U8(0).U8(0).U8(0).U8(255).U8(255).U8(255).I32(0x40);
    Put("bmp", "core-header.bmp", core.D);

    // Nine rows are not a multiple of the 8 x 8 blocks of JPEG, so the last blocks are only partly
    // picture.
    Put("jpeg", "colour.jpg", EncodeJpeg(TestImage(16, 9, QImage::Format_RGB32), 75));
    Put("jpeg", "grey.jpg", EncodeJpeg(TestImage(8, 8, QImage::Format_Grayscale8), 100));
    Put("jpeg", "tiny.jpg", EncodeJpeg(TestImage(1, 1, QImage::Format_RGB32), 10));
}

void SettingsSeeds()
{
    // Covers the spellings of values: quoted and bare paths, hexadecimal with $ and with 0x, a
    // negative number, decimal comma and decimal point, an empty value and a section without keys.
    Put("ini_file", "settings.ini",
        "[Ordner]\r\nLayout=C:\\Layouts\\\r\nMakro = \"C:\\Makros\"\r\n; comment\r\n[History]\r\nD1=a.lay\r\n"
        "D2=\r\n[Werte]\r\nZahl=$1F\r\nHex=0x10\r\nNeg=-12\r\nFloat=2,54\r\nPunkt=7.9375\r\nBool=1\r\n[leer]\r\n");
    // The same section and key in both cases, a line without a key, one without an equals sign,
    // and a section whose bracket is never closed.
    Put("ini_file", "unix-lines.ini", "[a]\nb=c\n[A]\nB=d\n=nokey\nnoequals\n[unclosed\nx=1\n");
    Put("language_file", "english.ini", "[Sprache]\r\nSprache=1\r\n");
    Put("language_file", "french-spaced.ini", "  [ sprache ]  \n SPRACHE = 2 \n");
    // A number well away from the 1 and 2 of the other two files.
    Put("language_file", "outside.ini", "[Sprache]\nSprache=7\n");
    // The layout editor's own files; the first byte picks the reader.
    Put("layout_settings", "settings.ini",
        QByteArray(1, '\0') + "[Optionen]\r\nKurzhilfe=0\r\nMakro=1\r\nAutoSave=1\r\nAutoSaveTime=500\r\n"
                             "Farbschema=7\r\nRasterMarkierung=3\r\n[Ordner]\r\nLayout=/tmp/\r\nMakro=/fehlt\r\n"
                             "MakroOrdner=...\r\n[L_POPUP]\r\nT0=40\r\nS0=0.4 mm\r\n");
    Put("layout_settings", "scheme.dat",
        QByteArray(1, '\1') + QByteArray::fromHex("0000ff00ffffffff6e6e6e00ff00000000ff00000000ff0000800000"
                                                   "00ff0000ff000000"));
    QImage scan(8, 4, QImage::Format_RGB32);
    scan.fill(Qt::white);
    Put("layout_settings", "template.bmp", QByteArray(1, '\2') + EncodeBmp(scan, 23622, 23622));
    // The schematic editor's TAVLO60.INI (first byte even) and USERTEXT.DAT
    // (odd).
    Put("schematic_settings", "settings.ini",
        QByteArray(1, '\0') + "[General]\r\nWindowMax=0\r\nWindowX=-20\r\nWindowW=0\r\nAutospeichern=1\r\n"
                             "AutospeichernMin=10\r\nTextOldStyle=1\r\nTVL_Verz=\"C:\\Plaene\"\r\n[MRU]\r\n"
                             "MRU3=/d.tvl\r\nMRU0=/a.tvl\r\nMRU1=/A.TVL\r\n[BIBO]\r\nBIBONAME0=Standard\r\n"
                             "BIBOPATH0=/bibo/\r\nBIBONAME1=Ohne Pfad\r\nBIBOEINTRAGAKTIV=9\r\nBiboSpalten=0\r\n"
                             "[Default]\r\nLD_Stil=9\r\nLD_StartStyle=300\r\nFD_Stil=-1\r\nFD_FC=$FFFFFF\r\n"
                             "[TextBez-Default]\r\nName=Gr\xF6\xDF" "e\r\nHeight=-5\r\nBold=7\r\n");
    // The literal is split after \xDF because a hex escape takes in all hex digits that follow,
    // and the e is one. The lines end in CR LF, in LF and in a lone CR, some are blank, and the
    // last has no end.
    Put("schematic_settings", "usertext.dat",
        QByteArray(1, '\1') + "zwei\r\nEins\n\n  \rGr\xF6\xDF" "e\r\n\xC4nderung\r\n\xE4hnlich");
    // The colour chooser's custom colours (TAVLO_COLORS.DAT, COLORS.DAT).
    TCustomColors colors = DefaultCustomColors();
    // Sixteen greys in even steps, from 0 to 0xF0F0F0.
    for (int i = 0; i < 16; ++i) colors[i] = static_cast<TColor>(0x101010 * i);
    Put("custom_colors", "written.dat", CustomColorsText(colors));
    // Q is the seventeenth letter, one past the sixteen colours, and 1000000 is one more than six
    // hex digits can hold. Other lines have a sign, no equals sign, no value, letters that are not
    // hex digits or no name, and the last has no line end.
    Put("custom_colors", "damaged.dat",
        "ColorA=FF\r\ncolorb = 00ff00\ncolorQ=123456\r\nColorC=1000000\r\nColorD=-1\r\nnoise\r\n"
        "ColorE=\r\nColorF=zz\r\nColorG=0000000FF\r\n=\r\nColorH=C0C0C0");
    // The list of shipped files a user's copy has had.
    Put("shipped_list", "written.txt", ShippedListBytes({"LIB1.LIB", "USER/.keep", "Bauteile/DIL8.LMK"}));
    static const char damaged[] = "LIB1.LIB\r\n\n  USER/.keep \n\xff\xfe.lib\n\0x\nlast";
    // The text has a zero byte inside, so the length is given; QByteArray would otherwise stop
    // there. The 1 taken off is the literal's own closing zero.
    Put("shipped_list", "damaged.txt", QByteArray(damaged, sizeof damaged - 1));
    // RTF files of the parts list: one as we write it, one with what
    // other writers put in (pictures, \bin, objects, \u, fonts).
    TRtfDocument list;
    // The middle paragraph gets no text and stays as an empty line between the title and the row.
    list.Paragraphs.resize(3);
    TRtfFormat title;
    title.HalfPoints = 28;
    title.Bold = title.Italic = title.Underline = true;
    list.Paragraphs[0].Add(QString::fromUtf8("St\u00fcckliste"), title);
    list.Paragraphs[2].Add(QString::fromUtf8("R1,R2\t= 2 x 10k \u20ac \u03a9"), TRtfFormat());
    list.Paragraphs[2].Tabs = {1400};
    list.Paragraphs[2].LeftIndent = 1600;
    // Takes back the left indent for the first line, which starts at 1600 - 1600 = 0, while
    // further lines hang at 1600.
    list.Paragraphs[2].FirstIndent = -1600;
    Put("rtf", "written.rtf", WriteRtf(list));
    Put("rtf", "others.rtf",
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times{\\*\\falt X};}}{\\info{\\title T}}"
        "{\\*\\generator g}\\uc1\\pard\\li200\\fi-100\\tx700 a{\\b\\fs30 b{\\i\\f0 c}}\\ul d\\ulnone\\tab "
        "\\u937?\\'e4\\~\\emdash{\\pict\\wmetafile8 0a0b\\bin3 }}{x}{\\object{\\*\\objdata 00}{\\result R}}\\line "
        "e\\cell f\\cell\\row{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt z}}\\par}");
}

// Every seed must pass its target's checks, and the pictures and projects
// must be ones their readers accept: a seed that is refused at once teaches
// the fuzzer little.
bool CheckSeeds()
{
    bool ok = true;
    for (const TFuzzTarget& t : FuzzTargets()) {
        const QDir dir(Root + QLatin1Char('/') + QLatin1String(t.Name));
        // Takes whatever files are in the folder, so seeds left from earlier runs are checked
        // along with the new ones.
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            const QByteArray b = f.readAll();
            const auto* d = reinterpret_cast<const std::uint8_t*>(b.constData());
            std::string failed = t.Run(d, static_cast<size_t>(b.size()));
            const std::string target = t.Name;
            // Each further check runs only while failed is still empty, so the first reason found
            // is the one reported.
            if (failed.empty() && target == "bmp" && !DecodeBmp(b, true).Ok()) failed = "does not decode";
            if (failed.empty() && target == "jpeg" && !DecodeJpeg(b).Ok()) failed = "does not decode";
            if (failed.empty() && target.starts_with("schematic_")) {
                TMemoryStream in(b);
                try {
                    if (target == "schematic_form") {
                        ReadFormSheet(in, TUserVariables(), {}, {});
                    } else {
                        const TContainerRead mode = target == "schematic_document" ? TContainerRead::Document
                                                    : target == "schematic_sheet"  ? TContainerRead::AppendSheets
                                                                                   : TContainerRead::LibraryPage;
                        ReadContainer(in, mode, TUserVariables());
                    }
                } catch (const EReadError&) {
                    failed = "is refused";
                }
            }
            if (failed.empty() && target == "layout_project") {
                // A fresh document for each seed, so that nothing loaded from one file can help or
                // hinder the next.
                TLayoutDocument doc;
                if (!LoadLayoutBytes(doc, b, name, {})) failed = "is refused";
            }
            if (!failed.empty()) {
                std::fprintf(stderr, "seed %s/%s: %s\n", t.Name, qPrintable(name), failed.c_str());
                // Goes on after a failure, so that one run lists all the seeds that need
                // attention.
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace

// Returns 0 when all seeds pass, 1 when one fails its check or cannot be written, and 2 when the
// folder argument is not given.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Comes first because the seeds measure texts and encode pictures, which need the application
    // and the font set up here.
    FuzzInit();
    Root = QString::fromLocal8Bit(argv[1]);
    // Set before the writers run, and in step with the version index that ElementSeeds puts in
    // front of its lists.
    SchematicFileVersion = 62;
    LayoutSeeds();
    ElementSeeds();
    PictureSeeds();
    SettingsSeeds();
    ContainerSeeds();
    // Runs last, since it reads back from the disk what the calls above have written.
    return CheckSeeds() ? 0 : 1;
}

// The library folders the programs ship: the generator makes exactly the
// committed files, every file reads back through the programs' own readers
// unchanged, every symbol is a component with pins on the grid, and every
// macro's pads match the package facts below, which are written down here
// from the package drawings and the land formulas, apart from the
// generator's tables.
#include "LibGen.h"
#include "Packages.h"
#include "Symbols.h"

#include "layout/board/LayoutDocument.h"
#include "layout/board/LayoutFile.h"
#include "platform/Codec1252.h"
#include "platform/FontService.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/sheet/DocumentFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

const QString Root = QStringLiteral(TM_TEST_DATA "/../..");

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The committed library files below Folder (relative to the root), found
// by extension in any letter case.
QStringList CommittedFiles(const QString& Folder, const QString& Pattern)
{
    QStringList out;
    QDirIterator it(QDir(Root).filePath(Folder), {Pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(Root).relativeFilePath(it.next());
    out.sort();
    return out;
}

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(libgen::UseMeasuringFont(QStringLiteral(TM_MEASURING_FONT))); }
    void TearDown() override { TFontService::ClearFontFiles(); }
};

TEST_F(LibraryFiles, TheGeneratorWritesExactlyTheCommittedFiles)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(libgen::WriteLibraryFiles(dir.path(), libgen::GenerateLibraryFiles(), &error)) << qPrintable(error);
    QStringList made;
    // Compared as text lists, so that a failure names the files.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) made << QDir(dir.path()).relativeFilePath(it.next());
    made.sort();
    QStringList committed = CommittedFiles(libgen::SymbolFolder(), QStringLiteral("*.LIB"));
    committed << CommittedFiles(libgen::MakroFolder(), QStringLiteral("*.LMK"));
    committed.sort();
    // A table changed without running tm_libgen, or a file added by hand.
    EXPECT_EQ(made.join(QLatin1Char('\n')).toStdString(), committed.join(QLatin1Char('\n')).toStdString());
    for (const QString& f : made)
        EXPECT_TRUE(ReadAll(QDir(dir.path()).filePath(f)) == ReadAll(QDir(Root).filePath(f)))
            << qPrintable(f) << " differs from what tm_libgen writes";
}

TEST_F(LibraryFiles, EveryPageReadsBackUnchangedAndHoldsComponentsWithPins)
{
    const QStringList pages = CommittedFiles(libgen::SymbolFolder(), QStringLiteral("*.LIB"));
    ASSERT_EQ(pages.size(), 6);
    std::set<std::string> names;
    for (const QString& f : pages) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray bytes = ReadAll(QDir(Root).filePath(f));
        TMemoryStream in(bytes);
        TDocumentData d = ReadContainer(in, TContainerRead::LibraryPage, TUserVariables());
        ASSERT_EQ(d.Sheets.size(), 1u);
        TSheet& page = *d.Sheets.front();
        names.insert(page.SheetName);
        const size_t count = page.Elements.size();
        EXPECT_GE(count, 6u);
        // The library panel keeps components only: nothing may go.
        RemoveNonComponents(page);
        ASSERT_EQ(page.Elements.size(), count);
        TMemoryStream out;
        WriteLibraryPage(out, page, page.ScrollPosX, page.ScrollPosY);
        EXPECT_TRUE(out.Data() == bytes) << "the page does not write back as read";
        for (const auto& e : page.Elements) {
            auto* k = dynamic_cast<TBauteil*>(e.get());
            ASSERT_NE(k, nullptr);
            SCOPED_TRACE(k->Description);
            EXPECT_FALSE(k->Description.empty());
            EXPECT_FALSE(k->Prefix.empty());
            EXPECT_LE(k->Prefix.size(), 20u);
            EXPECT_EQ(k->AutoNumber, 1);
            EXPECT_EQ(k->DesignatorLabel->Text(), k->Prefix + "0");
            const std::vector<TKontakt*> pins = CollectKontakte(k->Symbol->Children);
            ASSERT_FALSE(pins.empty());
            std::set<std::string> pinNames;
            for (TKontakt* p : pins) {
                EXPECT_FALSE(p->PinName.empty());
                pinNames.insert(p->PinName);
            }
            // Pin names tell pins apart; a bridge rectifier's two "~" are the exception.
            if (k->Description != "Gleichrichter") {
                EXPECT_EQ(pinNames.size(), pins.size());
            }
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Grundelemente", "Passive Bauelemente", "Halbleiter",
                                            "Integrierte Schaltungen", "Elektromechanik",
                                            "Versorgung und Signale"}));
}

// The insertion point of every symbol is its first pin's end, and every
// other pin's end lies whole grid steps (2.5 mm) from it: dropped onto a
// sheet with that grid, all pins land on the grid.
TEST_F(LibraryFiles, EverySymbolsPinsLieOnTheGridFromItsInsertionPoint)
{
    int symbols = 0;
    for (const libgen::TPageDef& page : libgen::SymbolPages()) {
        for (const libgen::TSymbolDef& def : page.Symbols) {
            SCOPED_TRACE(def.Description);
            ++symbols;
            const auto k = libgen::MakeSymbol(def);
            EXPECT_EQ(k->EditorGrid, libgen::SymbolGrid);
            const TFloatPoint at = k->InsertionPoint();
            const libgen::TShape* first = nullptr;
            for (const libgen::TShape& s : def.Shapes) {
                if (s.Kind != libgen::TShapeKind::Pin) continue;
                if (!first) {
                    first = &s;
                    EXPECT_NEAR(at.X, s.Points[0].X, 1e-3);
                    EXPECT_NEAR(at.Y, s.Points[0].Y, 1e-3);
                }
                EXPECT_EQ(std::fmod(s.Points[0].X - at.X, float(libgen::SymbolGrid)), 0) << s.Text;
                EXPECT_EQ(std::fmod(s.Points[0].Y - at.Y, float(libgen::SymbolGrid)), 0) << s.Text;
            }
            EXPECT_NE(first, nullptr);
        }
    }
    EXPECT_GE(symbols, 70);
}

// ---------------------------------------------------------------- macros

struct TMacro {
    QString File;
    AnsiString Line1, Line2;
    TObjektList Objects;
};

// The macros by their path below the macro folder.
std::map<std::string, TMacro> ReadMacros()
{
    std::map<std::string, TMacro> out;
    const QDir folder(QDir(Root).filePath(libgen::MakroFolder()));
    TLayoutDocument doc;
    for (const QString& f : CommittedFiles(libgen::MakroFolder(), QStringLiteral("*.LMK"))) {
        TMacro m;
        m.File = f;
        const QByteArray bytes = ReadAll(QDir(Root).filePath(f));
        TMemoryStream in(bytes);
        ReadMakro(doc, in, m.Objects, m.Line1, m.Line2);
        // What was read is what was written: the reader repaired nothing.
        EXPECT_TRUE(MakroBytes(doc, m.Line1, m.Line2, m.Objects) == bytes) << qPrintable(f);
        out[folder.relativeFilePath(QDir(Root).filePath(f)).toStdString()] = std::move(m);
    }
    return out;
}

// A package's leads and plain holes lie on the copper of side 1; a plated
// lead's twin on side 2 is neither.
bool IsLead(const TObjekt& O)
{
    return O.Layer == lyCopper1 && (O.Kind == okSmdPad || (O.Kind == okPad && O.Y2 < O.X2));
}
bool IsHole(const TObjekt& O) { return O.Layer == lyCopper1 && O.Kind == okPad && O.Y2 == O.X2; }

TEST_F(LibraryFiles, EveryMacroReadsBackUnchangedWithItsDescriptionAndBothLayers)
{
    const auto macros = ReadMacros();
    ASSERT_EQ(macros.size(), 81u);
    std::set<std::string> families;
    for (const auto& [name, m] : macros) {
        SCOPED_TRACE(name);
        families.insert(QFileInfo(QString::fromStdString(name)).path().toStdString());
        EXPECT_FALSE(m.Line1.empty());
        EXPECT_FALSE(m.Line2.empty());
        EXPECT_LE(m.Line1.size(), 50u);
        EXPECT_LE(m.Line2.size(), 50u);
        int print = 0;
        for (size_t i = 0; i < m.Objects.size(); ++i) {
            const TObjekt& o = *m.Objects[i];
            EXPECT_TRUE(o.Groups.empty());
            if (o.Layer == lyPrint1) ++print;
            if (o.Layer == lyCopper2) continue;   // a twin, checked with its pad
            // Pads on the copper of side 1, everything else on its print.
            EXPECT_EQ(o.Layer, IsLead(o) || IsHole(o) ? lyCopper1 : lyPrint1);
            if (!IsLead(o) || o.Kind != okPad) {
                EXPECT_EQ(o.Twin, nullptr) << "object " << i;
                continue;
            }
            // A through-hole lead is plated as the pad tool plates it: its
            // twin on the copper of side 2 follows it, alike but for the
            // layer, and names it back.
            ASSERT_LT(i + 1, m.Objects.size());
            const TObjekt& t = *m.Objects[i + 1];
            EXPECT_EQ(o.Twin, &t) << "pad " << i << " is not plated";
            EXPECT_EQ(t.Twin, &o);
            EXPECT_EQ(t.Kind, okPad);
            EXPECT_EQ(t.Layer, lyCopper2);
            EXPECT_EQ(std::make_tuple(t.X, t.Y, t.X2, t.Y2, t.Form, t.Freistanz),
                      std::make_tuple(o.X, o.Y, o.X2, o.Y2, o.Form, o.Freistanz));
        }
        EXPECT_GT(print, 0) << "no outline";
    }
    EXPECT_EQ(families, (std::set<std::string>{"DIL", "Dioden", "Klemmen", "Kondensatoren", "Quarze", "SMD/Chip",
                                           "SMD/Dioden", "SMD/SOIC", "SMD/SOT", "SMD/TSSOP", "Stiftleisten", "Taster",
                                           "Transistoren", "Trimmer", "Wannenstecker", "Widerstaende"}));
}

// The macro list shows a folder's files sorted by name: their numbers are
// written so that this runs by size (DIL08 before DIL14, D05 before D10).
// Where a number names an outline (TO92, SOT223) it is no size.
TEST_F(LibraryFiles, EveryFolderSortsBySize)
{
    // The name with each run of digits as a number, to compare in order.
    auto sizes = [](const QString& Name) {
        std::vector<std::pair<QString, long>> parts;
        QString text;
        for (int i = 0; i < Name.size();) {
            if (!Name[i].isDigit()) {
                text += Name[i++].toLower();
                continue;
            }
            long n = 0;
            for (; i < Name.size() && Name[i].isDigit(); ++i) n = n * 10 + Name[i].digitValue();
            parts.emplace_back(text, n);
            text.clear();
        }
        parts.emplace_back(text, -1);
        return parts;
    };
    std::map<QString, QStringList> folders;
    for (const auto& [name, m] : ReadMacros()) {
        const QFileInfo f(QString::fromStdString(name));
        folders[f.path()] << f.fileName();
    }
    for (auto& [folder, files] : folders) {
        if (folder == QLatin1String("Transistoren") || folder == QLatin1String("SMD/SOT")) continue;
        files.sort(Qt::CaseInsensitive);
        for (int i = 1; i < files.size(); ++i)
            EXPECT_LT(sizes(files[i - 1]), sizes(files[i]))
                << qPrintable(folder) << ": " << qPrintable(files[i - 1]) << " sorts before " << qPrintable(files[i]);
    }
}

// What a package's pads must be (1/100 mm): lead count; the pitch, the
// step between neighbouring pad columns; the rows' y; the land (SMD width
// and height, or outer and drill radius); the grid their centres lie on
// in x and y (0: none); plain holes; the tab of a SOT-223.
struct TPackageFacts {
    QString File;
    int Leads;
    int Pitch;
    std::set<int> Rows;
    int LandA, LandB;
    int GridX = 0, GridY = 0;
    int Holes = 0;
    int TabA = 0, TabB = 0;
};

std::vector<TPackageFacts> PackageFacts()
{
    std::vector<TPackageFacts> f = {
        // Axial parts and capacitors on 2.54 mm multiples; electrolytics metric.
        {"Widerstaende/0204-RM07,62.LMK", 2, 762, {0}, 90, 40, 254, 254},
        {"Widerstaende/0207-RM10,16.LMK", 2, 1016, {0}, 90, 40, 254, 254},
        {"Widerstaende/0207-RM12,7.LMK", 2, 1270, {0}, 90, 40, 254, 254},
        {"Widerstaende/0309-RM12,7.LMK", 2, 1270, {0}, 100, 50, 254, 254},
        {"Widerstaende/0309-RM15,24.LMK", 2, 1524, {0}, 100, 50, 254, 254},
        {"Dioden/DO35-RM07,62.LMK", 2, 762, {0}, 90, 40, 254, 254},
        {"Dioden/DO35-RM10,16.LMK", 2, 1016, {0}, 90, 40, 254, 254},
        {"Dioden/DO41-RM10,16.LMK", 2, 1016, {0}, 110, 55, 254, 254},
        {"Dioden/DO41-RM12,7.LMK", 2, 1270, {0}, 110, 55, 254, 254},
        {"Kondensatoren/KERKO-RM2,54.LMK", 2, 254, {0}, 80, 40, 254, 254},
        {"Kondensatoren/KERKO-RM5,08.LMK", 2, 508, {0}, 90, 40, 254, 254},
        {"Kondensatoren/ELKO-D05-RM2,0.LMK", 2, 200, {0}, 70, 40},
        {"Kondensatoren/ELKO-D06,3-RM2,5.LMK", 2, 250, {0}, 80, 40},
        {"Kondensatoren/ELKO-D08-RM3,5.LMK", 2, 350, {0}, 90, 45},
        {"Kondensatoren/ELKO-D10-RM5,0.LMK", 2, 500, {0}, 100, 50},
        {"Kondensatoren/ELKO-D16-RM7,5.LMK", 2, 750, {0}, 120, 50},
        {"Transistoren/TO92.LMK", 3, 254, {0}, 80, 40, 254, 254},
        {"Transistoren/TO220-stehend.LMK", 3, 254, {0}, 90, 55, 254, 254},
        {"Transistoren/TO220-liegend.LMK", 3, 254, {0}, 90, 55, 254, 254, 1},
        {"Quarze/HC49U.LMK", 2, 488, {0}, 80, 40},
        {"Trimmer/Trimmer-06mm-liegend.LMK", 3, 254, {0, 254}, 80, 40, 254, 254},
        {"Trimmer/Trimmer-10mm-liegend.LMK", 3, 508, {0, 508}, 90, 50, 254, 254},
        {"Trimmer/Spindeltrimmer-3296W.LMK", 3, 254, {0}, 80, 40, 254, 254},
        {"Taster/Taster-6x6.LMK", 4, 650, {0, 450}, 90, 50},
        // Lands of IPC-7351, nominal density: land length along the
        // leads by width; the pitch of a chip is the distance of its lands.
        {"SMD/Chip/0402.LMK", 2, 80, {0}, 50, 60},
        {"SMD/Chip/0603.LMK", 2, 160, {0}, 90, 95},
        {"SMD/Chip/0805.LMK", 2, 185, {0}, 105, 140},
        {"SMD/Chip/1206.LMK", 2, 290, {0}, 110, 175},
        {"SMD/Chip/1210.LMK", 2, 285, {0}, 115, 270},
        {"SMD/Dioden/MELF.LMK", 2, 480, {0}, 130, 275},
        {"SMD/Dioden/SOD123.LMK", 2, 325, {0}, 135, 75},
        {"SMD/Dioden/SOD323.LMK", 2, 220, {0}, 130, 50},
        {"SMD/SOT/SOT23.LMK", 3, 95, {0, 190}, 60, 150},
        {"SMD/SOT/SOT23-5.LMK", 5, 95, {0, 235}, 60, 145},
        {"SMD/SOT/SOT223.LMK", 4, 230, {0, 605}, 95, 205, 0, 0, 0, 320, 205},
        {"SMD/SOIC/SOIC08.LMK", 8, 127, {0, 495}, 60, 205, 127},
        {"SMD/SOIC/SOIC14.LMK", 14, 127, {0, 495}, 60, 205, 127},
        {"SMD/SOIC/SOIC16.LMK", 16, 127, {0, 495}, 60, 205, 127},
        {"SMD/TSSOP/TSSOP14.LMK", 14, 65, {0, 580}, 40, 160},
        {"SMD/TSSOP/TSSOP16.LMK", 16, 65, {0, 580}, 40, 160},
        {"SMD/TSSOP/TSSOP20.LMK", 20, 65, {0, 580}, 40, 160},
    };
    for (int n : {8, 14, 16, 18, 20, 24, 28})
        f.push_back({QString("DIL/DIL%1-300.LMK").arg(n, 2, 10, QChar('0')), n, 254, {0, 762}, 75, 40, 254, 254});
    for (int n : {24, 28, 32, 40})
        f.push_back({QString("DIL/DIL%1-600.LMK").arg(n), n, 254, {0, 1524}, 75, 40, 254, 254});
    for (int n = 2; n <= 20; ++n)
        f.push_back({QString("Stiftleisten/SIL1x%1.LMK").arg(n, 2, 10, QChar('0')), n, 254, {0}, 85, 50, 254, 254});
    for (int n : {5, 7, 8, 10, 13, 17, 20})
        f.push_back({QString("Wannenstecker/WS2x%1.LMK").arg(n, 2, 10, QChar('0')), 2 * n, 254, {0, 254}, 85, 50, 254, 254});
    for (int n = 2; n <= 4; ++n)
        f.push_back({QString("Klemmen/Schraubklemme-%1pol-RM5,08.LMK").arg(n), n, 508, {0}, 130, 65, 254, 254});
    return f;
}

TEST_F(LibraryFiles, EveryMacrosPadsMatchItsPackage)
{
    const auto macros = ReadMacros();
    const auto facts = PackageFacts();
    EXPECT_EQ(facts.size(), macros.size());
    for (const TPackageFacts& p : facts) {
        SCOPED_TRACE(p.File.toStdString());
        const auto it = macros.find(p.File.toStdString());
        ASSERT_NE(it, macros.end());
        std::vector<const TObjekt*> leads;
        int holes = 0;
        for (const auto& o : it->second.Objects) {
            if (IsLead(*o)) leads.push_back(o.get());
            else if (IsHole(*o)) ++holes;
        }
        ASSERT_EQ(int(leads.size()), p.Leads);
        EXPECT_EQ(holes, p.Holes);
        // Pad 1 at the origin, where the drop offset keeps the grid.
        EXPECT_EQ(leads[0]->X, 0);
        EXPECT_EQ(leads[0]->Y, 0);
        std::set<int> columns, rows;
        for (size_t i = 0; i < leads.size(); ++i) {
            const TObjekt& o = *leads[i];
            columns.insert(o.X);
            rows.insert(o.Y);
            if (p.GridX) {
                EXPECT_EQ(o.X % p.GridX, 0) << "pad " << i + 1;
            }
            if (p.GridY) {
                EXPECT_EQ(o.Y % p.GridY, 0) << "pad " << i + 1;
            }
            const bool tab = p.TabA && i + 1 == leads.size();
            EXPECT_EQ(o.X2, tab ? p.TabA : p.LandA) << "pad " << i + 1;
            EXPECT_EQ(o.Y2, tab ? p.TabB : p.LandB) << "pad " << i + 1;
        }
        // The columns are the pitch apart, none left out.
        int expect = 0;
        for (int x : columns) {
            EXPECT_EQ(x, expect);
            expect += p.Pitch;
        }
        EXPECT_EQ(rows, p.Rows);
    }
}

// Seen from the parts' side the pins of a dual-row package count
// counter-clockwise from pin 1 at the bottom left; a header's odd pins
// face its even ones.
TEST_F(LibraryFiles, PinsCountRoundThePackageInOrder)
{
    const auto macros = ReadMacros();
    auto at = [&](const char* File) {
        std::vector<TPoint> pads;
        for (const auto& o : macros.at(File).Objects)
            if (IsLead(*o)) pads.emplace_back(o->X, o->Y);
        return pads;
    };
    EXPECT_EQ(at("DIL/DIL08-300.LMK"), (std::vector<TPoint>{{0, 0}, {254, 0}, {508, 0}, {762, 0}, {762, 762},
                                                            {508, 762}, {254, 762}, {0, 762}}));
    EXPECT_EQ(at("SMD/SOIC/SOIC08.LMK"), (std::vector<TPoint>{{0, 0}, {127, 0}, {254, 0}, {381, 0}, {381, 495},
                                                             {254, 495}, {127, 495}, {0, 495}}));
    EXPECT_EQ(at("SMD/SOT/SOT23.LMK"), (std::vector<TPoint>{{0, 0}, {190, 0}, {95, 190}}));
    EXPECT_EQ(at("SMD/SOT/SOT23-5.LMK"), (std::vector<TPoint>{{0, 0}, {95, 0}, {190, 0}, {190, 235}, {0, 235}}));
    EXPECT_EQ(at("Wannenstecker/WS2x05.LMK"),
              (std::vector<TPoint>{{0, 0}, {0, 254}, {254, 0}, {254, 254}, {508, 0}, {508, 254}, {762, 0}, {762, 254},
                                   {1016, 0}, {1016, 254}}));
}

} // namespace

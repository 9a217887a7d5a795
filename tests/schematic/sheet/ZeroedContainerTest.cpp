// Damaged tails: a real-size document and the largest shipped library page,
// zeroed from chosen offsets and from every Nth byte, and files with bytes
// after their last record. Every reader of the container reads the whole
// file or refuses it, leaving the process-wide settings as they were.
#include "ContainerTestSupport.h"
#include "DenseSheet.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Overlays.h"
#include "schematic/sheet/DocumentFile.h"

#include <QFile>

#include <functional>
#include <sstream>

using namespace ct;

namespace {

class ZeroedContainer : public ContainerFixture {};

// The settings a reader could change for its own purposes.
std::string Settings()
{
    std::ostringstream o;
    o << SchematicFileVersion << '|' << int(ComponentsWithPageNumber) << '|' << DrawScaleX << '|' << DrawScaleY
      << '|' << DrawOriginX << '|' << DrawOriginY << '|' << int(DocumentModified) << '|' << int(LibraryCopyMode);
    return o.str();
}

// Four sheets of a drawn circuit, 600 top-level elements in all (components
// with their pins and labels, wires, dots, net labels, notes, a group and a
// picture on each), magnet lines and an origin.
struct TRealDocument {
    std::vector<std::unique_ptr<TSheet>> Sheets;
    TUserVariables Variables;
    QByteArray Bytes;
    // Where each sheet's element list starts, and each of its elements.
    std::vector<qsizetype> ListAt;
    std::vector<std::vector<qsizetype>> ElementAt;
};

TRealDocument RealDocument()
{
    TRealDocument d;
    d.Variables.Rows = {{"Projekt", "Netzteil"}, {"Rev", "C"}};
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_unique<TSheet>();
        s->SheetName = "Seite " + std::string(1, static_cast<char>('A' + i));
        s->SheetWidth = 594;
        s->SheetHeight = 420;
        s->Elements = MakeDocumentSheet(150, static_cast<std::uint64_t>(i + 1), i % 2 == 1);
        for (auto& e : s->Elements) s->InstallHooks(e.get());
        for (float y : {300.0f, 900.0f}) {
            s->HMagnetLines.push_back(std::make_unique<THilfsl_H>());
            s->HMagnetLines.back()->Y = y;
        }
        for (float x : {250.0f, 500.0f, 750.0f}) {
            s->VMagnetLines.push_back(std::make_unique<THilfsl_V>());
            s->VMagnetLines.back()->X = x;
        }
        s->OriginX = 125;
        s->OriginY = 75;
        d.Sheets.push_back(std::move(s));
    }
    TDocumentSource src;
    for (auto& s : d.Sheets) src.Sheets.push_back(s.get());
    src.Variables = &d.Variables;
    src.ActiveIndex = 2;
    TMemoryStream out;
    WriteDocument(out, src);
    d.Bytes = out.Data();
    // A record's element list follows its 57 bytes of name and settings;
    // the elements' places come from writing each list once more.
    for (const auto& s : d.Sheets) {
        const QByteArray name = Chars(std::string(1, static_cast<char>(s->SheetName.size())) + s->SheetName);
        const qsizetype listAt = d.Bytes.indexOf(name) + 57;
        std::vector<qsizetype> at;
        TMemoryStream list;
        WriteElementListVisiting(list, s->Elements, [&](TElement&) { at.push_back(listAt + list.Size() + 1); });
        EXPECT_EQ(d.Bytes.mid(listAt, list.Size()), list.Data());
        d.ListAt.push_back(listAt);
        d.ElementAt.push_back(std::move(at));
    }
    return d;
}

QByteArray ZeroedFrom(QByteArray B, qsizetype At)
{
    B.replace(At, B.size() - At, QByteArray(B.size() - At, '\0'));
    return B;
}

// Reads B in Mode: empty when refused as damaged (as no container at all
// when Foreign), with the settings untouched; else why not.
std::string RefusedAs(const QByteArray& B, TContainerRead Mode, bool Foreign = false)
{
    const std::string before = Settings();
    TMemoryStream s(B);
    std::string result;
    try {
        const TDocumentData d = ReadContainer(s, Mode, TUserVariables());
        size_t n = 0;
        for (const auto& sheet : d.Sheets) n += sheet->Elements.size();
        result = "opened with " + std::to_string(n) + " elements";
    } catch (const ENotContainer&) {
        if (!Foreign) result = "refused as no container";
    } catch (const EReadError&) {
        if (Foreign) result = "refused as damaged";
    }
    if (Settings() != before) result += " and changed the settings";
    return result;
}

QByteArray ShippedPage(const char* Name)
{
    QFile f(QStringLiteral(TM_TEST_DATA "/../../data/BIBO/") + QLatin1String(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
    return f.readAll();
}

TEST_F(ZeroedContainer, RealDocumentZeroedOrPaddedIsRefused)
{
    ComponentsWithPageNumber = 1;
    const TRealDocument doc = RealDocument();
    const QByteArray& b = doc.Bytes;
    {
        TMemoryStream s(b);
        const TDocumentData d = ReadContainer(s, TContainerRead::Document, TUserVariables());
        size_t n = 0;
        for (const auto& sheet : d.Sheets) n += sheet->Elements.size();
        ASSERT_EQ(n, 600u);
    }
    const auto& el = doc.ElementAt;
    const struct {
        const char* What;
        qsizetype At;
        bool Foreign = false;
    } zeroed[] = {
        {"the whole file", 0, true},
        {"the version digits", 6},
        {"the user variables", 11},
        {"the option bytes", doc.ListAt[0] - 57 - 8 - 2},
        {"the first sheet's name", doc.ListAt[0] - 57},
        {"the first sheet's first component", el[0][0] + 40},
        {"the first sheet's group", el[0][148] + 30},
        {"the first sheet's picture (BMP)", el[0][149] + 90},
        {"45% into the file", b.size() * 45 / 100},
        {"the second sheet's picture (JPEG)", el[1][149] + 120},
        {"the third sheet's middle", el[2][75]},
        {"the last sheet's element count", doc.ListAt[3]},
        {"the last sheet's first element", el[3][0]},
        {"the third sheet's picture (BMP)", el[2][149] + 60},
        {"the last sheet's picture (JPEG)", el[3][149] + 100},
        {"the last sheet's magnet lines", b.size() - 8 - 16 - 12},
    };
    for (const auto& z : zeroed) {
        SCOPED_TRACE(z.What);
        EXPECT_EQ(RefusedAs(ZeroedFrom(b, z.At), TContainerRead::Document, z.Foreign), "");
    }
    for (const QByteArray& junk : {QByteArray(1, '\0'), QByteArray(4, '\0'), QByteArray("TAVLO62"), b.right(600)})
        EXPECT_EQ(RefusedAs(b + junk, TContainerRead::Document), "") << junk.size();
    EXPECT_EQ(ComponentsWithPageNumber, 1);
}

bool Opens(const std::string& Result) { return Result.starts_with("opened"); }

// B zeroed from every Step-th offset and from each of its last 300 bytes:
// refused, but from Legitimate on, where the zeros are values of the last
// fields and leave every count as it was, opened.
void SweepZeroed(const QByteArray& B, TContainerRead Mode, qsizetype Step, qsizetype Legitimate)
{
    auto check = [&](qsizetype At) {
        const std::string r = RefusedAs(ZeroedFrom(B, At), Mode, At < 6);
        if (At >= Legitimate) EXPECT_TRUE(Opens(r)) << At << ": " << r;
        else EXPECT_EQ(r, "") << "zeroed from " << At << " of " << B.size();
    };
    for (qsizetype at = 0; at < B.size() - 300; at += Step) check(at);
    for (qsizetype at = B.size() - 300; at < B.size(); ++at) check(at);
}

// In the document the zeros that are data are the last sheet's vertical
// magnet lines (from the upper three bytes of their count, which are zero
// anyway) and its origin: the last 23 bytes.
TEST_F(ZeroedContainer, EveryNthZeroedTailOfADocumentIsRefused)
{
    const TRealDocument doc = RealDocument();
    const QByteArray& b = doc.Bytes;
    ASSERT_EQ(b.right(23 + 1).left(4), I32(2));
    SweepZeroed(b, TContainerRead::Document, 97, b.size() - 23);
}

// The largest shipped library page the same way, and padded. Its last
// component ends in the characters of its prefix ("IC"), its number, its
// reference offset, its grid, its parts-list flag and an empty parts-list
// text: zeros from the upper three bytes of the prefix's length (zero
// anyway) on are values of these fields.
// Then a single sheet and form sheets, padded and zeroed.
TEST_F(ZeroedContainer, ZeroedOrPaddedLibraryPagesSheetsAndFormsAreRefused)
{
    const QByteArray page = ShippedPage("LIB4.LIB");
    ASSERT_GT(page.size(), 40000);
    ASSERT_EQ(page.mid(page.size() - 29, 7), I32(2) + U8s({2}) + "IC");
    EXPECT_TRUE(Opens(RefusedAs(page, TContainerRead::LibraryPage)));
    SweepZeroed(page, TContainerRead::LibraryPage, 53, page.size() - 28);
    EXPECT_EQ(RefusedAs(page + QByteArray(3, '\0'), TContainerRead::LibraryPage), "");

    const TRealDocument doc = RealDocument();
    TMemoryStream single;
    WriteSingleSheet(single, *doc.Sheets[1], doc.Variables, 0, 0);
    EXPECT_TRUE(Opens(RefusedAs(single.Data(), TContainerRead::AppendSheets)));
    EXPECT_EQ(RefusedAs(single.Data() + "x", TContainerRead::AppendSheets), "");
    EXPECT_EQ(RefusedAs(ZeroedFrom(single.Data(), single.Size() / 2), TContainerRead::AppendSheets), "");

    for (const QByteArray& form : {I32(-62) + VarBlock({"a|1"}) + List({Dot(1, 2, 1)}), List({Dot(1, 2)})}) {
        for (const QByteArray& bytes : {form + U8s({0}), form + form, ZeroedFrom(form + form, form.size() + 4)}) {
            const std::string before = Settings();
            TMemoryStream s(bytes);
            EXPECT_THROW(ReadFormSheet(s, TUserVariables(), {}, {}), EReadError) << Hex(bytes);
            EXPECT_EQ(Settings(), before);
        }
    }
}

} // namespace

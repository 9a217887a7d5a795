/*
 * Pins the byte layout of stored objects and boards: the current record of each, plus the older
 * object versions 2 and 3 and board version 3. Expected bytes are built by hand with small
 * little-endian helpers and compared as hex with what the writers put into a memory stream. The
 * readers get the same bytes, and the result is checked field by field or written out again. Old
 * object records are also filled with a byte pattern and checked against a table of offsets. Sizes
 * and offsets here describe the file format, so a changed number means that existing files would
 * be read differently.
 */
#include "layout/board/ObjektList.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray LE16(int V) { return Bytes({V & 0xFF, (V >> 8) & 0xFF}); }
QByteArray LEDouble(double V)
{
    // Copies the double as it lies in memory, so the result is little-endian only on a
    // little-endian host, whereas LE16 shifts its bytes out and works on either.
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &V, 8);
    return b;
}
QByteArray Zeros(int N) { return QByteArray(N, '\0'); }

QByteArray WriteRecord(const TObjekt& O)
{
    TMemoryStream s;
    ObjektWriteFileRecord(s, O);
    return s.Data();
}

// A pad with every stored field set, and lists and links that must not
// show in the stored bytes.
std::unique_ptr<TObjekt> FullPad(TObjekt* Partner)
{
    auto o = std::make_unique<TObjekt>();
    // InitPad runs before the single assignments so that nothing it sets can overwrite them. 300
    // and 100 are stored as X2 and Y2, 3 as the layer and 5 as the form.
    InitPad(*o, TPoint(0x01020304, -2), 300, 100, 3, 5);
    o->Selected = 1;
    o->OldGroup = 0x1234;
    o->Marked = 1;
    o->Angle = 270;
    o->Spare = 0xAB;
    o->Filled = 1;
    o->Freistanz = 40;
    o->Autorouted = 1;
    o->MirrorH = 1;
    o->MirrorV = 0;
    o->Sperrflaeche = 1;
    for (int i = 0; i < 18; ++i) o->Reserved[static_cast<size_t>(i)] = static_cast<Byte>(0x60 + i);
    // Twin and Connections hold plain pointers to the caller's object, which therefore has to
    // outlive the pad.
    o->Twin = Partner;
    o->Connections.push_back(Partner);
    ObjektAddGroup(*o, 7);
    ObjektAddPoint(*o, TPoint(1, 1));
    o->Width = 0x7FFFFFFF;
    o->X2 = 300;
    o->Y2 = 100;
    return o;
}

// The sum is 21 bytes for the kind and five numbers, 3 single bytes, slot 1 (4), the old group
// (2), the mark (1), the angle (4), slot 2 (4), 2 bytes, the clearance (4), slots 3 and 4 (8), 4
// flags and 18 reserved bytes: 75. The slots are parameters because a reader must accept anything
// there while the writer puts zeros.
QByteArray ExpectedFullPad(const QByteArray& Slot1, const QByteArray& Slot2, const QByteArray& Slot3,
                           const QByteArray& Slot4)
{
    QByteArray reserved;
    for (int i = 0; i < 18; ++i) reserved.append(static_cast<char>(0x60 + i));
    return Bytes({2}) + LE32(0x01020304) + LE32(-2) + LE32(300) + LE32(100) + LE32(0x7FFFFFFF) + Bytes({1, 3, 5}) +
           Slot1 + LE16(0x1234) + Bytes({1}) + LE32(270) + Slot2 + Bytes({0xAB, 1}) + LE32(40) + Slot3 + Slot4 +
           Bytes({1, 1, 0, 1}) + reserved;
}

} // namespace

TEST(ObjektRecord, StoredPartIs75BytesWithPointerSlotsZero)
{
    // Declared before the pad, so it is destroyed after it and the pad's links stay valid
    // throughout.
    TObjekt partner;
    auto pad = FullPad(&partner);
    const QByteArray bytes = WriteRecord(*pad);
    ASSERT_EQ(bytes.size(), 75);
    EXPECT_EQ(Hex(bytes), Hex(ExpectedFullPad(Zeros(4), Zeros(4), Zeros(4), Zeros(4))));
}

TEST(ObjektRecord, ReadingKeepsSpareAndReservedAndIgnoresSlots)
{
    // Stored pointer slots hold whatever the writing program had there.
    const QByteArray stored = ExpectedFullPad(Bytes({1, 2, 3, 4}), Bytes({5, 6, 7, 8}), Bytes({9, 9, 9, 9}),
                                              Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    TMemoryStream s(stored);
    TObjekt o;
    ObjektReadFileRecord(s, o);
    EXPECT_EQ(s.Position(), 75);
    EXPECT_EQ(o.Kind, okPad);
    EXPECT_EQ(o.X, 0x01020304);
    EXPECT_EQ(o.Y, -2);
    EXPECT_EQ(o.OldGroup, 0x1234);
    EXPECT_EQ(o.Spare, 0xAB);
    EXPECT_EQ(o.Reserved[17], 0x71);
    EXPECT_EQ(o.Twin, nullptr);
    EXPECT_TRUE(o.Connections.empty());
    // Written back: the same bytes except the slots.
    EXPECT_EQ(Hex(WriteRecord(o)), Hex(ExpectedFullPad(Zeros(4), Zeros(4), Zeros(4), Zeros(4))));

    // One byte short of a record must throw rather than leave a half-filled object looking
    // complete.
    TMemoryStream shortStream(stored.left(74));
    EXPECT_THROW(ObjektReadFileRecord(shortStream, o), EReadError);
}

// Version 2 stores its numbers in 16 bits, so they must be widened with their sign: FF F0 is read
// as -16 for Width and FF A6 as -90 for Angle. The values are written low byte first, so 0xFFF0
// lies in the record as F0 FF.
TEST(ObjektRecord, Version2RecordSignExtendsAndKeepsTextOfFontTextsOnly)
{
    // Kind 3 at X = -1 (FF FF), text "AB" whose length byte claims 200.
    QByteArray v2 = Bytes({3}) + LE16(0xFFFF) + LE16(0x8000) + LE16(100) + LE16(5) + LE16(0xFFF0) +
                    Bytes({1, 2, 4}) + Bytes({200}) + QByteArray("ABCDEFGHIJKLMNO") + Bytes({1, 2, 3, 4}) +
                    LE16(9) + Bytes({1}) + LE16(0xFFA6) + Bytes({5, 6, 7, 8}) + Bytes({0x5A}) + Zeros(5);
    ASSERT_EQ(v2.size(), ObjektV2Size);
    TMemoryStream s(v2);
    TObjekt o;
    ObjektReadV2(s, o);
    EXPECT_EQ(o.X, -1);
    EXPECT_EQ(o.Y, -32768);
    EXPECT_EQ(o.X2, 100);
    EXPECT_EQ(o.Width, -16);
    EXPECT_EQ(o.Layer, 2);
    EXPECT_EQ(o.Form, 4);
    EXPECT_EQ(o.OldGroup, 9);
    EXPECT_EQ(o.Angle, -90);
    EXPECT_EQ(o.Spare, 0x5A);
    EXPECT_EQ(o.Text, "ABCDEFGHIJKLMNO");   // length clamped to the 15 characters of the field

    v2[0] = 2;   // a pad: the text is not kept
    // Reads into the same object, which still holds the text of the first read. The empty result
    // shows that the reader clears old text for a pad instead of merely skipping the field.
    TMemoryStream s2(v2);
    ObjektReadV2(s2, o);
    EXPECT_EQ(o.Text, "");
}

TEST(ObjektRecord, Version3RecordCarriesFilledAndClearance)
{
    // The text field takes 16 bytes whatever the length: the length byte 3, "Abc" and 12 bytes of
    // padding. The numbers are 32 bits wide here, so -300 needs no widening.
    const QByteArray v3 = Bytes({3}) + LE32(-5) + LE32(6) + LE32(7) + LE32(8) + LE32(-300) + Bytes({1, 1, 2}) +
                          Bytes({3}) + QByteArray("Abc") + Zeros(12) + Zeros(4) + LE16(4) + Bytes({1}) + LE32(90) +
                          Zeros(4) + Bytes({0x11, 1}) + LE32(55) + Zeros(8) + Zeros(5);
    ASSERT_EQ(v3.size(), ObjektV3Size);
    TMemoryStream s(v3);
    TObjekt o;
    ObjektReadV3(s, o);
    EXPECT_EQ(o.Kind, okFontText);
    EXPECT_EQ(o.X, -5);
    EXPECT_EQ(o.Width, -300);
    EXPECT_EQ(o.Angle, 90);
    EXPECT_EQ(o.Spare, 0x11);
    EXPECT_EQ(o.Filled, 1);
    EXPECT_EQ(o.Freistanz, 55);
    EXPECT_EQ(o.Text, "Abc");
}

namespace {

QByteArray ExpectedBoard()
{
    // A file name takes 201 bytes: a length byte and room for 200 characters. For "a.bmp" that is
    // 5, the five characters and 195 zeros; an empty name is all zeros.
    QByteArray name1(201, '\0');
    name1[0] = 5;
    std::memcpy(name1.data() + 1, "a.bmp", 5);
    const QByteArray name2(201, '\0');
    return Zeros(4) + LE32(12000) + LE32(8000) + Bytes({1, 0}) + LEDouble(127.0) + LEDouble(0.25) + LE32(33) +
           LE32(-44) + LE32(3) + Bytes({1, 0, 1, 1}) + Bytes({1, 0}) + name1 + name2 + LE32(300) + LE32(600) +
           LE32(1) + LE32(2) + LE32(3) + LE32(4) + LE32(0x00FF00) + LE32(0x0000FF) + LE32(-100) + LE32(250);
}

} // namespace

TEST(PlatineRecord, WritesAndReads490Bytes)
{
    auto p = NewPlatine();
    // The list gets an object so that the four zero bytes at the start of the record are checked
    // for a board that is not empty.
    ObjektAddPoint(*p->Objekte->emplace_back(std::make_unique<TObjekt>()), TPoint());
    p->Width = 12000;
    p->Height = 8000;
    p->AutoMasse1 = 1;
    p->Raster = 127.0;
    p->Zoom = 0.25;
    p->ScrollX = 33;
    p->ScrollY = -44;
    p->ActiveLayer = 3;
    p->LayerVisible = {1, 0, 1, 1};
    p->Vorlage1Show = 1;
    p->Vorlage1File = "a.bmp";
    p->Vorlage1Dpi = 300;
    // The values 1 to 4 follow the stored order: both X offsets come first, then both Y offsets,
    // not the pair of one Vorlage after the other.
    p->Vorlage1OffsetX = 1;
    p->Vorlage2OffsetX = 2;
    p->Vorlage1OffsetY = 3;
    p->Vorlage2OffsetY = 4;
    p->Vorlage2Color = 0x0000FF;
    p->Origin = TPoint(-100, 250);
    TMemoryStream s;
    PlatineWriteFileRecord(s, *p);
    ASSERT_EQ(s.Size(), PlatineFileSize);
    EXPECT_EQ(Hex(s.Data()), Hex(ExpectedBoard()));

    QByteArray stored = ExpectedBoard();
    stored[0] = 0x55;   // a stored list pointer means nothing
    TMemoryStream in(stored);
    TPlatine q;
    PlatineReadFileRecord(in, q);
    // Writing the board that was read compares every stored field at once; a field the reader
    // missed would show up as a difference in the hex.
    TMemoryStream again;
    PlatineWriteFileRecord(again, q);
    EXPECT_EQ(Hex(again.Data()), Hex(ExpectedBoard()));
    EXPECT_TRUE(q.Objekte->empty());

    TMemoryStream truncated(ExpectedBoard().left(489));
    EXPECT_THROW(PlatineReadFileRecord(truncated, q), EReadError);
}

TEST(PlatineRecord, DefaultsAndVersion3)
{
    TMemoryStream s;
    PlatineWriteFileRecord(s, *NewPlatine());
    const QByteArray d = s.Data();
    // The offsets follow from the layout in ExpectedBoard: 4 bytes of list pointer put the width
    // at 4, two numbers and two flags put Raster at 14, and the second name ends at 450, where the
    // two Dpi values begin.
    EXPECT_EQ(d.mid(4, 8), LE32(16000) + LE32(10000));
    EXPECT_EQ(d.mid(14, 16), LEDouble(254.0) + LEDouble(0.1));
    EXPECT_EQ(d.mid(38, 8), LE32(1) + Bytes({1, 1, 1, 1}));
    EXPECT_EQ(d.mid(450, 8), LE32(600) + LE32(600));
    EXPECT_EQ(d.mid(474, 16), LE32(0x00FF00) + LE32(0x00FF00) + Zeros(8));

    // A version-3 record with every layer hidden shows all four, origin 0.
    QByteArray v3 = ExpectedBoard().left(PlatineV3FileSize);
    // Bytes 42 to 45 are the four visibility flags, right after the active layer at 38.
    v3[42] = v3[43] = v3[44] = v3[45] = 0;
    TMemoryStream in(v3);
    TPlatineV3 old;
    PlatineV3ReadFileRecord(in, old);
    EXPECT_EQ(in.Position(), PlatineV3FileSize);
    TPlatine b;
    // A non-zero origin beforehand shows that PlatineFromV3 sets it to zero itself rather than
    // leaving it alone.
    b.Origin = TPoint(5, 5);
    PlatineFromV3(old, b);
    EXPECT_EQ(b.LayerVisible, (std::array<Byte, 4>{1, 1, 1, 1}));
    EXPECT_EQ(b.Origin, TPoint(0, 0));
    EXPECT_EQ(b.Width, 12000);
    EXPECT_EQ(b.Vorlage1File, "a.bmp");
    EXPECT_EQ(b.Vorlage2Color, 0x0000FF);
}

TEST(ObjektRecord, ConstructorsAndRelease)
{
    TObjekt ring;
    InitRing(ring, TPoint(10, 20), 100, 60, 3, 2);
    EXPECT_EQ(ring.Kind, okRing);
    EXPECT_EQ(ring.Angle, 0);
    EXPECT_EQ(ring.Width, 0);
    EXPECT_EQ(ring.Form, 2);

    TObjekt area;
    InitArea(area, 25, 1);
    EXPECT_EQ(area.Closed, 1);
    // The return value is the index of the new point, counted from 0.
    EXPECT_EQ(ObjektAddPoint(area, TPoint(1, 2)), 0);
    EXPECT_EQ(ObjektAddPoint(area, TPoint(3, 4)), 1);

    // A constructor starts from a clean record.
    TObjekt t;
    t.Selected = 1;
    t.Text = "x";
    ObjektAddGroup(t, 4);
    InitTrack(t, 80, 3);
    EXPECT_EQ(t.Selected, 0);
    EXPECT_TRUE(t.Text.empty());
    EXPECT_TRUE(t.Groups.empty());

    TObjekt text;
    // The small arguments all differ, so swapping two of them would show: 2 must arrive as Width
    // and 3 as Angle.
    InitLineText(text, TPoint(5, 6), "Hi", 200, 1, 2, 3, 4, true, false);
    EXPECT_EQ(text.X2, 200);
    EXPECT_EQ(text.Width, 2);
    EXPECT_EQ(text.Angle, 3);
    EXPECT_EQ(text.MirrorH, 1);
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_unique<TObjekt>();
        InitTrack(*child, 20, 4);
        ObjektAddPoint(*child, TPoint(i, i));
        ObjektAddGroup(*child, 1);
        text.Children.push_back(std::move(child));
    }
    ObjektFreeLists(text);
    EXPECT_TRUE(text.Children.empty());
}

namespace {

// Bytes that all differ, so that a field taken from the wrong place shows.
QByteArray Pattern(int Size)
{
    // 37 is odd, so i * 37 modulo 256 does not repeat within 256 steps, well beyond the size of
    // either old record. The first bytes are 11, 48 and 85.
    QByteArray b(Size, '\0');
    for (int i = 0; i < Size; ++i) b[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return b;
}

// Reads a little-endian number straight from the bytes, independently of the readers under test.
// The cast to Byte keeps a negative char from spilling ones into the higher bytes. Only two-byte
// values need sign extension: FF FF gives -1 when signed and 65535 otherwise, while four bytes
// already fill the result.
std::int32_t At(const QByteArray& B, int Offset, int Width, bool Signed)
{
    std::uint32_t v = 0;
    for (int i = 0; i < Width; ++i) v |= static_cast<std::uint32_t>(static_cast<Byte>(B[Offset + i])) << (8 * i);
    if (Signed && Width == 2) return static_cast<std::int16_t>(v);
    return static_cast<std::int32_t>(v);
}

// An offset of -1 marks a field that the version does not store. Signed matters only for numbers
// that version 2 keeps in 16 bits; OldGroup is two bytes in both versions and stays unsigned.
struct TOldField {
    const char* Name;
    std::int32_t (*Get)(const TObjekt&);
    int V2Offset, V3Offset, Width3;   // V2 numbers are 16 bits (sign-extended), bytes stay bytes
    bool Signed = false;
};

// The offsets drift apart as numbers widen from 2 to 4 bytes: five of them before Selected move it
// from 11 to 21, and Angle adds two more, so Spare goes from 43 to 55.
const TOldField kOldFields[] = {
    {"Kind", [](const TObjekt& O) { return std::int32_t(O.Kind); }, 0, 0, 1},
    {"X", [](const TObjekt& O) { return O.X; }, 1, 1, 4, true},
    {"Y", [](const TObjekt& O) { return O.Y; }, 3, 5, 4, true},
    {"X2", [](const TObjekt& O) { return O.X2; }, 5, 9, 4, true},
    {"Y2", [](const TObjekt& O) { return O.Y2; }, 7, 13, 4, true},
    {"Width", [](const TObjekt& O) { return O.Width; }, 9, 17, 4, true},
    {"Selected", [](const TObjekt& O) { return std::int32_t(O.Selected); }, 11, 21, 1},
    {"Layer", [](const TObjekt& O) { return std::int32_t(O.Layer); }, 12, 22, 1},
    {"Form", [](const TObjekt& O) { return std::int32_t(O.Form); }, 13, 23, 1},
    {"OldGroup", [](const TObjekt& O) { return std::int32_t(O.OldGroup); }, 34, 44, 2},
    {"Marked", [](const TObjekt& O) { return std::int32_t(O.Marked); }, 36, 46, 1},
    {"Angle", [](const TObjekt& O) { return O.Angle; }, 37, 47, 4, true},
    {"Spare", [](const TObjekt& O) { return std::int32_t(O.Spare); }, 43, 55, 1},
    {"Filled", [](const TObjekt& O) { return std::int32_t(O.Filled); }, -1, 56, 1},
    {"Freistanz", [](const TObjekt& O) { return O.Freistanz; }, -1, 57, 4},
};

} // namespace

TEST(ObjektRecord, OldRecordsTakeEveryFieldFromItsOwnPlace)
{
    for (const int version : {2, 3}) {
        QByteArray b = Pattern(version == 2 ? ObjektV2Size : ObjektV3Size);
        b[0] = okFontText;                       // keeps its text
        b[version == 2 ? 14 : 24] = 5;           // of five characters
        TMemoryStream s(b);
        TObjekt o;
        o.Freistanz = 777;                       // what a version-2 record does not carry stays
        o.Filled = 9;
        // Set to 1 beforehand so that the zero sum at the end proves both readers reset these
        // three.
        o.Autorouted = o.Sperrflaeche = o.PrintMode = 1;
        if (version == 2) ObjektReadV2(s, o);
        else ObjektReadV3(s, o);
        // The reader must also consume the trailing bytes it has no use for, or the next record in
        // a stream would be read from the wrong place.
        EXPECT_EQ(s.Position(), b.size()) << version;
        for (const TOldField& f : kOldFields) {
            const int at = version == 2 ? f.V2Offset : f.V3Offset;
            if (at < 0) continue;
            // A width of 4 in the table means 2 in version 2; widths 1 and 2 are the same in both.
            // Angle is thus compared with bytes 37 and 38 in version 2, and with 47 to 50 in
            // version 3.
            const int width = version == 2 && f.Width3 == 4 ? 2 : f.Width3;
            EXPECT_EQ(f.Get(o), At(b, at, width, f.Signed)) << "version " << version << ": " << f.Name;
        }
        EXPECT_EQ(o.Text, b.mid(version == 2 ? 15 : 25, 5).toStdString()) << version;
        EXPECT_EQ(o.Freistanz, version == 2 ? 777 : At(b, 57, 4, false));
        EXPECT_EQ(o.Filled, version == 2 ? 9 : At(b, 56, 1, false));
        EXPECT_EQ(o.Autorouted + o.Sperrflaeche + o.PrintMode, 0) << version;
    }
}

/*
 * Builds layout objects in memory and converts object and board records to and from their fixed
 * binary layouts. Each Init function resets the object, then gives shared fields such as X2, Y2
 * and Angle the meaning its kind needs. Current object records are written and read at the same
 * byte offsets, while version-2 and version-3 records are read whole into a byte array and then
 * converted. Board records share one field order, held in a pair of templates, and the version-4
 * record adds the origin behind it. Lists appear in the records only as zeroed slots, so points
 * and groups must be stored outside them.
 */
#include "layout/board/Objekt.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Starts a constructor from a clean record: whatever the constructor does
// not name is zero, empty or none.
void Clear(TObjekt& O) { O = TObjekt(); }

// The cast to 16 bits brings the sign back: bytes FE FF combine to 65534 and come out as -2.
std::int16_t LE16s(const Byte* P) { return static_cast<std::int16_t>(P[0] | (P[1] << 8)); }
std::uint16_t LE16u(const Byte* P) { return static_cast<std::uint16_t>(P[0] | (P[1] << 8)); }
std::int32_t LE32s(const Byte* P)
{
    // Each byte is widened to unsigned before its shift, and the sign appears only in the last
    // cast: four bytes FF give -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(P[0]) | (static_cast<std::uint32_t>(P[1]) << 8) |
                                     (static_cast<std::uint32_t>(P[2]) << 16) |
                                     (static_cast<std::uint32_t>(P[3]) << 24));
}

// The 16-byte short text of the old records: a length byte and up to 15
// characters. A damaged length byte is clamped to the field.
AnsiString OldShortText(const Byte* P)
{
    // A length byte of 200 yields 15 characters, so the read ends at P + 15, the last byte of the
    // field; 0 yields an empty text.
    const int n = std::min<int>(P[0], 15);
    return AnsiString(reinterpret_cast<const char*>(P + 1), static_cast<size_t>(n));
}

} // namespace

// ---------------------------------------------------------------- constructors

void InitTrack(TObjekt& O, int Width, int Layer)
{
    // Clearing has to come first, as it replaces the whole object: points, groups and children of
    // a reused O go with it.
    Clear(O);
    O.Kind = okTrack;
    O.Width = Width;
    O.Layer = static_cast<Byte>(Layer);
}

void InitArea(TObjekt& O, int Width, int Layer)
{
    Clear(O);
    O.Kind = okArea;
    O.Width = Width;
    O.Layer = static_cast<Byte>(Layer);
    // Closed is neither written by ObjektPutFileRecord nor set by ObjektReadFileRecord, so an area
    // filled from a file record does not get it there.
    O.Closed = 1;
}

// X2 and Y2 hold radii here, whereas InitSmdPad stores the two side lengths in them; code that
// reads these fields must look at Kind first.
void InitPad(TObjekt& O, TPoint Centre, int OuterRadius, int DrillRadius, int Layer, int Form)
{
    Clear(O);
    O.Kind = okPad;
    O.X = Centre.X;
    O.Y = Centre.Y;
    O.X2 = OuterRadius;
    O.Y2 = DrillRadius;
    O.Layer = static_cast<Byte>(Layer);
    O.Form = static_cast<Byte>(Form);
}

void InitSmdPad(TObjekt& O, TPoint Centre, int Width, int Height, int Layer)
{
    Clear(O);
    O.Kind = okSmdPad;
    O.X = Centre.X;
    O.Y = Centre.Y;
    O.X2 = Width;
    O.Y2 = Height;
    O.Layer = static_cast<Byte>(Layer);
}

void InitRing(TObjekt& O, TPoint Centre, int OuterRadius, int InnerRadius, int Layer, int Form)
{
    Clear(O);
    O.Kind = okRing;
    O.X = Centre.X;
    O.Y = Centre.Y;
    O.X2 = OuterRadius;
    O.Y2 = InnerRadius;
    O.Layer = static_cast<Byte>(Layer);
    O.Form = static_cast<Byte>(Form);
    // Equal start and end angles: a full ring.
    O.Angle = 0;
    O.Width = 0;
}

// Only the settings are stored; Children stays empty, so the strokes have to be built separately.
// Angle counts quarter turns for this kind, not degrees, and Width carries the style.
void InitLineText(TObjekt& O, TPoint Origin, const AnsiString& Text, int Height, int Strength, int Style,
                  int QuarterTurns, int Layer, bool MirrorH, bool MirrorV)
{
    Clear(O);
    O.Kind = okLineText;
    O.X = Origin.X;
    O.Y = Origin.Y;
    O.X2 = Height;
    O.Y2 = Strength;
    O.Width = Style;
    O.Angle = QuarterTurns;
    O.Layer = static_cast<Byte>(Layer);
    O.MirrorH = MirrorH ? 1 : 0;
    O.MirrorV = MirrorV ? 1 : 0;
    // Longer texts are cut to MaxObjektText characters; an empty text passes through unchanged.
    O.Text = Text.substr(0, MaxObjektText);
}

void ObjektAddGroup(TObjekt& O, std::int32_t Id) { O.Groups.push_back(Id); }

// Returns the index of the new point, so the first point of an empty object gives 0.
int ObjektAddPoint(TObjekt& O, TPoint P)
{
    O.Points.push_back(P);
    return static_cast<int>(O.Points.size()) - 1;
}

void ObjektAppendPoint(TObjekt& O, TPoint P) { O.Points.push_back(P); }

TObjekt& ObjektFreeLists(TObjekt& O)
{
    O.Groups.clear();
    O.Points.clear();
    O.Children.clear();   // each child releases its own lists
    O.Connections.clear();
    return O;
}

// ---------------------------------------------------------------- stored part

static_assert(std::endian::native == std::endian::little, "records are put as little-endian fields");

// B must have room for ObjektFileSize bytes. Text, PrintMode and the lists have no field here.
// Many 32-bit fields start at odd offsets, which is why they are copied bytewise and not stored
// through an integer pointer.
void ObjektPutFileRecord(Byte* B, const TObjekt& O)
{
    // Whole fields at once (the format is little-endian, as is the
    // machine): a block writer puts thousands of these in a row.
    auto put32 = [B](int At, std::int32_t V) { std::memcpy(B + At, &V, 4); };
    B[0] = O.Kind;
    put32(1, O.X);
    put32(5, O.Y);
    put32(9, O.X2);
    put32(13, O.Y2);
    put32(17, O.Width);
    B[21] = O.Selected;
    B[22] = O.Layer;
    B[23] = O.Form;
    put32(24, 0);   // points slot
    // Low byte first, matching LE16u on reading: group 258 is stored as 2, 1.
    B[28] = static_cast<Byte>(O.OldGroup);
    B[29] = static_cast<Byte>(O.OldGroup >> 8);
    B[30] = O.Marked;
    put32(31, O.Angle);
    put32(35, 0);   // groups slot
    B[39] = O.Spare;
    B[40] = O.Filled;
    put32(41, O.Freistanz);
    put32(45, 0);   // twin slot
    put32(49, 0);   // connections slot
    B[53] = O.Autorouted;
    B[54] = O.MirrorH;
    B[55] = O.MirrorV;
    B[56] = O.Sperrflaeche;
    std::memcpy(B + 57, O.Reserved.data(), O.Reserved.size());
}

void ObjektWriteFileRecord(TStream& S, const TObjekt& O)
{
    // When the stream offers room, the record is built in place and counts as written only with
    // CommitSpan; otherwise it goes through a local array. That array is not cleared, so
    // ObjektPutFileRecord must set every byte, slots included.
    if (char* room = S.WriteSpan(ObjektFileSize)) {
        ObjektPutFileRecord(reinterpret_cast<Byte*>(room), O);
        S.CommitSpan(ObjektFileSize);
        return;
    }
    std::array<Byte, ObjektFileSize> b;
    ObjektPutFileRecord(b.data(), O);
    S.WriteBuffer(b.data(), ObjektFileSize);
}

void ObjektReadFileRecord(TStream& S, TObjekt& O)
{
    // The record is fetched whole before O changes. The slot bytes 24 to 27, 35 to 38 and 45 to 52
    // are skipped, and O's lists, Text and PrintMode keep what they held.
    std::array<Byte, ObjektFileSize> b{};
    S.ReadBuffer(b.data(), ObjektFileSize);
    O.Kind = b[0];
    O.X = LE32s(&b[1]);
    O.Y = LE32s(&b[5]);
    O.X2 = LE32s(&b[9]);
    O.Y2 = LE32s(&b[13]);
    O.Width = LE32s(&b[17]);
    O.Selected = b[21];
    O.Layer = b[22];
    O.Form = b[23];
    O.OldGroup = LE16u(&b[28]);
    O.Marked = b[30];
    O.Angle = LE32s(&b[31]);
    O.Spare = b[39];
    O.Filled = b[40];
    O.Freistanz = LE32s(&b[41]);
    O.Autorouted = b[53];
    O.MirrorH = b[54];
    O.MirrorV = b[55];
    O.Sperrflaeche = b[56];
    // Everything from byte 57 to the end of the record lands in Reserved, so its size and
    // ObjektFileSize must change together.
    std::copy(b.begin() + 57, b.end(), O.Reserved.begin());
}

// ---------------------------------------------------------------- old records

void ObjektFromV2(const TObjektV2& Old, TObjekt& O)
{
    // Coordinates and sizes are 16-bit here and are widened with their sign. Filled, Freistanz and
    // the mirror flags are not assigned and keep the values O came with.
    const Byte* p = Old.data();
    O.Kind = p[0];
    O.X = LE16s(p + 1);
    O.Y = LE16s(p + 3);
    O.X2 = LE16s(p + 5);
    O.Y2 = LE16s(p + 7);
    O.Width = LE16s(p + 9);
    O.Selected = p[11];
    O.Layer = p[12];
    O.Form = p[13];
    O.OldGroup = LE16u(p + 34);
    O.Marked = p[36];
    O.Angle = LE16s(p + 37);
    O.Spare = p[43];
    // Set explicitly, so that a reused O does not carry over values from an earlier object.
    O.Autorouted = 0;
    O.Sperrflaeche = 0;
    O.PrintMode = 0;
    // Bytes 14 to 29 are taken as text for font texts only; other kinds get an empty text.
    O.Text = O.Kind == okFontText ? OldShortText(p + 14) : AnsiString();
}

void ObjektFromV3(const TObjektV3& Old, TObjekt& O)
{
    // Same order as version 2 with wider numbers: five fields grow by two bytes each, moving
    // Selected from 11 to 21 and OldGroup from 34 to 44. Angle grows as well, so Spare moves by
    // twelve, from 43 to 55.
    const Byte* p = Old.data();
    O.Kind = p[0];
    O.X = LE32s(p + 1);
    O.Y = LE32s(p + 5);
    O.X2 = LE32s(p + 9);
    O.Y2 = LE32s(p + 13);
    O.Width = LE32s(p + 17);
    O.Selected = p[21];
    O.Layer = p[22];
    O.Form = p[23];
    O.OldGroup = LE16u(p + 44);
    O.Marked = p[46];
    O.Angle = LE32s(p + 47);
    O.Spare = p[55];
    O.Filled = p[56];
    O.Freistanz = LE32s(p + 57);
    O.Autorouted = 0;
    O.Sperrflaeche = 0;
    O.PrintMode = 0;
    O.Text = O.Kind == okFontText ? OldShortText(p + 24) : AnsiString();
}

void ObjektReadV2(TStream& S, TObjekt& O)
{
    TObjektV2 old;
    S.ReadBuffer(old.data(), ObjektV2Size);
    ObjektFromV2(old, O);
}

void ObjektReadV3(TStream& S, TObjekt& O)
{
    TObjektV3 old;
    S.ReadBuffer(old.data(), ObjektV3Size);
    ObjektFromV3(old, O);
}

// ---------------------------------------------------------------- board record

std::unique_ptr<TPlatine> NewPlatine() { return std::make_unique<TPlatine>(); }

namespace {

// The fields the version-3 and version-4 board records share, in file order.
template <typename TRec>
void WriteCommonBoardFields(TStream& S, const TRec& P)
{
    // Four zero bytes hold the place of the list; ReadCommonBoardFields reads and drops them,
    // which keeps the following fields aligned.
    S.WriteUInt32(0);   // object-list slot
    S.WriteInt32(P.Width);
    S.WriteInt32(P.Height);
    S.WriteByte(P.AutoMasse1);
    S.WriteByte(P.AutoMasse2);
    S.WriteDouble(P.Raster);
    S.WriteDouble(P.Zoom);
    S.WriteInt32(P.ScrollX);
    S.WriteInt32(P.ScrollY);
    S.WriteUInt32(P.ActiveLayer);
    for (Byte v : P.LayerVisible) S.WriteByte(v);
    S.WriteByte(P.Vorlage1Show);
    S.WriteByte(P.Vorlage2Show);
    // The limit of 200 must equal the one given to ReadShortString, or the fields after the file
    // names would be read from the wrong place.
    S.WriteShortString(P.Vorlage1File, 200);
    S.WriteShortString(P.Vorlage2File, 200);
    S.WriteInt32(P.Vorlage1Dpi);
    S.WriteInt32(P.Vorlage2Dpi);
    S.WriteInt32(P.Vorlage1OffsetX);
    S.WriteInt32(P.Vorlage2OffsetX);
    S.WriteInt32(P.Vorlage1OffsetY);
    S.WriteInt32(P.Vorlage2OffsetY);
    S.WriteInt32(P.Vorlage1Color);
    S.WriteInt32(P.Vorlage2Color);
}

template <typename TRec>
void ReadCommonBoardFields(TStream& S, TRec& P)
{
    // Tested before the first assignment, so a record that is too short throws with P unchanged.
    if (S.Remaining() < PlatineV3FileSize) throw EReadError("board record ends early");
    S.ReadUInt32();   // object-list slot: meaningless in a file
    P.Width = S.ReadInt32();
    P.Height = S.ReadInt32();
    P.AutoMasse1 = S.ReadByte();
    P.AutoMasse2 = S.ReadByte();
    P.Raster = S.ReadDouble();
    P.Zoom = S.ReadDouble();
    P.ScrollX = S.ReadInt32();
    P.ScrollY = S.ReadInt32();
    P.ActiveLayer = S.ReadUInt32();
    for (Byte& v : P.LayerVisible) v = S.ReadByte();
    P.Vorlage1Show = S.ReadByte();
    P.Vorlage2Show = S.ReadByte();
    P.Vorlage1File = S.ReadShortString(200);
    P.Vorlage2File = S.ReadShortString(200);
    P.Vorlage1Dpi = S.ReadInt32();
    P.Vorlage2Dpi = S.ReadInt32();
    P.Vorlage1OffsetX = S.ReadInt32();
    P.Vorlage2OffsetX = S.ReadInt32();
    P.Vorlage1OffsetY = S.ReadInt32();
    P.Vorlage2OffsetY = S.ReadInt32();
    P.Vorlage1Color = S.ReadInt32();
    P.Vorlage2Color = S.ReadInt32();
}

} // namespace

void PlatineWriteFileRecord(TStream& S, const TPlatine& P)
{
    WriteCommonBoardFields(S, P);
    S.WriteInt32(P.Origin.X);
    S.WriteInt32(P.Origin.Y);
}

void PlatineReadFileRecord(TStream& S, TPlatine& P)
{
    // The shared reader tests only for the shorter version-3 size. Without this test, a record cut
    // off inside the origin would be noticed only after P had been partly overwritten.
    if (S.Remaining() < PlatineFileSize) throw EReadError("board record ends early");
    ReadCommonBoardFields(S, P);
    P.Origin.X = S.ReadInt32();
    P.Origin.Y = S.ReadInt32();
}

void PlatineV3ReadFileRecord(TStream& S, TPlatineV3& P) { ReadCommonBoardFields(S, P); }

void PlatineFromV3(const TPlatineV3& Old, TPlatine& Board)
{
    Board.Width = Old.Width;
    Board.Height = Old.Height;
    Board.AutoMasse1 = Old.AutoMasse1;
    Board.AutoMasse2 = Old.AutoMasse2;
    Board.Raster = Old.Raster;
    Board.Zoom = Old.Zoom;
    Board.ScrollX = Old.ScrollX;
    Board.ScrollY = Old.ScrollY;
    Board.ActiveLayer = Old.ActiveLayer;
    // The visibility flags read from the old record are not taken over: all four layers start
    // visible.
    Board.LayerVisible = {1, 1, 1, 1};
    Board.Vorlage1Show = Old.Vorlage1Show;
    Board.Vorlage2Show = Old.Vorlage2Show;
    Board.Vorlage1File = Old.Vorlage1File;
    Board.Vorlage2File = Old.Vorlage2File;
    Board.Vorlage1Dpi = Old.Vorlage1Dpi;
    Board.Vorlage2Dpi = Old.Vorlage2Dpi;
    Board.Vorlage1OffsetX = Old.Vorlage1OffsetX;
    Board.Vorlage2OffsetX = Old.Vorlage2OffsetX;
    Board.Vorlage1OffsetY = Old.Vorlage1OffsetY;
    Board.Vorlage2OffsetY = Old.Vorlage2OffsetY;
    Board.Vorlage1Color = Old.Vorlage1Color;
    Board.Vorlage2Color = Old.Vorlage2Color;
    // The version-3 reader supplies no origin, so the board gets zero, replacing whatever Board
    // held.
    Board.Origin = TPoint(0, 0);
}

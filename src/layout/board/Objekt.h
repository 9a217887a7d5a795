#pragma once
// The board object record and the board record of the layout editor.
//
// A board object is one plain record whose kind byte tells what its fields
// mean; it is handled by free procedures, never by virtual calls. Files
// carry its first 75 bytes; in memory the record keeps its lists and links
// as real containers and pointers (a 64-bit program cannot keep them in the
// four-byte slots of the stored record), so the stored bytes are written and
// read field by field: pointer slots are written as zero and ignored when
// read, the spare and reserved bytes travel unchanged.
#include "layout/board/InlineVec.h"
#include "platform/Streams.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using Byte = std::uint8_t;

// Object kinds (`Kind`).
enum : Byte {
    okLine = 1,       // older files only
    okPad = 2,        // through-hole pad
    okFontText = 3,   // older files only; converted to layout texts
    okArea = 4,
    okRing = 5,       // ring or arc
    okTrack = 6,
    okLineText = 7,   // vector text made of child tracks
    okSmdPad = 8,
};

// Layers: copper and component print of side 1 and side 2.
enum : Byte { lyCopper1 = 1, lyPrint1 = 2, lyCopper2 = 3, lyPrint2 = 4 };

// Through-hole pad shapes (`Form`).
enum : Byte {
    pfRound = 1, pfOctagon = 2, pfSquare = 3,
    pfOblongH = 4, pfOctOblongH = 5, pfRectH = 6,
    pfOblongV = 7, pfOctOblongV = 8, pfRectV = 9,
};

// Layers 1 and 2 form side 1, layers 3 and 4 side 2.
constexpr bool IsSide1Layer(int Layer) { return Layer == 1 || Layer == 2; }
constexpr bool IsSide2Layer(int Layer) { return Layer == 3 || Layer == 4; }

constexpr int ObjektFileSize = 75;     // the stored part of a board object
constexpr int ObjektV2Size = 49;       // object record of file versions 0 to 2
constexpr int ObjektV3Size = 74;       // object record of file version 3
// The old records as stored; ObjektFromV2 / ObjektFromV3 decode them.
using TObjektV2 = std::array<Byte, ObjektV2Size>;
using TObjektV3 = std::array<Byte, ObjektV3Size>;
constexpr int PlatineFileSize = 490;   // board record of version 4
constexpr int PlatineV3FileSize = 482; // board record of version 3
constexpr int MaxAreaPoints = 241;     // the drawing and region buffers of areas
constexpr int MaxObjektText = 255;

struct TObjekt;
// A board object's point list (a track's two points kept inline) and its
// group ids (one or two inline).
using TObjektPoints = TInlineVec<TPoint, 2>;
using TObjektGroups = TInlineVec<std::int32_t, 2>;
using TObjektList = std::vector<std::unique_ptr<TObjekt>>;

// An undo snapshot's immutable copy of one object (ObjektSnapshot.h). An
// object keeps a reference to the copy its latest snapshot holds, so that
// the next snapshot shares it while the object stays unchanged.
struct TObjektRecord;
class TObjektRecordRef {
public:
    TObjektRecordRef() = default;
    // Adopts one reference.
    explicit TObjektRecordRef(TObjektRecord* R) : FRec(R) {}
    TObjektRecordRef(const TObjektRecordRef& Other);
    TObjektRecordRef(TObjektRecordRef&& Other) noexcept : FRec(Other.FRec) { Other.FRec = nullptr; }
    TObjektRecordRef& operator=(const TObjektRecordRef& Other);
    TObjektRecordRef& operator=(TObjektRecordRef&& Other) noexcept;
    ~TObjektRecordRef() { Reset(); }
    TObjektRecord* get() const { return FRec; }
    void Reset();

private:
    TObjektRecord* FRec = nullptr;
};

// The plain numbers and bytes of a board object, laid out without gaps:
// 64 bytes that copies and undo snapshots take and compare as one block.
// TObjekt derives from it, so the fields are the object's own (O.X, O.Kind).
struct TObjektFields {
    // ---- stored in files (their byte offsets in the 75-byte record)
    Byte Kind = 0;                           // 0
    Byte Selected = 0;                       // 21
    Byte Layer = 0;                          // 22
    Byte Form = 0;                           // 23
    Byte Marked = 0;                         // 30
    Byte Spare = 0;                          // 39
    Byte Filled = 0;                         // 40
    Byte Autorouted = 0;                     // 53
    Byte MirrorH = 0;                        // 54
    Byte MirrorV = 0;                        // 55
    Byte Sperrflaeche = 0;                   // 56
    // ---- run-time bytes
    Byte DrawLayer = 0;
    Byte Closed = 0;
    Byte PrintMode = 0;
    Byte Copied = 0;
    Byte RunTimeSpare = 0;                   // keeps the block free of gaps
    // ---- stored in files, continued
    std::int32_t X = 0;                      // 1
    std::int32_t Y = 0;                      // 5
    std::int32_t X2 = 0;                     // 9
    std::int32_t Y2 = 0;                     // 13
    std::int32_t Width = 0;                  // 17
    std::int32_t Angle = 0;                  // 31
    std::int32_t Freistanz = 0;              // 41
    std::uint16_t OldGroup = 0;              // 28
    std::array<Byte, 18> Reserved{};         // 57..74
};
static_assert(sizeof(TObjektFields) == 64, "the fields are one gap-free block");

// One board object. Only what the object is: its fields, its lists and
// links, and the few run-time bytes that drawing and copying use. The old
// file records are decoded by the readers (ObjektReadV2/V3) and never kept
// here; regions are built when asked for and not cached. The file layout is
// written and read field by field (ObjektWriteFileRecord).
struct TObjekt : TObjektFields {
    // Members in the order passes over a board read them: after the fields
    // (one cache line), the undo record and the short lists, whose first
    // elements are kept inline (a track's two points, a footprint member's
    // group, a pad's rubber band), fill the second line; the text (short
    // ones inline too) and the links the third. A snapshot's comparison then
    // reads most objects from their own bytes.
    TObjektRecordRef UndoRecord;             // what the latest undo snapshot holds of it
    TObjektPoints Points;                    // areas and tracks (slot at byte 24)
    TObjektGroups Groups;                    // innermost first (slot at byte 35)
    TInlineVec<TObjekt*, 1> Connections;     // stored slot at byte 49; partners are not owned
    AnsiString Text;
    TObjekt* Twin = nullptr;                 // stored slot at byte 45
    TObjekt* RouteStart = nullptr;           // run-time
    TObjekt* RouteEnd = nullptr;
    std::int32_t TwinIndex = 0;              // the reader's, until it resolves the twins
    TObjektList Children;                    // layout texts: their glyph tracks

    TObjekt() = default;
    // Records are copied only deliberately (CopyObjekt), never by accident.
    TObjekt(const TObjekt&) = delete;
    TObjekt& operator=(const TObjekt&) = delete;
    TObjekt(TObjekt&&) = default;
    TObjekt& operator=(TObjekt&&) = default;

private:
    // A fresh copy of Source's content, made in place, but for its strokes
    // and the Copied mark of its source, which CopyObjekt adds.
    struct TCopy {
        const TObjekt& Source;
    };
    explicit TObjekt(TCopy C);
    friend std::unique_ptr<TObjekt> CopyObjekt(TObjekt& Source);
};

// ---- constructors: every field they do not name is zero, empty or none.
void InitTrack(TObjekt& O, int Width, int Layer);
void InitArea(TObjekt& O, int Width, int Layer);
void InitPad(TObjekt& O, TPoint Centre, int OuterRadius, int DrillRadius, int Layer, int Form);
void InitSmdPad(TObjekt& O, TPoint Centre, int Width, int Height, int Layer);
void InitRing(TObjekt& O, TPoint Centre, int OuterRadius, int InnerRadius, int Layer, int Form);
void InitLineText(TObjekt& O, TPoint Origin, const AnsiString& Text, int Height, int Strength, int Style,
                  int QuarterTurns, int Layer, bool MirrorH, bool MirrorV);

// Appends Id as the new outermost group.
void ObjektAddGroup(TObjekt& O, std::int32_t Id);
// Appends a point; the first returns its index.
int ObjektAddPoint(TObjekt& O, TPoint P);
void ObjektAppendPoint(TObjekt& O, TPoint P);
// Releases every list the object owns (groups, points, children and the
// children's lists, connections). The record itself stays.
TObjekt& ObjektFreeLists(TObjekt& O);
// The object's top-level group id, or 0 when it belongs to no group.
inline std::int32_t TopGroup(const TObjekt& O) { return O.Groups.empty() ? 0 : O.Groups.back(); }
// Through-hole and SMD pads: the only targets of connections, twins and route ends.
inline bool IsPadKind(const TObjekt& O) { return O.Kind == okPad || O.Kind == okSmdPad; }
// What a fresh copy holds of the run-time bytes: none but an area's closed
// mark. The selection is the copier's to decide.
inline void ObjektResetRunTimeBytes(TObjekt& O)
{
    O.DrawLayer = 0;
    O.Closed = O.Kind == okArea ? 1 : 0;
    O.PrintMode = 0;
    O.Copied = 0;
    O.RunTimeSpare = 0;
}

// ---- the stored 75 bytes
void ObjektWriteFileRecord(TStream& S, const TObjekt& O);
// The same 75 bytes put at B, for a writer that fills a block in memory.
void ObjektPutFileRecord(Byte* B, const TObjekt& O);
// Reads the fields of the stored part; the lists and links stay as they are
// (the block reader builds them from what follows the record).
void ObjektReadFileRecord(TStream& S, TObjekt& O);

// ---- records of older files
// Decode an old record (49 bytes of file versions 0 to 2, 74 bytes of
// version 3) into the object's fields.
void ObjektFromV2(const TObjektV2& Old, TObjekt& O);
void ObjektFromV3(const TObjektV3& Old, TObjekt& O);
// Read one old record from the stream and decode it.
void ObjektReadV2(TStream& S, TObjekt& O);
void ObjektReadV3(TStream& S, TObjekt& O);

// ---- the board record
struct TPlatine {
    // The board's tab caption (at most 30 characters in a file). It is not
    // part of the stored record: files keep it in front of the record, and
    // it travels with the record when tabs are reordered.
    AnsiString Name;
    std::unique_ptr<TObjektList> Objekte = std::make_unique<TObjektList>();
    std::int32_t Width = 16000;
    std::int32_t Height = 10000;
    Byte AutoMasse1 = 0;
    Byte AutoMasse2 = 0;
    double Raster = 254.0;
    double Zoom = 0.1;
    std::int32_t ScrollX = 0;
    std::int32_t ScrollY = 0;
    std::uint32_t ActiveLayer = 1;
    std::array<Byte, 4> LayerVisible{1, 1, 1, 1};
    Byte Vorlage1Show = 0;
    Byte Vorlage2Show = 0;
    AnsiString Vorlage1File;   // at most 200 characters in the file
    AnsiString Vorlage2File;
    std::int32_t Vorlage1Dpi = 600;
    std::int32_t Vorlage2Dpi = 600;
    std::int32_t Vorlage1OffsetX = 0;
    std::int32_t Vorlage2OffsetX = 0;
    std::int32_t Vorlage1OffsetY = 0;
    std::int32_t Vorlage2OffsetY = 0;
    TColor Vorlage1Color = 0x00FF00;
    TColor Vorlage2Color = 0x00FF00;
    TPoint Origin;
};

// The board record of version-3 files: the same fields without the origin.
struct TPlatineV3 {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    Byte AutoMasse1 = 0;
    Byte AutoMasse2 = 0;
    double Raster = 0;
    double Zoom = 0;
    std::int32_t ScrollX = 0;
    std::int32_t ScrollY = 0;
    std::uint32_t ActiveLayer = 0;
    std::array<Byte, 4> LayerVisible{};
    Byte Vorlage1Show = 0;
    Byte Vorlage2Show = 0;
    AnsiString Vorlage1File;
    AnsiString Vorlage2File;
    std::int32_t Vorlage1Dpi = 0;
    std::int32_t Vorlage2Dpi = 0;
    std::int32_t Vorlage1OffsetX = 0;
    std::int32_t Vorlage2OffsetX = 0;
    std::int32_t Vorlage1OffsetY = 0;
    std::int32_t Vorlage2OffsetY = 0;
    TColor Vorlage1Color = 0;
    TColor Vorlage2Color = 0;
};

// A board with the defaults of a new tab (and a new empty object list).
std::unique_ptr<TPlatine> NewPlatine();
// The 490 stored bytes; the object-list slot is written as zero. Reading
// leaves the board's object list as it is.
void PlatineWriteFileRecord(TStream& S, const TPlatine& P);
void PlatineReadFileRecord(TStream& S, TPlatine& P);
void PlatineV3ReadFileRecord(TStream& S, TPlatineV3& P);
// Every layer visible and the origin at (0, 0), whatever the old record held.
void PlatineFromV3(const TPlatineV3& Old, TPlatine& Board);

// One step of a board's zoom history.
struct ZoomHistoryEntry {
    std::int32_t ScrollX = 0;
    std::int32_t ScrollY = 0;
    double Zoom = 0.1;
};
using TZoomHistory = std::vector<ZoomHistoryEntry>;

#pragma once
// Project files (LAY) and macro files (LMK) of every version.
//
// Both start with FileIdBase + version (0 to 4); projects hold every board
// with its record, objects and name plus the project information, macros
// one object block with two description lines. Versions 0 to 2 store one
// board without a record and 16-bit objects, version 3 the older 74-byte
// objects and 482-byte board records; the writers always write version 4.
//
// A file is untrusted input: counts, lengths, links and values are checked
// against the bytes left and the format's limits, a file must end where
// its last field does (bytes after it, zeros above all, are damage), and a
// project is read aside completely before it replaces or joins the open
// one, so a damaged file leaves the document exactly as it was. Links are
// made to hold on every board and every macro (twins mutual, rubber bands
// mutual and only between pads, routed tracks ending at pads only).
#include "layout/board/LayoutDocument.h"
#include "layout/board/LayoutRepairs.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// Limits of the format.
constexpr int MaxBoardName = 30;
constexpr int MaxInfoText = 100;
constexpr int MaxComment = 2000;
constexpr int MaxMakroLine = 50;
// Macros of older versions put objects on layers 5 and 6 as well.
constexpr int MaxMakroLayer = 6;

// What made a file unreadable; each has its message.
enum class TLayoutFault {
    Damaged,             // ends early, a count exceeds what is left, or an unknown kind or layer
    NotLayoutFile,       // the identifier is not a project's
    TextTooLong,         // an object text over 255 characters
    CommentTooLong,      // a comment over 2000 characters
    AreaTooLarge,        // an area over 241 points
    NoBoard,
    ActiveBoardOutside,
    LinkOutside,         // a twin, partner or route end outside its block
    ValueOutOfRange,     // a coordinate, size or angle beyond MaxFileValue
    BadBoardRecord,      // a board's grid, zoom or active layer is impossible
    TooLarge,            // a file of the format larger than MaxDocumentFileBytes
};

class ELayoutReadError : public EReadError {
public:
    explicit ELayoutReadError(TLayoutFault F, const std::string& What) : EReadError(What), Fault(F) {}
    TLayoutFault Fault;
};

// The readers of the format end a read that meets Fault with this.
[[noreturn]] inline void FailLayoutRead(TLayoutFault Fault, const char* What) { throw ELayoutReadError(Fault, What); }
// A coordinate or size of a file lies within ±MaxFileValue.
inline void CheckFileValue(long long V)
{
    if (V < -MaxFileValue || V > MaxFileValue) FailLayoutRead(TLayoutFault::ValueOutOfRange, "value out of range");
}

// The reason shown to the user.
QString LayoutFaultText(TLayoutFault Fault, int Language);

// The version a file identifier names, or -1 when it is not FileIdBase plus
// 0 to 4 (the whole identifier counts, not only its low byte).
int LayoutFileVersion(std::uint32_t Identifier);

// ---- object blocks (ObjektBlock.cpp): read into an empty list / written from a list.
// The readers check every count against the bytes left and every link
// against the block; they refuse (ELayoutReadError, EReadError) what cannot
// be read and drop what cannot hold: partners that are the pad itself, no
// pad, or named twice; route ends that are no pad; group ids below 1.
// Missing back-links of rubber bands are added. An object of no known kind,
// or on a layer outside 1 to MaxLayer, makes the block damaged.
// Versions 0 to 2 count a block in 16 bits, and a count of 0 or less
// reads as no objects. A negative one is what a list too long for the
// count left behind: records after it (the block is the last thing in its
// file) are ones this reader cannot place, and the file's end check
// refuses them.
void ReadObjekteV2(TStream& S, int Version, TObjektList& List, int MaxLayer = lyPrint2);
void ReadObjekteV3(TStream& S, TObjektList& List, int MaxLayer = lyPrint2);
void ReadObjekteV4(TStream& S, TObjektList& List, int MaxLayer = lyPrint2);
// All objects, or only the selected ones: indices then count within the
// written objects, a twin or route end outside them is written as -1 and
// partners outside them are left out.
void WriteObjekteV4(TStream& S, const TObjektList& List, bool SelectedOnly = false);

// ---- projects
// A project as read from its bytes, before it enters a document.
struct TLayoutProject {
    int Version = FileVersion;
    std::vector<std::unique_ptr<TPlatine>> Boards;   // names set from version 3 on
    int ActiveBoard = 0;                              // versions 3 and 4
    TProjectInfo Info;                                // version 4
    // Per board: the link repairs changed something.
    std::vector<bool> Repaired;
};
// Reads a whole project and repairs every board. Throws on damage.
void ReadLayoutProject(TStream& S, TLayoutProject& Project);
// The project as a version-4 file, from the board records as they are.
void WriteLayoutProject(TStream& S, const TLayoutDocument& Doc);

// The open check: true for a project or macro identifier of versions 0 to
// 4; otherwise (also for a file too short) the message that the file is no
// Mobrik file.
bool IsLayoutFile(const QString& FileName, int Language);

// The bytes of a project or macro file for the readers, its identifier
// read first: a foreign file gives only its first 4 bytes (the reader
// refuses them as it would the whole file), a file of the format larger
// than MaxDocumentFileBytes is not read. False, with the message shown,
// when the file cannot be opened or is too large, or is a pipe that went
// silent before its end (incomplete).
bool ReadLayoutFileBytes(const QString& FileName, QByteArray& Bytes, int Language);

// Reads a project into the document: with AppendBoards its boards join the
// open ones, otherwise they replace them (the save question is the
// caller's). Then the repairs, `Modified` := `AppendBoards`, the font-text
// question and, for files before version 4, the layer notice. A file that
// cannot be read changes nothing and ends in a message naming it and the
// reason. `FileName` of the document is the caller's to set.
bool LoadLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks);
// The same from bytes already read; FileName only names the file in messages.
bool LoadLayoutBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName,
                     const TLayoutFileHooks& Hooks);

// The version-4 bytes of the project, after the current board's record was
// brought up to date.
QByteArray LayoutProjectBytes(TLayoutDocument& Doc, const TLayoutFileHooks& Hooks);
// Writes the project through an atomic save. On success `SaveDone` is set
// and, unless the autosave is running, `Modified` cleared; a failed save
// changes neither, keeps the old file and shows a message naming the file
// and the reason.
bool SaveLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks);

// ---- macros
// Reads a macro into List (cleared first) and its two description lines:
// blocks of every version, font texts turned into layout texts, layers 5
// and 6 mapped to 3 and 2, links repaired, areas and tracks without enough
// points removed. Throws on damage, and on a file that is no macro or of a
// later version (as a project is refused), leaving List empty.
void ReadMakro(TLayoutDocument& Doc, TStream& S, TObjektList& List, AnsiString& Line1, AnsiString& Line2,
               double ScreenPixelsPerInch = 96.0);
// Reads the macro file into `MakroObjekte`; a damaged file leaves the macro
// empty and shows a message. False when it could not be read.
bool LoadMakroFile(TLayoutDocument& Doc, const QString& FileName, AnsiString& Line1, AnsiString& Line2,
                   const TLayoutFileHooks& Hooks);
bool LoadMakroBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName, AnsiString& Line1,
                    AnsiString& Line2, const TLayoutFileHooks& Hooks);
// A version-4 macro of List (only its selected objects while
// `MakroSelectionOnly` is set) with the two lines.
QByteArray MakroBytes(const TLayoutDocument& Doc, const AnsiString& Line1, const AnsiString& Line2,
                      const TObjektList& List);
bool SaveMakroFile(TLayoutDocument& Doc, const QString& FileName, const AnsiString& Line1,
                   const AnsiString& Line2, const TObjektList& List, const TLayoutFileHooks& Hooks);

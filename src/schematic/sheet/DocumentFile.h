#pragma once
// The container file of schematic documents (TVL), single sheets (BLT),
// library pages (LIB) and form sheets (FRQ), over plain data: fresh sheets,
// the user variables, the option bytes and the active index. The main
// window wraps these in its save and open commands; nothing here needs a
// window.
//
// Documents, single sheets and library pages start with an 11-byte header,
// a short string of capacity 10 holding "TAVLO" and two version digits.
// Then, by kind and version:
//
//   document      header, user variables (60 on), page-number and
//                 sheet-number option bytes (61 on), active index, last
//                 index, one sheet record per sheet, the two option bytes
//                 (50 to 60)
//   single sheet  header, user variables (60 on), 0, 0, one sheet record
//   library page  header, 0, 0, one record without magnet lines and origin
//   form sheet    int32 minus the version (anything from -1 up: version 40,
//                 no field and no variables), user variables (60 on), the
//                 background element list
//
// Every reader reads into new objects and returns them whole or raises
// EReadError (ENotContainer for a file that is not of this program): the
// caller's document, and process-wide settings, are left as they were. A
// file is read to its last byte: one whose records end before it is
// damaged (a single sheet of version 50 to 60 may end in the two option
// bytes, which appending passes over).
// SchematicFileVersion follows the file while the records are read, as the
// element readers need, and is back at its value afterwards; so is
// ComponentsWithPageNumber, which is in force with the file's value while
// records are read whose display texts depend on it, and the drawing scale
// and origin, which the fresh sheets set for themselves.
#include "platform/Streams.h"
#include "platform/Types.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/UserVariables.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The file does not start with the product tag.
class ENotContainer : public EReadError {
public:
    ENotContainer() : EReadError("Not a Tavlo file") {}
};

// How a header file is read: as a whole document, as sheets appended to
// the open document (single-sheet files), or as a library page.
enum class TContainerRead { Document, AppendSheets, LibraryPage };

// What a document, single-sheet or library file held.
struct TDocumentData {
    // One fresh sheet per record (a library page: the one page, every
    // record of the file read into it).
    std::vector<std::unique_ptr<TSheet>> Sheets;
    // A document's own variables; the open document's merged with the
    // file's when appending; untouched for a library page.
    TUserVariables Variables;
    // The file stored the option bytes (a document of version 50 on).
    bool HasOptions = false;
    Byte PageNumbers = 0;    // ComponentsWithPageNumber
    Byte SheetNumbers = 0;   // tabs show the sheet number
    // The stored active index; 0 when it names no sheet of the file.
    int ActiveIndex = 0;
    int Version = 62;
    // The records were read a second time with the stored page-number
    // option in force (a document of version 50 to 60 whose option
    // differed from the one in force).
    bool ReadTwice = false;
};

struct TContainerReadHooks {
    // Called before each sheet record is read, with the sheet it goes into,
    // its index among the file's records, the file's last index and the
    // data read so far (the variables are complete by then). The main
    // window wires the fresh sheet's text notifications here, so that
    // display texts see their page and the page count while they are read.
    std::function<void(TSheet& Fresh, int Index, int LastIndex, const TDocumentData& SoFar)> SheetStarting;
};

// A raw header (its length byte first) starts with the product tag.
bool HasProductTag(std::string_view Header);

// Reads a document, single-sheet or library file from Stream's position.
// Current is the open document's variable grid, which appended files merge
// into (asking about names already defined); a document starts from an
// empty grid.
TDocumentData ReadContainer(TStream& Stream, TContainerRead Mode, const TUserVariables& Current,
                            const TContainerReadHooks& Hooks = {});

// What a document file is written from.
struct TDocumentSource {
    std::vector<const TSheet*> Sheets;   // at least one
    const TUserVariables* Variables = nullptr;
    Byte PageNumbers = 0;
    bool SheetNumbers = false;
    int ActiveIndex = 0;
    // The live scroll position of the active sheet's view (the stored one
    // when not given).
    std::optional<TPoint> ActiveScroll;
};

void WriteContainerHeader(TStream& Stream);
void WriteDocument(TStream& Stream, const TDocumentSource& Source);
void WriteSingleSheet(TStream& Stream, const TSheet& Sheet, const TUserVariables& Variables, int ScrollX,
                      int ScrollY);
void WriteLibraryPage(TStream& Stream, const TSheet& Page, int ScrollX, int ScrollY);
// The background elements of Sheet with the variables.
void WriteFormSheet(TStream& Stream, const TSheet& Sheet, const TUserVariables& Variables);

// What a form-sheet file held.
struct TFormSheetData {
    // The open document's variables merged with the file's.
    TUserVariables Variables;
    // The elements, all marked background, with the given hooks.
    TElementList Elements;
    int Version = 62;
};

TFormSheetData ReadFormSheet(TStream& Stream, const TUserVariables& Current, const TElementNotify& TextChange,
                             const TElementNotify& AfterDraw);

// A library page holds components only: everything else goes, and every
// component is numbered 0.
void RemoveNonComponents(TSheet& Page);

// ---- Files and messages (title "Tavlo", in the language of Language).

// 'The file "<Name>" can not be written.'
QString ContainerWriteFailedText(const QString& Name, int Lang);
// "<file name> has not the Tavlo file format."
QString NotContainerText(const QString& Name, int Lang);
// A file that cannot be opened, or is damaged.
QString ContainerUnreadableText(const QString& Name, int Lang);
QString ContainerDamagedText(const QString& Name, int Lang);

// Writes the bytes through an atomic save; a failure shows the message and
// leaves any file that was there as it was.
bool SaveContainerBytes(const QString& Name, const QByteArray& Bytes);
// A file of the format larger than MaxDocumentFileBytes.
QString ContainerTooLargeText(const QString& Name, int Lang);

// Reads the file for the readers, its header first: a file that does not
// start with the product tag gives only its header bytes (the reader
// refuses them as it would the whole file), and one larger than
// MaxDocumentFileBytes is not read (a form sheet, which has no tag, is
// only held to the size). False, with the message shown, when the file
// cannot be opened or is too large.
bool LoadContainerBytes(const QString& Name, QByteArray& Bytes, bool FormSheet = false);
// The message for a refused file: not a container, or damaged.
void ShowContainerReadError(const QString& Name, const EReadError& Error);

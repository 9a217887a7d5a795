#include "schematic/sheet/DocumentFile.h"

#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/sheet/SheetRecord.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int HeaderWidth = 10;            // short string of capacity 10: 11 bytes
constexpr int ProductTagLength = 5;        // "TAVLO"
constexpr int FormSheetPlainVersion = 40;  // form sheets without a version field
constexpr int OptionBytes = 2;             // page-number and sheet-number options
// The highest version a form sheet's field is taken as: any higher one
// reads like the current version, and SchematicFileVersion stays small.
constexpr int HighestVersion = 99;

// Puts the settings that reading changes for its own purposes back as they
// were, however the reading ends: the version and the page-number option
// the records are read with, and the drawing scale and origin that fresh
// sheets set up for themselves (the sheet on screen keeps drawing with
// its own).
class TReadingState {
public:
    TReadingState()
        : FVersion(SchematicFileVersion), FPageNumbers(ComponentsWithPageNumber), FScaleX(DrawScaleX),
          FScaleY(DrawScaleY), FOriginX(DrawOriginX), FOriginY(DrawOriginY)
    {
    }
    ~TReadingState()
    {
        SchematicFileVersion = FVersion;
        ComponentsWithPageNumber = FPageNumbers;
        DrawScaleX = FScaleX;
        DrawScaleY = FScaleY;
        DrawOriginX = FOriginX;
        DrawOriginY = FOriginY;
    }
    TReadingState(const TReadingState&) = delete;
    TReadingState& operator=(const TReadingState&) = delete;

private:
    int FVersion;
    Byte FPageNumbers;
    double FScaleX, FScaleY;
    int FOriginX, FOriginY;
};

// The version written: the two digits of the magic.
int CurrentVersion()
{
    const AnsiString& m = SchematicFileMagic;
    return (m[5] - '0') * 10 + (m[6] - '0');
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The header's version; ENotContainer unless the product tag is there.
int ReadContainerHeader(TStream& Stream)
{
    const std::int64_t have = std::min<std::int64_t>(Stream.Remaining(), HeaderWidth + 1);
    const std::string h = Stream.ReadBytes(have);
    if (!HasProductTag(h)) throw ENotContainer();
    if (h.size() < HeaderWidth + 1) throw EReadError("Stream read error");
    if (!IsDigit(h[6]) || !IsDigit(h[7])) throw EReadError("Invalid file version");
    return (h[6] - '0') * 10 + (h[7] - '0');
}

void ReadOptionBytes(TStream& Stream, TDocumentData& Data)
{
    Data.PageNumbers = Stream.ReadByte();
    Data.SheetNumbers = Stream.ReadByte();
    Data.HasOptions = true;
}

// The active index, the last index and the records.
void ReadSheetRecords(TStream& Stream, TContainerRead Mode, TDocumentData& Data, const TContainerReadHooks& Hooks)
{
    const bool library = Mode == TContainerRead::LibraryPage;
    const std::int32_t active = Stream.ReadInt32();
    const std::int32_t last = Stream.ReadInt32();
    if (last < 0) throw EReadError("Invalid sheet count in stream");
    Stream.CheckCount(static_cast<std::int64_t>(last) + 1, MinSheetRecordSize(library, Data.Version), "sheet count");
    Data.Sheets.clear();
    if (library) Data.Sheets.push_back(std::make_unique<TSheet>());
    for (std::int32_t i = 0; i <= last; ++i) {
        if (!library) Data.Sheets.push_back(std::make_unique<TSheet>());
        TSheet& target = *Data.Sheets.back();
        if (Hooks.SheetStarting) Hooks.SheetStarting(target, i, last, Data);
        ReadSheetRecord(Stream, target, library);
    }
    Data.ActiveIndex = Mode == TContainerRead::Document && active >= 0 && active <= last ? active : 0;
}

} // namespace

// ---------------------------------------------------------------- reading

bool HasProductTag(std::string_view Header)
{
    const std::string_view magic = SchematicFileMagic;
    return Header.size() >= 1 + ProductTagLength && magic.size() >= ProductTagLength &&
           Header.substr(1, ProductTagLength) == magic.substr(0, ProductTagLength);
}

TDocumentData ReadContainer(TStream& Stream, TContainerRead Mode, const TUserVariables& Current,
                            const TContainerReadHooks& Hooks)
{
    TReadingState restore;
    TDocumentData data;
    data.Version = ReadContainerHeader(Stream);
    SchematicFileVersion = data.Version;
    const int v = data.Version;
    const bool document = Mode == TContainerRead::Document;
    if (Mode != TContainerRead::LibraryPage) {
        if (!document) data.Variables = Current;
        if (v >= 60) ReadUserVariables(Stream, data.Variables);
        if (document && v >= 61) {
            ReadOptionBytes(Stream, data);
            // Designators carry the page number as the file says while
            // their display texts are made.
            ComponentsWithPageNumber = data.PageNumbers;
        }
    }
    const std::int64_t recordsAt = Stream.Position();
    ReadSheetRecords(Stream, Mode, data, Hooks);
    if (document && v >= 50 && v <= 60) {
        // These versions store the options after the records, so the
        // records were read with the option in force; when the file's
        // differs, they are read once more with the file's.
        ReadOptionBytes(Stream, data);
        if (data.PageNumbers != ComponentsWithPageNumber) {
            ComponentsWithPageNumber = data.PageNumbers;
            const std::int64_t end = Stream.Position();
            Stream.SetPosition(recordsAt);
            ReadSheetRecords(Stream, Mode, data, Hooks);
            Stream.SetPosition(end);
            data.ReadTwice = true;
        }
    }
    if (Mode == TContainerRead::AppendSheets && v >= 50 && v <= 60 && Stream.Remaining() == OptionBytes) {
        // A single sheet of these versions may end in the option bytes
        // that the files of its time stored after their records; appending
        // takes over no options.
        Stream.Skip(OptionBytes);
    }
    // A zeroed tail reads as records too, and records that end before the
    // file does mean a damaged count or record.
    Stream.CheckAtEnd("file");
    return data;
}

TFormSheetData ReadFormSheet(TStream& Stream, const TUserVariables& Current, const TElementNotify& TextChange,
                             const TElementNotify& AfterDraw)
{
    TReadingState restore;
    TFormSheetData data;
    const std::int64_t start = Stream.Position();
    const std::int64_t field = Stream.ReadInt32();
    if (field < -1) {
        data.Version = static_cast<int>(std::min<std::int64_t>(-field, HighestVersion));
    } else {
        data.Version = FormSheetPlainVersion;
        Stream.SetPosition(start);
    }
    SchematicFileVersion = data.Version;
    data.Variables = Current;
    if (data.Version >= 60) ReadUserVariables(Stream, data.Variables);
    ReadElementList(Stream, data.Elements, TextChange, AfterDraw);
    Stream.CheckAtEnd("file");
    for (auto& e : data.Elements) e->SetBackground(true);
    return data;
}

// ---------------------------------------------------------------- writing

void WriteContainerHeader(TStream& Stream) { Stream.WriteShortString(SchematicFileMagic, HeaderWidth); }

void WriteDocument(TStream& Stream, const TDocumentSource& Source)
{
    WriteContainerHeader(Stream);
    WriteUserVariables(Stream, Source.Variables ? *Source.Variables : TUserVariables());
    Stream.WriteByte(Source.PageNumbers);
    Stream.WriteByte(Source.SheetNumbers ? 1 : 0);
    Stream.WriteInt32(Source.ActiveIndex);
    Stream.WriteInt32(static_cast<std::int32_t>(Source.Sheets.size()) - 1);
    for (size_t i = 0; i < Source.Sheets.size(); ++i) {
        const TSheet& s = *Source.Sheets[i];
        if (static_cast<int>(i) == Source.ActiveIndex && Source.ActiveScroll)
            WriteSheetRecord(Stream, s, false, Source.ActiveScroll->X, Source.ActiveScroll->Y);
        else
            WriteSheetRecord(Stream, s, false);
    }
}

void WriteSingleSheet(TStream& Stream, const TSheet& Sheet, const TUserVariables& Variables, int ScrollX,
                      int ScrollY)
{
    WriteContainerHeader(Stream);
    WriteUserVariables(Stream, Variables);
    Stream.WriteInt32(0);
    Stream.WriteInt32(0);
    WriteSheetRecord(Stream, Sheet, false, ScrollX, ScrollY);
}

void WriteLibraryPage(TStream& Stream, const TSheet& Page, int ScrollX, int ScrollY)
{
    WriteContainerHeader(Stream);
    Stream.WriteInt32(0);
    Stream.WriteInt32(0);
    WriteSheetRecord(Stream, Page, true, ScrollX, ScrollY);
}

void WriteFormSheet(TStream& Stream, const TSheet& Sheet, const TUserVariables& Variables)
{
    Stream.WriteInt32(-CurrentVersion());
    WriteUserVariables(Stream, Variables);
    Sheet.SaveBackgroundElements(Stream);
}

void RemoveNonComponents(TSheet& Page)
{
    std::erase_if(Page.Elements, [](const std::unique_ptr<TElement>& E) { return E->TypeCode != etBauteil; });
    for (auto& e : Page.Elements) static_cast<TBauteil&>(*e).SetNumber(0);
}

// ---------------------------------------------------------------- files and messages

namespace {

QString NamePart(const QString& Name)
{
    // The name after the last folder separator or drive colon.
    const qsizetype cut = std::max({Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')),
                                    Name.lastIndexOf(QLatin1Char(':'))});
    return Name.mid(cut + 1);
}

void ShowFileMessage(const QString& Text, TMsgDlgType Type)
{
    TMessageService::Show(Text, QStringLiteral("Tavlo"), Type, mbOK);
}

} // namespace

QString ContainerWriteFailedText(const QString& Name, int Lang)
{
    switch (Lang) {
    case 1: return QStringLiteral("The file \"%1\" can not be written.").arg(Name);
    case 2: return QStringLiteral("Le fichier \"%1\" n\u00b4a pas pu \u00eatre sauv\u00e9.").arg(Name);
    default: return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(Name);
    }
}

QString NotContainerText(const QString& Name, int Lang)
{
    switch (Lang) {
    case 1: return NamePart(Name) + QStringLiteral(" has not the Tavlo file format.");
    case 2: return NamePart(Name) + QStringLiteral(" n\u00b4est pas un fichier au format Tavlo.");
    default: return NamePart(Name) + QStringLiteral(" ist keine Tavlo Datei");
    }
}

QString ContainerUnreadableText(const QString& Name, int Lang)
{
    switch (Lang) {
    case 1: return QStringLiteral("The file \"%1\" can not be read.").arg(Name);
    case 2: return QStringLiteral("Le fichier \"%1\" n\u00b4a pas pu \u00eatre lu.").arg(Name);
    default: return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(Name);
    }
}

QString ContainerDamagedText(const QString& Name, int Lang)
{
    switch (Lang) {
    case 1: return QStringLiteral("The file \"%1\" is damaged and can not be read.").arg(Name);
    case 2: return QStringLiteral("Le fichier \"%1\" est endommag\u00e9 et ne peut pas \u00eatre lu.").arg(Name);
    default: return QStringLiteral("Die Datei \"%1\" ist besch\u00e4digt und kann nicht gelesen werden.").arg(Name);
    }
}

bool SaveContainerBytes(const QString& Name, const QByteArray& Bytes)
{
    QString error;
    if (SaveBytesAtomically(Name, Bytes, &error)) return true;
    // The system's reason (a full disk, a folder without rights) tells the
    // user what to do about it.
    ShowFileMessage(ContainerWriteFailedText(Name, Language) + QLatin1Char('\r') + error, mtError);
    return false;
}

QString ContainerTooLargeText(const QString& Name, int Lang)
{
    switch (Lang) {
    case 1: return QStringLiteral("The file \"%1\" is larger than 1 GB. Tavlo can not open drawings that large.").arg(Name);
    case 2:
        return QStringLiteral("Le fichier \"%1\" d\u00e9passe 1 Go. Tavlo ne peut pas ouvrir des dessins aussi grands.")
            .arg(Name);
    default:
        return QStringLiteral("Die Datei \"%1\" ist gr\u00f6\u00dfer als 1 GB. So gro\u00dfe Zeichnungen kann Tavlo nicht "
                              "\u00f6ffnen.")
            .arg(Name);
    }
}

bool LoadContainerBytes(const QString& Name, QByteArray& Bytes, bool FormSheet)
{
    // A form sheet has no identifier to check; the others start with the
    // product tag, and a file without it is read no further.
    const auto ownHead = [FormSheet](const QByteArray& Head) {
        return FormSheet || HasProductTag(std::string_view(Head.constData(), static_cast<size_t>(Head.size())));
    };
    switch (LoadFileHeadFirst(Name, HeaderWidth + 1, ownHead, MaxDocumentFileBytes, Bytes)) {
    case TFileLoad::Read: return true;
    case TFileLoad::TooLarge: ShowFileMessage(ContainerTooLargeText(Name, Language), mtError); return false;
    case TFileLoad::CannotOpen: ShowFileMessage(ContainerUnreadableText(Name, Language), mtError); return false;
    case TFileLoad::Stalled: ShowFileMessage(ContainerDamagedText(Name, Language), mtError); return false;
    }
    return false;
}

void ShowContainerReadError(const QString& Name, const EReadError& Error)
{
    if (dynamic_cast<const ENotContainer*>(&Error))
        ShowFileMessage(NotContainerText(Name, Language), mtError);
    else
        ShowFileMessage(ContainerDamagedText(Name, Language), mtError);
}

#include "layout/board/LayoutFile.h"

#include "layout/board/BoardEdits.h"
#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---- board records

void CheckBoardValues(std::int32_t Width, std::int32_t Height, double Raster, double Zoom, std::uint32_t Layer)
{
    if (Width < 0 || Height < 0) FailLayoutRead(TLayoutFault::ValueOutOfRange, "negative board size");
    CheckFileValue(Width);
    CheckFileValue(Height);
    // Grid and zoom divide and scale every coordinate of the view.
    if (!std::isfinite(Raster) || Raster <= 0 || Raster > MaxFileValue) FailLayoutRead(TLayoutFault::BadBoardRecord, "grid");
    if (!std::isfinite(Zoom) || Zoom <= 0 || Zoom > MaxFileValue) FailLayoutRead(TLayoutFault::BadBoardRecord, "zoom");
    if (Layer < 1 || Layer > 4) FailLayoutRead(TLayoutFault::BadBoardRecord, "active layer");
}

// Texts typed into an edit (the project information, the lines of a
// macro) never hold a zero byte; one within a text's length is a disk's
// zeros, not a character. (Object texts differ: old records carry zeros
// after a shorter text, and the reader ends them at the first.)
void CheckTypedText(const std::string& Text)
{
    if (Text.find('\0') != std::string::npos) FailLayoutRead(TLayoutFault::Damaged, "zero byte in a text");
}

AnsiString ReadTypedText(TStream& S, int Width)
{
    AnsiString t = S.ReadShortString(Width);
    CheckTypedText(t);
    return t;
}

// A board of the file: name, record and object block take at least this.
constexpr std::int64_t MinBoardV3 = (MaxBoardName + 1) + PlatineV3FileSize + 4;
constexpr std::int64_t MinBoardV4 = (MaxBoardName + 1) + PlatineFileSize + 4;

// ---- messages

QString ShortName(const QString& FileName) { return QFileInfo(FileName).fileName(); }

void ShowNotLayoutFile(const QString& FileName, int Language)
{
    const QString name = QLatin1Char('"') + ShortName(FileName) + QLatin1Char('"');
    TMessageService::Show(name + LayoutText(Language, " ist keine Mobrik Datei.", " is not a Mobrik file."),
                          LayoutText(Language, "Öffnen", "Open"), mtError, mbOK);
}

void ShowReadError(const QString& FileName, const QString& Reason, int Language)
{
    TMessageService::Show(
        LayoutText(Language, "Die Datei \"%1\" kann nicht gelesen werden.\r%2", "The file \"%1\" cannot be read.\r%2")
            .arg(ShortName(FileName), Reason),
        QStringLiteral("Mobrik"), mtError, mbOK);
}

void ShowSaveError(const QString& FileName, const QString& Reason, int Language)
{
    TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" konnte nicht gespeichert werden.\r%2",
                                     "The file \"%1\" could not be saved.\r%2")
                              .arg(QFileInfo(FileName).absoluteFilePath(), Reason),
                          QStringLiteral("Mobrik"), mtError, mbOK);
}

// The error of a failed read, in the user's language.
void ReportReadFailure(const QString& FileName, const EReadError& E, int Language)
{
    const auto* layout = dynamic_cast<const ELayoutReadError*>(&E);
    const TLayoutFault fault = layout ? layout->Fault : TLayoutFault::Damaged;
    if (fault == TLayoutFault::NotLayoutFile) ShowNotLayoutFile(FileName, Language);
    else ShowReadError(FileName, LayoutFaultText(fault, Language), Language);
}

// The first 4 bytes of a file are a project's or macro's identifier.
bool IsLayoutHead(const QByteArray& Head)
{
    if (Head.size() != 4) return false;
    std::uint32_t id = 0;
    std::memcpy(&id, Head.constData(), 4);
    return LayoutFileVersion(id) >= 0;
}

} // namespace

bool ReadLayoutFileBytes(const QString& FileName, QByteArray& Bytes, int Language)
{
    QString error;
    switch (LoadFileHeadFirst(FileName, 4, IsLayoutHead, MaxDocumentFileBytes, Bytes, &error)) {
    case TFileLoad::Read: return true;
    case TFileLoad::TooLarge:
        ShowReadError(FileName, LayoutFaultText(TLayoutFault::TooLarge, Language), Language);
        return false;
    case TFileLoad::Stalled:
        ShowReadError(FileName, LayoutFaultText(TLayoutFault::Damaged, Language), Language);
        return false;
    case TFileLoad::CannotOpen: break;
    }
    TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" kann nicht geöffnet werden.\r%2",
                                     "The file \"%1\" cannot be opened.\r%2")
                              .arg(ShortName(FileName), error),
                          QStringLiteral("Mobrik"), mtError, mbOK);
    return false;
}

QString LayoutFaultText(TLayoutFault Fault, int Language)
{
    switch (Fault) {
    case TLayoutFault::Damaged:
        return LayoutText(Language, "Die Datei ist unvollständig oder beschädigt.", "The file is incomplete or damaged.");
    case TLayoutFault::NotLayoutFile:
        return LayoutText(Language, "Die Datei ist keine Mobrik Datei.", "The file is not a Mobrik file.");
    case TLayoutFault::TextTooLong:
        return LayoutText(Language, "Ein Text ist länger als 255 Zeichen.", "A text is longer than 255 characters.");
    case TLayoutFault::CommentTooLong:
        return LayoutText(Language, "Der Kommentar ist länger als 2000 Zeichen.",
                          "The comment is longer than 2000 characters.");
    case TLayoutFault::AreaTooLarge:
        return LayoutText(Language, "Eine Fläche hat mehr als 241 Punkte.", "An area has more than 241 points.");
    case TLayoutFault::NoBoard:
        return LayoutText(Language, "Die Datei enthält keine Platine.", "The file holds no board.");
    case TLayoutFault::ActiveBoardOutside:
        return LayoutText(Language, "Die aktive Platine ist keine der Platinen der Datei.",
                          "The active board is none of the file's boards.");
    case TLayoutFault::LinkOutside:
        return LayoutText(Language, "Ein Verweis zeigt auf kein Element seiner Platine.",
                          "A link points to no object of its board.");
    case TLayoutFault::ValueOutOfRange:
        return LayoutText(Language, "Eine Koordinate oder Größe liegt außerhalb von ±10.000.000.",
                          "A coordinate or size lies beyond ±10,000,000.");
    case TLayoutFault::BadBoardRecord:
        return LayoutText(Language, "Raster, Zoom oder aktiver Layer einer Platine sind ungültig.",
                          "A board's grid, zoom or active layer is invalid.");
    case TLayoutFault::TooLarge:
        return LayoutText(Language, "Die Datei ist größer als 1 GB. So große Layouts kann Mobrik nicht öffnen.",
                          "The file is larger than 1 GB. Mobrik cannot open layouts that large.");
    }
    return {};
}

int LayoutFileVersion(std::uint32_t Identifier)
{
    const std::uint32_t v = Identifier - FileIdBase;
    return v <= FileVersion ? static_cast<int>(v) : -1;
}

// ---------------------------------------------------------------- projects

void ReadLayoutProject(TStream& S, TLayoutProject& P)
{
    P = TLayoutProject();
    const int version = LayoutFileVersion(S.ReadUInt32());
    if (version < 0) FailLayoutRead(TLayoutFault::NotLayoutFile, "not a layout file");
    P.Version = version;

    if (version <= 2) {
        auto board = NewPlatine();
        board->Width = S.ReadInt32();
        board->Height = S.ReadInt32();
        CheckBoardValues(board->Width, board->Height, board->Raster, board->Zoom, board->ActiveLayer);
        ReadObjekteV2(S, version, *board->Objekte);
        if (version == 1) GroupsFromOldNumbers(*board->Objekte);
        P.Boards.push_back(std::move(board));
    } else {
        const std::int32_t count = S.ReadInt32();
        if (count < 1) FailLayoutRead(TLayoutFault::NoBoard, "no board");
        S.CheckCount(count, version == 3 ? MinBoardV3 : MinBoardV4, "board count");
        P.Boards.reserve(static_cast<size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto board = NewPlatine();
            board->Name = S.ReadShortString(MaxBoardName);
            if (version == 3) {
                TPlatineV3 old;
                PlatineV3ReadFileRecord(S, old);
                CheckBoardValues(old.Width, old.Height, old.Raster, old.Zoom, old.ActiveLayer);
                PlatineFromV3(old, *board);
                ReadObjekteV3(S, *board->Objekte);
            } else {
                PlatineReadFileRecord(S, *board);
                CheckBoardValues(board->Width, board->Height, board->Raster, board->Zoom, board->ActiveLayer);
                CheckFileValue(board->Origin.X);
                CheckFileValue(board->Origin.Y);
                ReadObjekteV4(S, *board->Objekte);
            }
            P.Boards.push_back(std::move(board));
        }
        const std::int32_t active = S.ReadInt32();
        if (version == 3) {
            // The project's one origin: every board of the file takes it.
            TPoint origin;
            origin.X = S.ReadInt32();
            origin.Y = S.ReadInt32();
            CheckFileValue(origin.X);
            CheckFileValue(origin.Y);
            for (auto& b : P.Boards) b->Origin = origin;
        } else {
            P.Info.Title = ReadTypedText(S, MaxInfoText);
            P.Info.Author = ReadTypedText(S, MaxInfoText);
            P.Info.Company = ReadTypedText(S, MaxInfoText);
            const std::int32_t len = S.ReadInt32();
            if (len < 0) FailLayoutRead(TLayoutFault::Damaged, "negative comment length");
            if (len > MaxComment) FailLayoutRead(TLayoutFault::CommentTooLong, "comment too long");
            P.Info.Comment = S.ReadBytes(len);
            CheckTypedText(P.Info.Comment);
        }
        if (active < 0 || active >= count) FailLayoutRead(TLayoutFault::ActiveBoardOutside, "active board outside");
        P.ActiveBoard = active;
    }
    // A file ends with its last field. Bytes after it are no part of any
    // version: every writer stops there, so a file longer than what it
    // holds is damage (a disk that handed back a zeroed file, junk appended)
    // and would otherwise open with whatever its zeros read as, quietly
    // short of the objects, links and texts that were there. So are the
    // records after a block of versions 0 to 2 whose 16-bit count went
    // negative (see ReadObjekteV2): opened without them, the board would be
    // saved empty over the file.
    S.CheckAtEnd("file");

    // Links are made to hold on every board, not only the one shown first.
    P.Repaired.reserve(P.Boards.size());
    for (auto& b : P.Boards) {
        const bool twins = CheckTwinLinks(*b->Objekte);
        const bool polys = RemoveDegeneratePolys(*b->Objekte);
        UpdateTwinIndices(*b->Objekte);
        P.Repaired.push_back(twins || polys);
    }
}

void WriteLayoutProject(TStream& S, const TLayoutDocument& Doc)
{
    const auto count = static_cast<std::int32_t>(Doc.Platinen.size());
    S.WriteUInt32(FileIdBase + FileVersion);
    S.WriteInt32(count);
    for (const auto& b : Doc.Platinen) {
        S.WriteShortString(b->Name, MaxBoardName);
        PlatineWriteFileRecord(S, *b);
        WriteObjekteV4(S, *b->Objekte);
    }
    // A file always names one of its boards as the active one.
    S.WriteInt32(count > 0 ? std::clamp(Doc.CurrentBoard, 0, count - 1) : 0);
    S.WriteShortString(Doc.ProjectInfo.Title, MaxInfoText);
    S.WriteShortString(Doc.ProjectInfo.Author, MaxInfoText);
    S.WriteShortString(Doc.ProjectInfo.Company, MaxInfoText);
    const size_t len = std::min<size_t>(Doc.ProjectInfo.Comment.size(), MaxComment);
    S.WriteInt32(static_cast<std::int32_t>(len));
    if (len > 0) S.WriteBuffer(Doc.ProjectInfo.Comment.data(), static_cast<std::int64_t>(len));
}

bool IsLayoutFile(const QString& FileName, int Language)
{
    QByteArray head;
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly)) {
            TMessageService::Show(LayoutText(Language, "Die Datei \"%1\" kann nicht geöffnet werden.\r%2",
                                             "The file \"%1\" cannot be opened.\r%2")
                                      .arg(ShortName(FileName), f.errorString()),
                                  LayoutText(Language, "Öffnen", "Open"), mtError, mbOK);
            return false;
        }
        head = f.read(4);
    }
    if (IsLayoutHead(head)) return true;
    ShowNotLayoutFile(FileName, Language);
    return false;
}

namespace {

// Puts the boards of a project that was read completely into the document.
void InstallProject(TLayoutDocument& Doc, TLayoutProject& P, const TLayoutFileHooks& Hooks)
{
    const Byte noRepaint = Doc.NoRepaint;
    Doc.NoRepaint = 1;
    const bool append = Doc.AppendBoards != 0;
    if (P.Version <= 2) P.Boards.front()->Name = QStringToAnsi(LayoutText(Hooks.Language, "Platine 1", "Board 1"));

    const int first = append ? static_cast<int>(Doc.Platinen.size()) : 0;
    if (!append) {
        while (!Doc.Platinen.empty()) Doc.DeleteBoardEntry(0);
        Doc.ProjectInfo = P.Info;
    }
    for (auto& b : P.Boards) Doc.AddBoardEntry(std::move(b));

    // A new project shows its active board; appended boards leave the
    // current one, except the single board of an old file.
    int target = -1;
    if (!append) target = P.ActiveBoard;
    else if (P.Version <= 2) target = first;
    else if (Doc.CurrentBoard < 0) target = first + P.ActiveBoard;   // nothing was current to keep
    if (target >= 0) {
        if (Hooks.SwitchBoard) Hooks.SwitchBoard(target);
        else SwitchBoardSettings(Doc, target);
    }
    Doc.NoRepaint = noRepaint;

    const int shown = Doc.CurrentBoard - first;
    if (shown >= 0 && shown < static_cast<int>(P.Repaired.size()) && P.Repaired[static_cast<size_t>(shown)] &&
        Doc.PaintSurface.Repaint)
        Doc.PaintSurface.Repaint();
}

} // namespace

bool LoadLayoutBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName,
                     const TLayoutFileHooks& Hooks)
{
    TLayoutProject project;
    try {
        TMemoryStream s(Bytes);
        ReadLayoutProject(s, project);
    } catch (const EReadError& e) {
        ReportReadFailure(FileName, e, Hooks.Language);
        return false;
    }
    InstallProject(Doc, project, Hooks);
    if (project.Version <= 2 && Hooks.FitBoard) Hooks.FitBoard();
    CompactGroupIds(Doc);
    Doc.ProjectBytes = (Doc.AppendBoards ? Doc.ProjectBytes : 0) + Bytes.size();
    Doc.Modified = Doc.AppendBoards ? 1 : 0;
    if (Hooks.Installed) Hooks.Installed();
    ConvertFontTexts(Doc, Hooks);
    if (project.Version < FileVersion) ShowLayerSwapNotice(Hooks.Language);
    return true;
}

bool LoadLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks)
{
    QByteArray bytes;
    if (!ReadLayoutFileBytes(FileName, bytes, Hooks.Language)) return false;
    return LoadLayoutBytes(Doc, bytes, FileName, Hooks);
}

QByteArray LayoutProjectBytes(TLayoutDocument& Doc, const TLayoutFileHooks& Hooks)
{
    StoreBoardSettings(Doc);
    if (Hooks.StoreBoard) Hooks.StoreBoard();
    TMemoryStream s;
    // A little more than last time, for what was drawn since.
    s.Expect(Doc.ProjectBytes + Doc.ProjectBytes / 8);
    WriteLayoutProject(s, Doc);
    Doc.ProjectBytes = s.Size();
    return s.Data();
}

bool SaveLayoutFile(TLayoutDocument& Doc, const QString& FileName, const TLayoutFileHooks& Hooks)
{
    const QByteArray bytes = LayoutProjectBytes(Doc, Hooks);
    QString error;
    if (!SaveBytesAtomically(FileName, bytes, &error)) {
        ShowSaveError(FileName, error, Hooks.Language);
        return false;
    }
    Doc.SaveDone = 1;
    // The autosave writes a backup copy: the project itself is not saved.
    if (!Doc.AutoSaveRunning) Doc.Modified = 0;
    return true;
}

// ---------------------------------------------------------------- macros

void ReadMakro(TLayoutDocument& Doc, TStream& S, TObjektList& List, AnsiString& Line1, AnsiString& Line2,
               double ScreenPixelsPerInch)
{
    List.clear();
    Line1.clear();
    Line2.clear();
    // A file of another kind or a later version (a zeroed identifier too)
    // is refused as a project is, not shown as an empty macro.
    const int version = LayoutFileVersion(S.ReadUInt32());
    if (version < 0) FailLayoutRead(TLayoutFault::NotLayoutFile, "not a layout file");

    TObjektList read;
    AnsiString l1, l2;
    if (version <= 2) ReadObjekteV2(S, version, read, MaxMakroLayer);
    else if (version == 3) ReadObjekteV3(S, read, MaxMakroLayer);
    else {
        ReadObjekteV4(S, read, MaxMakroLayer);
        l1 = ReadTypedText(S, MaxMakroLine);
        l2 = ReadTypedText(S, MaxMakroLine);
    }
    // Nothing follows the last field, as in a project.
    S.CheckAtEnd("file");
    FontTextsToLineTexts(Doc, read, ScreenPixelsPerInch);
    // Layers 5 and 6 of old macros are the copper of side 2 and the print of side 1.
    for (const auto& o : read) {
        if (o->Layer == 5) o->Layer = lyCopper2;
        else if (o->Layer == 6) o->Layer = lyPrint1;
    }
    RemoveDegeneratePolys(read);
    CheckTwinLinks(read);
    UpdateTwinIndices(read);
    List = std::move(read);
    Line1 = std::move(l1);
    Line2 = std::move(l2);
}

bool LoadMakroBytes(TLayoutDocument& Doc, const QByteArray& Bytes, const QString& FileName, AnsiString& Line1,
                    AnsiString& Line2, const TLayoutFileHooks& Hooks)
{
    FreeObjektList(Doc.MakroObjekte);
    TObjektList read;
    try {
        TMemoryStream s(Bytes);
        ReadMakro(Doc, s, read, Line1, Line2, Hooks.ScreenPixelsPerInch);
    } catch (const EReadError& e) {
        Line1.clear();
        Line2.clear();
        ReportReadFailure(FileName, e, Hooks.Language);
        return false;
    }
    Doc.MakroObjekte = std::move(read);
    return true;
}

bool LoadMakroFile(TLayoutDocument& Doc, const QString& FileName, AnsiString& Line1, AnsiString& Line2,
                   const TLayoutFileHooks& Hooks)
{
    QByteArray bytes;
    if (!ReadLayoutFileBytes(FileName, bytes, Hooks.Language)) {
        FreeObjektList(Doc.MakroObjekte);
        Line1.clear();
        Line2.clear();
        return false;
    }
    return LoadMakroBytes(Doc, bytes, FileName, Line1, Line2, Hooks);
}

QByteArray MakroBytes(const TLayoutDocument& Doc, const AnsiString& Line1, const AnsiString& Line2,
                      const TObjektList& List)
{
    TMemoryStream s;
    s.WriteUInt32(FileIdBase + FileVersion);
    WriteObjekteV4(s, List, Doc.MakroSelectionOnly != 0);
    s.WriteShortString(Line1, MaxMakroLine);
    s.WriteShortString(Line2, MaxMakroLine);
    return s.Data();
}

bool SaveMakroFile(TLayoutDocument& Doc, const QString& FileName, const AnsiString& Line1,
                   const AnsiString& Line2, const TObjektList& List, const TLayoutFileHooks& Hooks)
{
    QString error;
    if (!SaveBytesAtomically(FileName, MakroBytes(Doc, Line1, Line2, List), &error)) {
        ShowSaveError(FileName, error, Hooks.Language);
        return false;
    }
    return true;
}

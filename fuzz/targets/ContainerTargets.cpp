// The schematic container: documents, single sheets appended to an open
// document, form sheets, library pages and the page name of a library file.
// A refused file must leave every process-wide setting as it was (the
// reader works on new objects only); so must an accepted one, whose data
// the main window takes over itself. An accepted file must write back to
// bytes that read again to the same bytes: everything the container holds
// of its own (header, variables, options, indices, sheet settings, magnet
// lines, origin) byte for byte, and in every element list the same
// elements by type. The element records themselves are the element_list
// target's: a text laid out anew at reading may move its corners by a
// rounding step, so they are compared through stand-ins of their type.
#include "FuzzTargets.h"

#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LibraryFiles.h"
#include "schematic/sheet/DocumentFile.h"

#include <functional>
#include <iomanip>
#include <sstream>

namespace {

// The process-wide settings a reader could reach.
std::string Settings()
{
    std::ostringstream o;
    o << std::setprecision(17);
    o << SchematicFileVersion << '|' << int(ComponentsWithPageNumber) << '|' << DrawScaleX << '|' << DrawScaleY << '|'
      << DrawOriginX << '|' << DrawOriginY << '|' << int(PrintRender) << '|' << int(ExportRender) << '|'
      << int(LibraryCopyMode) << '|' << int(DocumentModified) << '|' << int(Language) << '|' << SchematicFileMagic
      << '|' << DocumentFileName.toStdString() << '|' << DocumentDir.toStdString() << '|'
      << FormSheetDir.toStdString() << '|' << int(AntialiasText) << '|' << LastRotateAngle << '|'
      << LastScalePercent;
    return o.str();
}

// The open document's variables that appended files merge into.
TUserVariables OpenVariables()
{
    TUserVariables v;
    v.Rows = {{"Projekt", "Netzteil"}, {"Rev", "B"}};
    return v;
}

QByteArray Input(const std::uint8_t* Data, std::size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
}

// Writes the list with a default element of each element's type in its
// place.
void WithStandIns(TElementList& List, const std::function<void()>& Write)
{
    TElementList stand;
    for (const auto& e : List) stand.push_back(ElementFromType(e->TypeCode));
    std::swap(stand, List);
    Write();
    std::swap(stand, List);
}

// Reads Bytes in Mode; false when refused. Error is set when a property
// failed.
bool ReadAs(const QByteArray& Bytes, TContainerRead Mode, TDocumentData& Data, std::string& Error)
{
    const std::string before = Settings();
    const TUserVariables open = OpenVariables();
    TMemoryStream s(Bytes);
    bool accepted = true;
    try {
        Data = ReadContainer(s, Mode, open);
    } catch (const EReadError&) {
        accepted = false;
    }
    if (Settings() != before) Error = (accepted ? "reading changed a setting: " : "a refused file changed a setting: ") + before + " -> " + Settings();
    return accepted;
}

// Writes, reads and writes again: the two writes must agree. Write(Full)
// gives the file, Write(false) the file with element stand-ins; Read reads
// a file and gives the second write with stand-ins.
template <typename TWrite, typename TRead>
std::string WritesBackStably(const char* What, TWrite Write, TRead Read)
{
    const QByteArray file = Write(true);
    const QByteArray first = Write(false);
    QByteArray second;
    std::string error;
    if (!Read(file, second, error)) return error.empty() ? std::string("a written ") + What + " does not read" : error;
    if (!error.empty()) return error;
    return FirstDifference(What, first, second);
}

// The container's bytes: the whole file, or with element stand-ins.
QByteArray ContainerBytes(TDocumentData& D, bool Full, QByteArray (*Write)(const TDocumentData&))
{
    if (Full) return Write(D);
    QByteArray out;
    std::function<void(size_t)> each = [&](size_t I) {
        if (I == D.Sheets.size()) {
            out = Write(D);
            return;
        }
        WithStandIns(D.Sheets[I]->Elements, [&] { each(I + 1); });
    };
    each(0);
    return out;
}

QByteArray DocumentBytes(const TDocumentData& D)
{
    TDocumentSource src;
    for (const auto& s : D.Sheets) src.Sheets.push_back(s.get());
    src.Variables = &D.Variables;
    src.PageNumbers = D.PageNumbers;
    src.SheetNumbers = D.SheetNumbers != 0;
    src.ActiveIndex = D.ActiveIndex;
    TMemoryStream out;
    WriteDocument(out, src);
    return out.Data();
}

QByteArray SingleSheetBytes(const TDocumentData& D)
{
    const TSheet& s = *D.Sheets.back();
    TMemoryStream out;
    WriteSingleSheet(out, s, D.Variables, s.ScrollPosX, s.ScrollPosY);
    return out.Data();
}

QByteArray LibraryPageBytes(const TDocumentData& D)
{
    const TSheet& s = *D.Sheets.front();
    TMemoryStream out;
    WriteLibraryPage(out, s, s.ScrollPosX, s.ScrollPosY);
    return out.Data();
}

std::string FuzzContainer(const QByteArray& In, TContainerRead Mode, QByteArray (*Write)(const TDocumentData&))
{
    TDocumentData d;
    std::string error;
    if (!ReadAs(In, Mode, d, error) || !error.empty()) return error;
    if (d.Sheets.empty()) return "an accepted file has no sheet";
    if (Mode == TContainerRead::LibraryPage) RemoveNonComponents(*d.Sheets.front());
    return WritesBackStably(
        "container", [&](bool Full) { return ContainerBytes(d, Full, Write); },
        [&](const QByteArray& B, QByteArray& Out, std::string& E) {
            TDocumentData again;
            if (!ReadAs(B, Mode, again, E)) return false;
            if (Mode == TContainerRead::LibraryPage) RemoveNonComponents(*again.Sheets.front());
            Out = ContainerBytes(again, false, Write);
            return true;
        });
}

bool ReadForm(const QByteArray& Bytes, TFormSheetData& Data, std::string& Error)
{
    const std::string before = Settings();
    TMemoryStream s(Bytes);
    bool accepted = true;
    try {
        Data = ReadFormSheet(s, OpenVariables(), {}, {});
    } catch (const EReadError&) {
        accepted = false;
    }
    if (Settings() != before) Error = accepted ? "reading changed a setting" : "a refused form sheet changed a setting";
    for (const auto& e : Data.Elements)
        if (!e->Background) Error = "a form sheet element is not in the background";
    return accepted;
}

QByteArray FormBytes(TFormSheetData& F, bool Full)
{
    TSheet sheet;
    sheet.Elements = std::move(F.Elements);
    TMemoryStream out;
    if (Full) {
        WriteFormSheet(out, sheet, F.Variables);
    } else {
        // Stand-ins are made in the foreground: only the layer flag of the
        // elements counts here.
        WithStandIns(sheet.Elements, [&] {
            for (auto& e : sheet.Elements) e->SetBackground(true);
            WriteFormSheet(out, sheet, F.Variables);
        });
    }
    F.Elements = std::move(sheet.Elements);
    return out.Data();
}

} // namespace

std::string FuzzSchematicDocument(const std::uint8_t* Data, std::size_t Size)
{
    return FuzzContainer(Input(Data, Size), TContainerRead::Document, DocumentBytes);
}

std::string FuzzSchematicSheet(const std::uint8_t* Data, std::size_t Size)
{
    return FuzzContainer(Input(Data, Size), TContainerRead::AppendSheets, SingleSheetBytes);
}

std::string FuzzSchematicLibrary(const std::uint8_t* Data, std::size_t Size)
{
    return FuzzContainer(Input(Data, Size), TContainerRead::LibraryPage, LibraryPageBytes);
}

std::string FuzzSchematicForm(const std::uint8_t* Data, std::size_t Size)
{
    TFormSheetData f;
    std::string error;
    if (!ReadForm(Input(Data, Size), f, error) || !error.empty()) return error;
    return WritesBackStably(
        "form sheet", [&](bool Full) { return FormBytes(f, Full); },
        [&](const QByteArray& B, QByteArray& Out, std::string& E) {
            TFormSheetData again;
            if (!ReadForm(B, again, E)) return false;
            Out = FormBytes(again, false);
            return true;
        });
}

std::string FuzzLibraryName(const std::uint8_t* Data, std::size_t Size)
{
    TMemoryStream s(Input(Data, Size));
    try {
        if (ReadLibraryName(s).size() > 30) return "a page name longer than 30 characters";
    } catch (const EReadError&) {
        if (Size >= 19 + 31) return "a name field that is there was refused";
    }
    return {};
}

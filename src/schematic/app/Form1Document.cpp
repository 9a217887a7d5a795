// The document file: saving and reading documents, single sheets, form
// sheets and library pages, the sheet record the copy command uses, and
// the document's user variables. The bytes are the container's
// (schematic/sheet/DocumentFile.h); here is what the window does around
// them.
//
// A file is read whole into fresh sheets before anything of the window
// changes; a refused file leaves sheets, names, title, variables, ticks and
// cursor as they were. A save changes the undo histories, the modified
// flag and the folders only once the file is committed.
#include "schematic/app/Form1.h"
#include "shared/widgets/Hourglass.h"

#include "platform/Messages.h"
#include "schematic/app/Bibo.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/sheet/DocumentFile.h"
#include "schematic/sheet/SheetRecord.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace tavlo {

namespace {

// Loading, LoadingLastIndex and the reading context go back to "no file
// being read" however the reading ends.
class TLoadingState {
public:
    TLoadingState(TForm1& F) : FForm(F) {}
    ~TLoadingState()
    {
        FForm.Loading = 0;
        FForm.LoadingLastIndex = -1;
        FForm.LoadingSheetIndex = -1;
        FForm.LoadingVariables = nullptr;
        FForm.LoadingSheet = nullptr;
    }
    TLoadingState(const TLoadingState&) = delete;
    TLoadingState& operator=(const TLoadingState&) = delete;

private:
    TForm1& FForm;
};

// The folder of a file, with its separator, in the letter case given.
QString FolderOf(const QString& Name)
{
    QString dir = QFileInfo(Name).absolutePath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

} // namespace

// ---------------------------------------------------------------- writing

QByteArray TForm1::DocumentFileBytes(bool IsLibrary, bool IsSingleSheet, bool IsForm)
{
    TMemoryStream s;
    const int tab = TabIndex();
    if (IsForm) {
        if (CurrentSheet) WriteFormSheet(s, *CurrentSheet, UserVariables);
    } else if (IsSingleSheet) {
        if (tab >= 0) {
            ::WriteSingleSheet(s, *Sheets[static_cast<size_t>(tab)], UserVariables, ScrollBox_Editor->HorzPosition(),
                               ScrollBox_Editor->VertPosition());
        }
    } else if (IsLibrary) {
        WriteLibraryPage(s, *LibraryPanel, LibraryPanel->ScrollPosX, LibraryPanel->ScrollPosY);
    } else {
        TDocumentSource src;
        for (const TEditor* e : Sheets) src.Sheets.push_back(e);
        src.Variables = &UserVariables;
        src.PageNumbers = ComponentsWithPageNumber;
        src.SheetNumbers = BlaetterNumerieren->isChecked();
        src.ActiveIndex = std::max(0, tab);
        // The sheet on screen is stored where it is scrolled to now.
        if (tab >= 0) src.ActiveScroll = TPoint(ScrollBox_Editor->HorzPosition(), ScrollBox_Editor->VertPosition());
        WriteDocument(s, src);
    }
    return s.Data();
}

bool TForm1::SaveDocumentFile(const QString& Name, bool IsLibrary, bool IsSingleSheet, bool IsForm)
{
    if (!IsForm && !IsSingleSheet && !IsLibrary && Sheets.empty()) return false;
    {
        THourglass wait;
        if (!SaveContainerBytes(Name, DocumentFileBytes(IsLibrary, IsSingleSheet, IsForm))) return false;
    }
    // Committed: only now does the document count as saved.
    if (IsForm) {
        FormSheetDir = FolderOf(Name);
        return true;
    }
    if (!IsLibrary && !IsSingleSheet) {
        for (TEditor* e : Sheets) e->ClearUndo();
        if (CurrentSheet) UpdateMenuState(CurrentSheet);
        DocumentModified = 0;
    }
    if (!IsLibrary) DocumentDir = FolderOf(Name);
    return true;
}

// The autosave's copy: the document's bytes, and no state touched, so
// that the document still counts as changed and the folders stay.
bool TForm1::SaveDocumentCopy(const QString& Name, bool ShowFailure)
{
    if (Sheets.empty()) return false;
    THourglass wait;
    const QByteArray bytes = DocumentFileBytes(false, false, false);
    return ShowFailure ? SaveContainerBytes(Name, bytes) : SaveBytesAtomically(Name, bytes);
}

void TForm1::WriteSheetRecord(TStream& Stream, int Index, bool IsLibrary)
{
    if (IsLibrary) {
        ::WriteSheetRecord(Stream, *LibraryPanel, true, LibraryPanel->ScrollPosX, LibraryPanel->ScrollPosY);
        return;
    }
    const TEditor& s = *Sheets[static_cast<size_t>(Index)];
    if (Index == TabIndex())
        ::WriteSheetRecord(Stream, s, false, ScrollBox_Editor->HorzPosition(), ScrollBox_Editor->VertPosition());
    else
        ::WriteSheetRecord(Stream, s, false);
}

void TForm1::WriteUserVariables(TStream& Stream) { ::WriteUserVariables(Stream, UserVariables); }

// ---------------------------------------------------------------- reading

void TForm1::ReadSheetRecord(TStream& Stream, bool IsLibrary)
{
    TSheet fresh;
    ::ReadSheetRecord(Stream, fresh, IsLibrary);
    if (IsLibrary) {
        LibraryPanel->Swap(fresh);
        return;
    }
    AddSheet(fresh.SheetName);
    CurrentSheet->Swap(fresh);
}

void TForm1::ReadUserVariables(TStream& Stream) { ::ReadUserVariables(Stream, UserVariables); }

bool TForm1::MergeUserVariable(const AnsiString& Name, const AnsiString& Value)
{
    return ::MergeUserVariable(UserVariables, Name, Value);
}

void TForm1::TakeOverSheets(std::vector<std::unique_ptr<TSheet>>& Read)
{
    for (auto& fresh : Read) {
        AddSheet(fresh->SheetName);
        CurrentSheet->Swap(*fresh);
    }
    Read.clear();
}

bool TForm1::LoadDocumentFile(const QString& Name, bool IsLibrary, bool Append, bool IsForm)
{
    QByteArray bytes;
    if (!LoadContainerBytes(Name, bytes, IsForm)) return false;
    TMemoryStream stream(bytes);

    if (IsForm) {
        if (!CurrentSheet) return false;
        TFormSheetData form;
        try {
            THourglass wait;
            form = ReadFormSheet(stream, UserVariables, CurrentSheet->TextChangeHook(), CurrentSheet->AfterDrawHook());
        } catch (const EReadError& e) {
            ShowContainerReadError(Name, e);
            return false;
        }
        // The form read replaces the sheet's form.
        TEditor& s = *CurrentSheet;
        std::erase_if(s.Elements, [](const std::unique_ptr<TElement>& E) { return E->Background != 0; });
        for (auto& e : form.Elements) s.Elements.push_back(std::move(e));
        s.update();
        UserVariables = std::move(form.Variables);
        FormSheetDir = FolderOf(Name);
        DocumentModified = 1;
        return true;
    }

    const TContainerRead mode = IsLibrary ? TContainerRead::LibraryPage
                                : Append  ? TContainerRead::AppendSheets
                                          : TContainerRead::Document;
    const int firstIndex = mode == TContainerRead::AppendSheets ? static_cast<int>(Sheets.size()) : 0;
    TDocumentData data;
    {
        THourglass wait;
        TLoadingState loading(*this);
        TContainerReadHooks hooks;
        hooks.SheetStarting = [&](TSheet& Fresh, int Index, int Last, const TDocumentData& SoFar) {
            // Texts see the page they are read onto and the file's page
            // count while their records are read.
            Loading = 1;
            LoadingLastIndex = Last;
            LoadingSheetIndex = IsLibrary ? -1 : firstIndex + Index;
            LoadingVariables = &SoFar.Variables;
            LoadingSheet = &Fresh;
            Fresh.OnElementNotify = [this, &Fresh](TElement* E) { UpdateDisplayTextFrom(&Fresh, E); };
        };
        try {
            data = ReadContainer(stream, mode, UserVariables, hooks);
        } catch (const EReadError& e) {
            ShowContainerReadError(Name, e);
            return false;
        }
    }

    if (IsLibrary) {
        LibraryPanel->Swap(*data.Sheets.front());
        LibraryPanel->Relayout();
        return true;
    }

    UserVariables = std::move(data.Variables);
    if (mode == TContainerRead::Document) {
        ScrollBox_Editor->hide();
        while (!Sheets.empty()) DeleteSheet(0);
        TakeOverSheets(data.Sheets);
        if (data.HasOptions) {
            ComponentsWithPageNumber = data.PageNumbers;
            PageNoBauteile->setChecked(data.PageNumbers != 0);
            BlaetterNumerieren->setChecked(data.SheetNumbers != 0);
        }
        UpdateTabCaptions();
        SetTabIndex(data.ActiveIndex);
        ScrollBox_Editor->SetPositions(CurrentSheet->ScrollPosX, CurrentSheet->ScrollPosY);
        SelectStandardTool();
        if (Sheets.size() == 1) CurrentSheet->update();
        UpdateGridLabel(data.ActiveIndex);
        ScrollBox_Editor->show();
    } else {
        TakeOverSheets(data.Sheets);
        UpdateTabCaptions();
        SetTabIndex(static_cast<int>(Sheets.size()) - 1);
        DocumentModified = 1;
    }
    RepaintRulers();
    DocumentDir = FolderOf(Name);
    return true;
}

bool TForm1::LoadLibraryPage(const QString& Name)
{
    if (!LoadDocumentFile(Name, true, false, false)) return false;
    LibraryPanel->RemoveNonComponents();
    LibraryPanel->HoverLock = 0;
    LibraryPanel->Relayout();
    return true;
}

} // namespace tavlo

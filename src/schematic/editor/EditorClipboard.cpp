// Copy, cut, duplicate and paste through the system clipboard, and the
// floating paste (tool 10) that follows a paste until it is placed.
#include "schematic/editor/Editor.h"
#include "schematic/editor/ToolSelect.h"

#include "platform/Clipboard.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"

#include <QCursor>

#include <algorithm>

namespace {

// The lines of a pasted text: CR LF, LF and CR each end one. A rest after
// the last break is a line when it is not empty; empty lines between
// breaks are kept.
std::vector<AnsiString> SplitPastedLines(const AnsiString& T)
{
    std::vector<AnsiString> lines;
    AnsiString line;
    for (size_t i = 0; i < T.size(); ++i) {
        const char c = T[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < T.size() && T[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

QString TEditor::ElementsMimeType() { return QStringLiteral("application/x-tavlo-elements"); }

void TEditor::PutClipboardStream(TStream& S)
{
    QByteArray bytes(static_cast<qsizetype>(S.Size()), '\0');
    S.SetPosition(0);
    if (!bytes.isEmpty()) S.ReadBuffer(bytes.data(), bytes.size());
    SetClipboardBytes(ElementsMimeType(), bytes);
}

void TEditor::GetClipboardStream(TStream& S)
{
    if (!ClipboardHasFormat(ElementsMimeType())) return;
    const QByteArray bytes = ClipboardBytes(ElementsMimeType());
    S.SetPosition(0);
    if (!bytes.isEmpty()) S.WriteBuffer(bytes.constData(), bytes.size());
}

void TEditor::CopySelection()
{
    if (Busy || LabelGrabbed) return;
    TMemoryStream m;
    SaveElements(m, true);
    // An empty list (4 bytes) leaves the clipboard as it was.
    if (m.Size() > 5) PutClipboardStream(m);
    if (OnChange) OnChange(this);
}

void TEditor::CutSelection()
{
    if (Busy) return;
    CopySelection();
    DeleteSelection();
}

void TEditor::DuplicateSelection()
{
    if (LabelGrabbed || Busy) return;
    CopySelection();
    PasteClipboard();
}

void TEditor::PasteClipboard()
{
    if (Busy || LabelGrabbed) return;
    // The one undo step of the paste, whatever it finds.
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    const size_t k = Elements.size();
    DeselectAll();
    if (ClipboardHasFormat(ElementsMimeType())) {
        // The bytes are read where the clipboard holds them, without the
        // copy into a stream that GetClipboardStream makes.
        const QByteArray bytes = ClipboardBytes(ElementsMimeType());
        if (bytes.size() <= 5) return;
        // Bytes from outside: a list that does not read adds nothing and
        // ends the paste as an empty one does.
        if (!AppendPastedList(bytes)) {
            TMessageService::Show(tavlo::Lang3("Die Daten in der Zwischenablage sind beschädigt; es wurde nichts eingefügt.",
                                               "The data on the clipboard is damaged; nothing was pasted.",
                                               "Les données du presse-papiers sont endommagées ; rien n'a été collé."),
                                  QStringLiteral("Tavlo"), mtError, mbOK, mrOk);
            return;
        }
    } else if (ClipboardHasText()) {
        PasteText(QStringToAnsi(ClipboardText()));
    } else if (ClipboardHasImage()) {
        auto owned = std::make_unique<TPixelBitmap>();
        TPixelBitmap* b = owned.get();
        Elements.push_back(std::move(owned));
        InstallHooks(b);
        if (b->PasteFromClipboard()) {
            if (EditBackground) b->SetBackground(true);
        } else {
            Elements.pop_back();
        }
    }
    TakePasted(k);
    if (OnChange) OnChange(this);
    StartFloatingPaste();
}

void TEditor::PasteText(const AnsiString& T)
{
    const std::vector<AnsiString> lines = SplitPastedLines(T);
    const bool oneLine = T.find('\r') == AnsiString::npos && T.find('\n') == AnsiString::npos;
    if (oneLine) {
        auto owned = std::make_unique<TText>();
        TText* t = owned.get();
        Elements.push_back(std::move(owned));
        InstallHooks(t);
        t->SetPosition(TFloatPoint(0, 0));
        t->SetTextFont(T, t->Font, TextDefaultFont.Height, t->RightAligned != 0);
        if (EditBackground) t->SetBackground(true);
        return;
    }
    auto owned = std::make_unique<TTextRect>();
    TTextRect* r = owned.get();
    Elements.push_back(std::move(owned));
    InstallHooks(r);
    r->SetRect(TFloatRect(0, 0, 200, 200));
    if (EditBackground) r->SetBackground(true);
    r->Lines = lines;
    r->BuildLines();
    r->LayoutLines();
    if (r->LineElements.empty()) return;
    // The rectangle ends where its last line's box ends.
    const TText& last = *r->LineElements.back();
    r->Corners[1].X = last.Corners[1].X;
    r->Corners[2] = last.Corners[2];
    r->Corners[3].Y = last.Corners[3].Y;
}

void TEditor::StartFloatingPaste()
{
    ComputeSelectionFrame();
    const TFloatRect r = Sizer->Frame;
    const TFloatPoint mid(r.X1 + (r.X2 - r.X1) / 2, r.Y1 + (r.Y2 - r.Y1) / 2);
    WorldToScreen(mid, DownPoint);
    AwaitingFirstMove = 1;
    ToolMode = 10;
    // The cursor stays within the view until the paste is placed; it
    // starts at least 20 pixels inside the top-left corner, and a move
    // there brings the pasted elements under it.
    Host().GrabMouse(true);
    QPoint q = mapFromGlobal(QCursor::pos()) - QPoint(HostScrollX(), HostScrollY());
    q = ConfinedPoint(q);
    q.setX(std::max(q.x(), 20));
    q.setY(std::max(q.y(), 20));
    Host().PostMouseMove(q);
}

QPoint TEditor::ConfinedPoint(const QPoint& P) const
{
    const TSize c = ClientSize();
    return QPoint(std::clamp(P.x(), 0, std::max(0, c.cx - 4)), std::clamp(P.y(), 0, std::max(0, c.cy - 4)));
}

void TEditor::PlaceFloatingPaste()
{
    if (FigureShown(ConnectionMarkers.get()))
        DrawFigure(ConnectionMarkers.get(), [this](TCanvas& C) { ConnectionMarkers->Draw(C, false); });
    TAnschluss_Marker::ClearPoints(ConnectionMarkers->First);
    TAnschluss_Marker::ClearPoints(ConnectionMarkers->Second);
    // The press that places has set AwaitingFirstMove again; what counts
    // is whether the pasted elements were moved at all.
    AwaitingFirstMove = (MoveImageShown || DragScrolled) ? 0 : 1;
    FinishMove();
    if (OnToolDone) OnToolDone(this);
    Host().GrabMouse(false);
}

void TEditor::DiscardFloatingPaste()
{
    PrepareCanvas();
    if (MoveImageShown) DrawMoveImage(DragDelta);
    EndConnectionLists();
    ShowSelectionFrame();
    DeleteSelection();
    if (OnToolDone) OnToolDone(this);
    Host().GrabMouse(false);
}

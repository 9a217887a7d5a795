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
#include <climits>
#include <map>

namespace {

// The number a component's designator carries: its own with automatic
// numbering, else the trailing digits of its fixed designator (IC12: IC
// and 12; C1A: C1A and 0). A run of digits too long for a number counts
// as none.
void DesignatorParts(const TBauteil& K, AnsiString& Prefix, std::int64_t& Number)
{
    if (K.AutoNumber) {
        Prefix = K.Prefix;
        Number = K.Number;
        return;
    }
    const AnsiString& s = K.DesignatorLabel->Text();
    size_t at = s.size();
    while (at > 0 && s[at - 1] >= '0' && s[at - 1] <= '9') --at;
    Prefix = s.substr(0, at);
    Number = 0;
    for (size_t i = at; i < s.size(); ++i) {
        Number = Number * 10 + (s[i] - '0');
        if (Number > INT32_MAX) {
            Number = 0;
            break;
        }
    }
}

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

std::int32_t TEditor::MaxDesignatorNumber(const AnsiString& Prefix) const
{
    std::int64_t best = 0;
    for (const auto& e : Elements) {
        if (e->TypeCode != etBauteil) continue;
        AnsiString p;
        std::int64_t n = 0;
        DesignatorParts(static_cast<const TBauteil&>(*e), p, n);
        if (p == Prefix && n >= 1 && n > best) best = n;
    }
    return static_cast<std::int32_t>(best);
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
        TMemoryStream m;
        GetClipboardStream(m);
        m.SetPosition(0);
        if (m.Size() <= 5) return;
        // Bytes from outside: a list that does not read adds nothing.
        try {
            LoadElements(m);
        } catch (const EReadError&) {
            TMessageService::Show(tavlo::Lang3("Die Daten in der Zwischenablage sind beschädigt; es wurde nichts eingefügt.",
                                               "The data on the clipboard is damaged; nothing was pasted.",
                                               "Les données du presse-papiers sont endommagées ; rien n'a été collé."),
                                  QStringLiteral("Tavlo"), mtError, mbOK, mrOk);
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
    PrepareCanvas();
    // The highest number of each prefix among all elements, pasted ones
    // included; each auto-numbered component pasted takes the next one.
    std::map<AnsiString, std::int32_t> next;
    for (size_t i = k; i < Elements.size(); ++i) {
        TElement* e = Elements[i].get();
        e->SetBackground(EditBackground != 0);
        e->SetSelected(true);
        if (e->TypeCode == etBauteil) {
            auto* b = static_cast<TBauteil*>(e);
            if (!b->AutoNumber) continue;
            auto at = next.find(b->Prefix);
            if (at == next.end()) at = next.emplace(b->Prefix, MaxDesignatorNumber(b->Prefix)).first;
            // At the largest number the next stays there instead of
            // running over into negative ones.
            if (at->second < INT32_MAX) ++at->second;
            b->SetNumber(at->second);
        } else if (e->TypeCode == etKontakt && RefMarkerShown) {
            static_cast<TKontakt*>(e)->Frame = 1;
        }
    }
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

#pragma once
// The mouse tools of the board: one small class per tool mode with its
// press, move, right-press and release steps. The main window's frame
// (PaintBox1MouseDown/Move/Up) does the steps every mode shares and hands
// each event on to the tool of the current mode; the tools share the
// window's mouse state (TForm1::Mouse) and figures.
//
// Tests drive a tool with board points: TForm1::ToolEvent makes the event
// of a paint-box point, BoardToPaintBox gives the paint-box point of a
// board point.
#include "layout/app/MainForm.h"

#include <functional>
#include <memory>

namespace mobrik {

class TMouseTool {
public:
    explicit TMouseTool(TForm1& Form);
    virtual ~TMouseTool() = default;
    TMouseTool(const TMouseTool&) = delete;
    TMouseTool& operator=(const TMouseTool&) = delete;

    // The left press. False when the press ends there; otherwise the frame
    // starts a plain gesture at the snapped point unless one is running.
    virtual bool Press(const TToolEvent& E) { return true; }
    // A right press of the tool's own; false leaves it to the frame, which
    // returns to the edit tool.
    virtual bool RightPress(const TToolEvent& E) { return false; }
    virtual void Move(const TToolEvent& E) {}
    // The left button's release.
    virtual void Release(const TToolEvent& E) {}
    // The tool is left for another one (a tool button, a command): what it
    // floats on the cursor goes as the tool's own end takes it.
    virtual void Leave() {}

protected:
    // The track or area being drawn, or null when an undo or a delete in
    // between took it (the gesture then ends).
    TObjekt* DrawnObjekt();
    // Ends a track or area gesture whose object went away.
    void AbandonGesture();

    TForm1& F;
    TMouseState& M;
    TLayoutDocument& Doc;
};

// Draws or takes off a feedback figure within the board rectangle Box (the
// view mapping set; the figure sets its pen) and flips *Flag.
void ToggleBoardFigure(TForm1& F, std::uint8_t* Flag, const TRect& Box, const std::function<void(TCanvas&)>& Draw);
// The edit tool (mode 0), EditGestures.cpp.
std::unique_ptr<TMouseTool> MakeEditTool(TForm1& Form);
// The zoom tool (mode 3), ViewCommands.cpp.
std::unique_ptr<TMouseTool> MakeZoomTool(TForm1& Form);
// Placing the clipboard (mode 12), Form1Selection.cpp.
std::unique_ptr<TMouseTool> MakePlaceTool(TForm1& Form);
// The tool of a mode (0 to 14; mode 4 and unknown modes hold only the mode).
std::unique_ptr<TMouseTool> MakeMouseTool(TForm1& Form, int Mode);

// The measuring panel's texts: DX, DY (downward positive), the distance
// and the angle against the vertical, in mm or inch.
struct TMeasureTexts {
    QString DX, DY, Distance, Angle;
};
TMeasureTexts MeasureTexts(TPoint Last, TPoint Current, bool InchUnits);
// The status line's coordinates of a board point relative to the origin
// (y counting downward), in mm or inch.
struct TCoordinateTexts {
    QString X, Y;
};
TCoordinateTexts CoordinateTexts(TPoint P, TPoint Origin, bool InchUnits);
// A number as the window shows it: at most Digits significant digits, the
// user's decimal separator.
QString ShownNumber(double Value, int Digits);

} // namespace mobrik

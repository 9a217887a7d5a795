#pragma once
// The text rectangle: several lines of text in one font, aligned left,
// right or centred inside a (possibly turned or sheared) rectangle, one
// text element per line.
#include "schematic/objects/Element.h"
#include "schematic/objects/Text.h"

#include <array>
#include <memory>
#include <vector>

// Lines are stored with at most this many characters.
constexpr int MaxTextRectLine = 250;

class TTextRect : public TElement {
public:
    TTextRect();
    ~TTextRect() override;

    // [0] top-left, [1] top-right, [2] bottom-right, [3] bottom-left after
    // SetRect.
    std::array<TFloatPoint, 4> Corners{};
    // One text per line, rebuilt from Lines by BuildLines.
    std::vector<std::unique_ptr<TText>> LineElements;
    std::vector<AnsiString> Lines;
    TTextFont Font;           // shared by all lines
    Byte Alignment = 0;       // 0 left, 1 right, 2 centred

    void SetRect(const TFloatRect& R);
    // New line elements: the rectangle's hooks and font, the line's text,
    // placed at (0, 0).
    void BuildLines();
    // Places the line elements one line height apart along the slanted left
    // side, aligned along the base line.
    void LayoutLines();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void MoveBy(const TFloatPoint& D) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void Rotate(const TFloatPoint& C, double Angle) override;
    void MirrorH(const TFloatPoint& C) override;
    void MirrorV(const TFloatPoint& C) override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override { P = Corners[0]; }
    void SetColor(TColor Color) override;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;
};

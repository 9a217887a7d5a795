/*
 * Draws, transforms, saves and loads lines of text inside a four-cornered box that may be turned
 * or slanted. Lines and Font are the source: BuildLines makes one TText per line from them, and
 * LayoutLines then places those texts by the box's Corners. Moving, scaling, shearing, turning and
 * mirroring go through TElement and end in LayoutLines, because the positions of the texts are
 * derived. Loading restores the stored values first and rebuilds the texts last.
 */
#include "schematic/objects/TextRect.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <algorithm>
#include <cmath>

TTextRect::TTextRect()
{
    TypeCode = etTextRect;
    Font = FromDefaultFont(TextRectDefaultFont);
    // Only the source text is set here; LineElements stays empty until BuildLines runs, so Draw
    // has no line to show before that.
    Lines = {Language == 2 ? AnsiString("Texte...") : AnsiString("Text...")};
    Alignment = 0;
}

TTextRect::~TTextRect() = default;

void TTextRect::SetRect(const TFloatRect& R)
{
    // Sets the corners alone. LayoutLines has to follow before existing line elements match the
    // new box.
    Corners = {TFloatPoint(R.X1, R.Y1), TFloatPoint(R.X2, R.Y1), TFloatPoint(R.X2, R.Y2), TFloatPoint(R.X1, R.Y2)};
}

void TTextRect::BuildLines()
{
    LineElements.clear();
    LineElements.reserve(Lines.size());
    for (const AnsiString& line : Lines) {
        auto t = std::make_unique<TText>(TForReading{});
        t->OnTextChange = OnTextChange;
        t->OnAfterDraw = OnAfterDraw;
        // Each text holds its own font, so a later change of name, style or height reaches the
        // lines only through another BuildLines; the colour is passed on by Draw.
        t->Font = Font;
        t->SetText(line);
        t->SetPosition(TFloatPoint(0, 0));
        LineElements.push_back(std::move(t));
    }
}

void TTextRect::LayoutLines()
{
    const TFloatPoint& r1 = Corners[0];
    const TFloatPoint& r2 = Corners[1];
    const TFloatPoint& r4 = Corners[3];
    const double b = VectorAngle(r4, Corners[2]);
    // The slant of the left side against a right angle to the base line, 0 for an unsheared box.
    const double s = VectorAngle(r4, r1) - b - Pi / 2;
    const double H = Font.Height;
    const double sb = std::sin(b), cb = std::cos(b), ts = std::tan(s);
    // One line height down along the slanted left side.
    const double dx = sb * H + cb * ts * H, dy = cb * H - sb * ts * H;
    const double top = FloatDistance(r1, r2);
    for (size_t i = 0; i < LineElements.size(); ++i) {
        TText& t = *LineElements[i];
        // The width is read from the text's own corners before they are overwritten below. It does
        // not depend on the box, so scaling the box moves the lines without stretching them.
        const double w = FloatDistance(t.Corners[0], t.Corners[1]);
        const double ax = cb * w, ay = -sb * w;   // along the base line by w
        double x1, y1, x2, y2;
        switch (Alignment) {
        case 1: {
            // Right-aligned lines hang from the bottom right corner of the line before, which must
            // already be placed; the loop therefore has to run upwards.
            const TFloatPoint& a = i == 0 ? r2 : LineElements[i - 1]->Corners[2];
            x2 = a.X;
            y2 = a.Y;
            x1 = x2 - ax;
            y1 = y2 - ay;
            break;
        }
        case 2: {
            // Widths differ from line to line, so each centred line is measured from r1 instead of
            // from its neighbour. A top side of 100 and a line of 40 give m = 30; a line wider
            // than the box gives a negative m and sticks out equally on both sides.
            const double m = (top - w) / 2;
            x1 = r1.X + cb * m + static_cast<double>(i) * dx;
            y1 = r1.Y - sb * m + static_cast<double>(i) * dy;
            x2 = x1 + ax;
            y2 = y1 + ay;
            break;
        }
        default: {
            const TFloatPoint& a = i == 0 ? r1 : LineElements[i - 1]->Corners[3];
            x1 = a.X;
            y1 = a.Y;
            x2 = x1 + ax;
            y2 = y1 + ay;
            break;
        }
        }
        auto fp = [](double x, double y) { return TFloatPoint(static_cast<float>(x), static_cast<float>(y)); };
        t.Corners = {fp(x1, y1), fp(x2, y2), fp(x2 + dx, y2 + dy), fp(x1 + dx, y1 + dy)};
        // Makes LayOutOnDevice check what its kept polygons were made of; a line that only moved
        // can keep them.
        t.OutlineDirty = 1;
    }
}

void TTextRect::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    Canvas.Font = ToCanvasFont(Font, Font.Height);
    Canvas.Brush.Style = bsClear;
    if (Selected) Canvas.Font.Color = SelectionColor;
    // The points below are device pixels, so the canvas must map logical units to pixels one to
    // one.
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
    std::vector<TPoint> pts;
    for (const TFloatPoint& c : Corners) pts.push_back(WorldToDevicePoint(c));
    if (!PrintRender && !ExportRender) {
        // An editing aid only: neither printed nor exported.
        Canvas.Pen.Style = psDot;
        Canvas.Pen.Width = 0;
        Canvas.Pen.Color = Canvas.Font.Color;
        std::vector<TPoint> outline = pts;
        // Polyline does not close the figure, so the first corner is repeated, in a copy because
        // the clip region below uses the four corners alone.
        outline.push_back(pts.front());
        Canvas.Polyline(outline);
    }
    // With a pmNotXor pen the lines are left out and at most the dotted outline is drawn.
    if (Canvas.Pen.Mode != pmNotXor) {
        const int saved = Canvas.SaveDC();
        // Never wider than what was clipped already (the preview's page), nor
        // than the surface: the lines' smooth text is laid out in a layer the
        // size of the visible part of the box.
        const TRegion clip = SurfacePolygonRgn(Canvas, pts).Combined(Canvas.EffectiveClip(), RGN_AND);
        Canvas.SelectClipRgn(&clip);
        const TColor color = Canvas.Font.Color;
        for (auto& line : LineElements) {
            // Carries the box's colour, or the selection colour, to the lines, which are not
            // selected themselves.
            line->Font.Color = color;
            line->Draw(Canvas);
        }
        Canvas.RestoreDC(saved);
    }
    EndDraw();
}

TRegion TTextRect::GetHandleRegion(TCanvas& Canvas) { return DeviceSquareAround(Canvas, Corners[0], 2); }

TRegion TTextRect::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion rgn = GetHandleRegion(Canvas);
    std::vector<TPoint> pts;
    for (const TFloatPoint& c : Corners) {
        TPoint q;
        FloatPointToPoint(c, q);
        pts.push_back(Canvas.LPtoDP(q));
    }
    // The region follows the four corners, so the empty areas beside a turned box do not belong to
    // it.
    return rgn.Combined(SurfacePolygonRgn(Canvas, pts), RGN_OR);
}

void TTextRect::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    // Only the box counts, even when lines run past it; Draw clips them to the same corners.
    R = BoundsOfPoints(Corners.data(), 4);
}

void TTextRect::GetDeviceRect(TCanvas& Canvas, TRect& R) { DeviceRectOfBounds(Canvas, R, true); }

void TTextRect::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    // Line elements are not handed out, so whoever changes the points must call LayoutLines
    // afterwards.
    for (TFloatPoint& p : Corners) F(p);
}

void TTextRect::MoveBy(const TFloatPoint& D)
{
    TElement::MoveBy(D);
    LayoutLines();
}

void TTextRect::Scale(const TFloatPoint& C, double FX, double FY)
{
    TElement::Scale(C, FX, FY);
    LayoutLines();
}

void TTextRect::Shear(const TFloatPoint& C, double KX, double KY)
{
    TElement::Shear(C, KX, KY);
    LayoutLines();
}

void TTextRect::Rotate(const TFloatPoint& C, double Angle)
{
    // With Shift held the corners stay as they are.
    if (!TKeyState::IsDown(VK_SHIFT)) TElement::Rotate(C, Angle);
    LayoutLines();
}

void TTextRect::MirrorH(const TFloatPoint& C)
{
    TElement::MirrorH(C);
    // Swapping left and right keeps the base line running in reading direction. Otherwise an
    // upright box would get b = Pi, and its lines would step upwards out of it.
    std::swap(Corners[0], Corners[1]);
    std::swap(Corners[2], Corners[3]);
    LayoutLines();
}

void TTextRect::MirrorV(const TFloatPoint& C)
{
    TElement::MirrorV(C);
    // Puts the upper corners first again; otherwise the first line would start at the lower edge
    // and the rest would follow below the box.
    std::swap(Corners[0], Corners[3]);
    std::swap(Corners[1], Corners[2]);
    LayoutLines();
}

void TTextRect::SetColor(TColor Color)
{
    TElement::SetColor(Color);
    Font.Color = Color;
}

void TTextRect::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    // The order of the fields from here on must match the branch for version 60 and later in
    // LoadFromStream.
    for (const TFloatPoint& p : Corners) WriteFloatPoint(Stream, p);
    Stream.WriteByte(Alignment);
    WriteCountedString(Stream, Font.Name);
    Stream.WriteByte(Font.Style);
    Stream.WriteInt32(Font.Color);
    Stream.WriteInt32(Font.Height);
    Stream.WriteInt32(static_cast<std::int32_t>(Lines.size()));
    for (const AnsiString& line : Lines) WriteCountedString(Stream, line, MaxTextRectLine);
}

void TTextRect::LoadFromStream(TStream& Stream)
{
    const int version = SchematicFileVersion;
    ReadCommon(Stream);
    if (version >= 60) {
        for (TFloatPoint& p : Corners) p = ReadFloatPoint(Stream);
    } else {
        // Separate declarators are initialised from left to right, which keeps the reads in stream
        // order; as arguments of one call they would have no fixed order.
        const float x1 = Stream.ReadSingle(), y1 = Stream.ReadSingle();
        const float x2 = Stream.ReadSingle(), y2 = Stream.ReadSingle();
        const TFloatPoint a = RoundFloatPoint(TFloatPoint(x1, y1)), z = RoundFloatPoint(TFloatPoint(x2, y2));
        SetRect(TFloatRect(a.X, a.Y, z.X, z.Y));
        const std::int32_t quarters = Stream.ReadInt32();
        for (int k = 1; k <= 3; ++k) {
            // Each pass shifts the corners by one place. For quarters = 1 the old bottom left
            // becomes Corners[0] and the text reads upwards; values above 3 act like 3, and zero
            // or less turns nothing.
            if (quarters >= k) {
                const auto c = Corners;
                Corners = {c[3], c[0], c[1], c[2]};
            }
        }
    }
    Alignment = Stream.ReadByte();
    Font.Name = version >= 60 ? ReadCountedString(Stream) : ReadNameField(Stream);
    Font.Style = Stream.ReadByte();
    Font.Color = Stream.ReadInt32();
    Font.Height = Stream.ReadInt32();
    const std::int32_t count = Stream.ReadInt32();
    // Every line takes at least its 4-byte length and its length byte.
    Stream.CheckCount(count, 5, "text lines");
    Lines.clear();
    for (std::int32_t i = 0; i < count; ++i) Lines.push_back(ReadCountedString(Stream, MaxTextRectLine));
    // Needs Font and Lines complete, and must precede LayoutLines, which takes the line widths
    // from the new texts.
    BuildLines();
    LayoutLines();
}

#include "platform/Numerics.h"
#include "schematic/objects/Text.h"
#include "TextTestSupport.h"

#include <QDir>
#include <QImage>

namespace {

struct TInk {
    int Inside = 0;    // dark pixels inside the text's device box
    int Outside = 0;   // any ink elsewhere
    int Box = 0;       // pixels of the box
};

// Draws a text into a white image at a zoom and counts its ink. With
// TM_SNAPSHOT_DIR set the image is kept there for a look.
TInk DrawAt(TText& T, double Zoom, const char* Name)
{
    DrawScaleX = DrawScaleY = Zoom;
    DrawOriginX = DrawOriginY = 4;
    TFloatRect b(1e9f, 1e9f, -1e9f, -1e9f);
    for (const TFloatPoint& c : T.Corners) {
        b.X1 = std::min(b.X1, c.X);
        b.Y1 = std::min(b.Y1, c.Y);
        b.X2 = std::max(b.X2, c.X);
        b.Y2 = std::max(b.Y2, c.Y);
    }
    const int w = static_cast<int>(b.X2 * Zoom) + 12, h = static_cast<int>(b.Y2 * Zoom) + 12;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas canvas(&img);
        T.Draw(canvas);
    }
    const QString dir = qEnvironmentVariable("TM_SNAPSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        img.save(dir + QLatin1Char('/') + QLatin1String(Name) + QLatin1String(".png"));
    }
    const QRect box(4 + static_cast<int>(std::floor(b.X1 * Zoom)), 4 + static_cast<int>(std::floor(b.Y1 * Zoom)),
                    static_cast<int>(std::ceil((b.X2 - b.X1) * Zoom)) + 1,
                    static_cast<int>(std::ceil((b.Y2 - b.Y1) * Zoom)) + 1);
    TInk ink;
    ink.Box = box.width() * box.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == qRgb(255, 255, 255)) continue;
            if (!box.contains(x, y)) ++ink.Outside;
            else if (qGray(p) < 128) ++ink.Inside;
        }
    return ink;
}

} // namespace

// Glyphs, not boxes: the ink stays inside the text's box and covers a part
// of it, at every zoom and in both the smooth and the plain way.
TEST_F(TextFixture, TextsLookLikeTheirFontAtEveryZoom)
{
    TText t;
    t.SetTextFont("Tavlo 6.0 Ag", t.Font, 100, false);
    for (Byte smooth : {Byte(1), Byte(0)}) {
        AntialiasText = smooth;
        for (double zoom : {0.25, 0.5, 1.0, 2.0}) {
            const std::string name = std::string(smooth ? "text_smooth_" : "text_plain_") +
                                     std::to_string(static_cast<int>(zoom * 100));
            const TInk ink = DrawAt(t, zoom, name.c_str());
            SCOPED_TRACE(name);
            EXPECT_EQ(ink.Outside, 0);
            EXPECT_GT(ink.Inside, ink.Box / 20);
            EXPECT_LT(ink.Inside, ink.Box / 2);
        }
    }
}

TEST_F(TextFixture, TurnedTextsStayInTheirBox)
{
    TText t;
    t.SetTextFont("Ag", t.Font, 100, false);
    t.MoveBy(TFloatPoint(20, 20));
    t.Rotate(TFloatPoint(120, 120), Pi);   // upside down, reading right to left
    const TFloatPoint c1 = t.Corners[0];
    const TInk ink = DrawAt(t, 1.0, "text_turned");
    EXPECT_EQ(ink.Outside, 0);
    EXPECT_GT(ink.Inside, 100);
    EXPECT_NEAR(c1.X, 220, 0.01);
}

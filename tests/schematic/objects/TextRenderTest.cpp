#include "platform/Numerics.h"
#include "schematic/objects/Text.h"
#include "shared/Workers.h"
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

namespace {

// A picture of one repaint: white, the drawing origin at Origin, the
// canvas clipped to Clip when it is not empty.
QImage Paint(TText& T, double Zoom, TPoint Origin, QRect Clip = QRect(), QSize Size = QSize(420, 260))
{
    DrawScaleX = DrawScaleY = Zoom;
    DrawOriginX = Origin.X;
    DrawOriginY = Origin.Y;
    QImage img(Size, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPainterCanvas canvas(&img);
    if (!Clip.isNull()) {
        const TRegion r = CreateRectRgn(Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1);
        canvas.SetSystemClip(&r);
    }
    T.Draw(canvas);
    canvas.End();
    return img;
}

// The white paper Paint draws on, to tell that something was drawn (a new
// image's pixels are whatever its memory held).
QImage Paper(const QImage& Like)
{
    QImage paper(Like.size(), Like.format());
    paper.fill(Qt::white);
    return paper;
}

// Texts of several kinds, each made the same way twice.
void MakeText(TText& T, int Kind)
{
    TTextFont f = T.Font;
    f.Style = Kind == 2 ? 3 : 0;   // bold italic
    T.SetTextFont(Kind == 1 ? "jQ|" : "Tavlo 6.0 Ag", f, 100, false);
    T.MoveBy(TFloatPoint(40, 60));
    switch (Kind) {
    case 1: T.Rotate(T.Corners[0], Pi / 2); break;
    case 3: T.Shear(T.Corners[3], 0.4, 0); break;
    case 4: T.MirrorV(TFloatPoint(0, 110)); break;
    default: break;
    }
}

} // namespace

// What a text keeps for the screen is only laid onto the canvas again: it
// must give exactly the pixels a text drawn afresh gives, at every zoom,
// wherever the sheet is scrolled to and whatever part is clipped away.
TEST_F(TextFixture, KeptPicturesGiveExactlyTheFreshPixels)
{
    const TPoint origins[] = {TPoint(4, 4), TPoint(-57, 23)};
    for (int kind = 0; kind < 5; ++kind) {
        for (double zoom : {0.13, 0.32, 0.5, 1.0, 1.7}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", zoom " << zoom);
            TText kept;
            MakeText(kept, kind);
            const std::uint64_t renders = TText::MaskRenders();
            const QImage first = Paint(kept, zoom, origins[0]);
            EXPECT_EQ(TText::MaskRenders(), renders + 1);
            for (const TPoint& o : origins) {
                for (const QRect& clip : {QRect(), QRect(60, 30, 70, 40)}) {
                    const QImage again = Paint(kept, zoom, o, clip);
                    TText fresh;
                    MakeText(fresh, kind);
                    const QImage expected = Paint(fresh, zoom, o, clip);
                    ASSERT_EQ(again, expected) << o.X << "," << o.Y << " clip " << clip.width();
                }
            }
            EXPECT_EQ(TText::MaskRenders(), renders + 1 + 4);   // only the fresh texts rendered
            EXPECT_NE(first, Paper(first));
        }
    }
}

// A repaint of unchanged texts renders nothing; whatever changes how a
// text looks renders that text anew.
TEST_F(TextFixture, OnlyChangedTextsRenderAgain)
{
    std::vector<std::unique_ptr<TText>> texts;
    for (int i = 0; i < 6; ++i) {
        texts.push_back(std::make_unique<TText>());
        texts.back()->SetTextFont("Net " + std::to_string(i), texts.back()->Font, 40, false);
        texts.back()->MoveBy(TFloatPoint(10, 10 + 50.0f * i));
    }
    auto paintAll = [&](double Zoom, TPoint Origin) {
        DrawScaleX = DrawScaleY = Zoom;
        DrawOriginX = Origin.X;
        DrawOriginY = Origin.Y;
        QImage img(300, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        TPainterCanvas canvas(&img);
        for (auto& t : texts) t->Draw(canvas);
        return TText::MaskRenders();
    };
    std::uint64_t n = paintAll(1.0, TPoint(0, 0));
    EXPECT_EQ(paintAll(1.0, TPoint(0, 0)), n);
    EXPECT_EQ(paintAll(1.0, TPoint(-20, 7)), n);   // scrolled
    texts[0]->Selected = 1;                        // drawn in the selection colour
    texts[1]->MoveBy(TFloatPoint(0.5f, 0));
    texts[2]->SetText("Net 2b");
    texts[3]->SetColor(0x0000FF);
    TTextFont bold = texts[4]->Font;
    bold.Style = 1;
    texts[4]->SetTextFont(texts[4]->Text(), bold, bold.Height, false);
    n = paintAll(1.0, TPoint(-20, 7));
    EXPECT_EQ(n, paintAll(1.0, TPoint(-20, 7)));
    EXPECT_EQ(paintAll(2.0, TPoint(-20, 7)), n + 6);   // a new zoom renders all
    // Zooming back and forth between two zooms keeps both pictures.
    EXPECT_EQ(paintAll(1.0, TPoint(-20, 7)), n + 6);
    EXPECT_EQ(paintAll(2.0, TPoint(-20, 7)), n + 6);
    EXPECT_EQ(paintAll(1.0, TPoint(-20, 7)), n + 6);
    EXPECT_EQ(paintAll(3.0, TPoint(-20, 7)), n + 12);   // a third zoom renders all
    texts[5]->SetText("Net 5b");   // a changed text matches neither picture
    EXPECT_EQ(paintAll(2.0, TPoint(-20, 7)), n + 12 + 5 + 1);
}

// The picture of the zoom before, laid on again, gives the pixels of the
// text drawn afresh at that zoom.
TEST_F(TextFixture, ThePictureOfTheZoomBeforeGivesTheFreshPixels)
{
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        TText kept, fresh;
        MakeText(kept, kind);
        MakeText(fresh, kind);
        Paint(kept, 0.5, TPoint(4, 4));
        Paint(kept, 1.7, TPoint(4, 4));
        const std::uint64_t renders = TText::MaskRenders();
        const QImage back = Paint(kept, 0.5, TPoint(-57, 23), QRect(60, 30, 70, 40));
        EXPECT_EQ(TText::MaskRenders(), renders);
        EXPECT_EQ(back, Paint(fresh, 0.5, TPoint(-57, 23), QRect(60, 30, 70, 40)));
    }
}

TEST_F(TextFixture, ThePicturesStayWithinTheirBudget)
{
    std::vector<std::unique_ptr<TText>> texts(8);
    TText::SetMaskBudget(30000);
    QImage img(500, 500, QImage::Format_RGB32);
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::make_unique<TText>();
        texts[i]->SetTextFont("Budget", texts[i]->Font, 30, false);
        texts[i]->MoveBy(TFloatPoint(10, 10 + 40.0f * i));
    }
    DrawScaleX = DrawScaleY = 1;
    DrawOriginX = DrawOriginY = 0;
    img.fill(Qt::white);
    {
        TPainterCanvas canvas(&img);
        for (auto& t : texts) t->Draw(canvas);
    }
    EXPECT_GT(TText::MaskBytes(), 0);
    EXPECT_LE(TText::MaskBytes(), 30000);
    // Those let go render again and draw the same.
    QImage again(500, 500, QImage::Format_RGB32);
    again.fill(Qt::white);
    const std::uint64_t n = TText::MaskRenders();
    {
        TPainterCanvas canvas(&again);
        for (auto& t : texts) t->Draw(canvas);
    }
    EXPECT_GT(TText::MaskRenders(), n);
    EXPECT_EQ(again, img);
    texts.clear();
    EXPECT_EQ(TText::MaskBytes(), 0);
    TText::SetMaskBudget(std::int64_t(96) << 20);
}

// A text larger on the screen than any kept picture is rendered where it
// is visible, every time, and keeps nothing.
TEST_F(TextFixture, HugeTextsKeepNoPicture)
{
    TText t;
    t.SetTextFont("I", t.Font, 1000, false);   // 4,000 pixels tall: its stem lies near x 100
    const std::int64_t bytes = TText::MaskBytes();
    const QImage img = Paint(t, 4.0, TPoint(-300, -1200), QRect(), QSize(300, 300));
    EXPECT_EQ(TText::MaskBytes(), bytes);
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(ink, 1000);
}

// Selecting a text and taking the selection off again renders each colour
// once; after that the two pictures only swap, and each still gives the
// pixels of a text drawn afresh. A text changed in anything but its colour
// lets the other picture go.
TEST_F(TextFixture, SelectionSwapsTheKeptPictures)
{
    TText kept;
    MakeText(kept, 0);
    const QImage plain = Paint(kept, 0.5, TPoint(4, 4));
    kept.Selected = 1;
    const QImage selected = Paint(kept, 0.5, TPoint(4, 4));
    ASSERT_NE(plain, selected);
    TText fresh;
    MakeText(fresh, 0);
    fresh.Selected = 1;
    EXPECT_EQ(Paint(fresh, 0.5, TPoint(4, 4)), selected);
    const std::uint64_t renders = TText::MaskRenders();
    for (int i = 0; i < 2; ++i) {
        kept.Selected = 0;
        EXPECT_EQ(Paint(kept, 0.5, TPoint(4, 4)), plain);
        kept.Selected = 1;
        EXPECT_EQ(Paint(kept, 0.5, TPoint(4, 4)), selected);
    }
    EXPECT_EQ(TText::MaskRenders(), renders);
    kept.SetText("Tavlo 7.0 Ag");
    Paint(kept, 0.5, TPoint(4, 4));
    kept.Selected = 0;
    const QImage changed = Paint(kept, 0.5, TPoint(4, 4));
    EXPECT_EQ(TText::MaskRenders(), renders + 2);
    EXPECT_NE(changed, plain);
}

// Zoom and selection changing in turn: whatever kept picture is reused, it
// is the one of the zoom and colour asked for, and the kept bytes go back
// to nothing with the text.
TEST_F(TextFixture, ZoomAndSelectionTogetherDrawTheFreshPixels)
{
    const std::int64_t before = TText::MaskBytes();
    {
        TText kept;
        MakeText(kept, 0);
        const struct {
            double Zoom;
            Byte Selected;
        } steps[] = {{0.5, 0}, {0.5, 1}, {1.7, 1}, {1.7, 0}, {0.5, 0}, {0.5, 1}, {1.7, 1}, {0.5, 1}, {0.5, 0}};
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << s.Zoom << " " << int(s.Selected));
            kept.Selected = s.Selected;
            TText fresh;
            MakeText(fresh, 0);
            fresh.Selected = s.Selected;
            EXPECT_EQ(Paint(kept, s.Zoom, TPoint(4, 4)), Paint(fresh, s.Zoom, TPoint(4, 4)));
        }
    }
    EXPECT_EQ(TText::MaskBytes(), before);
}

// Texts laid out from the outlines their faces keep give the pixels of
// texts laid out from FreeType: every kind, small and large on the screen
// (the large ones are filled only where visible), in both ways of drawing.
TEST_F(TextFixture, KeptOutlinesGiveTheFreshPixels)
{
    auto draw = [](int Kind, double Zoom, bool Kept) {
        TFontService::SetKeepOutlines(Kept);
        TText t;
        MakeText(t, Kind);
        const QImage img = Paint(t, Zoom, TPoint(-13, 9), QRect(), QSize(700, 500));
        TFontService::SetKeepOutlines(true);
        return img;
    };
    for (Byte smooth : {Byte(1), Byte(0)}) {
        AntialiasText = smooth;
        for (int kind = 0; kind < 5; ++kind) {
            // The turned text lies left of the paper when it is small: each
            // kind is drawn at some zoom at least, so that the pixels
            // compared are not only paper.
            bool drawn = false;
            for (double zoom : {0.05, 0.13, 0.5, 1.7, 2.6}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", zoom " << zoom << ", smooth " << int(smooth));
                draw(kind, zoom, true);   // the outlines kept by now
                const QImage kept = draw(kind, zoom, true);
                EXPECT_EQ(kept, draw(kind, zoom, false));
                drawn = drawn || kept != Paper(kept);
            }
            EXPECT_TRUE(drawn) << "kind " << kind << ", smooth " << int(smooth);
        }
    }
}

// A text moved keeps its outline polygons and draws what a text made at
// its new place draws; turned, it makes new ones.
TEST_F(TextFixture, AMovedTextDrawsWhatAFreshTextThereDraws)
{
    const TFloatPoint moves[] = {TFloatPoint(13.37f, -7.5f), TFloatPoint(250, 40.25f)};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        TText moved;
        MakeText(moved, kind);
        Paint(moved, 0.7, TPoint(4, 4));
        for (size_t n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            TText fresh;
            MakeText(fresh, kind);
            for (size_t i = 0; i < std::min<size_t>(n, 2); ++i) fresh.MoveBy(moves[i]);
            if (n < 3) moved.MoveBy(moves[n - 1]);
            else {
                moved.Rotate(moved.Corners[0], Pi / 2);
                fresh.Rotate(fresh.Corners[0], Pi / 2);
            }
            EXPECT_EQ(Paint(moved, 0.7, TPoint(4, 4)), Paint(fresh, 0.7, TPoint(4, 4)));
        }
    }
}

// A text whose glyphs its face keeps, changed in its characters or its
// style, draws the new glyphs: the pixels of a text made that way afresh.
TEST_F(TextFixture, AChangedTextDrawsItsNewGlyphs)
{
    TText kept;
    MakeText(kept, 0);
    const QImage before = Paint(kept, 1.0, TPoint(4, 4));
    kept.SetText("jQ| 7.0");
    TText fresh;
    MakeText(fresh, 0);
    fresh.SetText("jQ| 7.0");
    const QImage changed = Paint(kept, 1.0, TPoint(4, 4));
    EXPECT_NE(changed, before);
    EXPECT_EQ(changed, Paint(fresh, 1.0, TPoint(4, 4)));
    TTextFont bold = kept.Font;
    bold.Style = 1;
    kept.SetTextFont(kept.Text(), bold, bold.Height, false);
    fresh.SetTextFont(fresh.Text(), bold, bold.Height, false);
    const QImage thick = Paint(kept, 1.0, TPoint(4, 4));
    EXPECT_NE(thick, changed);
    EXPECT_EQ(thick, Paint(fresh, 1.0, TPoint(4, 4)));
}

// Rendered ahead on the worker threads, the pictures a repaint wants are
// there when the texts are drawn, in the colour they are drawn in, and
// give the pixels of texts each rendered as it is drawn. Texts that have
// their picture are left alone.
TEST_F(TextFixture, PicturesRenderedAheadAreThoseTheTextsDraw)
{
    if (WorkerParts() < 2) GTEST_SKIP() << "no worker threads";
    std::vector<std::unique_ptr<TText>> texts;
    std::vector<TElement*> drawn;
    for (int i = 0; i < 120; ++i) {
        auto& t = texts.emplace_back(std::make_unique<TText>());
        MakeText(*t, i % 5);
        t->MoveBy(TFloatPoint(static_cast<float>(i % 10) * 170, static_cast<float>(i / 10) * 130));
        t->Selected = i % 7 == 0;
        drawn.push_back(t.get());
    }
    auto paint = [&](bool Ahead, double Zoom) {
        TText::SetRenderAhead(Ahead);
        DrawScaleX = DrawScaleY = Zoom;
        DrawOriginX = -11;
        DrawOriginY = 7;
        QImage img(800, 500, QImage::Format_RGB32);
        img.fill(Qt::white);
        TPainterCanvas canvas(&img);
        TText::RenderAhead(drawn, canvas);
        const std::uint64_t ahead = TText::MaskRenders();
        for (TElement* e : drawn) e->Draw(canvas);
        canvas.End();
        TText::SetRenderAhead(true);
        return std::make_pair(img, TText::MaskRenders() - ahead);
    };
    for (double zoom : {0.3, 0.45}) {
        SCOPED_TRACE(zoom);
        const std::uint64_t before = TText::MaskRenders();
        const auto [ahead, drawnAfter] = paint(true, zoom);
        EXPECT_EQ(TText::MaskRenders() - before, texts.size());
        EXPECT_EQ(drawnAfter, 0u);   // nothing left to render while drawing
        // Another colour renders each anew as it is drawn; the colour
        // before is kept beside it and serves again, nothing renders.
        std::vector<TColor> colours;
        for (auto& t : texts) {
            colours.push_back(t->Font.Color);
            t->SetColor(0xFF0000);
        }
        const auto [blue, rendered] = paint(false, zoom);
        EXPECT_EQ(rendered, texts.size() - (texts.size() + 6) / 7);   // the selected ones keep their colour
        EXPECT_NE(blue, ahead);
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetColor(colours[i]);
        const std::uint64_t kept = TText::MaskRenders();
        const auto [again, none] = paint(true, zoom);
        EXPECT_EQ(TText::MaskRenders(), kept);
        EXPECT_EQ(again, ahead);
        // Fresh texts drawn one by one give the same pixels.
        std::vector<std::unique_ptr<TText>> fresh;
        std::vector<TElement*> plain;
        for (size_t i = 0; i < texts.size(); ++i) {
            auto& t = fresh.emplace_back(std::make_unique<TText>());
            MakeText(*t, static_cast<int>(i % 5));
            t->MoveBy(TFloatPoint(static_cast<float>(i % 10) * 170, static_cast<float>(i / 10) * 130));
            t->Selected = texts[i]->Selected;
            plain.push_back(t.get());
        }
        std::swap(drawn, plain);
        EXPECT_EQ(paint(false, zoom).first, ahead);
        std::swap(drawn, plain);
    }
}

// A text destroyed shares its pictures: a text made like it draws them
// without rendering; a text differing in anything that shapes it
// (characters, style, colour, place, zoom) renders its own glyphs. Every
// time the pixels are those of a text rendering its own.
TEST_F(TextFixture, SharedPicturesGiveEachTextItsOwnPixels)
{
    struct TCase {
        const char* Name;
        int Kind;
        const char* Text;   // nullptr keeps the kind's
        Byte Style;
        TColor Color;
        TFloatPoint Move;
        double Zoom;
        bool Renders;
    };
    const TCase cases[] = {
        {"the same", 0, nullptr, 0, 0, {0, 0}, 0.5, false},
        {"turned, the same", 1, nullptr, 0, 0, {0, 0}, 0.5, false},
        {"sheared, the same", 3, nullptr, 0, 0, {0, 0}, 0.5, false},
        {"other characters", 0, "Tavlo 6.0 Ah", 0, 0, {0, 0}, 0.5, true},
        {"bold", 0, nullptr, 1, 0, {0, 0}, 0.5, true},
        {"red", 0, nullptr, 0, 0x0000FF, {0, 0}, 0.5, true},
        {"part of a pixel over", 0, nullptr, 0, 0, {0.5f, 0}, 0.5, true},
        {"whole pixels over", 0, nullptr, 0, 0, {6, -4}, 0.5, true},
        {"another zoom", 0, nullptr, 0, 0, {0, 0}, 0.7, true},
    };
    auto make = [](TText& T, const TCase& C) {
        MakeText(T, C.Kind);
        if (C.Text) T.SetText(C.Text);
        if (C.Style) {
            TTextFont f = T.Font;
            f.Style = C.Style;
            T.SetTextFont(T.Text(), f, f.Height, false);
        }
        if (C.Color) T.SetColor(C.Color);
        T.MoveBy(C.Move);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TText::SetSharedPictureBudget(0);
        TText own;
        make(own, c);
        const QImage expected = Paint(own, c.Zoom, TPoint(-7, 11));
        TText::SetSharedPictureBudget(kSharedPictureBudget);
        {
            TText first;
            MakeText(first, c.Kind);
            Paint(first, 0.5, TPoint(-7, 11));
        }
        TText second;
        make(second, c);
        const std::uint64_t renders = TText::MaskRenders();
        EXPECT_EQ(Paint(second, c.Zoom, TPoint(-7, 11)), expected);
        EXPECT_EQ(TText::MaskRenders() - renders, c.Renders ? 1u : 0u);
        TText::SetSharedPictureBudget(0);   // nothing shared into the next case
    }
}

// The shared pictures stay within their bytes, and texts whose pictures
// were let go render again to the same pixels.
TEST_F(TextFixture, SharedPicturesStayWithinTheirBudget)
{
    TText::SetSharedPictureBudget(40000);
    std::vector<std::unique_ptr<TText>> texts;
    for (int i = 0; i < 30; ++i) {
        auto& t = texts.emplace_back(std::make_unique<TText>());
        t->SetTextFont("Shared " + std::to_string(i), t->Font, 30, false);
        t->MoveBy(TFloatPoint(10, 10 + 40.0f * i));
    }
    auto paintAll = [&](bool Backwards) {
        DrawScaleX = DrawScaleY = 1;
        DrawOriginX = DrawOriginY = 0;
        QImage img(300, 1300, QImage::Format_RGB32);
        img.fill(Qt::white);
        TPainterCanvas canvas(&img);
        for (size_t i = 0; i < texts.size(); ++i) texts[Backwards ? texts.size() - 1 - i : i]->Draw(canvas);
        canvas.End();
        return img;
    };
    const QImage first = paintAll(false);
    EXPECT_EQ(TText::SharedPictureBytes(), 0);   // shared only when destroyed
    for (auto& t : texts) {   // made anew: the last ones drawn are still shared
        const AnsiString s = t->Text();
        t = std::make_unique<TText>();
        t->SetTextFont(s, t->Font, 30, false);
    }
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->MoveBy(TFloatPoint(10, 10 + 40.0f * i));
    EXPECT_GT(TText::SharedPictureBytes(), 0);
    EXPECT_LE(TText::SharedPictureBytes(), 40000);
    const std::uint64_t renders = TText::MaskRenders();
    // Kept by no text (their own budget is spent), they are drawn all the same.
    TText::SetMaskBudget(0);
    EXPECT_EQ(paintAll(true), first);
    TText::SetMaskBudget(std::int64_t(96) << 20);
    EXPECT_GT(TText::MaskRenders(), renders);
    EXPECT_LT(TText::MaskRenders(), renders + texts.size());
    TText::SetSharedPictureBudget(0);
    EXPECT_EQ(TText::SharedPictureBytes(), 0);
}

// Drawn plainly (printing, the print preview, smoothing off), a small
// text keeps its strokes whole, turned or not: a "1" stays one piece and
// a "0" a closed ring.
TEST_F(TextFixture, SmallPlainTextsKeepTheirStrokesWhole)
{
    AntialiasText = 0;
    auto shape = [](const char* Text, double Turn, double Zoom) {
        TText t;
        t.SetTextFont(Text, t.Font, 100, false);
        t.MoveBy(TFloatPoint(150, 150));
        t.Rotate(TFloatPoint(150, 150), Turn);
        return InkShapeOf(Paint(t, Zoom, TPoint(10, 10), QRect(), QSize(60, 60)));
    };
    for (double turn : {0.0, Pi / 2, -Pi / 2, Pi, Pi / 4}) {
        for (double zoom : {0.1, 0.12}) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << " zoom " << zoom);
            const TInkShape one = shape("1", turn, zoom), zero = shape("0", turn, zoom);
            EXPECT_EQ(one.Pieces, 1);
            EXPECT_EQ(one.Holes, 0);
            EXPECT_EQ(zero.Pieces, 1);
            EXPECT_GE(zero.Holes, 1);
        }
    }
}

// Drawn plainly (smoothing off), the pixels a small text gets beyond the
// plain fill of its outlines (the pixels whose centres lie inside) only
// mend strokes: every pixel of the plain fill stays, no counter it leaves
// open is closed, and no two glyphs it keeps apart are joined.
TEST_F(TextFixture, SmallPlainTextsCloseNoCounterAndJoinNoGlyphs)
{
    AntialiasText = 0;
    const AnsiString text = "Geh\xE4usemasse 0123456789 \xE4\xF6\xFCij.:";
    for (double turn : {0.0, Pi / 2, Pi / 6, Pi / 4})
    for (float shift : {0.0f, 1.7f, 4.1f})
        for (int px = 7; px <= 14; ++px) {
            SCOPED_TRACE(testing::Message() << px << " px, turned " << turn << ", moved " << shift);
            const double zoom = px / 100.0;
            auto place = [&](TText& T, const AnsiString& S) {
                T.SetTextFont(S, T.Font, 100, false);
                T.MoveBy(TFloatPoint(1000 + shift, 1000 + 1.4f * shift));
                T.Rotate(TFloatPoint(1000, 1000), turn);
            };
            TText t;
            place(t, text);
            // The drawing origin puts the text's box into a picture of its size.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const TFloatPoint& c : t.Corners) {
                x0 = std::min(x0, c.X), y0 = std::min(y0, c.Y), x1 = std::max(x1, c.X), y1 = std::max(y1, c.Y);
            }
            const TPoint origin(8 - static_cast<int>(x0 * zoom), 8 - static_cast<int>(y0 * zoom));
            const QSize size(static_cast<int>((x1 - x0) * zoom) + 16, static_cast<int>((y1 - y0) * zoom) + 16);
            // The outlines as drawn, and which glyph each contour belongs to
            // (the contours of the first n characters come first).
            auto outlines = [&](TText& T) {
                DrawScaleX = DrawScaleY = zoom;
                DrawOriginX = origin.X;
                DrawOriginY = origin.Y;
                TRecordingCanvas c;
                T.Draw(c);
                const std::vector<TDrawCall> calls = c.CallsOf(TDrawOp::PolyPolygon);
                QList<QPolygonF> polys;
                if (calls.empty()) return polys;
                size_t k = 0;
                for (int n : calls[0].Counts) {
                    QPolygonF p;
                    for (int i = 0; i < n; ++i, ++k) p.append(QPointF(calls[0].Points[k].X, calls[0].Points[k].Y));
                    polys.append(p);
                }
                return polys;
            };
            const QList<QPolygonF> polys = outlines(t);
            std::vector<int> glyphOf;
            for (size_t n = 1; n <= text.size(); ++n) {
                TText prefix;
                place(prefix, text.substr(0, n));
                const qsizetype upTo = outlines(prefix).size();
                while (static_cast<qsizetype>(glyphOf.size()) < upTo) glyphOf.push_back(static_cast<int>(n - 1));
            }
            ASSERT_EQ(static_cast<qsizetype>(glyphOf.size()), polys.size());

            const QImage img = Paint(t, zoom, origin, QRect(), size);
            const int w = img.width(), h = img.height();
            std::vector<char> ink(static_cast<size_t>(w) * h), plain(ink.size());
            std::vector<int> plainGlyph(ink.size(), -1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ink[static_cast<size_t>(y) * w + x] = img.pixel(x, y) != qRgb(255, 255, 255);
            auto fill = [&](const QList<QPolygonF>& Polys, auto&& Set) {
                const TRegion r = RegionFromPolygons(Polys, WINDING);
                for (const TRect& b : r.Rects())
                    for (int y = std::max(b.Top, 0); y < std::min(b.Bottom, h); ++y)
                        for (int x = std::max(b.Left, 0); x < std::min(b.Right, w); ++x) Set(static_cast<size_t>(y) * w + x);
            };
            for (size_t g = 0; g < text.size(); ++g) {
                QList<QPolygonF> own;
                for (qsizetype k = 0; k < polys.size(); ++k)
                    if (glyphOf[static_cast<size_t>(k)] == static_cast<int>(g)) own.append(polys[k]);
                fill(own, [&](size_t C) { plainGlyph[C] = static_cast<int>(g); });
            }
            fill(polys, [&](size_t C) { plain[C] = 1; });

            // Pieces: Label[i] for the cells that Member takes, joined
            // through sides (and corners, when Corners).
            auto pieces = [&](const std::vector<char>& Member, bool Corners) {
                std::vector<int> label(Member.size(), -1);
                int next = 0;
                for (size_t s = 0; s < Member.size(); ++s) {
                    if (!Member[s] || label[s] >= 0) continue;
                    std::vector<size_t> todo{s};
                    label[s] = next;
                    while (!todo.empty()) {
                        const size_t c = todo.back();
                        todo.pop_back();
                        const int x = static_cast<int>(c % w), y = static_cast<int>(c / w);
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                if ((dx == 0 && dy == 0) || (!Corners && dx != 0 && dy != 0)) continue;
                                const int nx = x + dx, ny = y + dy;
                                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                                const size_t n = static_cast<size_t>(ny) * w + nx;
                                if (Member[n] && label[n] < 0) {
                                    label[n] = next;
                                    todo.push_back(n);
                                }
                            }
                    }
                    ++next;
                }
                return label;
            };

            int kept = 0;
            for (size_t c = 0; c < ink.size(); ++c) kept += plain[c] && ink[c];
            EXPECT_EQ(kept, std::count(plain.begin(), plain.end(), 1));
            // Counters: white pieces of the plain fill away from the border.
            std::vector<char> white(plain.size());
            for (size_t c = 0; c < white.size(); ++c) white[c] = !plain[c];
            const std::vector<int> holes = pieces(white, false);
            std::vector<char> open(static_cast<size_t>(*std::max_element(holes.begin(), holes.end()) + 1), 0);
            std::vector<char> border(open.size(), 0);
            for (size_t c = 0; c < white.size(); ++c) {
                if (holes[c] < 0) continue;
                const int x = static_cast<int>(c % w), y = static_cast<int>(c / w);
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) border[static_cast<size_t>(holes[c])] = 1;
                if (!ink[c]) open[static_cast<size_t>(holes[c])] = 1;
            }
            for (size_t k = 0; k < open.size(); ++k) {
                if (!border[k]) {
                    EXPECT_TRUE(open[k]) << "counter " << k << " closed";
                }
            }
            // Glyphs: two that the plain fill keeps apart lie in different
            // pieces of the ink.
            const std::vector<int> inkPiece = pieces(ink, true);
            const size_t glyphs = text.size();
            std::vector<std::vector<char>> near(glyphs, std::vector<char>(glyphs, 0));
            std::vector<std::vector<int>> piecesOf(glyphs);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int g = plainGlyph[static_cast<size_t>(y) * w + x];
                    if (g < 0) continue;
                    piecesOf[static_cast<size_t>(g)].push_back(inkPiece[static_cast<size_t>(y) * w + x]);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                            const int o = plainGlyph[static_cast<size_t>(ny) * w + nx];
                            if (o >= 0) near[static_cast<size_t>(g)][static_cast<size_t>(o)] = 1;
                        }
                }
            // Glyphs the plain fill joins, directly or through others, are together.
            std::vector<size_t> together(glyphs);
            for (size_t g = 0; g < glyphs; ++g) together[g] = g;
            for (bool changed = true; changed;) {
                changed = false;
                for (size_t g = 0; g < glyphs; ++g)
                    for (size_t o = 0; o < glyphs; ++o)
                        if (near[g][o] && together[o] < together[g]) {
                            together[g] = together[o];
                            changed = true;
                        }
            }
            for (size_t g = 0; g < glyphs; ++g)
                for (size_t o = g + 1; o < glyphs; ++o) {
                    if (together[g] == together[o]) continue;
                    for (int p : piecesOf[g])
                        if (std::find(piecesOf[o].begin(), piecesOf[o].end(), p) != piecesOf[o].end()) {
                            ADD_FAILURE() << "glyphs " << g << " and " << o << " joined";
                            break;
                        }
                }
        }
}

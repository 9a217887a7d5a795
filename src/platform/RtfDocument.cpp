/*
 * Carries the rich-text model into a QTextDocument and back, and draws it on a canvas. Going in,
 * lengths become layout pixels while the twips stay beside them as block properties; coming back,
 * those properties win over the pixels, so rounding can't creep in. Printing doesn't touch the
 * QTextDocument: it walks the paragraphs and runs directly, measures words with the canvas, and
 * keeps one pen position that tabs, wraps and page changes all move.
 */
#include "platform/RtfDocument.h"

#include "platform/Canvas.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// Tabs and indents as read, kept on the block beside the pixel values the
// layout uses.
constexpr int PropLeftIndent = QTextFormat::UserProperty + 1;
constexpr int PropFirstIndent = QTextFormat::UserProperty + 2;
constexpr int PropTabs = QTextFormat::UserProperty + 3;

// The text window lays out at 96 pixels per inch: 15 twips a pixel.
constexpr double TwipsPerPixel = 15.0;

// The properties set here are what Twips() and the tab loop of RtfFromTextDocument look for first.
// Code that changes a margin or the tabs of such a block must update its property too, or the old
// twips are read back.
QTextBlockFormat BlockFormat(const TRtfParagraph& P)
{
    QTextBlockFormat f;
    f.setLeftMargin(P.LeftIndent / TwipsPerPixel);
    f.setTextIndent(P.FirstIndent / TwipsPerPixel);
    QList<QTextOption::Tab> tabs;
    QList<QVariant> twips;
    for (const int t : P.Tabs) {
        tabs.push_back(QTextOption::Tab(t / TwipsPerPixel, QTextOption::LeftTab));
        twips.push_back(t);
    }
    f.setTabPositions(tabs);
    f.setProperty(PropLeftIndent, P.LeftIndent);
    f.setProperty(PropFirstIndent, P.FirstIndent);
    f.setProperty(PropTabs, twips);
    return f;
}

QTextCharFormat CharFormat(const TRtfFormat& F)
{
    QTextCharFormat c;
    c.setFontFamilies({F.FontName});
    c.setFontPointSize(F.HalfPoints / 2.0);
    c.setFontWeight(F.Bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(F.Italic);
    c.setFontUnderline(F.Underline);
    return c;
}

// A format without a family or point size of its own takes it from Default. Sizes round to half
// points, so 8.5 pt gives 17, and any weight from DemiBold up counts as bold.
TRtfFormat FromCharFormat(const QTextCharFormat& C, const QFont& Default)
{
    TRtfFormat f;
    const QStringList families = C.fontFamilies().toStringList();
    f.FontName = !families.isEmpty() ? families.front() : Default.family();
    const double pt = C.hasProperty(QTextFormat::FontPointSize) ? C.fontPointSize() : Default.pointSizeF();
    f.HalfPoints = std::max(1, static_cast<int>(std::nearbyint(pt * 2)));
    f.Bold = C.fontWeight() >= QFont::DemiBold;
    f.Italic = C.fontItalic();
    f.Underline = C.fontUnderline();
    return f;
}

// Blocks that didn't come from BlockFormat lack the property and are converted from pixels: 48
// pixels give 720 twips.
int Twips(const QTextBlockFormat& F, int Prop, double Pixels)
{
    return F.hasProperty(Prop) ? F.intProperty(Prop) : static_cast<int>(std::nearbyint(Pixels * TwipsPerPixel));
}

} // namespace

void RtfToTextDocument(const TRtfDocument& Rtf, QTextDocument& Doc)
{
    Doc.clear();
    QTextCursor c(&Doc);
    c.beginEditBlock();
    for (size_t i = 0; i < Rtf.Paragraphs.size(); ++i) {
        const TRtfParagraph& p = Rtf.Paragraphs[i];
        const QTextCharFormat first = CharFormat(p.Runs.empty() ? TRtfFormat() : p.Runs.front().Format);
        // A cleared QTextDocument still holds one empty block. The first paragraph formats that
        // block, since inserting another would leave a blank line on top.
        if (i == 0) {
            c.setBlockFormat(BlockFormat(p));
            c.setBlockCharFormat(first);
        } else {
            c.insertBlock(BlockFormat(p), first);
        }
        for (const TRtfRun& r : p.Runs) c.insertText(r.Text, CharFormat(r.Format));
    }
    c.endEditBlock();
}

TRtfDocument RtfFromTextDocument(const QTextDocument& Doc)
{
    TRtfDocument out;
    // Without this test the one block of an empty document would come back as an empty paragraph.
    if (Doc.isEmpty()) return out;
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        TRtfParagraph p;
        const QTextBlockFormat f = b.blockFormat();
        p.LeftIndent = Twips(f, PropLeftIndent, f.leftMargin());
        p.FirstIndent = Twips(f, PropFirstIndent, f.textIndent());
        if (f.hasProperty(PropTabs)) {
            for (const QVariant& v : f.property(PropTabs).toList()) p.Tabs.push_back(v.toInt());
        } else {
            for (const QTextOption::Tab& t : f.tabPositions())
                p.Tabs.push_back(static_cast<int>(std::nearbyint(t.position * TwipsPerPixel)));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Add joins neighbouring fragments of equal format, so the result doesn't depend on
            // how the text is split into fragments.
            if (fr.isValid()) p.Add(fr.text(), FromCharFormat(fr.charFormat(), Doc.defaultFont()));
        }
        out.Paragraphs.push_back(std::move(p));
    }
    return out;
}

// ---------------------------------------------------------------- printing

namespace {

struct TPiece {
    QString Text;
    const TRtfFormat* Format;
};

TFont CanvasFont(const TRtfFormat& F, int DpiY)
{
    TFont f;
    // For example, 16 half points at 600 dpi are 8 * 600 / 72 = 66.67, hence a height of -67.
    f.Name = F.FontName;
    // The em height in device pixels (negative: the character height).
    f.Height = -std::max(1, static_cast<int>(std::nearbyint(F.HalfPoints / 2.0 * DpiY / 72.0)));
    f.Style = (F.Bold ? unsigned(fsBold) : 0u) | (F.Italic ? unsigned(fsItalic) : 0u) |
              (F.Underline ? unsigned(fsUnderline) : 0u);
    return f;
}

} // namespace

bool PrintRtf(TCanvas& Canvas, const TRtfDocument& Rtf, const TRect& Page, const std::function<bool()>& NewPage)
{
    const double dpiX = Canvas.LogPixelsX(), dpiY = Canvas.LogPixelsY();
    // Twips to device pixels at 1440 to the inch: 720 twips at 600 dpi are 300 pixels.
    const auto px = [dpiX](int Twips) { return static_cast<int>(std::nearbyint(Twips * dpiX / 1440.0)); };
    const int defaultTab = std::max(1, px(720));
    Canvas.SetBkMode(TRANSPARENT);
    Canvas.SetTextAlign(TA_LEFT | TA_TOP);
    int y = Page.Top;
    for (const TRtfParagraph& p : Rtf.Paragraphs) {
        // The line height: the tallest font of the paragraph.
        int height = 0;
        // A paragraph without runs still takes a line, as high as the default format's font.
        Canvas.Font = CanvasFont(p.Runs.empty() ? TRtfFormat() : p.Runs.front().Format, static_cast<int>(dpiY));
        height = Canvas.TextHeight(QStringLiteral("Ag"));
        for (const TRtfRun& r : p.Runs) {
            Canvas.Font = CanvasFont(r.Format, static_cast<int>(dpiY));
            height = std::max(height, Canvas.TextHeight(QStringLiteral("Ag")));
        }
        height = std::max(height, 1);
        const int left = Page.Left + px(p.LeftIndent);
        int x = left + px(p.FirstIndent);
        bool lineStarted = false;
        // Wrapped lines start at the left indent without the first-line indent. False means
        // NewPage refused, and each caller passes it on to end the printing.
        const auto newLine = [&]() -> bool {
            y += height;
            x = left;
            lineStarted = false;
            if (y + height > Page.Bottom) {
                if (!NewPage()) return false;
                y = Page.Top;
            }
            return true;
        };
        // At the top of a page the line is printed even if it is too tall, as a new page would
        // give it no more room.
        if (y + height > Page.Bottom && y > Page.Top) {
            if (!NewPage()) return false;
            y = Page.Top;
        }
        for (const TRtfRun& r : p.Runs) {
            // Selected again because the measuring loop above left the font of the last run.
            Canvas.Font = CanvasFont(r.Format, static_cast<int>(dpiY));
            // Words with the blank after them, and tabs on their own.
            QString word;
            const auto flush = [&]() -> bool {
                if (word.isEmpty()) return true;
                const int w = Canvas.TextWidth(word);
                // A word wraps only if something precedes it on the line. One wider than the page
                // is thus drawn past the right edge instead of asking for new lines without end.
                if (lineStarted && x + w > Page.Right && !newLine()) return false;
                Canvas.TextOut(x, y, word);
                x += w;
                lineStarted = true;
                word.clear();
                return true;
            };
            for (const QChar ch : r.Text) {
                if (ch == QLatin1Char('\t')) {
                    if (!flush()) return false;
                    const int rel = x - Page.Left;
                    int next = -1;
                    // Stops count from the page's left edge, not from the indent. The first one
                    // strictly beyond the pen is taken, which relies on ascending order.
                    for (const int t : p.Tabs)
                        if (px(t) > rel) {
                            next = px(t);
                            break;
                        }
                    // Past the last stop, tabs fall on multiples of the default: with 300 pixels,
                    // a pen at 310 goes to (1 + 1) * 300 = 600.
                    if (next < 0) next = (rel / defaultTab + 1) * defaultTab;
                    x = Page.Left + next;
                    lineStarted = true;
                    continue;
                }
                word += ch;
                if (ch == QLatin1Char(' ') && !flush()) return false;
            }
            // The rest of the run must be drawn before the next run changes the font.
            if (!flush()) return false;
        }
        // No page check here: the next paragraph makes it, so the end of the text never asks for
        // an empty page.
        y += height;
    }
    return true;
}

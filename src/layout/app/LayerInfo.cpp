/*
 * Builds a dialog with four rows, each pairing a painted sketch of pads and frame with an enlarged
 * view of one small bitmap. The bitmap is made once in the constructor and kept in Image1. The row
 * index goes to the row's paint box as its Tag, and at each paint the box calls back into the
 * dialog, which recolours the bitmap and mirrors it for that Tag. The sketches take their colours
 * at construction, while the lettering reads the dialog's own copy of the colour table.
 */
#include "layout/app/LayerInfo.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

// Takes the three colour bytes apart and drops whatever the value holds above them. Red is the
// lowest byte, so 0x0000FF becomes pure red.
QColor Colour(TColor C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }

// The lettering "R1" as a small monochrome picture.
QImage MakeLettering()
{
    QImage img(21, 15, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted and returned.
        QPainter p(&img);
        QFont f(QStringLiteral("Arial"));
        // A size in pixels, not points, keeps the letters within the 15 rows whatever the screen's
        // resolution.
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("R1"));
    }
    // The threshold turns the grey edge pixels of smoothed letters fully black or white. A
    // diffusing dither would scatter dots around them.
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// One row's sketch: the board's edge, two pads and the layer's frame.
class TSketch : public QWidget {
public:
    TSketch(QWidget* Parent, QColor Pads, bool Smd, QColor Frame) : QWidget(Parent), FPads(Pads), FSmd(Smd), FFrame(Frame)
    {
        // The coordinates in paintEvent are fixed numbers laid out for this size, so change them
        // together.
        setFixedSize(120, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(FFrame);
        p.drawRect(4, 14, 112, 12);
        for (int x : {24, 84}) {
            if (FSmd) {
                // An SMD pad fills y 10 to 13 and so rests on the frame's top edge at y 14.
                p.fillRect(x, 10, 14, 4, FPads);
            } else {
                // A through-hole pad is a ring from y 12 to 28, reaching past the frame (y 14 to
                // 26) on both sides.
                p.setPen(QPen(FPads, 2));
                p.drawEllipse(x, 12, 14, 16);
            }
        }
    }

private:
    QColor FPads;
    bool FSmd;
    QColor FFrame;
};

// Keeps a reference to the dialog, not a picture, so the dialog must exist whenever the box
// paints.
class TLetteringBox : public QWidget {
public:
    TLetteringBox(QWidget* Parent, const TLayerInfo& Info, int Tag) : QWidget(Parent), FInfo(Info), FTag(Tag)
    {
        // Twice the lettering's 21 x 15 pixels, so drawImage enlarges it by a whole factor without
        // uneven columns.
        setFixedSize(42, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(rect(), FInfo.Lettering(FTag));
    }

private:
    const TLayerInfo& FInfo;
    int FTag;
};

} // namespace

TLayerInfo::TLayerInfo(const std::array<TColor, 9>& Farben, QWidget* Parent) : QDialog(Parent), FFarben(Farben)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("LayerInfo"));
    setWindowTitle(QStringLiteral("LayerInfo"));
    Image1 = MakeLettering();
    auto* grid = new QGridLayout;
    // German and English caption of each row.
    const char* labels[4][2] = {{"K1", "C1"}, {"K2", "C2"}, {"B1", "S1"}, {"B2", "S2"}};
    // Pads, SMD, frame colour index per row.
    const int pads[4] = {4, 2, 2, 4}, frames[4] = {3, 5, 3, 5};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(Txt(labels[r][0], labels[r][1]), this), r, 0);
        grid->addWidget(new TSketch(this, Colour(Farben[static_cast<size_t>(pads[r])]), r >= 2,
                                    Colour(Farben[static_cast<size_t>(frames[r])])),
                        r, 1);
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("P_BK%1").arg(r + 1));
        // Without this the panel would not fill itself with the palette's window colour set below.
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Colour(Farben[0]));
        panel->setPalette(pal);
        auto* pl = new QVBoxLayout(panel);
        // The row index is the Tag: row 1 hands on 1 and so gets mirrored lettering in colour 5.
        auto* box = new TLetteringBox(panel, *this, r);
        box->setObjectName(QStringLiteral("PaintBox%1").arg(r + 1));
        pl->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
        P_BK[static_cast<size_t>(r)] = panel;
        PaintBox[static_cast<size_t>(r)] = box;
        grid->addWidget(panel, r, 2);
    }
    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), this), "BitBtn1");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

TColor TLayerInfo::LetteringColour(int Tag) const
{
    // Rows 1 and 3 letter in the colour of copper 1's frame, 2 and 4 in print 2's.
    return FFarben[Tag == 0 || Tag == 2 ? 3 : 5];
}

QImage TLayerInfo::Lettering(int Tag) const
{
    QImage out(Image1.size(), QImage::Format_RGB32);
    const QColor fg = Colour(LetteringColour(Tag)), bg = Colour(FFarben[0]);
    const bool mirror = Mirrored(Tag);
    for (int y = 0; y < Image1.height(); ++y)
        for (int x = 0; x < Image1.width(); ++x) {
            // Mirrored, column 0 reads column 20 of the 21, column 20 reads column 0, and the
            // middle column 10 stays.
            const int sx = mirror ? Image1.width() - 1 - x : x;
            // The test goes by the pixel's colour, not its bit, so it does not matter which bit
            // value the monochrome image uses for black.
            const bool ink = qGray(Image1.pixel(sx, y)) < 128;
            out.setPixelColor(x, y, ink ? fg : bg);
        }
    return out;
}

} // namespace mobrik

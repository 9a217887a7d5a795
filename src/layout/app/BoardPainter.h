#pragma once
// Painting the current board: the board area with its background or ground
// plane, the cut-outs and keep-out areas, the scanned template of the
// active side, the grid, the four layers with the active side on top, the
// drill holes and the rubber bands. The photo view uses the same routine
// with its own colours and layer selection. The steps also draw the board
// onto other canvases (the clipboard picture).
//
// The painter reads the document and a view description that the main
// window fills from its controls (templates, photo-view options, grid menu,
// layer buttons, scroll position). Objects are culled by their bounds
// against the canvas's clip box before anything is drawn for them. What the
// photo view changes for the duration of a paint (the colour table, font
// texts of the mirrored side) is restored before a step returns.
#include "layout/board/LayoutDocument.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>

namespace mobrik {

// One side's scanned template as the template dialog holds it.
struct TTemplateView {
    const QImage* Bitmap = nullptr;   // null or empty: none
    bool Show = false;
    int Dpi = 600;
    int OffsetX = 0;                  // 1/10 mm
    int OffsetY = 0;
    TColor Color = clLime;
};

// The photo-view window's options.
struct TPhotoOptions {
    bool Side2 = false;               // side 2 is viewed (else side 1)
    bool Bestueckung = true;          // with the component print
    bool XRay = true;                 // the other side shows through
};

// Keeps the two-colour form of a template between paints: converting a
// page-sized scan on every repaint would cost more than the board itself.
class TTwoColourCache {
public:
    const QImage& Get(const QImage& Source, TColor White, TColor Black);

private:
    qint64 FKey = -1;
    TColor FWhite = 0, FBlack = 0;
    QImage FImage;
};

// The template as a two-colour picture: its light pixels in White, its
// dark pixels in Black.
QImage TwoColourImage(const QImage& Source, TColor White, TColor Black);

struct TBoardPaintView {
    std::array<TTemplateView, 2> Vorlage;
    std::array<TTwoColourCache, 2>* TemplateCache = nullptr;
    TPhotoOptions Photo;
    bool GridVisible = true;          // "Raster sichtbar"
    int GridMarks = 4;                // every n-th grid line bold; 0 none
    std::array<bool, 4> LayerVisible{true, true, true, true};
    QPoint Scroll;                    // scroll position of the drawing area
    QSize Client{1, 1};               // its visible size
    bool OnPaintBox = true;           // the screen (the background reaches 2 pixels beyond the board)
};

class TBoardPainter {
public:
    TBoardPainter(TLayoutDocument& Doc, const TBoardPaintView& View) : Doc(Doc), View(View) {}

    // The whole board (nothing while NoRepaint is set).
    void Paint(TCanvas& C);

    void PaintBoardBackground(TCanvas& C);
    void PaintFreistanz(TCanvas& C);
    void PaintVorlage(TCanvas& C);
    void PaintGrid(TCanvas& C);
    void PaintLayers(TCanvas& C, TObjektList& List, bool OnlyMarked);
    void PaintLayerObjects(TCanvas& C, TObjektList& List, int Layer, bool OnlyMarked);
    void PaintDrillHoles(TCanvas& C, TObjektList& List, bool OnlyMarked);
    // The rubber bands of one pad, moved by (DX, DY) where they end at a
    // selected pad. With an inverting pen a band between two selected pads
    // is drawn from the later pad only, so that it is not inverted twice.
    // Which: every band, or only those that move whole (both pads
    // selected) or only those that stretch (the other pad stays).
    enum class TBands { All, Moving, Stretching };
    void PaintConnections(TCanvas& C, TObjekt& O, int DX, int DY, TBands Which = TBands::All);

    // Whether the object's bounds meet the rectangle (board units).
    static bool ObjektInRect(int Index, const TRect& R, const TObjektList& List);

    bool IsLayerVisible(int Layer) const;
    // The ground plane of the layer's side.
    bool GroundPlaneOn(int Layer) const;

private:
    bool Inside(const TObjekt& O) const;
    void UpdateClip(TCanvas& C);

    TLayoutDocument& Doc;
    const TBoardPaintView& View;
    TRect FClip;
};

} // namespace mobrik

#pragma once
// The Gerber export of one layer of the current board: copper of side 1 or
// 2 (with its ground plane when that is on), silkscreen of side 1 or 2, or
// the solder mask of side 1 or 2. One run writes one file.
//
// The export dialog edits a TGerberOptions, which lives as long as the
// program; the menu command converts the font texts, shows the dialog, asks
// for the file name and calls PlotteGerberfile.
#include "layout/board/LayoutDocument.h"
#include "layout/output/Gerber.h"

#include <QString>

#include <limits>
#include <string_view>
#include <utility>
#include <vector>

// The six layer choices of the dialog, in the order of its radio buttons.
enum class TGerberLayer { K1, B1, LStop1, K2, B2, LStop2 };

struct TGerberOptions {
    TGerberLayer Layer = TGerberLayer::K1;
    bool Spiegeln = true;        // mirror the output about the board's width
    bool Umriss = true;          // draw the board outline
    bool BohrungenFrei = false;  // punch the drill holes out of the image
    bool Koernen = false;        // ... only as small marks (centre punches)
    // Solder mask.
    bool Loetaugen = true;       // openings for through-hole pads
    double LAOffset = 0.30;      // their enlargement, mm
    bool SMDPads = true;         // openings for SMD pads
    double SMDOffset = 0.10;     // their enlargement, mm
    bool Invertieren = false;    // dark board with clear openings
};

// True for the copper and silkscreen choices, whose options are the drill
// options; false for the solder masks, whose options are the mask options.
constexpr bool GerberDrillOptions(TGerberLayer Layer)
{
    return Layer != TGerberLayer::LStop1 && Layer != TGerberLayer::LStop2;
}
// What a click on a layer radio does: choose it and preset mirroring and the
// outline (the user may change both again).
void SelectGerberLayer(TGerberOptions& O, TGerberLayer Layer);
// Punching off takes the marks off too.
void SetBohrungenFrei(TGerberOptions& O, bool On);
// Marks can be asked for only while holes are punched on a drill-options layer.
bool KoernenEnabled(const TGerberOptions& O);

// The layer title written into the file: German for language 0, English for
// 1, empty for any other language.
std::string_view GerberLayerTitle(TGerberLayer Layer, int Language);

// The board layer a choice exports: the copper layer of its side for the masks.
constexpr int GerberBoardLayer(TGerberLayer Layer)
{
    switch (Layer) {
    case TGerberLayer::K1: return lyCopper1;
    case TGerberLayer::B1: return lyPrint1;
    case TGerberLayer::K2: return lyCopper2;
    case TGerberLayer::B2: return lyPrint2;
    case TGerberLayer::LStop1: return lyCopper1;
    case TGerberLayer::LStop2: return lyCopper2;
    }
    return 0;
}

// True when the object lies on the chosen copper or silkscreen layer; false
// for every object while a solder mask is chosen.
inline bool GerberSichtbar(const TObjekt& O, TGerberLayer Layer)
{
    return GerberDrillOptions(Layer) && O.Layer == GerberBoardLayer(Layer);
}

// The coordinate lines that both passes of a ground plane write alike:
// the clear pass notes where each object's lines lie in the body, and the
// dark pass copies them from there instead of formatting every number
// again (only the pens and pad shapes differ between the passes).
struct TPassLines {
    using TRange = std::pair<std::uint64_t, std::uint64_t>;
    // No pen noted: the dark pass plots the object itself.
    static constexpr TGerberInt NoPen = std::numeric_limits<TGerberInt>::min();
    std::vector<TRange> Objekte;   // by position among the shown objects; (0, 0) none
    // By the same position: for an object that the dark pass draws as the
    // noted lines with one pen (lines, tracks, areas, rings), that pen;
    // NoPen for every other.
    std::vector<TGerberInt> DarkPens;
    std::vector<TRange> Strokes;   // the glyph strokes of layout texts, in plotting order
    std::size_t NextStroke = 0;
    bool Replay = false;           // the dark pass
};

// The plotters of one pass over the chosen layer. In the inverted pass (the
// clear pass of a ground plane) every object is enlarged by its clearance.
struct TLayoutPlotter {
    TGerberFile& G;
    const TLayoutDocument& Doc;
    bool Inverted = false;
    // Stands in for a ring with its middle radius as outer radius, so that
    // the ring's own point rule gives the ends and the ring stays untouched.
    TObjekt Mid{};
    // Set for the two passes of a ground plane, with the position of the
    // object being plotted and whether a glyph stroke is.
    TPassLines* Lines = nullptr;
    std::size_t At = 0;
    bool Stroke = false;

    // Output y: the board spans y from -BoardHeight to 0.
    TGerberInt OutY(TGerberInt Y) const { return static_cast<TGerberInt>(Doc.BoardHeight) + Y; }
    TGerberInt Enlarged(TGerberInt V, TGerberInt Clearance) const { return Inverted ? V + Clearance : V; }

    void PlotteLinie(const TObjekt& O);
    void PlottePad(const TObjekt& O);
    void PlotteFlaeche(const TObjekt& O);
    void PlotteRing(const TObjekt& O);
    void PlotteLeiterbahn(const TObjekt& O);
    void PlotteSMD(const TObjekt& O);

    // The dark pass: writes the lines the clear pass noted here; true when
    // it did.
    bool Repeat();
    // True when a track or area writes no lines: it has no points. The dark
    // pass knows that from the clear pass's note, without reading the list.
    bool NoLines(const TObjektPoints* Points) const;
    // The clear pass: notes the lines written since From, and the pen the
    // dark pass draws them with when that is all it does.
    void Note(std::uint64_t From, TGerberInt DarkPen = TPassLines::NoPen);
};

// Every object of the current board's list, in list order, that lies on the
// chosen layer.
void PlotteLayout(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& O, bool Inverted);
// The punched-holes part: a clear flash on every through-hole pad.
void GerberFreistanzen(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& O);
// The solder-mask image of side 1 or 2.
void GerberLoetstopMaske(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& O);

// Writes the chosen layer of the document's current board to FileName. A
// file that cannot be created or written is reported to the user (title
// "Mobrik") and any earlier file of that name stays as it was; the result
// tells whether the file was written.
bool PlotteGerberfile(const TLayoutDocument& Doc, const TGerberOptions& O, const QString& FileName, int Language);

// The message for a failed export, by language (German for 0, English else).
QString GerberFailureText(const QString& FileName, TGerberFile::TFailure Failure, const QString& Detail,
                          int Language);

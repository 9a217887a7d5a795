#pragma once
// The photoplot writer: one Gerber RS-274X file (extended Gerber, apertures
// defined in the file) for one layer image of a board.
//
// The apertures are only known once everything is drawn, so the drawing
// goes into a body first: held in memory, and beyond BodyMemory bytes in a
// private temporary file of its own, made only then (never a fixed name in
// the working folder, so two exports cannot mix). Close puts the header and
// one definition per aperture in front of it and commits the output
// atomically. Coordinates and sizes are board units (1/100 mm) written as
// they are: the header declares millimetres with two decimals. The caller
// turns board y into non-negative output y before calling.
//
// Coordinates are taken as 64-bit values: the callers add clearances and
// offsets to values read from files, and none of that may overflow.
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using TGerberInt = std::int64_t;

struct TGerberPoint {
    TGerberInt X = 0;
    TGerberInt Y = 0;
    friend constexpr bool operator==(const TGerberPoint&, const TGerberPoint&) = default;
};

// Aperture kinds.
enum : std::uint8_t {
    bkPen = 0,         // round drawing aperture
    bkRoundFlash = 1,  // round flash
    bkRectFlash = 3,   // rectangular flash
};

// One aperture. Only an exact match of kind and all four sizes is reused.
struct TBlende {
    std::uint8_t Kind = bkPen;
    int DCode = 0;
    TGerberInt Size1 = 0;   // round flash: the drill radius, matched but never written
    TGerberInt Size2 = 0;   // pen: diameter; round flash: outer radius
    TGerberInt Size3 = 0;   // rectangle flash: half width
    TGerberInt Size4 = 0;   // rectangle flash: half height
};

class TGerberFile {
public:
    // What went wrong, for the message the caller shows.
    enum TFailure { gfNone, gfCreateOutput, gfCreateBody, gfWrite, gfCommit };

    TGerberFile();
    ~TGerberFile();
    TGerberFile(const TGerberFile&) = delete;
    TGerberFile& operator=(const TGerberFile&) = delete;

    QString Path = QStringLiteral("GERBER.GBR");
    // How much of the body is held in memory before it moves to the body file.
    std::size_t BodyMemory = std::size_t(32) << 20;
    bool Mirror = false;         // while set, every x written is MirrorAxis - x
    TGerberInt MirrorAxis = 0;

    // Creates the output (through an atomic save), starts the header and
    // writes "%LPD*%". False when the output cannot be created; the caller
    // then draws nothing. A body file that cannot be created when the body
    // outgrows memory makes Close fail (gfCreateBody).
    bool Open(std::string_view Title);

    void MoveTo(TGerberInt X, TGerberInt Y) { Coord(X, Y, "D02*\r\n"); }
    void LineTo(TGerberInt X, TGerberInt Y) { Coord(X, Y, "D01*\r\n"); }
    void Flash();
    void BeginRegion();
    void EndRegion();
    void ClearPolarity();
    void DarkPolarity();
    // Starts the punched-holes part of the image.
    void BeginFreistanzen();

    TGerberInt Penwidth() const { return FPenwidth; }
    // Finds or creates the pen of this diameter and selects it (a selection
    // line every time, also when it is already the selected one).
    void SetPenwidth(TGerberInt D)
    {
        // Pens come in a handful of widths, one set per track: the slot of
        // the width finds nearly every one without a call.
        const std::int32_t at = FPenSlots[static_cast<std::uint64_t>(D) % FPenSlots.size()];
        if (at < 0 || FBlenden[static_cast<std::size_t>(at)].Size2 != D) return SetPenwidthFound(D);
        FLast = at;
        FPenwidth = D;
        SelectAt(at);
    }
    void FlashRound(TGerberInt R1, TGerberInt R2);
    void FlashRect(TGerberInt HalfWidth, TGerberInt HalfHeight);
    // Pad shapes as filled regions; the pen is set back afterwards.
    void Octagon(TGerberPoint Centre, TGerberInt HalfWidth, TGerberInt HalfHeight);
    void RoundRect(TGerberPoint Centre, TGerberInt HalfWidth, TGerberInt HalfHeight);
    // Counter-clockwise arc about Centre from Start to End with the current
    // pen; equal ends give a full circle. The radius is not used.
    void Arc(TGerberPoint Centre, TGerberPoint Start, TGerberPoint End, TGerberInt Radius = 0);

    void SelectBlende(const TBlende& B);
    const TBlende* FindBlende(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3, TGerberInt S4) const;
    // Appends one definition line per aperture, in creation order, to the
    // header (Close does this).
    void WriteBlenden();
    const std::vector<TBlende>& Blenden() const { return FBlenden; }

    // Ends the body, writes header, definitions and body to the output and
    // commits it. False when anything could not be written: the output is
    // then discarded and an earlier file of that name stays as it was.
    bool Close();

    // Where the body stands: the bytes written to it so far.
    std::uint64_t BodyPosition() const { return FSpilledBytes + FLen; }
    // Writes once more the body bytes from From to To, positions of bytes
    // written earlier, while the body still holds them in memory and has
    // room for them; false (and nothing written) otherwise.
    // True when a pen selection and then RepeatBody(From, To) would write
    // the bytes again: a non-empty range still in memory, and room for both.
    bool CanRepeat(std::uint64_t From, std::uint64_t To) const
    {
        return From >= FSpilledBytes && From < To && To <= BodyPosition() &&
               FCap - FLen >= static_cast<std::size_t>(To - From) + LineRoom + sizeof(TSelectLine::Text);
    }
    bool RepeatBody(std::uint64_t From, std::uint64_t To)
    {
        if (From < FSpilledBytes || From > To || To > BodyPosition()) return false;
        const auto count = static_cast<std::size_t>(To - From);
        if (FCap - FLen < count + LineRoom) return false;
        std::memcpy(FBuf.get() + FLen, FBuf.get() + (From - FSpilledBytes), count);
        FLen += count;
        if (FCap - FLen < LineRoom) MakeRoom();
        return true;
    }

    TFailure Failure() const { return FFailure; }
    // The system's words for the failure, when it gave any.
    QString FailureDetail() const { return FFailureDetail; }

private:
    // The aperture's position in FBlenden, made when there is none.
    std::int32_t FindOrCreate(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3, TGerberInt S4);
    std::int32_t FindOrCreateHashed(std::uint8_t Kind, TGerberInt S1, TGerberInt S2, TGerberInt S3, TGerberInt S4);
    // Writes the selection line of the aperture at that position.
    void SelectAt(std::int32_t At)
    {
        const TSelectLine& line = FSelectLines[static_cast<std::size_t>(At)];
        std::memcpy(FBuf.get() + FLen, line.Text, sizeof line.Text);
        FLen += line.Length;
        if (FCap - FLen < LineRoom) MakeRoom();
    }
    // SetPenwidth when the width's slot does not hold the pen.
    void SetPenwidthFound(TGerberInt D);
    TGerberInt OutX(TGerberInt X) const { return Mirror ? MirrorAxis - X : X; }
    // Every line starts with at least LineRoom bytes free in the buffer, far
    // more than any line takes.
    static constexpr std::size_t LineRoom = 1024;
    void Put(std::string_view S);
    void PutInt(TGerberInt V);
    void EndLine();
    void Line(std::string_view S);
    // A coordinate line; Tail is the operation code with its CR LF.
    void Coord(TGerberInt X, TGerberInt Y, const char (&Tail)[7]);
    void MakeRoom();
    bool CreateBody();
    void SpillBody();
    bool CopyBody();
    void Fail(TFailure F, const QString& Detail);

    std::unique_ptr<QSaveFile> FOut;
    std::unique_ptr<QTemporaryFile> FBody;
    std::unique_ptr<char[]> FBuf;                // body bytes not in the body file
    std::size_t FCap = 0;
    std::size_t FLen = 0;
    bool FSpilled = false;                       // the body file holds the start of the body
    std::uint64_t FSpilledBytes = 0;             // how many of them
    std::string FHeader;                         // the lines before the body, CR LF included
    std::vector<TBlende> FBlenden;               // creation order
    // Open-addressed index into FBlenden (-1 free), a power of two in size
    // and at most half full.
    std::vector<std::int32_t> FIndex;
    std::int32_t FLast = -1;                     // the last aperture asked for: pens repeat
    std::array<std::int32_t, 64> FPenSlots{};    // a pen per width, by width (-1 none)
    // "G54D<code>*" with CR LF of each aperture, in creation order.
    struct TSelectLine {
        char Text[23];
        std::uint8_t Length;
    };
    std::vector<TSelectLine> FSelectLines;
    int FNextDCode = 10;
    TGerberInt FPenwidth = 0;
    bool FOpen = false;
    TFailure FFailure = gfNone;
    QString FFailureDetail;
};

// Appends V / 100 with exactly two decimals and "." whatever the locale
// ("0.05", "-1.25"); integer arithmetic only.
void AppendHundredths(std::string& Out, TGerberInt V);

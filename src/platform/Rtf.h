#pragma once
// Rich text as the programs keep lists (the parts list): paragraphs of runs
// with a font, a size and bold, italic and underline, each paragraph with
// its tab stops and indents. WriteRtf writes it as RTF in code page 1252;
// ReadRtf reads RTF from any program into it and treats the bytes as
// hostile: nesting, size and counts are bounded, a "\bin" may not reach
// beyond the end, pictures, objects and destinations it does not know are
// skipped, and a file that is cut short or malformed is refused whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TRtfFormat {
    QString FontName = QStringLiteral("Arial");
    int HalfPoints = 16;   // font size in half points (8 pt)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend bool operator==(const TRtfFormat&, const TRtfFormat&) = default;
};

struct TRtfRun {
    QString Text;   // a tab character stands for a tab
    TRtfFormat Format;
    friend bool operator==(const TRtfRun&, const TRtfRun&) = default;
};

// Lengths in twips (1/20 point). Every line starts at LeftIndent, the
// first at LeftIndent + FirstIndent (negative: the later lines hang).
struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    int LeftIndent = 0;
    int FirstIndent = 0;
    std::vector<int> Tabs;   // tab stops from the left margin, ascending
    QString Text() const;
    // Appends Text in Format (joined to the last run when its format is
    // the same).
    void Add(const QString& Text, const TRtfFormat& Format);
    friend bool operator==(const TRtfParagraph&, const TRtfParagraph&) = default;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;
    QStringList Lines() const;
    friend bool operator==(const TRtfDocument&, const TRtfDocument&) = default;
};

// The document as RTF: one font table of the fonts used, each paragraph
// with its own tabs and indents and each run with its full format, so
// that no paragraph depends on the one before. Characters of code page
// 1252 beyond ASCII are written as \'xx, others as \uN with "?" for
// readers without Unicode. A last paragraph with text has no \par (it
// would read as a further empty paragraph).
QByteArray WriteRtf(const TRtfDocument& Doc);

// What the reader accepts at most.
struct TRtfLimits {
    qsizetype MaxBytes = 16 * 1024 * 1024;
    int MaxDepth = 100;            // groups inside groups
    int MaxParagraphs = 200000;
    int MaxRuns = 400000;          // runs of all paragraphs together
    int MaxTabs = 64;              // tab stops per paragraph; more are ignored
    int MaxFonts = 4096;           // font table entries; more are ignored
};

enum class TRtfError {
    None,
    NotRtf,          // does not start with {\rtf
    TooLarge,        // more bytes, paragraphs or runs than the limits allow
    TooDeep,         // groups nested deeper than the limit
    Truncated,       // ends inside a group, a control word or a \bin
    Malformed,       // a brace closes nothing, a bad \' or an over-long control word
};

// Reads Bytes into Doc (replaced only on success). Character formats and
// paragraph formats follow the groups; tabs, indents, \par, \line, \tab,
// \cell and \row, \' in code page 1252, \u with its \uc fallback and the
// usual special characters are honoured; everything else is skipped.
TRtfError ReadRtf(const QByteArray& Bytes, TRtfDocument& Doc, const TRtfLimits& Limits = TRtfLimits());

// The reason in the user's language (0 German, 1 English, 2 French).
QString RtfErrorText(TRtfError Error, int Language);

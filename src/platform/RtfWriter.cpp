// The RTF writer and the plain accessors of the rich-text model.
#include "platform/Rtf.h"

#include "platform/Codec1252.h"

#include <algorithm>

QString TRtfParagraph::Text() const
{
    QString s;
    for (const TRtfRun& r : Runs) s += r.Text;
    return s;
}

void TRtfParagraph::Add(const QString& Text, const TRtfFormat& Format)
{
    if (Text.isEmpty()) return;
    if (!Runs.empty() && Runs.back().Format == Format) {
        Runs.back().Text += Text;
        return;
    }
    Runs.push_back({Text, Format});
}

QStringList TRtfDocument::Lines() const
{
    QStringList l;
    l.reserve(static_cast<qsizetype>(Paragraphs.size()));
    for (const TRtfParagraph& p : Paragraphs) l.push_back(p.Text());
    return l;
}

namespace {

void AppendNumber(QByteArray& Out, const char* Word, int N)
{
    Out += Word;
    Out += QByteArray::number(N);
}

// Font names go into the table as code page bytes; the characters that
// end or open an entry are left out.
QByteArray FontTableName(const QString& Name)
{
    QByteArray b;
    for (const char c : QStringToAnsi(Name))
        if (c != ';' && c != '{' && c != '}' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) b += c;
    return b.isEmpty() ? QByteArrayLiteral("Arial") : b;
}

void AppendText(QByteArray& Out, const QString& Text)
{
    static const char Hex[] = "0123456789abcdef";
    for (const QChar q : Text) {
        const char16_t u = q.unicode();
        if (u == '\t') {
            Out += "\\tab ";
        } else if (u == '\\' || u == '{' || u == '}') {
            Out += '\\';
            Out += static_cast<char>(u);
        } else if (u < 0x20) {
            // Other control characters have no place in a line.
        } else if (u < 0x80) {
            Out += static_cast<char>(u);
        } else {
            const unsigned char b = UnicodeToAnsiChar(u);
            if (b != '?' && AnsiCharToUnicode(b) == u) {
                Out += "\\'";
                Out += Hex[b >> 4];
                Out += Hex[b & 15];
            } else {
                // \u takes a signed 16-bit number; "?" is what a reader
                // without Unicode shows.
                Out += "\\u";
                Out += QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u)));
                Out += '?';
            }
        }
    }
}

} // namespace

QByteArray WriteRtf(const TRtfDocument& Doc)
{
    QStringList fonts;
    for (const TRtfParagraph& p : Doc.Paragraphs)
        for (const TRtfRun& r : p.Runs)
            if (!fonts.contains(r.Format.FontName)) fonts.push_back(r.Format.FontName);
    if (fonts.isEmpty()) fonts.push_back(QStringLiteral("Arial"));

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "{\\f", static_cast<int>(i));
        out += "\\fnil\\fcharset0 ";
        out += FontTableName(fonts[i]);
        out += ";}";
    }
    out += "}\r\n";
    for (size_t n = 0; n < Doc.Paragraphs.size(); ++n) {
        const TRtfParagraph& p = Doc.Paragraphs[n];
        out += "\\pard";
        if (p.LeftIndent) AppendNumber(out, "\\li", p.LeftIndent);
        if (p.FirstIndent) AppendNumber(out, "\\fi", p.FirstIndent);
        for (const int t : p.Tabs) AppendNumber(out, "\\tx", t);
        for (const TRtfRun& r : p.Runs) {
            AppendNumber(out, "\\plain\\f", static_cast<int>(fonts.indexOf(r.Format.FontName)));
            AppendNumber(out, "\\fs", std::max(1, r.Format.HalfPoints));
            if (r.Format.Bold) out += "\\b";
            if (r.Format.Italic) out += "\\i";
            if (r.Format.Underline) out += "\\ul";
            out += ' ';
            AppendText(out, r.Text);
        }
        // A last paragraph with text needs no \par: it would read as one
        // more, empty paragraph. An empty one needs it to be read at all.
        if (n + 1 < Doc.Paragraphs.size() || p.Runs.empty()) out += "\\par";
        out += "\r\n";
    }
    out += "}";
    return out;
}

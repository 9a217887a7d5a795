// RTF files opened in the parts list window.
#include "FuzzTargets.h"

#include "platform/Rtf.h"
#include "platform/RtfDocument.h"

#include <QTextDocument>

std::string FuzzRtf(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    TRtfDocument doc;
    doc.Paragraphs.resize(1);
    const TRtfDocument before = doc;
    if (ReadRtf(bytes, doc) != TRtfError::None) return doc == before ? std::string() : "a refused file changed the list";
    // What we write of it reads back as itself (after the one writing that
    // drops what the format cannot carry, such as braces in font names).
    TRtfDocument once;
    if (ReadRtf(WriteRtf(doc), once) != TRtfError::None) return "our writing of an accepted file does not read";
    TRtfDocument twice;
    if (ReadRtf(WriteRtf(once), twice) != TRtfError::None || twice != once)
        return "our writing does not read back as itself";
    // The window shows the same lines.
    QTextDocument shown;
    RtfToTextDocument(once, shown);
    // (A window cannot tell one empty line from none.)
    const bool oneEmpty = once.Paragraphs.size() == 1 && once.Paragraphs[0].Runs.empty();
    if (!oneEmpty && RtfFromTextDocument(shown).Lines() != once.Lines()) return "the window shows other lines";
    return {};
}

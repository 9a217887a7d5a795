/*
 * Turns sixteen colour slots into lines of text and back, and loads and saves that text as a file.
 * Loading changes only the slots whose lines parse, so the caller fills the array beforehand, for
 * instance from DefaultCustomColors.
 */
#include "shared/CustomColors.h"

#include "platform/FileLoad.h"
#include "platform/Streams.h"

namespace {
// Sixteen lines of 15 bytes fit many times over; what lies beyond this
// cannot be part of a colour list the program wrote.
constexpr qint64 kReadLimit = 64 * 1024;
} // namespace

TCustomColors DefaultCustomColors()
{
    TCustomColors c;
    c.fill(0xFFFFFF);
    return c;
}

QByteArray CustomColorsText(const TCustomColors& Colors)
{
    QByteArray out;
    for (int i = 0; i < 16; ++i) {
        out += "Color";
        out += static_cast<char>('A' + i);
        out += '=';
        // Only the low 24 bits are written, padded to six digits: 0xFF becomes 0000FF.
        out += QByteArray::number(static_cast<unsigned>(Colors[i]) & 0xFFFFFFu, 16).toUpper().rightJustified(6, '0');
        out += "\r\n";
    }
    return out;
}

int ParseCustomColors(const QByteArray& Text, TCustomColors& Colors)
{
    int taken = 0;
    qsizetype pos = 0;
    // Accepted lines are counted, not slots: a second line for the same letter overwrites the
    // first and uses up one of the sixteen.
    while (pos < Text.size() && taken < 16) {
        qsizetype end = Text.indexOf('\n', pos);
        if (end < 0) end = Text.size();
        const QByteArray line = Text.mid(pos, end - pos).trimmed();
        pos = end + 1;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = line.left(eq).trimmed().toUpper();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key.size() != 6 || !key.startsWith("COLOR")) continue;
        const int slot = key[5] - 'A';
        if (slot < 0 || slot >= 16) continue;
        // Eight digits are let through for leading zeros, as in 00FFFFFF; the range test below
        // refuses larger values.
        if (value.isEmpty() || value.size() > 8) continue;
        bool ok = false;
        const uint v = value.toUInt(&ok, 16);
        if (!ok || v > 0xFFFFFFu) continue;
        Colors[slot] = static_cast<TColor>(v);
        ++taken;
    }
    return taken;
}

void LoadCustomColors(const QString& FileName, TCustomColors& Colors)
{
    QByteArray bytes;
    if (ReadFileHead(FileName, kReadLimit, bytes)) ParseCustomColors(bytes, Colors);
}

bool SaveCustomColors(const QString& FileName, const TCustomColors& Colors)
{
    return SaveBytesAtomically(FileName, CustomColorsText(Colors));
}

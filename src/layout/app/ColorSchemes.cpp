#include "layout/app/ColorSchemes.h"

#include "layout/board/LayoutDocument.h"
#include "platform/FileLoad.h"
#include "platform/ProgramFiles.h"

#include <QtEndian>

namespace mobrik {

QString SchemeFileName(int Scheme) { return QStringLiteral("C_USER%1.DAT").arg(Scheme); }

bool ReadSchemeBytes(const QByteArray& Bytes, TFarbTabelle& Colours)
{
    if (Bytes.size() != SchemeFileSize) return false;
    for (size_t i = 0; i < Colours.size(); ++i) {
        const std::int32_t v = qFromLittleEndian<std::int32_t>(Bytes.constData() + 4 * i);
        Colours[i] = v < 0 ? 0 : v;
    }
    return true;
}

QByteArray SchemeBytes(const TFarbTabelle& Colours)
{
    QByteArray b(SchemeFileSize, '\0');
    for (size_t i = 0; i < Colours.size(); ++i) qToLittleEndian<std::int32_t>(Colours[i], b.data() + 4 * i);
    return b;
}

void LoadColorSchemes(TFarbschemata& Schemes)
{
    Schemes[0] = StandardFarben;
    for (int n = 1; n <= 3; ++n) {
        const QString path = FindDataFile(SchemeFileName(n));
        if (path.isEmpty()) continue;
        // A scheme file is exactly its nine colours; a longer file, or a
        // pipe that goes on, is no scheme and is read no further.
        QByteArray bytes;
        if (LoadWholeFile(path, SchemeFileSize, bytes) != TFileLoad::Read || bytes.size() != SchemeFileSize) continue;
        TFarbTabelle t{};
        if (ReadSchemeBytes(bytes, t)) Schemes[static_cast<size_t>(n)] = t;
    }
}

} // namespace mobrik

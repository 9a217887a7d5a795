#include "layout/app/ColorSchemes.h"

#include "layout/board/LayoutDocument.h"
#include "platform/ProgramFiles.h"

#include <QFile>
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
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() != SchemeFileSize) continue;
        TFarbTabelle t{};
        if (ReadSchemeBytes(f.readAll(), t)) Schemes[static_cast<size_t>(n)] = t;
    }
}

} // namespace mobrik

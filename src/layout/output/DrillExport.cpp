#include "layout/output/DrillExport.h"

#include "layout/board/ObjektGeometry.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "platform/Streams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

std::vector<TDrillHole> DrillHoles(const TLayoutDocument& Doc, bool Side2)
{
    std::vector<TDrillHole> holes;
    if (!Doc.Objekte) return holes;
    // A twin pair shares its centre and drill, so one lookup of what is
    // already listed covers it (and any pad stacked on another by hand).
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> seen;
    for (const auto& o : *Doc.Objekte) {
        if (o->Kind != okPad) continue;
        TPadData d;
        ObjektGetPadData(*o, d);
        if (d.DrillRadius <= 0) continue;
        TDrillHole h;
        h.X = Side2 ? std::int64_t{Doc.BoardWidth} - d.X : std::int64_t{d.X};
        h.Y = std::int64_t{d.Y} + Doc.BoardHeight;
        h.Diameter = 2 * std::int64_t{d.DrillRadius};
        if (seen.emplace(h.X, h.Y, h.Diameter).second) holes.push_back(h);
    }
    return holes;
}

namespace {

// Board units (1/100 mm) in the file's last digit.
std::int64_t FileUnits(std::int64_t Units, const TDrillOptions& O)
{
    if (!O.Inch) return O.Decimals3 ? Units * 10 : Units;
    // 2540 units to the inch.
    const double inches = static_cast<double>(Units) / 2540.0;
    return Round64(inches * (O.Decimals3 ? 1000.0 : 100.0));
}

QByteArray Fixed(std::int64_t Units, int Decimals)
{
    // Diameters in the tool table carry their decimal point.
    return QByteArray::number(static_cast<double>(Units) / std::pow(10.0, Decimals), 'f', Decimals);
}

} // namespace

QByteArray ExcellonNumber(std::int64_t Units, const TDrillOptions& O)
{
    const std::int64_t v = FileUnits(Units, O);
    const int width = O.Decimals3 ? 6 : 5;
    QByteArray digits = QByteArray::number(static_cast<qint64>(v < 0 ? -v : v));
    // Without leading zeros the number is already as short as it gets; the
    // trailing digits stay, as the reader counts the decimals from the right.
    if (!O.RemoveLeadingZeros) digits = digits.rightJustified(width, '0');
    return v < 0 ? "-" + digits : digits;
}

QByteArray ExcellonText(const std::vector<TDrillHole>& Holes, const TDrillOptions& O)
{
    std::vector<std::int64_t> sizes;
    for (const auto& h : Holes) sizes.push_back(h.Diameter);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

    QByteArray out;
    out += "M48\n";
    out += O.Decimals3 ? ";FILE_FORMAT=3:3\n" : ";FILE_FORMAT=3:2\n";
    out += O.Inch ? "INCH" : "METRIC";
    out += O.RemoveLeadingZeros ? ",TZ\n" : ",LZ\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Tool sizes in the file's unit with a decimal point: mm to the
        // micrometre, inches to a tenth of a mil.
        const QByteArray size = O.Inch ? Fixed(Round64(static_cast<double>(sizes[i]) / 0.254), 4)
                                       : Fixed(sizes[i] * 10, 3);
        out += "T" + QByteArray::number(static_cast<int>(i + 1)) + "C" + size + "\n";
    }
    out += "%\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        out += "T" + QByteArray::number(static_cast<int>(i + 1)) + "\n";
        for (const auto& h : Holes)
            if (h.Diameter == sizes[i]) out += "X" + ExcellonNumber(h.X, O) + "Y" + ExcellonNumber(h.Y, O) + "\n";
    }
    out += "M30\n";
    return out;
}

QString DrillFailureText(const QString& FileName, const QString& Detail, int Language)
{
    const QString d = Detail.isEmpty() ? QString() : QStringLiteral("\r(") + Detail + QLatin1Char(')');
    return Language == 0 ? QStringLiteral("Die Bohrdatei\r%1\rwurde nicht geschrieben.%2\rEine ältere Datei dieses "
                                          "Namens bleibt unverändert.")
                               .arg(FileName, d)
                         : QStringLiteral("The drill file\r%1\rwas not written.%2\rAn earlier file of that name is "
                                          "left unchanged.")
                               .arg(FileName, d);
}

bool WriteDrillFile(const TLayoutDocument& Doc, const TDrillOptions& O, const QString& FileName, int Language)
{
    QString error;
    if (!SaveBytesAtomically(FileName, ExcellonText(DrillHoles(Doc, O.Side2), O), &error)) {
        TMessageService::Show(DrillFailureText(FileName, error, Language), QStringLiteral("Mobrik"), mtError, mbOK);
        return false;
    }
    return true;
}

#include "shared/widgets/InterfaceFont.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QWidget>

#include <cmath>

TInterfaceFont InterfaceFontOf(const QFont& Font)
{
    TInterfaceFont f;
    // The family asked for may be an alias ("Sans Serif") that fontconfig
    // resolves; the raw font is the face the text engine loaded.
    f.Family = QRawFont::fromFont(Font).familyName();
    // Judged by the widths the windows lay their texts out with, not by a
    // flag of the font database (an alias family carries none of its own).
    const QFontMetricsF metrics(Font);
    const qreal narrow = metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii"));
    const qreal wide = metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM"));
    f.Fixed = wide > 0 && std::abs(wide - narrow) < wide * 0.01;
    return f;
}

void ReportInterfaceFont(const QWidget& Window)
{
    const QString path = qEnvironmentVariable("TM_INTERFACE_FONT_REPORT");
    if (path.isEmpty()) return;
    const TInterfaceFont f = InterfaceFontOf(Window.font());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    out.write((f.Family + QLatin1Char('\t') + QLatin1String(f.Fixed ? "fixed" : "proportional") + QLatin1Char('\n'))
                  .toUtf8());
}

/*
 * Checks the one-line report on a window's font: the face name, a tab, then "fixed" or
 * "proportional". ReportInterfaceFont writes it to the file named by TM_INTERFACE_FONT_REPORT and
 * writes nothing while that variable is unset.
 */
#include "shared/widgets/InterfaceFont.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// The report names the face a window's texts are drawn in and tells a
// monospaced one from a proportional one by the widths of its letters.
TEST(InterfaceFont, ReportsTheFaceAndWhetherItIsMonospaced)
{
    // The result is -1 when a font cannot be loaded. Loading it from the test data makes the
    // proportional case independent of the installed fonts.
    ASSERT_GE(QFontDatabase::addApplicationFont(TestDataPath(QStringLiteral("LiberationSans-Regular.ttf"))), 0);
    const bool mono = QFontDatabase::families().contains(QStringLiteral("Liberation Mono"));
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("font.txt"));
    struct TCase {
        const char* Family;
        const char* Line;
    };
    for (const TCase c : {TCase{"Liberation Sans", "Liberation Sans\tproportional\n"},
                          TCase{"Liberation Mono", "Liberation Mono\tfixed\n"}}) {
        SCOPED_TRACE(c.Family);
        if (!mono && QLatin1String(c.Family) == QLatin1String("Liberation Mono")) continue;
        QWidget window;
        window.setFont(QFont(QString::fromLatin1(c.Family), 9));
        // If Qt substituted another face, the report would describe the wrong font, so the test
        // stops here.
        ASSERT_EQ(InterfaceFontOf(window.font()).Family, QString::fromLatin1(c.Family));

        unsetenv("TM_INTERFACE_FONT_REPORT");
        ReportInterfaceFont(window);
        EXPECT_FALSE(QFile::exists(report));
        setenv("TM_INTERFACE_FONT_REPORT", report.toLocal8Bit().constData(), 1);
        ReportInterfaceFont(window);
        unsetenv("TM_INTERFACE_FONT_REPORT");
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.Line));
        f.close();
        // The next round again expects no report before the variable is set.
        f.remove();
    }
    if (!mono) GTEST_SKIP() << "Liberation Mono is not installed (fonts-liberation2)";
}

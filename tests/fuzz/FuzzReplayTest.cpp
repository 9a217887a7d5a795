// Every seed of the fuzz corpus and every input a fuzzer once failed on,
// run through the same checks as the fuzz targets.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

QStringList FilesIn(const QString& Folder)
{
    QStringList out;
    const QDir dir(Folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) out << dir.filePath(name);
    return out;
}

} // namespace

TEST_P(FuzzReplay, SeedsAndFindingsKeepEveryProperty)
{
    FuzzInit();
    const TFuzzTarget* target = FindFuzzTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const QString name = QString::fromStdString(GetParam());
    const QStringList seeds = FilesIn(QStringLiteral(TM_SOURCE_DIR "/fuzz/corpus/") + name);
    EXPECT_FALSE(seeds.isEmpty()) << "no seed corpus";
    const QStringList findings = FilesIn(QStringLiteral(TM_SOURCE_DIR "/tests/data/fuzz/") + name);
    for (const QString& path : seeds + findings) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(target->Run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
                  "")
            << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values("layout_project", "layout_macro", "element_list", "bmp", "jpeg",
                                           "ini_file", "language_file", "schematic_document", "schematic_sheet",
                                           "schematic_form", "schematic_library", "library_name", "layout_settings",
                                           "schematic_settings", "custom_colors", "schematic_paste", "update_listing",
                                           "update_manifest", "rtf", "help_map", "shipped_list"),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

// Every seed of the fuzz corpus and every input a fuzzer once failed on,
// run through the same checks as the fuzz targets.
#include "FuzzTargets.h"

#include "schematic/objects/ElementList.h"
#include "schematic/sheet/DocumentFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

QStringList FilesIn(const QString& Folder)
{
    QStringList out;
    const QDir dir(Folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) out << dir.filePath(name);
    return out;
}

void ReadWhole(const QByteArray& B, TContainerRead Mode)
{
    TMemoryStream s(B);
    EXPECT_NO_THROW(ReadContainer(s, Mode, TUserVariables()));
    EXPECT_EQ(s.Remaining(), 0);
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

// The seeds and findings of the schematic file and clipboard readers are
// files and lists the programs write or once wrote, of every version they
// read: each reads to its last byte. (The element_list target's inputs are
// lists inside a longer stream, read as any version.)
TEST(FuzzReplay, SchematicSeedsAndFindingsReadWhole)
{
    FuzzInit();
    const std::pair<const char*, std::function<void(const QByteArray&)>> readers[] = {
        {"schematic_document", [](const QByteArray& B) { ReadWhole(B, TContainerRead::Document); }},
        {"schematic_sheet", [](const QByteArray& B) { ReadWhole(B, TContainerRead::AppendSheets); }},
        {"schematic_library", [](const QByteArray& B) { ReadWhole(B, TContainerRead::LibraryPage); }},
        {"schematic_form",
         [](const QByteArray& B) {
             TMemoryStream s(B);
             EXPECT_NO_THROW(ReadFormSheet(s, TUserVariables(), {}, {}));
         }},
        {"schematic_paste",
         [](const QByteArray& B) {
             TSheet sheet;
             EXPECT_TRUE(sheet.AppendPastedList(B));
         }},
    };
    for (const auto& [name, read] : readers) {
        const QString target = QString::fromLatin1(name);
        for (const QString& path : FilesIn(QStringLiteral(TM_SOURCE_DIR "/fuzz/corpus/") + target) +
                                       FilesIn(QStringLiteral(TM_SOURCE_DIR "/tests/data/fuzz/") + target)) {
            SCOPED_TRACE(path.toStdString());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            read(f.readAll());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values("layout_project", "layout_macro", "element_list", "bmp", "jpeg",
                                           "ini_file", "language_file", "schematic_document", "schematic_sheet",
                                           "schematic_form", "schematic_library", "library_name", "layout_settings",
                                           "schematic_settings", "custom_colors", "schematic_paste", "update_listing",
                                           "update_manifest", "rtf", "help_map", "shipped_list"),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

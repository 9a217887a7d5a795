/*
 * Holds the table of fuzz targets, the lookup by name, the start-up they share and a helper that
 * words a difference between two byte arrays. The fuzz program and the seed maker both call
 * FuzzInit before running a target, so that they measure texts and answer messages alike.
 */
#include "FuzzTargets.h"

#include "platform/FontService.h"
#include "platform/Messages.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

const std::vector<TFuzzTarget>& FuzzTargets()
{
    static const std::vector<TFuzzTarget> targets = {
        {"layout_project", FuzzLayoutProject}, {"layout_macro", FuzzLayoutMacro},
        {"element_list", FuzzElementList},     {"bmp", FuzzBmp},
        {"jpeg", FuzzJpeg},                    {"ini_file", FuzzIniFile},
        {"language_file", FuzzLanguageFile},   {"schematic_document", FuzzSchematicDocument},
        {"schematic_sheet", FuzzSchematicSheet}, {"schematic_form", FuzzSchematicForm},
        {"schematic_library", FuzzSchematicLibrary}, {"library_name", FuzzLibraryName},
        {"layout_settings", FuzzLayoutSettings}, {"schematic_settings", FuzzSchematicSettings},
        {"custom_colors", FuzzCustomColors},   {"schematic_paste", FuzzSchematicPaste},
        {"update_listing", FuzzUpdateListing}, {"update_manifest", FuzzUpdateManifest},
        {"rtf", FuzzRtf},
        {"help_map", FuzzHelpMap},
        {"shipped_list", FuzzShippedList},
    };
    return targets;
}

const TFuzzTarget* FindFuzzTarget(std::string_view Name)
{
    // The string_view compares the characters, not the pointers.
    for (const TFuzzTarget& t : FuzzTargets())
        if (Name == t.Name) return &t;
    return nullptr;
}

std::string FirstDifference(const char* What, const QByteArray& A, const QByteArray& B)
{
    if (A == B) return {};
    qsizetype at = 0;
    while (at < A.size() && at < B.size() && A[at] == B[at]) ++at;
    // Shows up to 24 bytes from 8 before the difference: at byte 20 it starts at 12, near the
    // start at 0. If one array is the beginning of the other, the difference is at the shorter
    // one's end.
    auto around = [at](const QByteArray& X) { return X.mid(std::max<qsizetype>(0, at - 8), 24).toHex(' ').toStdString(); };
    return std::string(What) + " reads back differently at byte " + std::to_string(at) + " of " +
           std::to_string(A.size()) + "/" + std::to_string(B.size()) + ": " + around(A) + " | " + around(B);
}

void FuzzInit()
{
    static bool done = false;
    if (done) return;
    done = true;
    // Must come before the application is made. The final 0 keeps a platform already set in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QCoreApplication::instance()) {
        // Lives as long as the process; texts and pictures need the GUI types.
        static int argc = 1;
        // QGuiApplication keeps references to argc and argv, so they are static like the
        // application is lasting.
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    // Texts measure with a known font, whatever the machine has installed.
    TFontService::AddFontFile(QStringLiteral(TM_SOURCE_DIR "/tests/data/LiberationSans-Regular.ttf"),
                              QStringLiteral("Arial"));
    // Nobody answers message boxes here: every one takes its default.
    TMessageService::SetHandler([](const TMessageRequest& R) { return R.DefaultResult; });
}

#pragma once
// The readers of outside bytes as fuzz targets. Each target takes one input
// and answers with an empty string when every property held, or with the
// property that failed; crashes, leaks and sanitizer reports speak for
// themselves. The libFuzzer programs abort on a failed property; the test
// suite replays the seed corpus and every kept finding through the same
// functions.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TFuzzRun = std::string (*)(const std::uint8_t* Data, std::size_t Size);

struct TFuzzTarget {
    const char* Name;   // also the folder of its corpus: fuzz/corpus/<Name>
    TFuzzRun Run;
};

// Every target, in a fixed order.
const std::vector<TFuzzTarget>& FuzzTargets();
const TFuzzTarget* FindFuzzTarget(std::string_view Name);

// Once per process before the first input: fonts, the offscreen platform,
// a message service that answers every question with its default.
void FuzzInit();

// "" when A and B are equal, else where they first differ, for messages.
std::string FirstDifference(const char* What, const QByteArray& A, const QByteArray& B);

// The targets.
std::string FuzzLayoutProject(const std::uint8_t* Data, std::size_t Size);
std::string FuzzLayoutMacro(const std::uint8_t* Data, std::size_t Size);
std::string FuzzElementList(const std::uint8_t* Data, std::size_t Size);
std::string FuzzBmp(const std::uint8_t* Data, std::size_t Size);
std::string FuzzJpeg(const std::uint8_t* Data, std::size_t Size);
std::string FuzzIniFile(const std::uint8_t* Data, std::size_t Size);
std::string FuzzLanguageFile(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicDocument(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicSheet(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicForm(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicLibrary(const std::uint8_t* Data, std::size_t Size);
std::string FuzzLibraryName(const std::uint8_t* Data, std::size_t Size);
std::string FuzzLayoutSettings(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicSettings(const std::uint8_t* Data, std::size_t Size);
std::string FuzzCustomColors(const std::uint8_t* Data, std::size_t Size);
std::string FuzzSchematicPaste(const std::uint8_t* Data, std::size_t Size);
std::string FuzzUpdateListing(const std::uint8_t* Data, std::size_t Size);
std::string FuzzUpdateManifest(const std::uint8_t* Data, std::size_t Size);
std::string FuzzHelpMap(const std::uint8_t* Data, std::size_t Size);
std::string FuzzShippedList(const std::uint8_t* Data, std::size_t Size);
std::string FuzzRtf(const std::uint8_t* Data, std::size_t Size);

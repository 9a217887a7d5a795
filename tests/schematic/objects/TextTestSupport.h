#pragma once
// Fixture of the text tests: every font name the texts use answers with
// the font file of the test data, so that measurements do not depend on
// the fonts of the machine.
#include "common/TestSupport.h"
#include "platform/FontService.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"

#include <gtest/gtest.h>

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = TestDataPath(QStringLiteral("LiberationSans-Regular.ttf"));
        ASSERT_EQ(TFontService::AddFontFile(file, QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        FSavedText = TextDefaultFont;
        FSavedRect = TextRectDefaultFont;
        FSavedLanguage = Language;
        TextDefaultFont.Name = "Arial";
        TextDefaultFont.Height = 100;
        TextDefaultFont.Bold = TextDefaultFont.Italic = 0;
        TextDefaultFont.Color = 0;
        TextRectDefaultFont = TextDefaultFont;
        Language = 0;
        DrawScaleX = DrawScaleY = 1.0;
        DrawOriginX = DrawOriginY = 0;
        PrintRender = ExportRender = 0;
        AntialiasText = 1;
        SchematicFileVersion = 62;
        // Each text renders its own pictures unless a test shares them.
        TText::SetSharedPictureBudget(0);
    }
    void TearDown() override
    {
        TFontService::ClearFontFiles();
        TextDefaultFont = FSavedText;
        TextRectDefaultFont = FSavedRect;
        Language = FSavedLanguage;
        DrawScaleX = DrawScaleY = 0;
        PrintRender = 0;
        AntialiasText = 1;
        SchematicFileVersion = 62;
        TText::SetSharedPictureBudget(kSharedPictureBudget);
    }

private:
    TDefaultFont FSavedText, FSavedRect;
    Byte FSavedLanguage = 0;
};

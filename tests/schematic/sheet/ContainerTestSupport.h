/*
 * Gives a test built on it a known starting point, with the test font answering to Arial and fixed
 * values for the default fonts, language, file version, page option and draw scale, and clears the
 * font files and resets those values when the test ends.
 */
#pragma once
// A fixture that puts the process-wide settings the container touches back
// in order, with the hand-made bytes of ContainerBytes.h.
#include "ContainerBytes.h"
#include "common/TestSupport.h"
#include "platform/FontService.h"
#include "schematic/objects/ElementSettings.h"

#include <gtest/gtest.h>

namespace ct {

class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = TestDataPath(QStringLiteral("LiberationSans-Regular.ttf"));
        ASSERT_EQ(TFontService::AddFontFile(file, QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        // The copy has to be taken before the name and height change below, because TearDown
        // writes it back.
        FSavedText = TextDefaultFont;
        TextDefaultFont.Name = "Arial";
        TextDefaultFont.Height = 100;
        ValueDefaultFont = DesignatorDefaultFont = TextDefaultFont;
        Language = 0;
        SchematicFileVersion = 62;
        ComponentsWithPageNumber = 0;
        DrawScaleX = DrawScaleY = 0.2;
    }
    void TearDown() override
    {
        TFontService::ClearFontFiles();
        TextDefaultFont = ValueDefaultFont = DesignatorDefaultFont = FSavedText;
        Language = 0;
        SchematicFileVersion = 62;
        ComponentsWithPageNumber = 0;
        DrawScaleX = DrawScaleY = 0;
    }

private:
    TDefaultFont FSavedText;
};

} // namespace ct

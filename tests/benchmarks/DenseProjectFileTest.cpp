// The generated dense board through the project file: what the load and
// save rows of the benchmark measure must be a faithful round trip.
#include "DenseBoard.h"

#include "common/TestSupport.h"
#include "layout/board/LayoutFile.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

TEST(DenseProjectFile, WritesReadsAndWritesTheSameBytes)
{
    TScriptedMessages messages;
    TLayoutDocument doc;
    MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(3000));
    const QByteArray first = LayoutProjectBytes(doc, {});

    // The object block is the one the harness measures copies against.
    TMemoryStream block;
    WriteObjekteV4(block, *doc.Objekte);
    EXPECT_EQ(block.Data(), StoredObjektBlock(*doc.Objekte));

    TLayoutDocument again;
    ASSERT_TRUE(LoadLayoutBytes(again, first, QStringLiteral("dense.lay"), {}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(again.Objekte->size(), doc.Objekte->size());
    EXPECT_TRUE(LayoutProjectBytes(again, {}) == first);
}

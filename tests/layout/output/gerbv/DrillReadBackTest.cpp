// Drill files read back by an independent reader: no complaints, every hole
// of the board with its diameter, on the pad flashes of the photoplot of the
// same side.
#include "GerbvReader.h"

#include "layout/board/BoardTestSupport.h"
#include "layout/output/DrillExport.h"
#include "layout/output/GerberExport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

void BuildDrillBoard(TLayoutDocument& Doc)
{
    AddCurrentBoard(Doc);
    Doc.BoardWidth = 16000;
    Doc.BoardHeight = 10000;
    TObjektList& l = *Doc.Objekte;
    l.push_back(MakePad({5, -9995}, 60, 40, 1));           // tiny coordinates: leading zeros matter
    l.push_back(MakePad({15999, -1}, 60, 40, 3));          // the far corner
    l.push_back(MakePad({1234, -5678}, 80, 45, 1, pfRectH));
    l.push_back(MakePad({9000, -3000}, 70, 0, 1));          // no drill: no hole
    l.push_back(MakePad({7000, -7000}, 90, 50, 3, pfSquare));
    l.push_back(MakePad({3333, -4444}, 60, 30, 1));
    TObjekt& a = *l.emplace_back(MakePad({12000, -2000}, 70, 35, 1));
    TObjekt& b = *l.emplace_back(MakePad({12000, -2000}, 70, 35, 3));
    a.Twin = &b;
    b.Twin = &a;
    l.push_back(MakeSmd({8000, -8000}, 100, 50, 1));       // SMD pads are not drilled
}

struct TCase {
    TDrillOptions O;
    const char* Name;
};

} // namespace

TEST(DrillReadBack, EveryFormatGivesTheBoardsHolesOnThePadFlashes)
{
    TLayoutDocument doc;
    BuildDrillBoard(doc);
    QTemporaryDir dir;
    const TCase cases[] = {
        {{false, false, false, true}, "side1 mm 3.2 TZ"},  {{false, false, true, false}, "side1 mm 3.3 LZ"},
        {{true, false, false, false}, "side2 mm 3.2 LZ"},  {{true, false, true, true}, "side2 mm 3.3 TZ"},
        {{false, true, true, true}, "side1 inch 3.3 TZ"},  {{true, true, true, false}, "side2 inch 3.3 LZ"},
        {{false, true, false, false}, "side1 inch 3.2 LZ"}, {{true, true, false, true}, "side2 inch 3.2 TZ"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QStringLiteral("board.drl"));
        ASSERT_TRUE(WriteDrillFile(doc, c.O, path, 0));
        const TGerbvDrill r = GerbvReadDrill(path.toStdString());
        ASSERT_TRUE(r.Loaded);
        EXPECT_TRUE(r.IsDrill);
        EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();

        const std::vector<TDrillHole> want = DrillHoles(doc, c.O.Side2);
        ASSERT_EQ(want.size(), 6u);   // the undrilled pad and the second twin add nothing
        ASSERT_EQ(r.Holes.size(), want.size());
        // Half a digit of the file's last place, in 1/100 mm.
        const double lastDigit = c.O.Inch ? (c.O.Decimals3 ? 2.54 : 25.4) : (c.O.Decimals3 ? 0.1 : 1.0);
        for (const TDrillHole& h : want) {
            const auto it = std::find_if(r.Holes.begin(), r.Holes.end(), [&](const TGerbvHole& g) {
                return std::abs(g.X - h.X) <= lastDigit / 2 + 0.5 && std::abs(g.Y - h.Y) <= lastDigit / 2 + 0.5;
            });
            ASSERT_NE(it, r.Holes.end()) << h.X << "," << h.Y;
            EXPECT_NEAR(static_cast<double>(it->Diameter), static_cast<double>(h.Diameter), c.O.Inch ? 1.0 : 0.5);
        }

        // The copper photoplots, mirrored as the drill file is, flash their
        // pads where the holes are.
        std::vector<TGerbvPoint> flashes;
        for (TGerberLayer layer : {TGerberLayer::K1, TGerberLayer::K2}) {
            TGerberOptions g;
            SelectGerberLayer(g, layer);
            g.Spiegeln = c.O.Side2;
            const QString gbr = dir.filePath(QStringLiteral("board.gbr"));
            ASSERT_TRUE(PlotteGerberfile(doc, g, gbr, 0));
            for (const TGerbvPrim& p : GerbvRead(gbr.toStdString()).Prims)
                if (p.Kind == TGerbvPrim::Flash) flashes.push_back(p.Points[0]);
        }
        for (const TGerbvHole& h : r.Holes)
            EXPECT_TRUE(std::any_of(flashes.begin(), flashes.end(), [&](const TGerbvPoint& f) {
                return std::abs(f.X - h.X) <= lastDigit / 2 + 0.5 && std::abs(f.Y - h.Y) <= lastDigit / 2 + 0.5;
            })) << h.X << "," << h.Y;
    }
}

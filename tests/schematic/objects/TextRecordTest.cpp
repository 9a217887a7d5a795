/*
 * Compares the stored bytes of texts, pins and text rectangles with records put together by hand,
 * and reads such records back. Small builders supply the common fields, points and strings, and
 * TextRecord joins them into a whole text record. A remaining count of zero after a load shows
 * that the reader stopped exactly at the record's end, which matters because records follow each
 * other without a separator. The global SchematicFileVersion selects the layout, so tests of older
 * layouts set it before loading. Damaged records must raise EReadError.
 */
#include "platform/Streams.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Text.h"
#include "schematic/objects/TextRect.h"
#include "TextTestSupport.h"

namespace {

// These fields take 23 bytes; the offsets patched into records further down start from that
// number.
QByteArray Common()
{
    // NoLine 0, NoFill 1, width 2, black pen, solid, white fill, solid
    // brush, not background.
    return Bytes({0, 1}) + LE32(2) + LE32(0) + Bytes({0, 0, 0, 0}) + LE32(0xFFFFFF) + Bytes({0, 0, 0, 0, 0});
}

// The length is stored twice, as 32 bits and again as one byte, before the characters: "Text"
// takes 4 + 1 + 4 = 9 bytes. The single byte limits S to 255 characters.
QByteArray Counted(const std::string& S)
{
    return LE32(static_cast<std::int32_t>(S.size())) + Bytes({static_cast<int>(S.size())}) +
           QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

QByteArray Point(float X, float Y) { return LEFloat(X) + LEFloat(Y); }

// A fixed field of 21 bytes: the length, then the characters, padded with zeros. S may have at
// most 20 characters, as the loop writes without checking.
QByteArray NameField(const std::string& S)
{
    QByteArray b(21, '\0');
    b[0] = static_cast<char>(S.size());
    for (size_t i = 0; i < S.size(); ++i) b[static_cast<qsizetype>(i + 1)] = S[i];
    return b;
}

QByteArray Saved(TElement& E)
{
    TMemoryStream s;
    E.SaveToStream(s);
    return s.Data();
}

// The text record of "Text" in its natural box at (0, 0), height 100.
QByteArray TextRecord(const std::string& Text, const std::string& Target = "")
{
    // An empty link target still takes 5 bytes, so the record of "Text" without a target is 90
    // bytes long. The width 178 belongs to "Text" in the test font; another shown text would need
    // other corners.
    return Common() + Point(0, 0) + Point(178, 0) + Point(178, 100) + Point(0, 100) + Counted(Text) +
           Counted("Arial") + Bytes({0}) + LE32(0) + LE32(100) + Bytes({0}) + Bytes({0}) + Counted(Target);
}

} // namespace

using TextRecords = TextFixture;

TEST_F(TextRecords, ATextWithoutPlaceholdersEndsAfterItsLinkTarget)
{
    TText t;
    t.LinkTarget = "Z";
    const QByteArray want = TextRecord("Text", "Z");
    EXPECT_EQ(Hex(Saved(t)), Hex(want));

    TText r;
    TMemoryStream in(want);
    r.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.Text(), "Text");
    EXPECT_EQ(r.DisplayText, "Text");
    EXPECT_EQ(r.LinkTarget, "Z");
    EXPECT_EQ(r.Font, t.Font);
    EXPECT_EQ(r.Corners, t.Corners);
}

TEST_F(TextRecords, PlaceholdersAndDesignatorLabelsCarryTheirDisplayText)
{
    // The handler plays the part of the program that expands placeholders. It shows "Text" for the
    // page number so that the box keeps the width 178 that TextRecord writes.
    auto expand = [](TElement* Sender) {
        auto* t = static_cast<TText*>(Sender);
        t->DisplayText = t->Text() == "<PAGENO>" ? "Text" : t->Text();
    };
    TText t;
    // The handler has to be in place before SetText, which triggers the expansion.
    t.OnTextChange = expand;
    t.SetText("<PAGENO>");
    EXPECT_EQ(Hex(Saved(t)), Hex(TextRecord("<PAGENO>") + Counted("Text")));

    TText r;
    r.OnTextChange = expand;
    TMemoryStream in(Saved(t));
    r.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.DisplayText, "Text");

    // A designator label always stores it; a reader that has not set the
    // flag takes the same bytes as the start of the next record.
    TText d;
    d.DesignatorLabel = 1;
    d.DisplayText = "3R1";
    const QByteArray rec = Saved(d);
    // The last 8 bytes are the counted display text: 4 + 1 + 3.
    EXPECT_EQ(Hex(rec.right(8)), Hex(Counted("3R1")));
    TText dr;
    dr.DesignatorLabel = 1;
    TMemoryStream din(rec);
    dr.LoadFromStream(din);
    EXPECT_EQ(din.Remaining(), 0);

    // Versions 60 and 61 never stored a display text.
    SchematicFileVersion = 61;
    TText old;
    TMemoryStream oin(TextRecord("<PAGENO>"));
    old.LoadFromStream(oin);
    EXPECT_EQ(oin.Remaining(), 0);
    EXPECT_EQ(old.Text(), "<PAGENO>");
}

// A record from version 62 on keeps the display text it stores, also when
// no main window expands placeholders (a sheet read on its own): it shows
// it, and writes it back.
TEST_F(TextRecords, AStoredDisplayTextIsShownAndWrittenBack)
{
    const QByteArray rec = TextRecord("<PAGENO>") + Counted("7");
    TText t;
    TMemoryStream in(rec);
    t.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(t.Text(), "<PAGENO>");
    EXPECT_EQ(t.DisplayText, "7");
    // Loading and saving without a handler must not replace the stored "7" by the placeholder
    // itself.
    EXPECT_EQ(Hex(Saved(t)), Hex(rec));
    // Laid out again for another font, it still shows what was stored.
    TTextFont f = t.Font;
    f.Style = 1;
    // The text passed in is unchanged, which is why the stored display text survives; SetText with
    // a different text below drops it.
    t.SetTextFont(t.Text(), f, 150, false);
    EXPECT_EQ(t.DisplayText, "7");
    EXPECT_EQ(Hex(Saved(t).right(6)), Hex(Counted("7")));
    // A text set anew shows as typed.
    t.SetText("<PAGES>");
    EXPECT_EQ(t.DisplayText, "<PAGES>");
}

TEST_F(TextRecords, AStoredHeightOfZeroReadsAsOne)
{
    QByteArray rec = TextRecord("Text");
    // The height follows the common fields, four corners, the counted text, the counted font name,
    // the style byte and the colour: offset 79.
    const qsizetype heightAt = 23 + 32 + 9 + 10 + 1 + 4;
    rec.replace(heightAt, 4, LE32(0));
    TText t;
    TMemoryStream in(rec);
    t.LoadFromStream(in);
    EXPECT_EQ(t.Font.Height, 1);
    // The same in the layout before version 60.
    SchematicFileVersion = 55;
    const QByteArray v55 = Common() + Point(10, 20) + Counted("Text") + LE32(0) + NameField("Arial") + Bytes({0}) +
                           LE32(0) + LE32(0) + Bytes({0});
    TText o;
    TMemoryStream oin(v55);
    o.LoadFromStream(oin);
    EXPECT_EQ(oin.Remaining(), 0);
    EXPECT_EQ(o.Font.Height, 1);
    // With a height of zero the box would collapse.
    EXPECT_GT(o.GetHeight(), 0);
}

TEST_F(TextRecords, OldTextsArePlacedByPositionAndQuarterTurns)
{
    // Version 55: position, text, quarter turns, name field, style, colour,
    // height, right-aligned byte.
    SchematicFileVersion = 55;
    const QByteArray v55 = Common() + Point(10.4f, 19.6f) + Counted("Text") + LE32(1) + NameField("Arial") +
                           Bytes({0}) + LE32(0xFF) + LE32(100) + Bytes({0});
    TText t;
    TMemoryStream in(v55);
    t.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(t.Font.Color, 0xFF);
    EXPECT_EQ(t.LinkFlag, 0);
    // Rounded to whole units, then a quarter turn counter-clockwise.
    EXPECT_NEAR(t.Corners[0].X, 10, 1e-3);
    EXPECT_NEAR(t.Corners[0].Y, 20, 1e-3);
    EXPECT_NEAR(t.Corners[1].X, 10, 0.05);
    // Corner 1 starts 178 to the right of corner 0. The counter-clockwise turn puts it 178 above,
    // at Y = -158.
    EXPECT_NEAR(t.Corners[1].Y, 20 - 178, 0.05);

    // Below version 50 there is no right-aligned byte.
    SchematicFileVersion = 49;
    TText u;
    // The right-aligned byte is the last one of the layout, so dropping it gives a valid record
    // for version 49.
    TMemoryStream in49(v55.left(v55.size() - 1));
    u.LoadFromStream(in49);
    EXPECT_EQ(in49.Remaining(), 0);
    EXPECT_EQ(u.RightAligned, 0);
}

TEST_F(TextRecords, DamagedTextRecordsRaiseReadErrors)
{
    QByteArray longText = TextRecord("Text");
    // Offset 55 is the 32-bit length of the text. The value 300 contradicts the length byte, still
    // 4, and exceeds what is left of the 90 bytes.
    longText.replace(23 + 32, 4, LE32(300));
    TText t;
    TMemoryStream a(longText);
    EXPECT_THROW(t.LoadFromStream(a), EReadError);
    // 70 bytes end inside the font name, after its first letter.
    TMemoryStream b(TextRecord("Text").left(70));
    EXPECT_THROW(t.LoadFromStream(b), EReadError);
}

TEST_F(TextRecords, APinIsTheTextRecordFollowedByItsName)
{
    TKontakt k;
    EXPECT_EQ(k.Font.Height, 18);
    EXPECT_NEAR(k.GetHeight(), 18, 1e-4);
    k.Font.Height = 100;
    // The position is set after the height, so that the corners fit height 100 as TextRecord
    // expects.
    k.SetPosition(TFloatPoint(0, 0));
    k.PinName = "GND";
    k.PinText = "not stored";
    k.Frame = 1;
    // PinText and Frame leave no trace in the record, so a pin read back has them empty and 0.
    EXPECT_EQ(Hex(Saved(k)), Hex(TextRecord("Text") + Counted("GND")));

    TKontakt r;
    TMemoryStream in(Saved(k));
    r.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.PinName, "GND");
    EXPECT_EQ(r.PinText, "");
    EXPECT_EQ(r.Frame, 0);
    EXPECT_EQ(r.TypeCode, 11);

    // In an old file the pin name follows the old text layout.
    SchematicFileVersion = 55;
    const QByteArray v55 = Common() + Point(0, 0) + Counted("1") + LE32(0) + NameField("Arial") + Bytes({0}) +
                           LE32(0) + LE32(18) + Bytes({1}) + Counted("VCC");
    TKontakt o;
    TMemoryStream oin(v55);
    o.LoadFromStream(oin);
    EXPECT_EQ(oin.Remaining(), 0);
    EXPECT_EQ(o.PinName, "VCC");
    EXPECT_EQ(o.RightAligned, 1);
}

TEST_F(TextRecords, TextRectangleRecordsCutLongLines)
{
    TTextRect r;
    r.SetRect(TFloatRect(0, 0, 500, 300));
    r.Alignment = 2;
    // A line is cut to 250 characters on saving. The reader holds to the same limit and rejects a
    // line of 251, as the last test of the damaged records shows.
    r.Lines = {"Eins", std::string(300, 'x')};
    r.BuildLines();
    r.LayoutLines();
    const QByteArray want = Common() + Point(0, 0) + Point(500, 0) + Point(500, 300) + Point(0, 300) + Bytes({2}) +
                            Counted("Arial") + Bytes({0}) + LE32(0) + LE32(100) + LE32(2) + Counted("Eins") +
                            Counted(std::string(250, 'x'));
    EXPECT_EQ(Hex(Saved(r)), Hex(want));

    TTextRect b;
    TMemoryStream in(want);
    b.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    ASSERT_EQ(b.Lines.size(), 2u);
    EXPECT_EQ(b.Lines[1], std::string(250, 'x'));
    // Loading builds the line elements itself; no call of BuildLines is needed afterwards.
    ASSERT_EQ(b.LineElements.size(), 2u);
    EXPECT_EQ(b.LineElements[0]->Text(), "Eins");
    EXPECT_EQ(b.Alignment, 2);
}

TEST_F(TextRecords, OldTextRectanglesTurnTheirCornersByQuarterTurns)
{
    SchematicFileVersion = 55;
    // The two opposite corners are rounded to (0, 0) and (500, 300). The 2 after them counts
    // quarter turns, and the byte 1 is the alignment.
    const QByteArray v55 = Common() + LEFloat(0.4f) + LEFloat(0) + LEFloat(500) + LEFloat(299.6f) + LE32(2) +
                           Bytes({1}) + NameField("Arial") + Bytes({0}) + LE32(0) + LE32(100) + LE32(1) +
                           Counted("Eins");
    TTextRect r;
    TMemoryStream in(v55);
    r.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    // Two turns: corner 1 takes the former corner 3 and so on.
    EXPECT_EQ(r.Corners[0], TFloatPoint(500, 300));
    // The outline stays where it was; the two turns change which corner carries which number, and
    // with it the side where the text starts.
    EXPECT_EQ(r.Corners[1], TFloatPoint(0, 300));
    EXPECT_EQ(r.Corners[2], TFloatPoint(0, 0));
    EXPECT_EQ(r.Corners[3], TFloatPoint(500, 0));
    EXPECT_EQ(r.Font.Name, "Arial");
    EXPECT_EQ(r.Alignment, 1);
}

TEST_F(TextRecords, DamagedTextRectanglesRaiseReadErrors)
{
    const QByteArray head = Common() + Point(0, 0) + Point(500, 0) + Point(500, 300) + Point(0, 300) + Bytes({0}) +
                            Counted("Arial") + Bytes({0}) + LE32(0) + LE32(100);
    // A negative count, an absurdly large one, and one more line than the record holds.
    for (std::int32_t count : {-1, 1000000, 2}) {
        TTextRect r;
        TMemoryStream in(head + LE32(count) + Counted("Eins"));
        EXPECT_THROW(r.LoadFromStream(in), EReadError) << count;
    }
    TTextRect r;
    TMemoryStream in(head + LE32(1) + Counted(std::string(251, 'x')));
    EXPECT_THROW(r.LoadFromStream(in), EReadError);
}

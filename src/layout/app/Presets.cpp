// The preset menus beside the tool fields: favourite track widths, pad and
// SMD sizes and grid pitches, kept sorted and stored in the settings file.
#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/app/RasterDlg.h"
#include "platform/IniFile.h"
#include "platform/Numerics.h"

#include <QAction>
#include <QMenu>

namespace mobrik {

namespace {

// These four names are sections of the settings file. Readers and writers share them; under a
// changed name the presets stored so far are no longer found.
const QString kLinePresets = QStringLiteral("L_POPUP");
const QString kGridPresets = QStringLiteral("R_POPUP");
const QString kPadPresets = QStringLiteral("LA_POPUP");
const QString kSmdPresets = QStringLiteral("SMD_POPUP");
// Put in front of the grid captions that are made here, both for a new entry and for one read from
// the file.
const QString kSixBlanks = QStringLiteral("      ");
// User grid entries follow the seven standard pitches and their separator.
constexpr int kFirstGridEntry = 8;
// What a stored preset may hold: widths 0..99.9 mm as the field shows them;
// a pitch of 0 would divide by zero wherever the grid is used.
constexpr int kMaxPreset = 9990;

// The user entries of a preset menu: from First up to the first item with
// a negative Tag (the separator that ends them).
QList<QAction*> Entries(QMenu* M, int First)
{
    // Returns a separate list of pointers, so a caller may delete an entry while it walks the
    // list, as the remove handlers do before they return. With First past the end of the menu the
    // list is empty.
    QList<QAction*> out;
    const QList<QAction*> all = M->actions();
    for (int i = First; i < all.size(); ++i) {
        if (Tag(all[i]) < 0) break;
        out << all[i];
    }
    return out;
}

// The item that ends the user entries (the separator).
QAction* EntriesEnd(QMenu* M, int First)
{
    // Uses the same rule as Entries, so the two agree on where the user entries stop. Null means
    // that no item ends them; NewEntry then appends to the end of the menu.
    const QList<QAction*> all = M->actions();
    for (int i = First; i < all.size(); ++i)
        if (Tag(all[i]) < 0) return all[i];
    return nullptr;
}

QAction* NewEntry(QMenu* M, const QString& Caption, int TagValue, QAction* Before)
{
    auto* a = new QAction(Caption, M);
    // The Tag must not be negative: Entries would take the new item for the separator and hide it
    // and what follows from the callers.
    SetTag(a, TagValue);
    a->setCheckable(true);
    // The menu owns the action through its parent. QMenu inserts in front of Before and appends
    // when Before is null.
    M->insertAction(Before, a);
    return a;
}

QAction* AtIndex(QMenu* M, int I)
{
    const QList<QAction*> all = M->actions();
    return I >= 0 && I < all.size() ? all[I] : nullptr;
}

// A caption's number of Length characters from Start, or of Length - 1 when
// its last one is a blank, in 1/100 mm.
std::int32_t CaptionNumber(const QString& Caption, int Start, int Length)
{
    if (Start < 0) Start = 0;
    // With Length 4, "0.80 mm" gives "0.80" and so 80. A shorter number such as "1.6 mm" gives
    // "1.6 " whose blank is cut off, and so 160.
    QString part = Caption.mid(Start, Length);
    if (part.size() == Length && part.at(Length - 1) == QLatin1Char(' ')) part.chop(1);
    // A caption that holds no number (an edited settings file) gives 0.
    const double v = part.trimmed().toDouble();
    // Rounded because the product can fall just short of the whole number: 0.29 * 100 is slightly
    // less than 29 in binary.
    return Round(v * 100.0);
}

QString WithoutAccelerator(QString Caption)
{
    // An "&" marks a shortcut key in a menu caption. Left in, it would shift the fixed positions
    // from which the numbers are cut.
    const int amp = Caption.indexOf(QLatin1Char('&'));
    if (amp >= 0) Caption.remove(amp, 1);
    return Caption;
}

} // namespace

std::int32_t TForm1::PresetFirstValue(const QString& Caption)
{
    return CaptionNumber(WithoutAccelerator(Caption), 0, 4);
}

std::int32_t TForm1::PresetSecondValue(const QString& Caption)
{
    // In "1.80 x 0.80 mm" the "x" is at position 5, so the second number is read from position 7
    // and gives 80.
    const QString c = WithoutAccelerator(Caption);
    const int x = c.indexOf(QLatin1Char('x'));
    // Two places after the "x": behind its blank.
    return CaptionNumber(c, x < 0 ? 1 : x + 2, 4);
}

// ---------------------------------------------------------------- widths

void TForm1::LinienPopupPopup()
{
    // Runs each time the menu is about to show. Adding is offered only while no entry has the
    // current width, which keeps duplicates out, and removing only while one has it.
    bool any = false;
    for (QAction* a : Entries(LinienPopup, 0)) {
        a->setChecked(Tag(a) == Doc.TrackWidth);
        any = any || a->isChecked();
    }
    Item(QStringLiteral("L_Entfernen"))->setEnabled(any);
    Item(QStringLiteral("L_Hinzufuegen"))->setEnabled(!any);
    // If the first item already has Tag -1 there are no user entries above it, and the separator
    // would divide nothing.
    Item(QStringLiteral("L_Trenner"))->setVisible(Tag(AtIndex(LinienPopup, 0)) != -1);
}

void TForm1::L_HinzufuegenClick()
{
    // The new entry goes in front of the first larger width, or at the end if none is larger. With
    // entries 50 and 100 and a current width of 80, it lands in front of 100.
    QAction* before = EntriesEnd(LinienPopup, 0);
    for (QAction* a : Entries(LinienPopup, 0))
        if (Tag(a) > Doc.TrackWidth) {
            before = a;
            break;
        }
    QAction* a = NewEntry(LinienPopup, SE_Breite->Text() + QStringLiteral(" mm"), Doc.TrackWidth, before);
    // The action is the sender of its own connection, so deleting the entry also drops the lambda
    // that holds its pointer.
    connect(a, &QAction::triggered, this, [this, a] { LinePresetClick(a); });
}

void TForm1::L_EntfernenClick()
{
    for (QAction* a : Entries(LinienPopup, 0))
        if (Tag(a) == Doc.TrackWidth) {
            // Deleting a QAction also takes it out of its menu. The return leaves the loop, as the
            // entry must not be touched again.
            delete a;
            return;
        }
}

void TForm1::LinePresetClick(QAction* Item)
{
    // One undo step is saved before anything changes. SuppressUndo is then raised around the field
    // updates, so that the whole preset stays one step. It is a counter: each raise needs its
    // matching lowering on every way out.
    if (SelectionHasWidthObject()) Doc.SaveUndo();
    ++Doc.SuppressUndo;
    // Tags are in 1/100 mm, the field in mm: 80 becomes 0.8.
    SE_Breite->SetValue(static_cast<float>(Tag(Item) / 100.0));
    SE_BreiteChange();
    --Doc.SuppressUndo;
    // Taken from the document after the change handler has run, not from the entry's Tag.
    SavedTrackWidth = Doc.TrackWidth;
}

// ---------------------------------------------------------------- pad and SMD sizes

namespace {

// Where a new size entry goes: in front of the first entry whose first
// value is larger, or equal with a larger second value; else at the end.
QAction* SizeEntryPlace(QMenu* M, std::int32_t First, std::int32_t Second)
{
    // Values come from the captions, since size entries carry no width in their Tag. With 1.60 x
    // 0.80 and 2.00 x 1.00 present, a new 1.60 x 1.00 passes the first, whose second value is
    // smaller, and goes in front of the other.
    for (QAction* a : Entries(M, 0)) {
        const std::int32_t f = TForm1::PresetFirstValue(a->text()), s = TForm1::PresetSecondValue(a->text());
        if (f > First || (f == First && s > Second)) return a;
    }
    return EntriesEnd(M, 0);
}

} // namespace

void TForm1::LA_PopupPopup()
{
    bool any = false;
    for (QAction* a : Entries(LA_Popup, 0)) {
        // Captions hold diameters, the form radii. The halving is an integer division, so a
        // caption value of 181 matches a radius of 90 just as 180 does.
        a->setChecked(PresetSecondValue(a->text()) / 2 == PadDrillRadius &&
                      PresetFirstValue(a->text()) / 2 == PadOuterRadius);
        any = any || a->isChecked();
    }
    Item(QStringLiteral("LA_Entfernen"))->setEnabled(any);
    Item(QStringLiteral("LA_Hinzufuegen"))->setEnabled(!any);
    Item(QStringLiteral("LA_Trenner"))->setVisible(Tag(AtIndex(LA_Popup, 0)) != -1);
}

void TForm1::LA_HinzufuegenClick()
{
    // PresetFirstValue and PresetSecondValue depend on this layout: first number, blank, "x",
    // blank, second number.
    const QString caption = SE_Aussen->Text() + QStringLiteral(" x ") + SE_Innen->Text() + QStringLiteral(" mm");
    // Tag 0 carries no value here; it only counts as not negative, which makes the item a user
    // entry.
    QAction* a = NewEntry(LA_Popup, caption, 0,
                          SizeEntryPlace(LA_Popup, PresetFirstValue(caption), PresetSecondValue(caption)));
    connect(a, &QAction::triggered, this, [this, a] { PadPresetClick(a); });
}

void TForm1::LA_EntfernenClick()
{
    // The same test as in LA_PopupPopup, so the entry removed is the first one shown as checked.
    for (QAction* a : Entries(LA_Popup, 0))
        if (PresetSecondValue(a->text()) / 2 == PadDrillRadius && PresetFirstValue(a->text()) / 2 == PadOuterRadius) {
            delete a;
            return;
        }
}

void TForm1::PadPresetClick(QAction* Item)
{
    if (SelectionHasPadOrRing()) Doc.SaveUndo();
    ++Doc.SuppressUndo;
    const std::int32_t outer = PresetFirstValue(Item->text()), drill = PresetSecondValue(Item->text());
    // Twice: the first pass may have been held back by the drill-below-pad rule.
    for (int pass = 0; pass < 2; ++pass) {
        // Going from 2.00 x 1.00 to 0.80 x 0.40, the pad may not shrink to 0.80 while the drill is
        // still 1.00. Once the drill is 0.40 the second pass can set the pad.
        SE_Aussen->SetValue(static_cast<float>(outer / 100.0));
        SE_Innen->SetValue(static_cast<float>(drill / 100.0));
    }
    SE_AussenChange();
    SE_InnenChange();
    --Doc.SuppressUndo;
    // Read back from the radii after both handlers, so what is kept is the size in force, even if
    // it differs from the caption.
    SavedDrillDiameter = 2 * PadDrillRadius;
    SavedOuterDiameter = 2 * PadOuterRadius;
}

void TForm1::SMD_PopupPopup()
{
    bool any = false;
    for (QAction* a : Entries(SMD_Popup, 0)) {
        // SMD sizes are compared as full width and height, without the halving that pads need.
        a->setChecked(PresetSecondValue(a->text()) == SmdHeight && PresetFirstValue(a->text()) == SmdWidth);
        any = any || a->isChecked();
    }
    Item(QStringLiteral("SMD_Entfernen"))->setEnabled(any);
    Item(QStringLiteral("SMD_Hinzufuegen"))->setEnabled(!any);
    Item(QStringLiteral("SMD_Trenner"))->setVisible(Tag(AtIndex(SMD_Popup, 0)) != -1);
}

void TForm1::SMD_HinzufuegenClick()
{
    const QString caption = SE_SMDPad_X->Text() + QStringLiteral(" x ") + SE_SMDPad_Y->Text() + QStringLiteral(" mm");
    QAction* a = NewEntry(SMD_Popup, caption, 0,
                          SizeEntryPlace(SMD_Popup, PresetFirstValue(caption), PresetSecondValue(caption)));
    connect(a, &QAction::triggered, this, [this, a] { SmdPresetClick(a); });
}

void TForm1::SMD_EntfernenClick()
{
    for (QAction* a : Entries(SMD_Popup, 0))
        if (PresetSecondValue(a->text()) == SmdHeight && PresetFirstValue(a->text()) == SmdWidth) {
            delete a;
            return;
        }
}

void TForm1::SmdPresetClick(QAction* Item)
{
    if (SelectionHasSmd()) Doc.SaveUndo();
    ++Doc.SuppressUndo;
    // The caption's first number is the width and its second the height, the same order in which
    // SMD_HinzufuegenClick writes them.
    SE_SMDPad_X->SetValue(static_cast<float>(PresetFirstValue(Item->text()) / 100.0));
    SE_SMDPad_Y->SetValue(static_cast<float>(PresetSecondValue(Item->text()) / 100.0));
    SE_SMDPad_XChange();
    SE_SMDPad_YChange();
    --Doc.SuppressUndo;
    SavedSmdWidth = SmdWidth;
    SavedSmdHeight = SmdHeight;
}

// ---------------------------------------------------------------- grid pitches

void TForm1::RasterPopupPopup()
{
    const QList<QAction*> all = RasterPopup->actions();
    // The seven standard items have Tags 10000 times the grid value, which leaves room for
    // fractions: 635000 means 63.5. User entries hold the grid value itself, so the two groups
    // need different comparisons.
    for (int i = 0; i < 7 && i < all.size(); ++i) {
        all[i]->setCheckable(true);
        all[i]->setChecked(Tag(all[i]) / 10000.0 == Doc.Raster);
    }
    bool any = false;
    const QList<QAction*> entries = Entries(RasterPopup, kFirstGridEntry);
    for (QAction* a : entries) {
        a->setChecked(Tag(a) == Doc.Raster);
        any = any || a->isChecked();
    }
    // Only removing is switched here. Adding needs no such guard, because its value comes from a
    // dialog and R_HinzufuegenClick looks for duplicates itself.
    Item(QStringLiteral("R_Entfernen"))->setEnabled(any);
    Item(QStringLiteral("R_Trenner"))->setVisible(!entries.isEmpty());
}

void TForm1::R_HinzufuegenClick()
{
    if (ExecDialog(*RasterDlg) != QDialog::Accepted) return;
    const int t = Round(RasterDlg->SE_Raster->GetValue() * 100.0);
    // An entry below half a hundredth, such as 0.004 mm, rounds to 0 and is refused here, before
    // it can become the grid.
    if (t < 1) return;
    const QList<QAction*> entries = Entries(RasterPopup, kFirstGridEntry);
    QAction* before = EntriesEnd(RasterPopup, kFirstGridEntry);
    for (QAction* a : entries) {
        // A pitch already there is chosen instead of added twice.
        if (Tag(a) == t) {
            GridPresetClick(a);
            return;
        }
    }
    // Reached only when no entry has this pitch, so the first larger one marks the sorted place.
    for (QAction* a : entries)
        if (Tag(a) > t) {
            before = a;
            break;
        }
    QAction* a = NewEntry(RasterPopup, kSixBlanks + RasterDlg->SE_Raster->Text() + QStringLiteral(" mm"), t, before);
    connect(a, &QAction::triggered, this, [this, a] { GridPresetClick(a); });
    // A new pitch also becomes the current grid at once, unlike a new width or size, which was
    // taken from the current values.
    GridPresetClick(a);
}

void TForm1::R_EntfernenClick()
{
    // Starts behind the standard pitches, so those can't be deleted even when one of them is the
    // current grid.
    for (QAction* a : Entries(RasterPopup, kFirstGridEntry))
        if (Tag(a) == Round(Doc.Raster)) {
            delete a;
            return;
        }
}

// Valid for user entries only, whose Tag is the grid value; a standard item's Tag would be 10000
// times too large.
void TForm1::GridPresetClick(QAction* Item) { SetRaster(Tag(Item)); }

// ---------------------------------------------------------------- settings

namespace {

// Numbered key names, such as "T8" for prefix T and number 8.
QString Key(const char* Prefix, int I) { return QString::fromLatin1(Prefix) + QString::number(I); }

// Reads numbered entries with a Tag from Section until the first missing
// one; entries whose Tag lies outside Min..kMaxPreset are left out.
template <class Make>
void ReadTagged(TIniFile& Ini, const QString& Section, int First, int Min, Make MakeEntry)
{
    for (int i = First;; ++i) {
        // A missing key yields the default -1 and ends the list, so a gap in the numbering hides
        // what comes after it. An out-of-range value is merely skipped: with T0=80, T1=20000 and
        // T2=100, the entries 80 and 100 are read.
        const int t = Ini.ReadInteger(Section, Key("T", i), -1);
        if (t <= -1) break;
        if (t < Min || t > kMaxPreset) continue;
        MakeEntry(Ini.ReadString(Section, Key("S", i), QString()), t);
    }
}

void WriteEntries(TIniFile& Ini, const QString& Section, QMenu* M, int First, bool WithTag)
{
    Ini.BeginUpdate();
    // The section is cleared first, or keys of removed entries would remain behind a list that has
    // become shorter and come back at the next read.
    Ini.EraseSection(Section);
    // Numbering starts at First, so grid entries begin with T8 and S8. The matching reader must
    // start at the same number, or it finds nothing.
    int i = First;
    for (QAction* a : Entries(M, First)) {
        // Sizes are stored without a Tag, since their values are read from the caption.
        if (WithTag) Ini.WriteInteger(Section, Key("T", i), Tag(a));
        Ini.WriteString(Section, Key("S", i), a->text());
        ++i;
    }
    Ini.EndUpdate();
}

} // namespace

void TForm1::ReadLinePresets()
{
    ReadTagged(*IniFile, kLinePresets, 0, 0, [this](const QString& S, int T) {
        // Each entry is put behind those already read. The file's order is thus kept and not
        // sorted again; it is sorted because adding inserts in order.
        QAction* a = NewEntry(LinienPopup, S, T, EntriesEnd(LinienPopup, 0));
        connect(a, &QAction::triggered, this, [this, a] { LinePresetClick(a); });
    });
}

void TForm1::ReadGridPresets()
{
    // The settings file drops the leading blanks: they are put in front again.
    ReadTagged(*IniFile, kGridPresets, kFirstGridEntry, 1, [this](const QString& S, int T) {
        // A lower limit of 1 is passed for the Tag, so a stored pitch of 0 never becomes a menu
        // entry.
        QAction* a = NewEntry(RasterPopup, kSixBlanks + S, T, EntriesEnd(RasterPopup, kFirstGridEntry));
        connect(a, &QAction::triggered, this, [this, a] { GridPresetClick(a); });
    });
}

void TForm1::ReadPadPresets()
{
    for (int i = 0;; ++i) {
        const QString s = IniFile->ReadString(kPadPresets, Key("S", i), QString());
        // Without a Tag to test, an empty or missing caption ends the list.
        if (s.isEmpty()) break;
        QAction* a = NewEntry(LA_Popup, s, 0, EntriesEnd(LA_Popup, 0));
        connect(a, &QAction::triggered, this, [this, a] { PadPresetClick(a); });
    }
}

void TForm1::ReadSmdPresets()
{
    for (int i = 0;; ++i) {
        const QString s = IniFile->ReadString(kSmdPresets, Key("S", i), QString());
        if (s.isEmpty()) break;
        QAction* a = NewEntry(SMD_Popup, s, 0, EntriesEnd(SMD_Popup, 0));
        connect(a, &QAction::triggered, this, [this, a] { SmdPresetClick(a); });
    }
}

// First and the Tag flag must fit the matching reader: widths and pitches are read by their Tag,
// pad and SMD sizes by caption alone.
void TForm1::WriteLinePresets() { WriteEntries(*IniFile, kLinePresets, LinienPopup, 0, true); }
void TForm1::WriteGridPresets() { WriteEntries(*IniFile, kGridPresets, RasterPopup, kFirstGridEntry, true); }
void TForm1::WritePadPresets() { WriteEntries(*IniFile, kPadPresets, LA_Popup, 0, false); }
void TForm1::WriteSmdPresets() { WriteEntries(*IniFile, kSmdPresets, SMD_Popup, 0, false); }

void TForm1::ConnectPresets()
{
    // Ties each menu item's name to its handler. This must run once only, as a second call would
    // connect everything again and each click would then act twice.
    const std::pair<const char*, void (TForm1::*)()> items[] = {
        {"L_Hinzufuegen", &TForm1::L_HinzufuegenClick}, {"L_Entfernen", &TForm1::L_EntfernenClick},
        {"LA_Hinzufuegen", &TForm1::LA_HinzufuegenClick}, {"LA_Entfernen", &TForm1::LA_EntfernenClick},
        {"SMD_Hinzufuegen", &TForm1::SMD_HinzufuegenClick}, {"SMD_Entfernen", &TForm1::SMD_EntfernenClick},
        {"R_Hinzufuegen", &TForm1::R_HinzufuegenClick}, {"R_Entfernen", &TForm1::R_EntfernenClick},
    };
    // A name without an item is passed over.
    for (const auto& [name, handler] : items)
        if (QAction* a = Item(QString::fromLatin1(name))) connect(a, &QAction::triggered, this, handler);
    // aboutToShow comes before the menu is drawn, so check marks and enabled items are current
    // whenever it opens.
    connect(LinienPopup, &QMenu::aboutToShow, this, [this] { LinienPopupPopup(); });
    connect(LA_Popup, &QMenu::aboutToShow, this, [this] { LA_PopupPopup(); });
    connect(SMD_Popup, &QMenu::aboutToShow, this, [this] { SMD_PopupPopup(); });
    connect(RasterPopup, &QMenu::aboutToShow, this, [this] { RasterPopupPopup(); });
}

} // namespace mobrik

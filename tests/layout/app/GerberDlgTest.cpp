#include "MainFormTestSupport.h"

#include "layout/app/GerberDlg.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/board/BoardTestSupport.h"
#include "platform/Numerics.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace mobrik;

namespace {

QString Caption(const QWidget* W)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(W)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(W)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(W)) return g->title();
    return W->windowTitle();
}

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each radio presets mirroring and the outline and picks the option group;
// the two offset fields show which group is live by their colours.
TEST(GerberDlg, RadioTable)
{
    TGerberDlg d;
    struct Row {
        QRadioButton* Radio;
        bool Spiegeln, Umriss, Drill;
    };
    const Row rows[] = {
        {d.K2, true, true, true},      {d.LStop1, false, false, false}, {d.B1, false, false, true},
        {d.LStop2, true, false, false}, {d.K1, false, true, true},      {d.B2, true, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Radio->objectName().toStdString());
        // The previous radio's presets, turned round, must not survive a click.
        d.Spiegeln->setChecked(!r.Spiegeln);
        d.Umriss->setChecked(!r.Umriss);
        r.Radio->click();
        EXPECT_TRUE(r.Radio->isChecked());
        EXPECT_EQ(d.Spiegeln->isChecked(), r.Spiegeln);
        EXPECT_EQ(d.Umriss->isChecked(), r.Umriss);
        EXPECT_EQ(d.BohrungenFrei->isEnabled(), r.Drill);
        for (QWidget* w : std::initializer_list<QWidget*>{d.L_Offset, d.Invertieren, d.CB_Loetaugen, d.CB_SMDPads,
                                                         d.SE_LAOffset, d.SE_SMDOffset})
            EXPECT_EQ(w->isEnabled(), !r.Drill) << w->objectName().toStdString();
        for (TLaySpinEdit* e : {d.SE_LAOffset, d.SE_SMDOffset}) {
            EXPECT_EQ(e->EditTextColor(), r.Drill ? 0xC0C0C0 : 0x00FFFF);
            EXPECT_EQ(e->EditBKColor(), r.Drill ? 0x808080 : 0);
        }
        EXPECT_EQ(d.Options().Layer, d.Layer());
        // The user may change the presets again.
        d.Spiegeln->click();
        EXPECT_EQ(d.Options().Spiegeln, !r.Spiegeln);
    }
}

// The start state, and marks that exist only while holes are punched on a
// drill-options layer.
TEST(GerberDlg, PunchingAndMarks)
{
    TGerberDlg d;
    // The first state is the one a click on K1 gives: not mirrored.
    EXPECT_TRUE(d.K1->isChecked());
    EXPECT_FALSE(d.Spiegeln->isChecked());
    EXPECT_TRUE(d.Umriss->isChecked());
    EXPECT_TRUE(d.BohrungenFrei->isEnabled());
    EXPECT_FALSE(d.SE_LAOffset->isEnabled());
    EXPECT_TRUE(d.CB_Loetaugen->isChecked());
    EXPECT_TRUE(d.CB_SMDPads->isChecked());
    EXPECT_FALSE(d.Invertieren->isChecked());
    EXPECT_EQ(d.SE_LAOffset->Text(), QStringLiteral("0.30"));
    EXPECT_EQ(d.SE_SMDOffset->Text(), QStringLiteral("0.10"));
    EXPECT_FLOAT_EQ(d.SE_LAOffset->Min, 0.01f);
    EXPECT_FLOAT_EQ(d.SE_LAOffset->Max, 9.99f);
    EXPECT_FALSE(d.BohrungenFrei->isChecked());
    EXPECT_FALSE(d.Koernen->isEnabled());

    d.BohrungenFrei->click();
    EXPECT_TRUE(d.Koernen->isEnabled());
    d.Koernen->click();
    EXPECT_TRUE(d.Options().Koernen);

    // A mask disables both, a drill layer gives the marks back as they were.
    d.LStop2->click();
    EXPECT_FALSE(d.BohrungenFrei->isEnabled());
    EXPECT_FALSE(d.Koernen->isEnabled());
    d.K1->click();
    EXPECT_TRUE(d.Koernen->isEnabled());
    EXPECT_TRUE(d.Koernen->isChecked());

    // Punching off takes the marks off too.
    d.BohrungenFrei->click();
    EXPECT_FALSE(d.Koernen->isChecked());
    EXPECT_FALSE(d.Koernen->isEnabled());
    const TGerberOptions o = d.Options();
    EXPECT_FALSE(o.BohrungenFrei);
    EXPECT_FALSE(o.Koernen);
    EXPECT_EQ(Round(o.LAOffset * 100), 30);
    EXPECT_EQ(Round(o.SMDOffset * 100), 10);
}

TEST(GerberDlg, CaptionsInBothLanguages)
{
    struct Row {
        const char *Name, *German, *English;
    };
    const Row rows[] = {
        {"GroupBox1", "Layer", "Export"},
        {"K1", "K1", "C1"},
        {"B1", "B1", "S1"},
        {"LStop1", "Lötstop K1", "Solder mask C1"},
        {"K2", "K2", "C2"},
        {"B2", "B2", "S2"},
        {"LStop2", "Lötstop K2", "Solder mask C2"},
        {"GroupBox2", "Optionen", "Options"},
        {"Spiegeln", "Ausgabe &spiegeln", "Mirror"},
        {"Umriss", "&Platinenumriss", "Board outline"},
        {"BohrungenFrei", "Boh&rungen freistanzen", "Punch drill holes"},
        {"Koernen", "als &Körnung", "Mark drill holes"},
        {"GB_Loetstop", "Optionen für Lotstopmaske", "Options for solder mask"},
        {"L_Offset", "Offset [mm] :", "Offset [mm] :"},
        {"CB_Loetaugen", "Lötaugen", "&Pads"},
        {"CB_SMDPads", "SMD-Pads", "SMD-Pads"},
        {"Invertieren", "&Invertierte Ausgabe", "&Inverting output"},
        {"Label3", "Das Layout wird im Extended-Gerber-Format RS-274X exportiert.",
         "Mobrik exports Extended-Gerber-Format RS-274X."},
        {"OKBtn", "&Exportdatei erstellen...", "Create exp&ort file..."},
        {"CancelBtn", "S&chließen", "&Close"},
    };
    for (int language : {0, 1, 2}) {
        Language = static_cast<std::uint8_t>(language);
        TGerberDlg d;
        const bool en = language == 1;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(en ? "Gerber export" : "Gerber-Format exportieren"));
        for (const Row& r : rows) {
            const auto* w = d.findChild<QWidget*>(QLatin1String(r.Name));
            ASSERT_NE(w, nullptr) << r.Name;
            EXPECT_EQ(Caption(w), QString::fromUtf8(en ? r.English : r.German)) << r.Name << " " << language;
        }
    }
    Language = 0;
}

TEST(GerberDlg, TitleBarHelpAsksForItsTopic)
{
    std::vector<int> topics;
    HelpHandler() = [&](int T) { topics.push_back(T); };
    TGerberDlg d;
    QEvent e(QEvent::EnterWhatsThisMode);
    QApplication::sendEvent(&d, &e);
    HelpHandler() = nullptr;
    EXPECT_EQ(topics, std::vector<int>{33000});
}

// The menu command: font texts first, the panels in the layer colours, the
// dialog, the chooser in the Gerber folder, then the export of the chosen
// layer with the dialog's options.
TEST_F(MobrikWindow, GerberCommandWritesTheChosenLayer)
{
    TForm1& f = Start();
    f.GerberDir = Dir.path() + QStringLiteral("/plots/");
    f.Doc.Farben[2] = 0x0000C0;
    f.Doc.Farben[3] = 0x00C000;
    f.Doc.Farben[4] = 0xC00000;
    f.Doc.Farben[5] = 0x123456;
    f.Doc.Objekte->push_back(MakeTrack({{1000, -1000}, {4000, -3000}}, 80, 3));
    f.Doc.Objekte->push_back(MakePad({2000, -2000}, 90, 40, 3));
    f.Doc.Objekte->push_back(MakeTrack({{500, -500}, {900, -900}}, 50, 1));
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->Layer = 2;
    f.Doc.Objekte->push_back(std::move(font));

    TScriptedMessages messages;
    messages.Answer(mrNo);   // keep the font text
    TFileRequest asked;
    int shown = 0;
    Dialogs().Exec = [&](QDialog& D) {
        auto* d = qobject_cast<TGerberDlg*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(messages.Shown().size(), 1u);   // the font-text question came first
        EXPECT_EQ(TGerberDlg::PanelColor(d->P_K1), 0x0000C0);
        EXPECT_EQ(TGerberDlg::PanelColor(d->P_B1), 0x00C000);
        EXPECT_EQ(TGerberDlg::PanelColor(d->P_K2), 0xC00000);
        EXPECT_EQ(TGerberDlg::PanelColor(d->P_B2), 0x123456);
        d->K2->click();
        d->BohrungenFrei->click();
        d->OKBtn->click();
        return d->result();
    };
    const QString out = Path(QStringLiteral("k2.gbr"));
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest& R) {
        asked = R;
        return out;
    };
    f.Item(QStringLiteral("GerberFormat1"))->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(asked.Filter, QStringLiteral("Gerber-274X (*.gbr)|*.gbr"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("GBR"));
    EXPECT_EQ(asked.Folder, f.GerberDir);
    EXPECT_TRUE(asked.Save);

    // The same bytes as the export itself writes with those options.
    TGerberOptions o;
    SelectGerberLayer(o, TGerberLayer::K2);
    o.BohrungenFrei = true;
    const QString reference = Path(QStringLiteral("reference.gbr"));
    ASSERT_TRUE(PlotteGerberfile(f.Doc, o, reference, 0));
    const QByteArray bytes = ReadAll(out);
    EXPECT_EQ(bytes, ReadAll(reference));
    EXPECT_TRUE(bytes.contains("%LNLAYOUTBESTUECKUNGSSEITE*%"));
    EXPECT_TRUE(bytes.contains("%LNAUGENFREISTANZEN*%"));
    // The dialog keeps its settings for the next run.
    EXPECT_TRUE(f.GerberDlg->K2->isChecked());
}

// The first run of the command, accepted as the dialog opens, writes copper
// side 1 as a click on K1 sets it up: not mirrored, with the outline.
TEST_F(MobrikWindow, FirstGerberExportOfK1IsNotMirrored)
{
    TForm1& f = Start();
    f.Doc.Objekte->push_back(MakeTrack({{500, -500}, {900, -900}}, 50, 1));
    Dialogs().Exec = [&](QDialog& D) {
        auto* d = qobject_cast<TGerberDlg*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        d->OKBtn->click();
        return d->result();
    };
    const QString out = Path(QStringLiteral("k1.gbr"));
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest&) { return out; };
    f.Gerber274Xerzeugen1Click();
    TGerberOptions o;
    SelectGerberLayer(o, TGerberLayer::K1);
    ASSERT_FALSE(o.Spiegeln);
    const QString reference = Path(QStringLiteral("reference.gbr"));
    ASSERT_TRUE(PlotteGerberfile(f.Doc, o, reference, 0));
    const QByteArray bytes = ReadAll(out);
    EXPECT_EQ(bytes, ReadAll(reference));
    // The track's start at x 5 mm, where it lies on the board.
    EXPECT_TRUE(bytes.contains("X500Y"));
}

TEST_F(MobrikWindow, GerberCommandCancelledWritesNothing)
{
    TForm1& f = Start();
    int chooserAsked = 0;
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest&) {
        ++chooserAsked;
        return QString();
    };
    // Closing the dialog ends the command before the chooser.
    f.Gerber274Xerzeugen1Click();
    EXPECT_EQ(chooserAsked, 0);
    // A cancelled chooser writes nothing.
    Dialogs().Exec = [](QDialog& D) {
        D.accept();
        return D.result();
    };
    f.Gerber274Xerzeugen1Click();
    EXPECT_EQ(chooserAsked, 1);
    EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("*.gbr"), QStringLiteral("*.GBR")}).isEmpty());
}

/*
 * Edits a colour scheme through seven coloured panels. The caller fills Farben; showing the dialog
 * copies it to the panels, and each colour picked goes back to Farben before OnColorChanged is
 * called, so the board can follow at once. Changed records edits not yet saved, and SchemeIndex
 * the scheme they belong to, so that choosing another scheme can first offer to save them. OK
 * writes the scheme's file and closes only if that worked.
 */
#include "layout/app/Color_Dlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "platform/Colors.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "platform/Streams.h"
#include "shared/widgets/DialogService.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mobrik {

namespace {

// The property that holds a panel's exact colour value; the palette is only for display and is
// never read back.
const char* const kPanelColour = "PanelColour";

void SetPanelColour(QFrame* Panel, TColor C)
{
    Panel->setProperty(kPanelColour, static_cast<qlonglong>(C));
    QPalette p = Panel->palette();
    p.setColor(QPalette::Window, ToQColor(C));
    Panel->setPalette(p);
    Panel->update();
}

TColor PanelColour(const QFrame* Panel) { return static_cast<TColor>(Panel->property(kPanelColour).toLongLong()); }

} // namespace

QString ColorsFileName() { return QStringLiteral("COLORS.DAT"); }

// CustomColors starts with the defaults; the stored ones are read when a panel is pressed.
TColor_Dlg::TColor_Dlg(QWidget* Parent) : QDialog(Parent), CustomColors(DefaultCustomColors())
{
    setObjectName(QStringLiteral("Color_Dlg"));
    setWindowTitle(QStringLiteral("Farben definieren"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    struct TRow {
        QFrame** Panel;
        QLabel** Label;
        const char* PanelName;
        const char* LabelName;
        const char* Caption;
    };
    // Ties each member pointer to its object name and German caption, from top to bottom of the
    // grid. A new panel also needs an entry in Panels and PanelEntries, or it would be shown but
    // never loaded or stored.
    const TRow rows[] = {
        {&BK, &L_BK, "BK", "L_BK", "Hintergrund"},
        {&Raster, &L_Raster, "Raster", "L_Raster", "Raster"},
        {&K1, &L_K1, "K1", "L_K1", "Kupfer (Seite 1)"},
        {&B1, &L_B1, "B1", "L_B1", "Bestückung (Seite 1)"},
        {&K2, &L_K2, "K2", "L_K2", "Kupfer (Seite 2)"},
        {&B2, &L_B2, "B2", "L_B2", "Bestückung (Seite 2)"},
        {&Luftlinie, &L_Luftlinie, "Luftlinie", "L_Luftlinie", "Luftlinie"},
    };
    int r = 0;
    for (const TRow& row : rows) {
        auto* panel = Named(new QFrame(this), row.PanelName);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Without this the frame would not paint its palette's Window colour.
        panel->setAutoFillBackground(true);
        panel->setFixedSize(41, 21);
        panel->setCursor(Qt::PointingHandCursor);
        // A QFrame has no clicked signal, so eventFilter watches for the press.
        panel->installEventFilter(this);
        SetPanelColour(panel, 0);
        auto* label = Named(new QLabel(QString::fromUtf8(row.Caption), this), row.LabelName);
        grid->addWidget(panel, r, 0);
        grid->addWidget(label, r, 1);
        *row.Panel = panel;
        *row.Label = label;
        ++r;
    }

    CB_Farben = Named(new QComboBox(this), "CB_Farben");
    CB_Farben->addItems({QStringLiteral("Standard"), QStringLiteral("User 1"), QStringLiteral("User 2"),
                         QStringLiteral("User 3")});
    // Only the user's choice is a change of scheme; the main window sets
    // the box quietly at start and after Cancel.
    connect(CB_Farben, &QComboBox::activated, this, [this] { CB_FarbenChange(); });
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CB_Farben);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Comes last, as it uses the scheme box and the labels made above.
    FormCreate();
}

void TColor_Dlg::FormCreate()
{
    CB_Farben->setCurrentIndex(0);
    Changed = false;
    if (Language == 1) SetEnglishTexts();
}

void TColor_Dlg::SetEnglishTexts()
{
    setWindowTitle(QStringLiteral("Define colors"));
    L_BK->setText(QStringLiteral("Background"));
    L_Raster->setText(QStringLiteral("Grid"));
    L_K1->setText(QStringLiteral("Copper (Side 1)"));
    L_B1->setText(QStringLiteral("Silkscreen (Side 1)"));
    L_K2->setText(QStringLiteral("Copper (Side 2)"));
    L_B2->setText(QStringLiteral("Silkscreen (Side 2)"));
    L_Luftlinie->setText(QStringLiteral("Connections"));
    CB_Farben->setItemText(0, QStringLiteral("Default"));
    CancelBtn->setText(QStringLiteral("&Cancel"));
}

void TColor_Dlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

// Runs each time the dialog is shown, so Farben and the scheme box must be set before that. What
// was changed in an earlier showing no longer counts.
void TColor_Dlg::FormShow()
{
    LoadPanels();
    EnablePanels();
    Changed = false;
    SchemeIndex = CB_Farben->currentIndex();
}

// OK, Cancel and closing the window all end here, so Farben takes the panels' colours in each
// case; whether they are used is up to the caller.
void TColor_Dlg::done(int Result)
{
    FormClose();
    QDialog::done(Result);
}

void TColor_Dlg::FormClose() { StorePanels(); }

// PanelEntries gives the place in Farben for each panel: the last panel, index 6, shows entry 7.
// Entries 6 and 8 have no panel and keep their values, also when the scheme is saved.
void TColor_Dlg::LoadPanels()
{
    const auto panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i) SetPanelColour(panels[i], Farben[static_cast<size_t>(PanelEntries[i])]);
}

void TColor_Dlg::StorePanels()
{
    const auto panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i) Farben[static_cast<size_t>(PanelEntries[i])] = PanelColour(panels[i]);
}

void TColor_Dlg::EnablePanels()
{
    const int s = CB_Farben->currentIndex();
    // Index 0 is the standard scheme, whose panels only show their colours.
    for (QFrame* p : Panels()) p->setEnabled(s >= 1 && s <= 3);
}

// Takes a press of any mouse button on an enabled panel and ends it there; other events go on as
// usual.
bool TColor_Dlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonPress) {
        for (QFrame* p : Panels())
            if (Watched == p && p->isEnabled()) {
                BKMouseDown(p);
                return true;
            }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Lets the user choose a colour for the panel. The custom colours are read afresh each time, so
// the chooser offers what was last stored. Cancel leaves panel, table and Changed as they were.
void TColor_Dlg::BKMouseDown(QFrame* Panel)
{
    if (!Panel || !Panel->isEnabled()) return;
    const QString stored = FindDataFile(ColorsFileName());
    if (!stored.isEmpty()) LoadCustomColors(stored, CustomColors);
    TColor c = PanelColour(Panel);
    if (!::TDialogService::ChooseColor(c, CustomColors, this)) return;
    // A negative value becomes 0, as it would on reading the scheme's file again.
    SetPanelColour(Panel, c < 0 ? 0 : c);
    // Before the callback, which is to find the new colour in Farben.
    StorePanels();
    if (OnColorChanged) OnColorChanged();
    // The custom colours are a convenience: a file that cannot be written
    // costs them, never the colour just picked.
    SaveCustomColors(WritableDataFile(ColorsFileName()), CustomColors);
    Changed = true;
}

// The box already shows the new choice, while SchemeIndex and Farben still belong to the old
// scheme; that is why the edits are saved under SchemeIndex. Answering No drops them.
void TColor_Dlg::CB_FarbenChange()
{
    const int now = CB_Farben->currentIndex();
    if (Changed) {
        const QString question =
            Txt("Sie haben das Farbschema verändert.\rSollen die Änderungen gespeichert werden?",
                "You have changed the colors.\rSave changes?");
        if (TMessageService::Show(question, MobrikTitle(), mtConfirmation, mbYesNo, mrYes) == mrYes &&
            !SaveScheme(SchemeIndex)) {
            // Nothing else changes: the edited scheme stays on show.
            const QSignalBlocker quiet(CB_Farben);
            CB_Farben->setCurrentIndex(SchemeIndex);
            // Changed stays true, so the next choice asks again.
            return;
        }
    }
    Changed = false;
    // The panels are not reloaded here; showing the new scheme's colours is left to the callback.
    if (OnSchemeChanged) OnSchemeChanged();
    EnablePanels();
    SchemeIndex = now;
}

void TColor_Dlg::OKBtnClick()
{
    // SaveScheme writes Farben, not the panels. If it fails the dialog stays open with the colours
    // intact.
    StorePanels();
    // The scheme shown is written, whichever it is.
    if (!SaveScheme(CB_Farben->currentIndex())) return;
    accept();
}

// Index 2 writes "C_USER2.DAT": nine colours of four bytes each, 36 bytes in all. The caller must
// have brought Farben up to date.
bool TColor_Dlg::SaveScheme(int Index)
{
    const QString name = WritableDataFile(SchemeFileName(Index));
    QString error;
    if (SaveBytesAtomically(name, SchemeBytes(Farben), &error)) return true;
    TMessageService::Show(Txt("Die Datei \"%1\" kann nicht erstellt werden.", "Cannot create file \"%1\".")
                                  .arg(QFileInfo(name).absoluteFilePath()) +
                              QLatin1Char('\r') + error,
                          MobrikTitle(), mtError, mbOK, mrOk);
    return false;
}

void TColor_Dlg::WMSysCommand() { RequestHelp(HelpTopic); }

bool TColor_Dlg::event(QEvent* Event)
{
    // The title bar's help button asks the main window for the topic
    // instead of entering the pointer's help mode.
    if (Event->type() == QEvent::EnterWhatsThisMode) {
        QWhatsThis::leaveWhatsThisMode();
        WMSysCommand();
        return true;
    }
    return QDialog::event(Event);
}

} // namespace mobrik

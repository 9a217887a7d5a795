// The print command of the main window: the preview over every sheet, the
// per-sheet print settings exchanged on every tab change and kept across
// uses, apply to all, the page picker, and the window state round the
// preview.
#include "platform/Messages.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/Form1.h"
#include "schematic/app/MainWindowTexts.h"
#include "TavloProgramTest.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Linie.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/MessageBoxes.h"
#include "shared/widgets/TabSet.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using PrintCommand = TavloProgramTest;

struct TSettings {
    int Percent;
    Byte Free, Portrait;
    double OffsetX;
};

TSettings Of(const TSheet& S) { return {S.PrintPercent, S.PrintFreeScale, S.PrintPortrait, S.PrintOffsetX}; }

void ExpectSettings(const TSheet& S, const TSettings& E, const char* What)
{
    EXPECT_EQ(S.PrintPercent, E.Percent) << What;
    EXPECT_EQ(S.PrintFreeScale, E.Free) << What;
    EXPECT_EQ(S.PrintPortrait, E.Portrait) << What;
    EXPECT_DOUBLE_EQ(S.PrintOffsetX, E.OffsetX) << What;
}

// What the preview shows of the sheet it shows.
void ExpectShown(const TDruckVorschau& P, const TSettings& E, const char* What)
{
    EXPECT_EQ(P.TB_Prozent->value(), E.Percent) << What;
    EXPECT_EQ(P.SE_Prozent->value(), E.Percent) << What;
    EXPECT_EQ(P.RB_Frei->isChecked(), E.Free != 0) << What;
    EXPECT_EQ(P.RB_1zu1->isChecked(), E.Free == 0) << What;
    EXPECT_EQ(P.RB_Hoch->isChecked(), E.Portrait != 0) << What;
    EXPECT_EQ(P.RB_Quer->isChecked(), E.Portrait == 0) << What;
    EXPECT_DOUBLE_EQ(P.PreviewOffsetX, E.OffsetX) << What;
}

void Set(TDruckVorschau& P, const TSettings& S)
{
    (S.Free ? P.RB_Frei : P.RB_1zu1)->setChecked(true);
    P.TB_Prozent->setValue(S.Percent);
    (S.Portrait ? P.RB_Hoch : P.RB_Quer)->setChecked(true);
    P.PreviewOffsetX = S.OffsetX;
}

} // namespace

// Three sheets: each keeps its own scale, mode, orientation and offset
// through tab changes in the preview, and the preview shows them again
// when it is opened anew; apply to all copies the shown sheet's.
TEST_F(PrintCommand, SettingsKeptPerSheetAcrossTabsAndReopening)
{
    TForm1 f;
    f.AddSheet("Zwei");
    f.AddSheet("Drei");
    f.SetTabIndex(1);
    const TSettings defaults = Of(*f.Sheets[0]);
    const TSettings a{60, 0, 0, -40}, b{150, 1, 1, 12.5}, c{250, 1, 0, 0};
    TScriptedDialogs dialogs;
    dialogs.Answer([&](QDialog& D) {
        auto& p = dynamic_cast<TDruckVorschau&>(D);
        EXPECT_EQ(p.TabCount(), 3);
        EXPECT_EQ(p.Tabs->tabText(2), f.Blatt_Tabs->tabText(2));
        EXPECT_EQ(p.TabIndex(), 1);
        ExpectShown(p, defaults, "first show");
        Set(p, b);
        p.SelectTab(0);
        ExpectShown(p, defaults, "sheet 1 untouched");
        Set(p, a);
        p.Tabs->setCurrentIndex(2);   // a click on the strip
        EXPECT_EQ(p.TabIndex(), 2);
        Set(p, c);
        p.SelectTab(1);
        ExpectShown(p, b, "sheet 2 again");
        p.SelectTab(2);
        return static_cast<int>(mrCancel);
    });
    f.TB_PrintClick();
    ExpectSettings(*f.Sheets[0], a, "sheet 1");
    ExpectSettings(*f.Sheets[1], b, "sheet 2");
    ExpectSettings(*f.Sheets[2], c, "sheet 3, stored after closing");

    f.SetTabIndex(0);
    dialogs.Answer([&](QDialog& D) {
        auto& p = dynamic_cast<TDruckVorschau&>(D);
        EXPECT_EQ(p.TabIndex(), 0);
        ExpectShown(p, a, "reopened on sheet 1");
        p.SelectTab(1);
        ExpectShown(p, b, "reopened, sheet 2");
        p.B_AllPages->click();
        return static_cast<int>(mrCancel);
    });
    f.TB_PrintClick();
    for (const TEditor* s : f.Sheets) ExpectSettings(*s, b, "applied to all");
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

// The preview hides the window and stops the sheet painting while it is
// shown; the page picker offers the tabs; afterwards the sheet shows no
// selection and the drawing scale is the sheet's again.
TEST_F(PrintCommand, WindowAndSheetStateRoundThePreview)
{
    const char* captions[] = {"Druckauswahl", "Select pages", "Sélection pages"};
    for (const int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        f.AddSheet("Zwei");
        f.SetTabIndex(1);
        f.setWindowState(Qt::WindowNoState);
        f.show();
        f.SplashTimer->stop();
        TEditor* sheet = f.CurrentSheet;
        TLPunkt* dot = nullptr;
        {
            auto d = std::make_unique<TLPunkt>();
            d->Centre = TFloatPoint(100, 100);
            dot = d.get();
            sheet->InstallHooks(dot);
            sheet->Elements.push_back(std::move(d));
        }
        sheet->SetElementSelected(dot, true);
        sheet->ShowSelectionFrame();
        ASSERT_TRUE(sheet->FrameShown);
        PreviewFirstShow = 1;
        TScriptedDialogs dialogs;
        dialogs.Answer([&](QDialog& D) -> int {
            auto& p = dynamic_cast<TDruckVorschau&>(D);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(sheet->PaintSuppressed, 1);
            EXPECT_EQ(PreviewFirstShow, 0);
            EXPECT_FALSE(dot->Selected);
            EXPECT_FALSE(sheet->FrameShown);
            EXPECT_NE(p.OnPrint, nullptr);
            EXPECT_FALSE(p.PictureBounds.X2 <= p.PictureBounds.X1);
            EXPECT_NE(p.OnApplyToAll, nullptr);
            const TAutoNumDlg* picker = p.PagePicker;
            EXPECT_NE(picker, nullptr);
            if (picker && picker->LB_Seiten->count() == 2) {
                EXPECT_EQ(picker->windowTitle(), QString::fromUtf8(captions[lang]));
                EXPECT_EQ(picker->LB_Seiten->item(1)->text(), f.Blatt_Tabs->tabText(1));
                EXPECT_EQ(picker->Selection(), (std::vector<bool>{false, true}));
            } else {
                ADD_FAILURE() << "no picker with the two tabs";
            }
            DrawScaleX = DrawScaleY = 3;   // as printing leaves them
            return static_cast<int>(mrCancel);
        });
        f.TB_PrintClick();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(sheet->PaintSuppressed, 0);
        EXPECT_FLOAT_EQ(DrawScaleX, sheet->Zoom);
        EXPECT_FLOAT_EQ(DrawScaleY, sheet->Zoom);
        EXPECT_EQ(f.DruckVorschau->PagePicker, nullptr);
        EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{QStringLiteral("DruckVorschau")}));
        f.hide();
    }
}

// Ctrl+P and the tool button both print.
TEST_F(PrintCommand, MenuItemAndButton)
{
    TForm1 f;
    EXPECT_EQ(f.Drucken1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    TScriptedDialogs dialogs;
    f.Drucken1->trigger();
    f.TB_Print->click();
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

// Without a printer the print command asks where the PDF goes, starting
// in the documents folder, and says where it went; cancelled, it prints
// nothing and says nothing.
TEST_F(PrintCommand, WithoutAPrinterAsksForThePdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    SetLanguage(1);
    TForm1 f;
    const QString file = Dir.filePath(QStringLiteral("Plan.pdf"));
    TScriptedDialogs dialogs;
    TScriptedMessages messages;
    for (const QString& answer : {QString(), file}) {
        dialogs.AnswerFile(answer);
        dialogs.Answer([](QDialog& D) {
            auto& p = dynamic_cast<TDruckVorschau&>(D);
            p.RB_All->setChecked(true);
            p.B_PrintClick();
            return static_cast<int>(mrCancel);
        });
        f.TB_Print->click();
    }
    ASSERT_EQ(dialogs.FileRequests().size(), 2u);
    const TOpenFileRequest& asked = dialogs.FileRequests()[0];
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.Title, QStringLiteral("Save the print as a PDF file"));
    EXPECT_EQ(asked.Filter, QStringLiteral("PDF files (*.pdf)|*.pdf"));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) documents = QDir::homePath();
    EXPECT_EQ(asked.InitialDir, documents);
    EXPECT_EQ(asked.FileName, documents + QStringLiteral("/Tavlo.pdf"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("No printer is installed. The print is in the PDF file\n") + file);
    EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
    EXPECT_TRUE(QFile::exists(file));
}

// Printing without a printer ends with a message box while the main window
// is still away for the preview. Answering it leaves the program running,
// the window back and the document as it was; the program ends only when
// its main window closes, after the question about the changes. Real
// boxes and a real preview here, driven by a timer as a user would.
TEST_F(PrintCommand, TheMessageAfterPrintingToPdfLeavesTheProgramRunning)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    const TMessageService::Handler previousMessages = TMessageService::GetHandler();
    InstallMessageBoxHandler();
    const QString file = Dir.filePath(QStringLiteral("Plan.pdf"));
    TForm1 f;
    // The file chooser is a window of the main window's that opens and
    // closes; just after it no window may be active.
    TDialogService::SetFileHandler([&](const TOpenFileRequest&) {
        QDialog chooser(&f);
        QTimer::singleShot(0, &chooser, &QDialog::accept);
        chooser.exec();
        return file;
    });

    f.setWindowState(Qt::WindowNoState);
    f.show();
    f.SplashTimer->stop();
    TEditor* sheet = f.CurrentSheet;
    {
        auto line = std::make_unique<TLinie>();
        line->P1 = TFloatPoint(100, 100);
        line->P2 = TFloatPoint(900, 400);
        sheet->InstallHooks(line.get());
        sheet->Elements.push_back(std::move(line));
    }
    DocumentModified = 1;
    const size_t elements = sheet->Elements.size();

    // Whoever asks the program to quit, and when.
    TQuitWatch quits;

    // The user: print in the preview, OK on the message, close the
    // preview; later "No" to the question about the changes.
    std::vector<QString> texts;
    std::vector<QWidget*> owners;
    bool printed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts.push_back(box->text());
            owners.push_back(box->parentWidget());
            QAbstractButton* answer = box->button(QMessageBox::Ok);
            if (!answer) answer = box->button(QMessageBox::No);
            if (answer) answer->click();
            else box->reject();
        } else if (auto* preview = qobject_cast<TDruckVorschau*>(modal)) {
            if (!printed) {
                printed = true;
                // From the event loop: the timer must go on while the
                // message waits.
                QTimer::singleShot(0, preview, [preview] { preview->B_Print->click(); });
            } else if (!texts.empty()) {
                preview->B_Close->click();
            }
        }
    });
    user.start(20);

    int quitsAfterPrint = -1;
    bool visibleAfterPrint = false;
    size_t elementsAfterPrint = 0;
    QTimer::singleShot(0, [&] {
        f.TB_PrintClick();
        QCoreApplication::processEvents();
        quitsAfterPrint = quits.Requests;
        visibleAfterPrint = f.isVisible();
        elementsAfterPrint = f.CurrentSheet ? f.CurrentSheet->Elements.size() : 0;
        if (quitsAfterPrint == 0) f.close();
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });   // a hang fails, not blocks
    const int code = QApplication::exec();
    user.stop();
    TMessageService::SetHandler(previousMessages);
    TDialogService::SetFileHandler(nullptr);

    EXPECT_EQ(code, 0);
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], QStringLiteral("Es ist kein Drucker eingerichtet. Der Druck steht in der PDF-Datei\n") + file);
    EXPECT_TRUE(QFile::exists(file));
    // The message belongs to the preview that printed.
    EXPECT_TRUE(qobject_cast<TDruckVorschau*>(owners[0]));
    EXPECT_EQ(quitsAfterPrint, 0);
    EXPECT_TRUE(visibleAfterPrint);
    EXPECT_EQ(elementsAfterPrint, elements);
    EXPECT_EQ(DocumentModified, 1);
    // Closing the main window asked about the changes and then ended the
    // program.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], SaveQuestionText(QString(), 0));
    EXPECT_EQ(quits.Requests, 1);
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

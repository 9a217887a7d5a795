// The parts list command and window: picking sheets, rebuilding on the
// options, the line count, open and save, printing and the export.
#include "TavloProgramTest.h"
#include "common/FakePrinter.h"
#include "common/FileProbes.h"
#include "common/TestSupport.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "platform/Rtf.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/SListExportDlg.h"
#include "schematic/app/SListForm.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace tavlo;

namespace {

using SListWindow = TavloProgramTest;

TBauteil* AddComponent(TElementList& List, const std::string& Prefix, int Number, const std::string& Value)
{
    auto b = std::make_unique<TBauteil>();
    b->Symbol->Children.push_back(std::make_unique<TLPunkt>());
    b->Prefix = Prefix;
    b->AutoNumber = 1;
    b->SetNumber(Number);
    b->ValueLabel->SetText(Value);
    TBauteil* raw = b.get();
    List.push_back(std::move(b));
    return raw;
}

// Sheet 1 holds R1 and, inside a group, R2; sheet 2 holds C1 and R3.
void FillDocument(TForm1& F)
{
    F.AddSheet("Zwei");
    AddComponent(F.Sheets[0]->Elements, "R", 1, "10k");
    auto g = std::make_unique<TGruppe>();
    AddComponent(g->Children, "R", 2, "10k");
    F.Sheets[0]->Elements.push_back(std::move(g));
    AddComponent(F.Sheets[1]->Elements, "C", 1, "1n");
    AddComponent(F.Sheets[1]->Elements, "R", 3, "10k");
}

QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SListWindow, ListsTheChosenSheetsAndRebuildsOnTheOptions)
{
    TForm1 f;
    FillDocument(f);
    TScriptedDialogs dialogs;
    // The picker proposes the selected tab (the sheet added last); the
    // user adds sheet 1.
    dialogs.Answer([](QDialog& D) {
        auto& picker = dynamic_cast<TAutoNumDlg&>(D);
        EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Stückliste erstellen"));
        EXPECT_EQ(picker.Selection(), (std::vector<bool>{false, true}));
        picker.LB_Seiten->item(0)->setSelected(true);
        return static_cast<int>(mrOk);
    });
    QStringList shown, combined, withHeader;
    QString status;
    dialogs.Answer([&](QDialog& D) {
        auto& w = dynamic_cast<TSListForm&>(D);
        shown = w.Lines();
        status = w.StatusBar1->currentMessage();
        w.RB_Werte->click();
        combined = w.Lines();
        w.RB_Dateidaten->click();
        withHeader = w.Lines();
        return static_cast<int>(mrOk);
    });
    f.TB_SListClick();
    EXPECT_EQ(shown, (QStringList{QString::fromUtf8("Stückliste"), " ", "C1\t= 1n", " ", "R1\t= 10k", "R2\t= 10k",
                                  "R3\t= 10k"}));
    EXPECT_EQ(status, QStringLiteral(" Zeilen: 7"));
    EXPECT_EQ(combined, (QStringList{QString::fromUtf8("Stückliste"), " ", "C1\t= 1 x 1n", " ", "R1,R2,R3\t= 3 x 10k"}));
    ASSERT_EQ(withHeader.size(), 10);
    EXPECT_EQ(withHeader.mid(4, 2), (QStringList{"Blatt:\t\"Neues Blatt\"", "Blatt:\t\"Zwei\""}));
    // Shown no longer: the sheet keeps nothing, an option click does nothing.
    ASSERT_NE(f.SListForm, nullptr);
    EXPECT_TRUE(f.Sheets[0]->PartsListComponents.empty());
    EXPECT_FALSE(f.SListForm->OnRebuild);
    f.SListForm->RB_Werte->click();
    EXPECT_EQ(f.SListForm->Lines().size(), 10);

    // Cancelling the picker shows no list.
    dialogs.Answer([](QDialog&) { return static_cast<int>(mrCancel); });
    f.TB_SListClick();
    EXPECT_EQ(dialogs.Shown().size(), 3u);
}

TEST_F(SListWindow, CaptionsDefaultsAndHelp)
{
    Language = 1;
    TSListForm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Component list"));
    EXPECT_EQ(w.B_Kopieren->text(), QStringLiteral("Clip&board"));
    EXPECT_EQ(w.RB_Anzahl->text(), QStringLiteral("&Quantity"));
    EXPECT_EQ(w.ExportDlg->CB_Feldnamen->text(), QStringLiteral("Field names in 1. row"));
    EXPECT_TRUE(w.RB_Alphabet->isChecked());
    EXPECT_FALSE(w.RB_Dateidaten->isChecked() || w.RB_Werte->isChecked());
    EXPECT_EQ(w.HelpContext, 5700);
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral(" Lines: 0"));
}

TEST_F(SListWindow, OpensSavesAndKeepsTheListOnADamagedFile)
{
    TSListForm w;
    TRtfDocument list;
    list.Paragraphs.resize(2);
    list.Paragraphs[0].Add(QStringLiteral("Liste"), TRtfFormat());
    list.Paragraphs[1].Add(QStringLiteral("R1\t= 1k"), TRtfFormat());
    w.SetPartsList(list);
    const QString saved = Dir.filePath(QStringLiteral("list.rtf"));
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(saved);
    w.B_SaveClick();
    EXPECT_EQ(FileBytes(saved), WriteRtf(list));

    const QString damaged = Dir.filePath(QStringLiteral("damaged.rtf"));
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(WriteRtf(list).chopped(1));   // the closing brace is missing
    d.close();
    w.RichEdit->clear();
    dialogs.AnswerFile(saved);
    w.B_OpenClick();
    EXPECT_EQ(w.Lines(), (QStringList{"Liste", "R1\t= 1k"}));
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral(" Zeilen: 2"));

    TScriptedMessages messages;
    dialogs.AnswerFile(damaged);
    w.B_OpenClick();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Shown()[0].Text.contains(QString::fromUtf8("Die RTF-Datei ist unvollständig.")));
    EXPECT_EQ(w.Lines(), (QStringList{"Liste", "R1\t= 1k"}));
}

// A device without end or a pipe named as a list is read no further than
// the list reader's limit and refused with the reason; the list stays.
TEST_F(SListWindow, EndlessAndPipedListsAreReadNoFurtherThanTheLimit)
{
    Language = 1;
    TSListForm w;
    TRtfDocument list;
    list.Paragraphs.resize(1);
    list.Paragraphs[0].Add(QStringLiteral("R1\t= 1k"), TRtfFormat());
    w.SetPartsList(list);
    const qint64 limit = TRtfLimits().MaxBytes;
    const QString pipe = Dir.filePath(QStringLiteral("pipe.rtf"));
    // The writer gives up well past the limit, so a reader without one
    // still ends.
    TPipeFeed feed(pipe, "{\\rtf1 ", limit + (8 << 20));
    ASSERT_TRUE(feed.Made());
    for (const QString& name : {QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(name.toStdString());
        TScriptedMessages messages;
        const qint64 before = BytesReadSoFar();
        EXPECT_FALSE(w.LoadFromFile(name));
        EXPECT_LE(BytesReadSoFar() - before, limit + 1 + 4096);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, name + QStringLiteral("\nThe RTF file is too large."));
        EXPECT_EQ(w.Lines(), QStringList{QStringLiteral("R1\t= 1k")});
    }
}

// The list's save and export choosers start in the remembered document
// folder (the documents folder when it is gone), never in the folder the
// program was started from, and ask before they replace a file.
TEST_F(SListWindow, SaveChoosersStartInTheRememberedFolderAndAsk)
{
    TSListForm w;
    const QString remembered = DocumentDir;
    for (const QString& folder : {Dir.path() + QStringLiteral("/"), Dir.path() + QStringLiteral("/weg/")}) {
        SCOPED_TRACE(folder.toStdString());
        DocumentDir = folder;
        const QString expected = QFileInfo(folder).isDir() ? folder : DocumentsFolder();
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(QString());
        w.B_SaveClick();
        dialogs.Answer([&](QDialog& D) {
            auto& e = dynamic_cast<TSListExportDlg&>(D);
            dialogs.AnswerFile(QString());
            e.OKBtn->click();
            return mrCancel;
        });
        w.B_ExportierenClick();
        ASSERT_EQ(dialogs.FileRequests().size(), 2u);
        for (const TOpenFileRequest& r : dialogs.FileRequests()) {
            EXPECT_EQ(r.InitialDir, expected);
            EXPECT_TRUE(r.Save);
            EXPECT_TRUE(r.AskOverwrite);
        }
    }
    DocumentDir = remembered;
}

// The disk fills up while the list is saved or exported: the file that was
// there stays whole and the failure is said (a small file sits whole in a
// write buffer, so only the last flush meets the full disk).
TEST_F(SListWindow, SaveAndExportOnAFullDiskKeepTheOldFile)
{
    Language = 1;
    TSListForm w;
    TRtfDocument list;
    for (const char* l : {"Parts list", " ", "R1\t= 10k", "R2\t= 10k", "R3\t= 22k", "R4\t= 47k"}) {
        list.Paragraphs.emplace_back();
        list.Paragraphs.back().Add(QString::fromUtf8(l), TRtfFormat());
    }
    w.SetPartsList(list);
    const std::function<bool(const QString&)> writers[] = {
        [&w](const QString& File) {
            TFileSizeLimit full(16);
            return w.SaveToFile(File);
        },
        [&w](const QString& File) {
            // The export writes the rows its preview shows.
            bool written = true;
            TScriptedDialogs dialogs;
            dialogs.Answer([&](QDialog& D) {
                auto& e = dynamic_cast<TSListExportDlg&>(D);
                e.show();
                EXPECT_GT(e.StringGrid1->rowCount(), 3);
                {
                    TFileSizeLimit full(16);
                    written = e.SaveTo(File);
                }
                e.hide();
                return mrCancel;
            });
            w.B_ExportierenClick();
            return written;
        },
    };
    for (const auto& write : writers) {
        const QString file = Dir.filePath(QStringLiteral("Liste.TXT"));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        TScriptedMessages messages;
        EXPECT_FALSE(write(file));
        ASSERT_EQ(messages.Shown().size(), 1u);
        // The system's reason follows, as the file size limit gives it.
        EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("The file \"%1\" could not be written.\n").arg(file) +
                                                QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(messages.Shown()[0].Type, mtError);
        EXPECT_EQ(FileBytes(file), "old");
    }
}

TEST_F(SListWindow, PrintsWithTheMarginsAndTitle)
{
    TPrinterMetrics m;
    m.DpiX = 600;
    m.DpiY = 300;
    m.PrintableWidth = m.PhysicalWidth = 4800;
    m.PrintableHeight = m.PhysicalHeight = 3300;
    TFakePrinter printer(m);
    Language = 2;
    TSListForm w;
    TRtfDocument list;
    list.Paragraphs.resize(2);
    list.Paragraphs[0].Add(QStringLiteral("Titre"), TRtfFormat());
    list.Paragraphs[1].Add(QStringLiteral("R1\tx"), TRtfFormat());
    list.Paragraphs[1].Tabs = {800};
    w.SetPartsList(list);
    w.Printer = [&printer] { return &printer; };
    printer.SetupDialog = [](TFakePrinter&) { return true; };
    w.B_PrintClick();
    ASSERT_EQ(printer.Pages.size(), 1u);
    EXPECT_EQ(printer.Pages[0].Title, QStringLiteral("Liste composants"));
    std::vector<TDrawCall> texts;
    for (const TDrawCall& c : printer.Pages[0].Calls)
        if (c.Op == TDrawOp::TextOut) texts.push_back(c);
    ASSERT_EQ(texts.size(), 3u);
    // Left 20 mm and top 10 mm on 600 x 300 dots per inch; the tab stop at
    // 800 twips is 333 dots from the margin.
    EXPECT_EQ(texts[0].Points.at(0), TPoint(472, 118));
    EXPECT_EQ(texts[1].Points.at(0).X, 472);
    EXPECT_GT(texts[1].Points.at(0).Y, 118);
    EXPECT_EQ(texts[2].Points.at(0).X, 472 + 333);

    // A printer that fails says so.
    printer.FailBegin = true;
    TScriptedMessages messages;
    w.B_PrintClick();
    EXPECT_EQ(messages.Shown().size(), 1u);
}

TEST_F(SListWindow, ExportsThePreviewRows)
{
    TSListForm w;
    TRtfDocument list;
    for (const char* l : {"Stückliste", " ", "C1\t= 1n (X7R)", " ", "R1\t= 10k"}) {
        list.Paragraphs.emplace_back();
        list.Paragraphs.back().Add(QString::fromUtf8(l), TRtfFormat());
    }
    w.SetPartsList(list);
    const QString file = Dir.filePath(QStringLiteral("export.txt"));
    TScriptedDialogs dialogs;
    dialogs.Answer([&](QDialog& D) {
        auto& e = dynamic_cast<TSListExportDlg&>(D);
        e.show();   // the preview fills when the dialog shows
        EXPECT_EQ(e.StringGrid1->rowCount(), 3);
        e.CB_Feldnamen->click();
        e.CB_Leerzeilen->click();
        EXPECT_EQ(e.StringGrid1->rowCount(), 5);
        e.RB_Tab->setChecked(true);
        dialogs.AnswerFile(file);
        e.OKBtn->click();
        e.hide();
        return e.result();
    });
    w.B_ExportierenClick();
    EXPECT_EQ(FileBytes(file), "Bezeichner\tWert\tKommentar\r\nC1\t1n\tX7R\r\n\t\t\r\nR1\t10k\t\r\n");
    EXPECT_EQ(w.ExportDlg->result(), mrOk);
}

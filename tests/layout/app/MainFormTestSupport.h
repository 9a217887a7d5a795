#pragma once
// The layout editor started as the program starts it, in a folder of its
// own: settings, language file and projects live in a temporary folder,
// message boxes and dialogs are answered by script.
#include "layout/app/AppCommon.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/MainForm.h"
#include "layout/app/MobrikProgram.h"
#include "layout/output/Connectivity.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "shared/widgets/BufferedView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The layout-text dialog taken with OK and Text, without a running number.
inline int AcceptLineText(QDialog& D, const QString& Text)
{
    auto& d = dynamic_cast<mobrik::TLinienText_Dlg&>(D);
    d.E_Text->setText(Text);
    d.CB_WillsteZahl->setChecked(false);
    return QDialog::Accepted;
}

class MobrikWindow : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    std::unique_ptr<mobrik::TForm1> Form;
    mobrik::TScriptedDialogs Scripted;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        qputenv("MOBRIK40_DIR", Dir.path().toLocal8Bit());
        SetProgramIdentity(QStringLiteral("mobrik40"));
    }
    void TearDown() override
    {
        Form.reset();
        qunsetenv("MOBRIK40_DIR");
        mobrik::Language = 0;
    }
    QString Path(const QString& Name) const { return Dir.path() + QLatin1Char('/') + Name; }
    void WriteFile(const QString& Name, const QByteArray& Bytes) const
    {
        QFile f(Path(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    void SetLanguage(int L) const { WriteFile(QStringLiteral("SPRACHE.INI"), "[Sprache]\r\nSprache=" + QByteArray::number(L) + "\r\n"); }

    // Program start and the first showing of the main window.
    mobrik::TForm1& Start(const QStringList& CommandLine = {})
    {
        Form = mobrik::CreateMobrikForms(CommandLine);
        Form->resize(1000, 700);
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    // The board point in the middle of the visible area (on the grid when
    // Snapped), after the view has painted.
    static TPoint ViewMiddle(mobrik::TForm1& F, bool Snapped)
    {
        F.PaintBox1->UpdateNow();
        const QSize c = F.ClientSize();
        return F.ScreenToBoard(F.ScrollX() + c.width() / 2, F.ScrollY() + c.height() / 2, Snapped);
    }
    // The close of the window as the window system asks for it.
    bool Close()
    {
        const bool closed = Form->close();
        QApplication::processEvents();
        return closed;
    }
};

// The main window started at zoom 1 (a paint-box pixel is one board unit)
// on a 50-unit grid, with a grid point in the middle of the visible area.
class GridWindow : public MobrikWindow {
protected:
    mobrik::TForm1* F = nullptr;
    TPoint Mid;

    void SetUp() override
    {
        MobrikWindow::SetUp();
        F = &Start();
        F->SetZoom(1.0);
        F->SetRaster(50.0);
        Mid = ViewMiddle(*F, true);
    }
    // The grid point X, Y steps from the middle.
    TPoint G(int X, int Y) const { return TPoint(Mid.X + 50 * X, Mid.Y + 50 * Y); }
    TPoint Pb(TPoint Board) const { return BoardToPaintBox(F->Doc, Board); }
};

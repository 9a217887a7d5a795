/*
 * Builds the main window and hangs each dialog on it as a child: the plain pointers in the
 * window's fields only give access, the window passed as parent deletes the dialogs, and so the
 * one returned pointer holds the whole set.
 */
#include "layout/app/MobrikProgram.h"

#include "layout/app/AutoRouterDlg.h"
#include "layout/app/Color_Dlg.h"
#include "layout/app/GerberDlg.h"
#include "layout/app/Kachel_Dlg.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/L_Groesse.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/LochDlg.h"
#include "layout/app/MainForm.h"
#include "layout/app/Print_Dlg.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/RasterDlg.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/TXT_Dlg.h"
#include "layout/app/VielEckDlg.h"
#include "layout/app/VorlageDlg.h"

namespace mobrik {

std::unique_ptr<TForm1> CreateMobrikForms(const QStringList& CommandLine)
{
    auto form = std::make_unique<TForm1>(CommandLine);
    TForm1* f = form.get();
    f->TXT_Dlg = new TTXT_Dlg(f);
    f->Print_Dlg = new TPrint_Dlg(f);
    f->L_Groesse = new TL_Groesse(f);
    f->GerberDlg = new TGerberDlg(f);
    f->KorrekturDlg = new TKorrekturDlg(f);
    f->LinienText_Dlg = new TLinienText_Dlg(f);
    f->Kachel_Dlg = new TKachel_Dlg(f);
    f->LochDlg = new TLochDlg(f);
    f->VorlageDlg = new TVorlageDlg(f);
    f->RasterDlg = new TRasterDlg(f);
    f->VielEckDlg = new TVielEckDlg(f);
    f->Color_Dlg = new TColor_Dlg(f);
    // Besides its parent, this dialog takes the address of a member of the window's own document,
    // so it works on that data in place and must not outlive the window.
    f->RealAnsichtDlg = new TRealAnsichtDlg(&f->Doc.RealAnsicht, f);
    f->AutoRouter = new TAutoRouter(f);
    f->ProjektInfoDlg = new TProjektInfoDlg(f);
    return form;
}

} // namespace mobrik

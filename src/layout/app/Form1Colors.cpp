// The colour schemes of the board: the colour command with its dialog's
// live preview, and the schemes read anew whenever the dialog's scheme box
// changes (it may just have written one of them).
#include "layout/app/AppCommon.h"
#include "layout/app/Color_Dlg.h"
#include "layout/app/MainForm.h"

#include <QComboBox>

namespace mobrik {

void TForm1::LoadColorSchemes() { mobrik::LoadColorSchemes(Farbschemata); }

void TForm1::Farbendefinieren1Click()
{
    if (!Color_Dlg) return;
    EraseFeedback();
    const TFarbTabelle remembered = Doc.Farben;
    const int rememberedScheme = Color_Dlg->CB_Farben->currentIndex();
    Color_Dlg->Farben = Doc.Farben;
    Color_Dlg->OnColorChanged = [this] { ColorChanged(); };
    Color_Dlg->OnSchemeChanged = [this] { SchemeChanged(); };
    if (ExecDialog(*Color_Dlg) == QDialog::Accepted) {
        Doc.Farben = Color_Dlg->Farben;
    } else {
        Doc.Farben = remembered;
        Color_Dlg->CB_Farben->setCurrentIndex(rememberedScheme);
    }
    Color_Dlg->OnColorChanged = nullptr;
    Color_Dlg->OnSchemeChanged = nullptr;
    Doc.MakePatterns();
    Redraw();
    if (PB_Makro) PB_Makro->update();
    UpdateLayerButtonColors();
}

void TForm1::ColorChanged()
{
    Doc.Farben = Color_Dlg->Farben;
    Doc.MakePatterns();
    Redraw();
}

void TForm1::SchemeChanged()
{
    LoadColorSchemes();
    const int s = Color_Dlg->CB_Farben->currentIndex();
    if (s >= 0 && s < static_cast<int>(Farbschemata.size())) Doc.Farben = Farbschemata[static_cast<size_t>(s)];
    Color_Dlg->Farben = Doc.Farben;
    Color_Dlg->LoadPanels();
    Doc.MakePatterns();
    Redraw();
}

} // namespace mobrik

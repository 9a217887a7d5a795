#include "schematic/editor/VieleckDlg.h"

#include "schematic/editor/DialogKit.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

TVieleckDlg& VieleckDlg() { return KeptDialog<TVieleckDlg>(); }

TVieleckDlg::TVieleckDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("TVieleckDlg"));
    setWindowTitle(Lang3("Spezialform", "Special form", "Formes spéciales"));
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this), "CancelBtn");
    auto* column = new QVBoxLayout(this);
    AddButtonRow(column, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

} // namespace tavlo

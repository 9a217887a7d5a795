/*
 * Builds a small modal dialog in which a check box switches automatic saving on and a spin box
 * sets its interval in minutes. UpdateControls couples the two: the interval and its caption are
 * enabled just while the box is checked, and a click on the explaining text toggles the box by way
 * of Label1Click. The constructor lays out the German form and then replaces the texts for the
 * other two languages. Nothing is stored here; OK and Cancel merely end the dialog with their
 * result, and the caller works with the controls directly.
 */
#include "schematic/app/AutoSaveDlg.h"

#include "platform/Messages.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/ClickLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// Names the widget and hands the same pointer back, so that making, naming and storing it fit into
// one expression.
template <class T> T* Named(T* W, const char* Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

} // namespace

TAutoSaveDlg::TAutoSaveDlg(QWidget* Owner) : THelpDialog(Owner, HelpTopic)
{
    setObjectName(QStringLiteral("AutoSaveDlg"));
    setWindowTitle(QStringLiteral("Autospeichern"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Optionen"), this), "GroupBox1");
    RB_AutoSave = Named(new QCheckBox(GroupBox1), "RB_AutoSave");
    auto* label = Named(new TClickLabel(QString::fromUtf8("Mit dieser Funktion wird Ihr Schaltplan in regelmäßigen "
                                                          "Abständen automatisch mit der Endung *.BAK gespeichert."),
                                       GroupBox1),
                        "Label1");
    label->setWordWrap(true);
    label->OnClick = [this] { Label1Click(); };
    Label1 = label;
    L_Zyklus = Named(new QLabel(QStringLiteral("Speicherzyklus:"), GroupBox1), "L_Zyklus");
    L_Zyklus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SE_Zyklus = Named(new QSpinBox(GroupBox1), "SE_Zyklus");
    SE_Zyklus->setRange(1, 60);
    SE_Zyklus->setValue(5);
    SE_Zyklus->setSuffix(QStringLiteral(" min"));
    L_Zyklus->setBuddy(SE_Zyklus);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Qt emits clicked for the user's clicks, not for setChecked. Code that sets the box itself
    // therefore has to call UpdateControls afterwards, as Label1Click does.
    connect(RB_AutoSave, &QCheckBox::clicked, this, [this] { UpdateControls(); });

    auto* top = new QHBoxLayout;
    top->addWidget(RB_AutoSave, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    auto* interval = new QHBoxLayout;
    interval->addWidget(L_Zyklus, 1);
    interval->addWidget(SE_Zyklus);
    auto* inner = new QVBoxLayout(GroupBox1);
    inner->addLayout(top);
    inner->addLayout(interval);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for and cannot be resized by hand; it adapts
    // when the texts below replace the German ones with longer or shorter ones.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // German keeps the form's texts.
    if (Language == 1) {
        setWindowTitle(QStringLiteral("AutoSave"));
        GroupBox1->setTitle(QStringLiteral("Options"));
        Label1->setText(QStringLiteral("Use this option to save your work regulary to a backup file (*.bak)."));
        L_Zyklus->setText(QStringLiteral("Interval:"));
        CancelBtn->setText(QStringLiteral("&Cancel"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Sauvegarde auto"));
        GroupBox1->setTitle(QStringLiteral("Options"));
        Label1->setText(QString::fromUtf8(
            "Utilisez cette option pour sauvegarder régulièrement votre travail dans un fichier backup (*.bak)."));
        L_Zyklus->setText(QStringLiteral("intervalle:"));
        CancelBtn->setText(QStringLiteral("&Annuler"));
    }
}

void TAutoSaveDlg::UpdateControls()
{
    const bool on = RB_AutoSave->isChecked();
    SE_Zyklus->setEnabled(on);
    L_Zyklus->setEnabled(on);
}

void TAutoSaveDlg::Label1Click()
{
    RB_AutoSave->setChecked(!RB_AutoSave->isChecked());
    UpdateControls();
}

} // namespace tavlo

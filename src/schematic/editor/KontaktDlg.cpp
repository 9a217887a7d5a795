/*
 * Lets the user edit a pin's name and text and returns both as code-page bytes. The constructor
 * builds the fields and wires the buttons, and FormShow puts in the captions, once there and again
 * at each show. OK and Cancel only end the dialog with their result. No pin is written here, so
 * the caller has to fetch PinName and PinText itself after OK.
 */
#include "schematic/editor/KontaktDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/TextDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr int kMaxName = 255;
constexpr int kMaxText = 254;

// Converts first and cuts second, because Max counts bytes of the result while the fields'
// setMaxLength counts UTF-16 units. With Max 254, a result of 300 bytes loses its last 46, and one
// of 254 or fewer passes unchanged.
AnsiString Cut(const QString& S, int Max)
{
    AnsiString a = QStringToAnsi(S);
    if (a.size() > static_cast<std::size_t>(Max)) a.resize(static_cast<std::size_t>(Max));
    return a;
}
} // namespace

TKontaktDlg::TKontaktDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("KontaktDlg"));
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    Label1 = Named(new QLabel(GroupBox1), "Label1");
    E_Name = Named(new QLineEdit(GroupBox1), "E_Name");
    E_Name->setMaxLength(kMaxName);
    E_Name->setMinimumWidth(260);
    Label2 = Named(new QLabel(GroupBox1), "Label2");
    E_Text = Named(new QLineEdit(GroupBox1), "E_Text");
    E_Text->setMaxLength(kMaxText);
    B_ExText = Named(new QPushButton(QStringLiteral("..."), GroupBox1), "B_ExText");
    // Push buttons in a QDialog are auto-default unless told otherwise; with the focus, this one
    // would take the Enter key from OK.
    B_ExText->setAutoDefault(false);
    B_ExText->setFixedWidth(30);
    Button1 = Named(new QPushButton(this), "Button1");
    Button1->setAutoDefault(false);
    OKBtn = Named(new QPushButton(this), "OKBtn");
    CancelBtn = Named(new QPushButton(this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g = new QGridLayout(GroupBox1);
    g->addWidget(Label1, 0, 0);
    g->addWidget(E_Name, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(E_Text, 1, 1);
    g->addWidget(B_ExText, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    AddButtonRow(v, {Button1}, {OKBtn, CancelBtn});

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(B_ExText, &QPushButton::clicked, this, [this] { B_ExTextClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The captions are needed before the first show too, so that the layout can size the dialog by
    // them.
    FormShow();
}

void TKontaktDlg::FormShow()
{
    setWindowTitle(Lang3("Kontakt", "Contact", "Contact"));
    GroupBox1->setTitle(Lang3("Bezeichnung", "Properties", "Propriétés"));
    Label1->setText(Lang3("Name:", "Name:", "Nom:"));
    Label2->setText(Lang3("Text:", "Text:", "Texte:"));
    Button1->setText(Lang3("&Schrift...", "&Font...", "&Fonte..."));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
    E_Name->setFocus();
}

void TKontaktDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TKontaktDlg::Button1Click()
{
    // Calling an empty std::function throws std::bad_function_call, so a caller may leave the
    // handler unset.
    if (OnFontClick) OnFontClick();
}

void TKontaktDlg::B_ExTextClick() { EditWithExtendedEditor(E_Text); }

AnsiString TKontaktDlg::PinName() const { return Cut(E_Name->text(), kMaxName); }

AnsiString TKontaktDlg::PinText() const { return Cut(E_Text->text(), kMaxText); }

} // namespace tavlo

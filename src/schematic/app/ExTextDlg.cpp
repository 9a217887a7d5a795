/*
 * Runs a dialog for one line of text into which the user can insert entries picked from three
 * drop-down menus. The fixed menu is filled once in the constructor, while the other two are
 * rebuilt from the lists of FUserVariables and FUserTexts on each click of their button. Entries
 * added through the two define buttons therefore appear at the next click. Each menu item carries
 * its exact text as data, and a chosen one reaches Edit1 by way of the clipboard. Both list
 * dialogs are held by reference and must outlive this one.
 */
#include "schematic/app/ExTextDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavlo {

namespace {
// The array order is the menu order, and the angle brackets are part of the text that gets
// inserted.
const char* const kFixedVariables[] = {"<TIME>",     "<DATE>",     "<PAGENO>",   "<PAGECOUNT>",
                                       "<PAGENAME>", "<FILENAME>", "<FILEPATH>", "<VERSION>"};

// German is the fallback for every Language value other than 1 and 2. The value is read at each
// call, unlike the captions, which are set once.
QString NoUserVariablesText()
{
    switch (Language) {
    case 1: return QStringLiteral("There are no user variables defined.");
    case 2: return QStringLiteral("Il n\u00b4y a aucune variable de d\u00e9finie.");
    default: return QStringLiteral("Es sind keine Anwender-Variablen definiert.");
    }
}

QString NoTextConstantsText()
{
    switch (Language) {
    case 1: return QStringLiteral("There are no text constants defined.");
    case 2: return QStringLiteral("Il n\u00b4y a aucune constante Texte de d\u00e9finie.");
    default: return QStringLiteral("Es sind keine Textkonstanten definiert.");
    }
}

} // namespace

// Builds the controls with German captions, then lets FormCreate replace them. That call has to
// stay last, because it dereferences nearly every widget created here.
TExTextDlg::TExTextDlg(TUserVariablenDlg& UserVariables, TUserTexteDlg& UserTexts, QWidget* Owner)
    : QDialog(Owner), FUserVariables(UserVariables), FUserTexts(UserTexts)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("ExTextDlg"));
    setWindowTitle(QStringLiteral("Erweiterte Texteingabe"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Text"), this), "GroupBox1");
    Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->setMinimumWidth(420);
    B_Variable = Named(new QPushButton(QStringLiteral("Feste Variable einf\u00fcgen"), this), "B_Variable");
    LMDButton2 = Named(new QPushButton(QStringLiteral("Anwender-Variable einf\u00fcgen"), this), "LMDButton2");
    LMDButton1 = Named(new QPushButton(QStringLiteral("Textkonstante einf\u00fcgen"), this), "LMDButton1");
    Button2 = Named(new QPushButton(QStringLiteral("Definieren..."), this), "Button2");
    Button1 = Named(new QPushButton(QStringLiteral("Definieren..."), this), "Button1");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    // The drop-down buttons take no focus on a click, so the text keeps its
    // cursor and selection for the insertion.
    for (QPushButton* b : {B_Variable, LMDButton2, LMDButton1}) {
        // TabFocus still lets the keyboard reach these buttons.
        b->setFocusPolicy(Qt::TabFocus);
        // Push buttons in a QDialog are auto-default, so one with the focus would take the Enter
        // key from OK.
        b->setAutoDefault(false);
    }
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    OKBtn->setDefault(true);
    Popup_Variable = Named(new QMenu(this), "Popup_Variable");
    Popup_UserVar = Named(new QMenu(this), "Popup_UserVar");
    Popup_UserText = Named(new QMenu(this), "Popup_UserText");
    for (const char* v : kFixedVariables) AddItem(Popup_Variable, QString::fromLatin1(v));

    auto* g = new QVBoxLayout(GroupBox1);
    g->addWidget(Edit1);
    auto* grid = new QGridLayout;
    grid->addWidget(B_Variable, 0, 0);
    grid->addWidget(LMDButton2, 1, 0);
    // The numbering runs against the rows: Button2 belongs to the user variables, Button1 to the
    // text constants.
    grid->addWidget(Button2, 1, 1);
    grid->addWidget(LMDButton1, 2, 0);
    grid->addWidget(Button1, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addLayout(grid);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(B_Variable, &QPushButton::clicked, this, [this] { DropDown(B_Variable, Popup_Variable); });
    // The menu is refilled before it opens. A false result means the user has already been told
    // that the list is empty, so no empty menu drops down.
    connect(LMDButton2, &QPushButton::clicked, this, [this] {
        if (Popup_UserVarPopup()) DropDown(LMDButton2, Popup_UserVar);
    });
    connect(LMDButton1, &QPushButton::clicked, this, [this] {
        if (Popup_UserTextPopup()) DropDown(LMDButton1, Popup_UserText);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // One handler serves all three menus, since the item's data is all it needs.
    for (QMenu* m : {Popup_Variable, Popup_UserVar, Popup_UserText})
        connect(m, &QMenu::triggered, this, [this](QAction* A) { PopupItemClick(A); });
    FormCreate();
}

// Has branches for 1 and 2 only; with any other Language the constructor's German captions stay. A
// new control with a caption needs a line in both branches.
void TExTextDlg::FormCreate()
{
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Extended text edit"));
        GroupBox1->setTitle(QStringLiteral("Text"));
        B_Variable->setText(QStringLiteral("Insert fixed variable..."));
        LMDButton2->setText(QStringLiteral("Insert user variable..."));
        LMDButton1->setText(QStringLiteral("Insert text constant..."));
        Button1->setText(QStringLiteral("Define..."));
        Button2->setText(QStringLiteral("Define..."));
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QStringLiteral("&Cancel"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Editer texte \u00e9tendu"));
        GroupBox1->setTitle(QStringLiteral("Texte"));
        B_Variable->setText(QStringLiteral("Ins\u00e9rer variable fixe..."));
        LMDButton2->setText(QStringLiteral("Ins\u00e9rer var. personnalisable..."));
        LMDButton1->setText(QStringLiteral("Ins\u00e9rer constante texte..."));
        Button1->setText(QStringLiteral("D\u00e9finir..."));
        Button2->setText(QStringLiteral("D\u00e9finir..."));
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QStringLiteral("&Annuler"));
    }
}

void TExTextDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // After the window system has activated the dialog.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TExTextDlg::FormActivate()
{
    // The call arrives through the event loop, by which time the dialog may be hidden again.
    if (Edit1->isVisible() && Edit1->isEnabled()) Edit1->setFocus(Qt::OtherFocusReason);
}

QAction* TExTextDlg::AddItem(QMenu* Menu, const QString& Text)
{
    // "&" doubled: the item shows, and inserts, exactly its text.
    QAction* a = Menu->addAction(QString(Text).replace(QLatin1Char('&'), QLatin1String("&&")));
    // Keeps the undoubled text: for "R&D" the action's caption is "R&&D", the data "R&D".
    a->setData(Text);
    return a;
}

// Reads the data because the action's text() would return the doubled "&".
QString TExTextDlg::ItemText(const QAction* Item) { return Item->data().toString(); }

// Refills the menu and returns whether it has anything to show; if not, it reports that itself.
bool TExTextDlg::Popup_UserVarPopup()
{
    Popup_UserVar->clear();
    // Trimming only decides whether a row counts. A name of blanks is skipped, while "Kunde"
    // becomes "<Kunde>" and a name with outer blanks keeps them.
    for (const TUserVariableRow& row : FUserVariables.Variables().Rows)
        if (!TrimAnsi(row.Name).empty()) AddItem(Popup_UserVar, QLatin1Char('<') + AnsiToQString(row.Name) + QLatin1Char('>'));
    if (!Popup_UserVar->isEmpty()) return true;
    TMessageService::Show(NoUserVariablesText(), QStringLiteral("Tavlo"), mtInformation, mbOK);
    return false;
}

// Works like Popup_UserVarPopup, but adds no angle brackets: a constant is inserted as its own
// text, not as a placeholder.
bool TExTextDlg::Popup_UserTextPopup()
{
    Popup_UserText->clear();
    for (const AnsiString& text : FUserTexts.Rows())
        if (!TrimAnsi(text).empty()) AddItem(Popup_UserText, AnsiToQString(text));
    // Tested after the filter, so a list holding nothing but blank rows also counts as empty.
    if (!Popup_UserText->isEmpty()) return true;
    TMessageService::Show(NoTextConstantsText(), QStringLiteral("Tavlo"), mtInformation, mbOK);
    return false;
}

// Opens the menu at the button's lower left corner. exec() returns only once the menu has closed,
// and PopupItemClick runs before that.
void TExTextDlg::DropDown(QPushButton* Button, QMenu* Menu)
{
    Menu->exec(Button->mapToGlobal(QPoint(0, Button->height())));
}

void TExTextDlg::PopupItemClick(QAction* Item)
{
    if (!Item) return;
    // Must precede paste(), which takes its text from the clipboard, replaces a selection in Edit1
    // or else inserts at the cursor.
    QGuiApplication::clipboard()->setText(ItemText(Item));
    Edit1->paste();
    // The button may hold the focus if it was reached with Tab, so typing is led back to the text.
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Nothing is refreshed afterwards, because Popup_UserTextPopup reads the rows anew on the next
// click.
void TExTextDlg::Button1Click()
{
    FUserTexts.SG_Sortieren();
    TDialogService::Execute(FUserTexts);
}

void TExTextDlg::Button2Click()
{
    FUserVariables.SortVariables();
    TDialogService::Execute(FUserVariables);
}

} // namespace tavlo

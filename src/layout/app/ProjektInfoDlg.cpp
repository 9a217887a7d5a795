/*
 * Edits a project's title, author, company and comment, moving them between the document's ANSI
 * strings and the dialog's widgets. LoadFrom fills the widgets and StoreInto copies them back,
 * converting line breaks in opposite directions. The length limits move with the data: LoadFrom
 * raises them for an overlong text, Clear puts them back to the standard values, and the memo's
 * change handler enforces the comment limit in between.
 */
#include "layout/app/ProjektInfoDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "platform/Codec1252.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mobrik {

TProjektInfoDlg::TProjektInfoDlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("ProjektInfoDlg"));
    setWindowTitle(Txt("Projektinfo", "Project info"));
    auto* group = new QGroupBox(QStringLiteral("Copyright"), this);
    auto* form = new QFormLayout(group);
    auto edit = [&](QLineEdit*& E, const char* Name, const char* De, const char* En) {
        E = new QLineEdit(group);
        E->setObjectName(QString::fromLatin1(Name));
        E->setMaxLength(MaxField);
        form->addRow(Txt(De, En), E);
    };
    edit(E_Titel, "E_Titel", "Titel:", "Title:");
    edit(E_Autor, "E_Autor", "Autor:", "Author:");
    edit(E_Firma, "E_Firma", "Firma:", "Company:");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typing stops at the limit; a longer comment read from a file stays
    // whole (it only cannot grow).
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Memo1->toPlainText();
        // setPlainText emits textChanged again, so this handler runs a second time and stops there
        // because the text now fits: 1905 characters are cut to 1900, and 1900 > 1900 is false.
        // Replacing the text also moves the cursor to the start and drops the undo history.
        if (t.size() > FCommentLimit) Memo1->setPlainText(t.left(FCommentLimit));
    });
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(Txt("Kommentar:", "Comment:"), this));
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
}

void TProjektInfoDlg::LoadFrom(const TProjectInfo& Info)
{
    // The limits bind typing, not what the project file held: a line edit
    // would cut a longer text to its maximum length when it is set.
    auto set = [](QLineEdit* E, const std::string& Text) {
        const QString t = AnsiToQString(Text);
        // The limit has to be set before the text. It is worked out afresh on each load: a title
        // of 130 characters gives 130, and a following one of 20 gives 100 again.
        E->setMaxLength(std::max<int>(MaxField, static_cast<int>(t.size())));
        E->setText(t);
    };
    set(E_Titel, Info.Title);
    set(E_Autor, Info.Author);
    set(E_Firma, Info.Company);
    // Line breaks are stored as the window system has them.
    const QString comment = AnsiToQString(Info.Comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Set before the text goes in, since setPlainText triggers the change handler, which would cut
    // the comment to the previous limit. The size is taken after the line breaks are reduced to
    // one character, the same way the handler counts.
    FCommentLimit = std::max<int>(MaxComment, static_cast<int>(comment.size()));
    Memo1->setPlainText(comment);
}

void TProjektInfoDlg::StoreInto(TProjectInfo& Info) const
{
    Info.Title = QStringToAnsi(E_Titel->text());
    Info.Author = QStringToAnsi(E_Autor->text());
    Info.Company = QStringToAnsi(E_Firma->text());
    // Each line break grows from one character to two here, so the stored comment can be longer
    // than the limit that applied while typing.
    Info.Comment = QStringToAnsi(Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void TProjektInfoDlg::Clear()
{
    // An earlier LoadFrom may have raised these limits, and emptying the widgets alone would leave
    // them raised for the next project.
    for (QLineEdit* e : {E_Titel, E_Autor, E_Firma}) e->setMaxLength(MaxField);
    FCommentLimit = MaxComment;
    E_Titel->clear();
    E_Autor->clear();
    E_Firma->clear();
    Memo1->clear();
}

} // namespace mobrik

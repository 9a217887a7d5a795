/*
 * Sends the layout editor's modal dialogs and file choosers through one process-wide service
 * object. ExecDialog and ChooseFile look it up on each call, so an answer installed by
 * TScriptedDialogs takes effect at once and ends when that object is destroyed. Until something
 * replaces them, the service's functions show real Qt dialogs, with the filter text converted for
 * Qt first. The language choice and the button row are helpers that do not use the service.
 */
#include "layout/app/AppCommon.h"

#include <QApplication>

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QFileDialog>
#include <QStringList>

namespace mobrik {

std::uint8_t Language = 0;

QString Txt(const char* German, const char* English)
{
    return QString::fromUtf8(Language == 1 ? English : German);
}

namespace {

// "Name (*.a)|*.a|All (*.*)|*.*" as Qt's chooser wants it: "Name (*.a);;All (*.*)".
QString QtFilter(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes name and pattern in pairs. A last name without a pattern is dropped, and an empty
    // filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // The pattern part decides what is listed (names match without case).
        const QString pattern = parts[i + 1];
        // "Text|*.txt" becomes "Text (*.txt)". A name that already has a bracket is cut there and
        // given the real pattern, so "Text (all)|*.txt" gives the same.
        if (!name.contains(QLatin1Char('('))) name += QStringLiteral(" (") + pattern + QLatin1Char(')');
        else name = name.left(name.indexOf(QLatin1Char('('))) + QLatin1Char('(') + pattern + QLatin1Char(')');
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

TDialogService DefaultService()
{
    TDialogService s;
    s.Exec = [](QDialog& D) { return D.exec(); };
    s.ChooseFile = [](QWidget* Parent, const TFileRequest& R) {
        // A folder request ends here; filter, proposed name and extension are not used for it.
        if (R.ChooseFolder) return QFileDialog::getExistingDirectory(Parent, R.Title, R.Folder);
        QFileDialog d(Parent, R.Title, R.Folder, QtFilter(R.Filter));
        d.setOption(QFileDialog::DontUseNativeDialog, false);
        d.setAcceptMode(R.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(R.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!R.DefaultExt.isEmpty()) d.setDefaultSuffix(R.DefaultExt);
        if (!R.FileName.isEmpty()) d.selectFile(R.FileName);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().front();
    };
    return s;
}

} // namespace

TDialogService& Dialogs()
{
    // Built on first use and handed out by reference, so assigning to its members changes it for
    // all callers.
    static TDialogService service = DefaultService();
    return service;
}

void AddOkCancelRow(QDialog* Dialog, QBoxLayout* Column, QPushButton*& OKBtn, QPushButton*& CancelBtn,
                    const char* OkName, const char* CancelName)
{
    // The dialog is the parent and deletes the buttons; the caller's pointers only refer to them.
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), Dialog), OkName);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), Dialog), CancelName);
    OKBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    Column->addLayout(buttons);
    QObject::connect(OKBtn, &QPushButton::clicked, Dialog, &QDialog::accept);
    QObject::connect(CancelBtn, &QPushButton::clicked, Dialog, &QDialog::reject);
}

int ExecDialog(QDialog& Dialog)
{
    const auto& exec = Dialogs().Exec;
    // Calling an empty std::function would throw, so without one the dialog is simply shown.
    // ChooseFile instead answers as if cancelled.
    return exec ? exec(Dialog) : Dialog.exec();
}

QString ChooseFile(QWidget* Parent, const TFileRequest& Request)
{
    const auto& choose = Dialogs().ChooseFile;
    return choose ? choose(Parent, Request) : QString();
}

// The copy is taken before the body overwrites both functions, so it holds whatever was installed
// until now.
TScriptedDialogs::TScriptedDialogs() : FSaved(Dialogs())
{
    // Unanswered, a dialog is cancelled and a chooser gives nothing.
    Dialogs().Exec = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    Dialogs().ChooseFile = [](QWidget*, const TFileRequest&) { return QString(); };
}

// Nested objects must go in reverse order. If the outer one went first, the inner one would later
// put the outer one's answers back for good.
TScriptedDialogs::~TScriptedDialogs() { Dialogs() = FSaved; }


} // namespace mobrik

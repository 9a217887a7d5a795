/*
 * Finds, downloads, checks and starts a program update from an FTP server. Each transfer is
 * asynchronous: a step starts a command on the client and leaves its continuation with Await, and
 * the client's Finished signal runs it. A search reads the listing and leads to the state Found; a
 * download then fetches manifest, signature and installer in that order, and each must pass its
 * checks before the next is requested. The state decides which buttons work, and Aborted tells a
 * pending continuation that the user gave up. Success, failure and abort of a download all lead
 * back to Found or Idle.
 */
#include "schematic/app/IUpdater.h"

#include "platform/FtpSignature.h"
#include "platform/Messages.h"
#include "schematic/objects/ElementSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace tavlo {

namespace {

const QString kTitle = QStringLiteral("Update");

// German for German, English otherwise: the French program shows the
// English message texts.
QString Text2(const char* De, const char* En)
{
    return QString::fromUtf8(Language == 0 ? De : En);
}

// Follows the system's locale, not the program's Language, so a French program on a German system
// shows German dates.
QString ShortDate(const QDate& D)
{
    return QLocale::system().toString(D, QLocale::ShortFormat);
}

QLabel* PanelLabel(QWidget* Parent, const char* Name, const char* Text, const char* Color)
{
    // The parent owns the label and deletes it. The text is read as UTF-8 because the captions
    // hold umlauts.
    auto* l = new QLabel(QString::fromUtf8(Text), Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(Color)));
    return l;
}

QPushButton* Button(QWidget* Parent, const char* Name, const char* Text)
{
    auto* b = new QPushButton(QString::fromUtf8(Text), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // In a dialog push buttons are auto-default, so Enter could press one and start a search or
    // transfer unasked.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the widgets with German captions, wires the client and the buttons, and calls FormCreate
// last, since that writes into the labels made here. StartInstaller and Quit are callable members
// with defaults, so a caller can replace how the installer starts and how the program ends.
TIUpdater::TIUpdater(QWidget* Owner, const TUpdateServer& Server)
    : QDialog(Owner), PublicKey(UpdatePublicKey()), ProgramVersion(BuildVersion()),
      StartInstaller(&TIUpdater::StartDirectly),
      Quit([](int Code) {
          // Closing the last window must not end the program with 0
          // before the exit code is seen.
          QGuiApplication::setQuitOnLastWindowClosed(false);
          // Only asks the event loop to end; the code that called Quit still returns normally
          // first.
          QCoreApplication::exit(Code);
      })
{
    setObjectName(QStringLiteral("IUpdater"));
    setWindowTitle(QStringLiteral("Internet Update"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(pal);
    Label2 = PanelLabel(Panel1, "Label2", "Aktuelle Programmversion vom:", "#00ffff");
    // Question marks stand for a value not known yet; FormCreate replaces this one, and Listed the
    // other two.
    L_PrgDatum = PanelLabel(Panel1, "L_PrgDatum", "???", "#00ffff");
    Label3 = PanelLabel(Panel1, "Label3", "Verfügbares Update vom:", "#ff0000");
    L_UpdateDatum = PanelLabel(Panel1, "L_UpdateDatum", "???", "#ff0000");
    Label1 = PanelLabel(Panel1, "Label1", "Dateigrösse:", "#ff0000");
    L_UpdateSize = PanelLabel(Panel1, "L_UpdateSize", "???", "#ff0000");
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(16);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(L_PrgDatum, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(L_UpdateDatum, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(L_UpdateSize, 2, 1);
    grid->setColumnStretch(1, 1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    B_SucheUpdates = Button(this, "B_SucheUpdates", "Suche nach verfügbarem Update...");
    B_Download = Button(this, "B_Download", "Update starten...");
    // Stays locked until a search has found an installer and SetState enters Found.
    B_Download->setEnabled(false);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    B_DownloadAbbruch = Button(this, "B_DownloadAbbruch", "Abbrechen");
    B_DownloadAbbruch->setEnabled(false);
    B_Beenden = Button(this, "B_Beenden", "Beenden");

    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel1);
    column->addWidget(Bevel1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(B_SucheUpdates);
    actions->addWidget(B_Download);
    column->addLayout(actions);
    column->addWidget(ProgressBar);
    auto* foot = new QHBoxLayout;
    foot->addWidget(B_DownloadAbbruch);
    foot->addStretch(1);
    foot->addWidget(B_Beenden);
    column->addLayout(foot);

    FTP = std::make_unique<TFtpClient>();
    FTP->SetAccount(Server);
    connect(FTP.get(), &TFtpClient::Work, this, &TIUpdater::FTPWork);
    // Runs the waiting step exactly once. The step is moved out and FNext emptied before the call,
    // because the step itself may call Await for the next transfer; emptying FNext afterwards
    // would erase that new step and the chain would stop. A result that nobody waits for is
    // dropped.
    connect(FTP.get(), &TFtpClient::Finished, this, [this](const TFtpResult& R) {
        if (!FNext) return;
        auto next = std::move(FNext);
        FNext = nullptr;
        next(R);
    });
    connect(B_SucheUpdates, &QPushButton::clicked, this, &TIUpdater::B_SucheUpdatesClick);
    connect(B_Download, &QPushButton::clicked, this, &TIUpdater::B_DownloadClick);
    connect(B_DownloadAbbruch, &QPushButton::clicked, this, &TIUpdater::B_DownloadAbbruchClick);
    connect(B_Beenden, &QPushButton::clicked, this, [this] {
        // Disconnects before the dialog ends, as closeEvent does, since done does not pass through
        // closeEvent.
        FormClose();
        done(mrCancel);
    });
    FormCreate();
}

TIUpdater::~TIUpdater()
{
    // Emptied first, so that a Finished sent while the client shuts down finds no step to run on a
    // dialog half destroyed.
    FNext = nullptr;
    // The client's end stops a running transfer and closes the
    // connection before the folder of the download goes.
    FTP.reset();
}

// The date shown for the running program is the modification time of its executable. It is only
// for display: whether an update is newer is decided by ProgramVersion in
// ManifestSignatureReceived.
void TIUpdater::FormCreate()
{
    SetLanguageCaptions();
    ProgramFile = QCoreApplication::applicationFilePath();
    ProgramDate = QFileInfo(ProgramFile).lastModified();
    L_PrgDatum->setText(ShortDate(ProgramDate.date()));
}

// Replaces the German captions of the constructor for Language 1 and 2; with any other value they
// stay. For Language 1 the window title stays too, as it is already English.
void TIUpdater::SetLanguageCaptions()
{
    if (Language == 1) {
        Label2->setText(QStringLiteral("Current version from:"));
        Label3->setText(QStringLiteral("Available update from:"));
        Label1->setText(QStringLiteral("Filesize:"));
        B_SucheUpdates->setText(QStringLiteral("Search for update..."));
        B_Download->setText(QStringLiteral("Start update..."));
        B_DownloadAbbruch->setText(QStringLiteral("C&ancel"));
        B_Beenden->setText(QStringLiteral("&Close"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Mise à jour Internet"));
        Label2->setText(QStringLiteral("Version courante du:"));
        Label3->setText(QStringLiteral("Version disponible:"));
        Label1->setText(QStringLiteral("Taille du fichier:"));
        B_SucheUpdates->setText(QStringLiteral("Recherche d´une mise à jour..."));
        B_Download->setText(QStringLiteral("Début de la mise à jour..."));
        B_DownloadAbbruch->setText(QStringLiteral("&Annuler"));
        B_Beenden->setText(QStringLiteral("&Fermer"));
    }
}

// Used twice: as the folder to connect to, and as the value the signed manifest must name. The two
// must agree, or an update for this language is refused as foreign.
QString TIUpdater::LanguageFolder() const
{
    return Language == 1 ? QStringLiteral("UPDATE_UK") : Language == 2 ? QStringLiteral("UPDATE_FR")
                                                                        : QStringLiteral("UPDATE_DE");
}

// Empty when no download is under way, and again once ResetDownload or a successful start has let
// go of the folder.
QString TIUpdater::DownloadFolder() const
{
    return FDownload ? FDownload->path() : QString();
}

// The one place that switches the buttons by state. Idle allows search and close, Found adds the
// download, Searching leaves only close, and Transferring leaves only abort. Listeners are told
// last, when the buttons already match.
void TIUpdater::SetState(TUpdaterState S)
{
    FState = S;
    B_SucheUpdates->setEnabled(S == TUpdaterState::Idle || S == TUpdaterState::Found);
    B_Download->setEnabled(S == TUpdaterState::Found);
    B_Beenden->setEnabled(S != TUpdaterState::Transferring);
    B_DownloadAbbruch->setEnabled(S == TUpdaterState::Transferring);
    emit StateChanged(S);
}

// Holds a single step: a second call before the result arrives replaces the first. Hence only one
// client command may be pending at a time.
void TIUpdater::Await(std::function<void(const TFtpResult&)> Then)
{
    FNext = std::move(Then);
}

// Then runs whether or not the connection came about, so it has to cope with a missing connection
// itself. The error message is left out after an abort, because the user ended the attempt on
// purpose.
void TIUpdater::ConnectToServer(std::function<void()> Then)
{
    FTP->Connect(LanguageFolder());
    Await([this, Then](const TFtpResult& R) {
        if (!R.Ok && !Aborted)
            TMessageService::Show(Text2("Es kann keine Verbindung zum Server aufgebaut werden.",
                                        "Can´t connect to the server."),
                                  kTitle, mtError, mbOK, mrOk);
        Then();
    });
}

void TIUpdater::B_SucheUpdatesClick()
{
    // A second command now would replace the waiting step in FNext. Idle and Found both pass, so a
    // search can be repeated.
    if (FState == TUpdaterState::Searching || FState == TUpdaterState::Transferring) return;
    SetState(TUpdaterState::Searching);
    auto list = [this] {
        FTP->List();
        Await([this](const TFtpResult& R) { Listed(R); });
    };
    // An open connection from an earlier search or download is reused.
    if (!FTP->Connected())
        ConnectToServer(list);
    else
        list();
}

void TIUpdater::Listed(const TFtpResult& R)
{
    // A listing that broke off is scanned as far as it came.
    TListedInstaller found;
    // The installer may be found even when the transfer of the listing failed, so this result is
    // looked at before R.TimedOut.
    const bool listed = FindInstallerInListing(R.Lines, InstallerName, found);
    // No signed update is that large: said now, rather than left as a
    // listing without the installer.
    if (found.SizeTooLarge) {
        FailMismatch();
        return;
    }
    if (listed) {
        // Kept for the download: the size is compared with the signed one, and both labels survive
        // an abort.
        UpdateDate = found.Date;
        UpdateSize = static_cast<int>(found.Size);
        L_UpdateDatum->setText(ShortDate(UpdateDate));
        L_UpdateSize->setText(SizeInKB(UpdateSize));
        SetState(TUpdaterState::Found);
    } else if (R.TimedOut) {
        // Given up for a server that sends too slowly: the user waited for
        // it and is told, as for a file of the download.
        FailTransfer();
    } else {
        L_UpdateDatum->setText(QStringLiteral("???"));
        L_UpdateSize->setText(QStringLiteral("???"));
        SetState(TUpdaterState::Idle);
    }
}

void TIUpdater::B_DownloadClick()
{
    if (FState != TUpdaterState::Found) return;
    // Clears the mark of an earlier abort, which would otherwise end the new download at its first
    // step.
    Aborted = 0;
    SetState(TUpdaterState::Transferring);
    // A folder only this user can enter, so that nobody swaps the file
    // between its check and its start.
    FDownload = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavlo-update-XXXXXX"));
    // Without a folder there is nowhere to store the files, so the download ends before the server
    // is asked.
    if (!FDownload->isValid()) {
        FailTransfer();
        return;
    }
    // Checked in this order because an abort may also leave no connection: the abort must return
    // to Found, while a failed connection falls back to Idle.
    auto get = [this] {
        if (Aborted) {
            EndDownload();
            return;
        }
        // The connection failed and said so: no second message.
        if (!FTP->Connected()) {
            ResetDownload(TUpdaterState::Idle);
            return;
        }
        const QString manifest = ManifestName(InstallerName);
        // The third argument limits the size, so a server cannot send an endless file in place of
        // the small manifest.
        FTP->Get(manifest, FDownload->filePath(manifest), kMaxManifestSize);
        Await([this](const TFtpResult& R) { ManifestReceived(R); });
    };
    if (!FTP->Connected())
        ConnectToServer(get);
    else
        get();
}

// Shared check for the manifest and its signature. On false the download has already been ended
// and any message shown, so the caller must just return and touch neither FDownload nor the
// client.
bool TIUpdater::UpdateFileReceived(const TFtpResult& R)
{
    if (Aborted) {
        EndDownload();
        return false;
    }
    // A file the server does not have (or one too large) is a bad
    // signature; a broken connection is a transfer error.
    if (!R.Ok && !R.NotFound && !R.TooLarge) {
        FailTransfer();
        return false;
    }
    if (!R.Ok) {
        FailUnsigned();
        return false;
    }
    return true;
}

void TIUpdater::ManifestReceived(const TFtpResult& R)
{
    if (!UpdateFileReceived(R)) return;
    const QString signature = ManifestSignatureName(InstallerName);
    FTP->Get(signature, FDownload->filePath(signature), kSignatureFileSize);
    Await([this](const TFtpResult& R) { ManifestSignatureReceived(R); });
}

// Nothing in the manifest is believed before its signature verifies. Then name, folder, version
// and size are compared, and only when all fit is the installer requested.
void TIUpdater::ManifestSignatureReceived(const TFtpResult& R)
{
    if (!UpdateFileReceived(R)) return;
    // Filled by the signature check and then parsed, so the manifest is not read from disk a
    // second time after it was verified.
    QByteArray bytes;
    TUpdateManifest m;
    if (!VerifySignedFile(FDownload->filePath(ManifestName(InstallerName)),
                          FDownload->filePath(ManifestSignatureName(InstallerName)), PublicKey, &bytes)
        || !ReadUpdateManifest(bytes, m)) {
        FailUnsigned();
        return;
    }
    // Any installer the maker ever signed verifies: the manifest must
    // offer this one, for this language, newer than what runs.
    if (m.Name != InstallerName || m.Folder != LanguageFolder()) {
        FailDownload("Das Update ist nicht für dieses Programm bestimmt und wird nicht gestartet.",
                     "The update is not meant for this program and will not be started.");
        return;
    }
    // A version that cannot be parsed is refused just like an old one. An equal version is refused
    // too: 6.1 offered to a running 6.1 compares as 0.
    std::vector<quint32> offered, running;
    if (!ParseVersion(m.Version, offered) || !ParseVersion(ProgramVersion, running)
        || CompareVersions(offered, running) <= 0) {
        FailDownload("Das Update ist nicht neuer als dieses Programm und wird nicht gestartet.",
                     "The update is not newer than this program and will not be started.");
        return;
    }
    // The listing is not signed: its size only shows the user what comes.
    // One that differs from the manifest's is refused before any byte is
    // fetched, and the transfer stops at the signed size.
    if (m.Size != UpdateSize) {
        FailMismatch();
        return;
    }
    // InstallerReceived needs the signed values again, after this local copy is gone.
    FManifest = m;
    // The bar counts bytes, so its end is the signed size: with 5000 bytes announced, 2500
    // received show as half.
    ProgressBar->setRange(0, static_cast<int>(FManifest.Size));
    ProgressBar->setValue(0);
    FInstallerTransfer = true;
    FTP->Get(InstallerName, FDownload->filePath(InstallerName), FManifest.Size);
    Await([this](const TFtpResult& R) { InstallerReceived(R); });
}

void TIUpdater::InstallerReceived(const TFtpResult& R)
{
    // Cleared before any branch, so late progress no longer moves the bar.
    FInstallerTransfer = false;
    if (Aborted) {
        EndDownload();
        return;
    }
    // A file that is too large is no broken transfer; it goes on to the size message below.
    if (!R.Ok && !R.TooLarge) {
        FailTransfer();
        return;
    }
    // With 5000 bytes signed, 4990 received are refused even if the client reported success.
    if (!R.Ok || R.Bytes != FManifest.Size) {
        FailDownload("Die übertragene Datei hat nicht die angegebene Grösse.",
                     "The downloaded file does not have the listed size.");
        return;
    }
    // The file lies in a folder only this user can enter: what is
    // checked here is what starts.
    if (!FileMatchesManifest(FDownload->filePath(InstallerName), FManifest)) {
        FailUnsigned();
        return;
    }
    AskAndStart();
}

// Reached only after size and content matched the manifest. Cancelling, or a main window that
// refuses to close, discards the download but keeps the update offered.
void TIUpdater::AskAndStart()
{
    const int answer = TMessageService::Show(
        Text2("Programm beenden und Update starten?", "Exit program and start update?"), kTitle, mtConfirmation,
        mbOKCancel, mrCancel);
    if (answer != mrOk) {
        EndDownload();
        return;
    }
    // The main window closes the ordinary way: the save question is
    // answered and the settings are written before anything starts.
    if (MainWindow && !MainWindow->close()) {
        EndDownload();
        return;
    }
    const QString program = FDownload->filePath(InstallerName);
    // An empty StartInstaller counts as a failed start. The folder is passed along as the
    // installer's working directory.
    if (!StartInstaller || !StartInstaller(program, FDownload->path())) {
        FailDownload("Das Update kann nicht gestartet werden.", "Can´t start the update.");
        return;
    }
    // The installer runs from the folder: it stays.
    FDownload->setAutoRemove(false);
    // Destroying a QTemporaryDir deletes its folder unless auto-remove was switched off before, so
    // these two steps must keep their order.
    FDownload.reset();
    Aborted = 0;
    SetState(TUpdaterState::Found);
    if (Quit) Quit(18);
}

// Common end of an unsuccessful download. Dropping FDownload deletes the folder with whatever was
// received. Found keeps the date and size of the last search; Idle clears them, so a new search is
// needed.
void TIUpdater::ResetDownload(TUpdaterState S)
{
    FInstallerTransfer = false;
    FManifest = {};
    FDownload.reset();
    Aborted = 0;
    ProgressBar->setValue(0);
    if (S == TUpdaterState::Idle) {
        L_UpdateDatum->setText(QStringLiteral("???"));
        L_UpdateSize->setText(QStringLiteral("???"));
    }
    SetState(S);
}

// For an end the user chose: the update stays offered and can be downloaded again without a
// search.
void TIUpdater::EndDownload()
{
    ResetDownload(TUpdaterState::Found);
}

void TIUpdater::FailDownload(const char* De, const char* En)
{
    // Reset before the message, so that files are gone and the buttons usable while the text is on
    // screen.
    ResetDownload(TUpdaterState::Idle);
    TMessageService::Show(Text2(De, En), kTitle, mtError, mbOK, mrOk);
}

void TIUpdater::FailTransfer()
{
    FailDownload("Bei der Übertragung ist ein Fehler aufgetreten.", "The transfer failed.");
}

void TIUpdater::FailUnsigned()
{
    FailDownload("Das Update ist nicht gültig signiert und wird nicht gestartet.",
                 "The update is not validly signed and will not be started.");
}

void TIUpdater::FailMismatch()
{
    FailDownload("Die Datei auf dem Server entspricht nicht dem signierten Update und wird nicht übertragen.",
                 "The server's file does not match the signed update and will not be downloaded.");
}

// Leaves the state at Transferring. The waiting step gets the client's result, sees Aborted and
// ends the download, so the folder is not removed while the client may still write to it.
void TIUpdater::B_DownloadAbbruchClick()
{
    if (FState != TUpdaterState::Transferring) return;
    FTP->Abort();
    ProgressBar->setValue(0);
    Aborted = 1;
}

void TIUpdater::FTPWork(qint64 Bytes)
{
    // Bytes of the listing, manifest and signature are ignored; only the installer moves the bar.
    if (FState != TUpdaterState::Transferring || Aborted || !FInstallerTransfer) return;
    // Capped at the maximum, since QProgressBar ignores values outside its range: 5200 of 5000
    // shows as 5000.
    ProgressBar->setValue(static_cast<int>(qMin<qint64>(Bytes, ProgressBar->maximum())));
}

void TIUpdater::FormClose()
{
    // Lets the connection be closed once, however many ways of closing the dialog come through
    // here.
    if (FClosed) return;
    FClosed = true;
    if (FTP->Connected()) FTP->Disconnect();
}

void TIUpdater::closeEvent(QCloseEvent* Event)
{
    // During a transfer only the abort button ends it.
    if (FState == TUpdaterState::Transferring) {
        Event->ignore();
        return;
    }
    FormClose();
    done(mrCancel);
    Event->accept();
}

// Escape arrives here. It aborts a running transfer and otherwise does nothing; QDialog::reject is
// not called, so the dialog stays open.
void TIUpdater::reject()
{
    if (B_DownloadAbbruch->isEnabled()) B_DownloadAbbruch->click();
}

// Default for StartInstaller. The execute rights are added to the existing ones, and the process
// is detached so that it outlives this program, which ends right after.
bool TIUpdater::StartDirectly(const QString& Program, const QString& Folder)
{
    // A downloaded file carries no execute permission where the system
    // keeps one.
    QFile::setPermissions(Program, QFile::permissions(Program) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return QProcess::startDetached(Program, {}, Folder);
}

} // namespace tavlo

#pragma once
// The internet updater: looks for the installer of a newer version on the
// maker's FTP server, shows its date and size, downloads it and, when the
// maker's signed manifest vouches for it, quits the program and starts it.
//
// A download fetches the manifest and its signature first
// (UpdateManifest.h). The installer is fetched only when the signature
// verifies and the manifest names this installer, this language's folder,
// a version newer than the running one and the size the listing showed;
// no more than the manifest's size is fetched, and it starts only when
// its bytes have the manifest's size and SHA-256.
//
// The transfer runs on the FTP client's own thread; the buttons' handlers
// start an operation and return, and the client's signals carry the
// dialog from step to step. The window thus stays responsive without
// re-entering the event loop.
#include "platform/FtpClient.h"
#include "schematic/app/UpdateManifest.h"
#include "schematic/objects/ElementSettings.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class TIniFile;

namespace tavlo {

// Where the updates come from: [Update] of the settings file. Read only;
// the program never writes these keys (the password stays the user's).
using TUpdateServer = TFtpAccount;
TUpdateServer ReadUpdateServer(const TIniFile* Ini);

// The installer's line of a server listing: the first line holding Name,
// letters of either case. Date from characters 1-8 ("MM-DD-YY", 20YY),
// size from the text before the name, from its 25th character on. False
// when no line names the installer, or when the first that does has no
// valid date or size there; SizeTooLarge then tells a size of digits
// beyond an Integer.
struct TListedInstaller {
    QDate Date;
    qint64 Size = 0;
    bool SizeTooLarge = false;
};
bool FindInstallerInListing(const QStringList& Lines, const QString& Name, TListedInstaller& Found);

// Bytes as whole kilobytes, halves rounded to the even neighbour, + " kB".
QString SizeInKB(qint64 Bytes);

// The manifest's name on the server: the installer's with the extension
// ".manifest"; its signature's: that with ".sig" added.
QString ManifestName(const QString& InstallerName);
QString ManifestSignatureName(const QString& InstallerName);

enum class TUpdaterState { Idle, Searching, Found, Transferring };

class TIUpdater : public QDialog {
    Q_OBJECT
public:
    TIUpdater(QWidget* Owner, const TUpdateServer& Server);
    ~TIUpdater() override;

    QString InstallerName;
    QString ProgramFile;
    QDateTime ProgramDate;
    QDate UpdateDate;
    int UpdateSize = 0;
    Byte Aborted = 0;

    // The key the manifest's signature must verify with.
    QByteArray PublicKey;
    // The running program's version; only a newer update starts.
    QString ProgramVersion;
    // The window to close before the installer starts; nullptr: none.
    QWidget* MainWindow = nullptr;
    // Starts the verified installer in its folder; false when it could
    // not be started. Tests wrap it.
    std::function<bool(const QString& Program, const QString& Folder)> StartInstaller;
    // Ends the program with the exit code.
    std::function<void(int Code)> Quit;

    QPushButton* B_SucheUpdates;
    QPushButton* B_Download;
    QProgressBar* ProgressBar;
    QPushButton* B_DownloadAbbruch;
    QPushButton* B_Beenden;
    QFrame* Panel1;
    QLabel *Label2, *L_PrgDatum, *Label3, *L_UpdateDatum, *Label1, *L_UpdateSize;
    QFrame* Bevel1;
    std::unique_ptr<TFtpClient> FTP;

    TUpdaterState State() const { return FState; }
    // The private folder of the running download; empty when there is none.
    QString DownloadFolder() const;

    void FormCreate();
    void SetLanguageCaptions();
    // Connects and enters the language folder; Then runs afterwards,
    // whether that worked or not.
    void ConnectToServer(std::function<void()> Then);
    void B_SucheUpdatesClick();
    void B_DownloadClick();
    void B_DownloadAbbruchClick();
    void FTPWork(qint64 Bytes);
    void FormClose();

    // The plain starter: the program with no arguments, never a shell.
    static bool StartDirectly(const QString& Program, const QString& Folder);

signals:
    void StateChanged(TUpdaterState State);

protected:
    void closeEvent(QCloseEvent* Event) override;
    // Escape: the abort button's job, and only while it is enabled.
    void reject() override;

private:
    QString LanguageFolder() const;
    void SetState(TUpdaterState S);
    // Runs Then with the result of the client's next finished operation.
    void Await(std::function<void(const TFtpResult&)> Then);
    void Listed(const TFtpResult& R);
    // A small file of the update arrived: false when it did not (the
    // download then ended as it must).
    bool UpdateFileReceived(const TFtpResult& R);
    void ManifestReceived(const TFtpResult& R);
    void ManifestSignatureReceived(const TFtpResult& R);
    void InstallerReceived(const TFtpResult& R);
    void AskAndStart();
    // Nothing of the download kept, the progress at 0, then state S
    // (idle also forgets what the search found).
    void ResetDownload(TUpdaterState S);
    // Step 6 of a download: back to the found state, nothing kept.
    void EndDownload();
    // A failed download: the message, nothing kept, back to idle.
    void FailDownload(const char* De, const char* En);
    // A transfer that broke off or was given up, a file of the download's
    // or a listing's.
    void FailTransfer();
    // A download the maker's signature does not vouch for.
    void FailUnsigned();
    // A listed size no signed update has (beyond an Integer, or not the
    // manifest's): nothing of the installer is fetched.
    void FailMismatch();

    TUpdaterState FState = TUpdaterState::Idle;
    std::function<void(const TFtpResult&)> FNext;
    std::unique_ptr<QTemporaryDir> FDownload;
    bool FClosed = false;
    // The bar follows the installer's transfer only: the small files
    // fetched beside it would set it back.
    bool FInstallerTransfer = false;
    // What the verified manifest vouches for.
    TUpdateManifest FManifest;
};

} // namespace tavlo

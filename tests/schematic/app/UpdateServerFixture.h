#pragma once
// The updater against a real FTP server on loopback (pyftpdlib, see
// tests/data/tools/update_ftp_server.py), over TLS with a certificate made
// for the test unless a test asks otherwise: the server's folders, a key pair
// made for the test to sign installers with, downloads redirected to a
// temporary folder of the test's own, and the dialog's exits recorded.
#include "TavloProgramTest.h"
#include "common/Ed25519TestKeys.h"
#include "platform/Messages.h"
#include "schematic/app/IUpdater.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

// Runs the event loop until Done holds; false after TimeoutMs.
inline bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        if (t.elapsed() > TimeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class TUpdateFtpServer {
public:
    static constexpr const char* User = "Software-Update";
    // Not the program's default: a test password that shows up nowhere else.
    static constexpr const char* Password = "pw-Qx7#update";

    QTemporaryDir Root;
    int Port = 0;

    ~TUpdateFtpServer()
    {
        Stop();
        if (!FCert.isEmpty()) {
            QFile::remove(FCert);
            QFile::remove(FCert + QStringLiteral(".key"));
        }
    }

    // A Python 3 with pyftpdlib (and pyOpenSSL for TLS); empty without.
    static QString Python()
    {
        static const QString found = [] {
            for (const QString& c : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
                QProcess p;
                p.start(c, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL")});
                if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return c;
            }
            return QString();
        }();
        return found;
    }

    // With Tls the server offers TLS with the certificate Cert(), made
    // at the first start (beside Root, so that it is not served).
    bool Start(const QStringList& Extra = {}, bool Tls = true)
    {
        FOut.clear();
        QStringList args{QStringLiteral(TM_TEST_DATA "/tools/update_ftp_server.py"), Root.path(),
                         QString::fromLatin1(User), QString::fromLatin1(Password)};
        if (Tls) args << QStringLiteral("--tls") << Cert() << Cert() + QStringLiteral(".key");
        FProc.setProcessChannelMode(QProcess::SeparateChannels);
        FProc.start(Python(), args + Extra);
        if (!FProc.waitForStarted(10000)) return false;
        if (!WaitUntil([this] { return Events().size() >= 1 || FProc.state() == QProcess::NotRunning; }, 20000))
            return false;
        const QStringList e = Events();
        if (e.isEmpty() || !e[0].startsWith(QLatin1String("PORT "))) return false;
        Port = e[0].mid(5).toInt();
        return Port > 0;
    }

    // The certificate the server makes for 127.0.0.1 (PEM).
    QString Cert()
    {
        if (FCert.isEmpty())
            FCert = QDir::cleanPath(
                Root.filePath(QStringLiteral("../") + QDir(Root.path()).dirName() + QStringLiteral(".crt")));
        return FCert;
    }

    void Stop()
    {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished(5000);
        }
    }

    bool Running() const { return FProc.state() != QProcess::NotRunning; }

    // An empty root; the server keeps running.
    void Clear()
    {
        QDir root(Root.path());
        for (const QString& e : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            QDir sub(root.filePath(e));
            if (sub.exists()) sub.removeRecursively();
            else root.remove(e);
        }
    }

    // The server's event lines so far (the first is "PORT n").
    QStringList Events()
    {
        FOut += FProc.readAllStandardOutput();
        QStringList lines = QString::fromLatin1(FOut).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines;
    }
    int Count(const QString& Event) { return static_cast<int>(Events().count(Event)); }
    QByteArray Output() { return FOut + FProc.readAllStandardError(); }

    void Put(const QString& Folder, const QString& Name, const QByteArray& Bytes)
    {
        QDir(Root.path()).mkpath(Folder);
        QFile f(Root.filePath(Folder + QLatin1Char('/') + Name));
        f.open(QIODevice::WriteOnly);
        f.write(Bytes);
    }

private:
    QProcess FProc;
    QByteArray FOut;
    QString FCert;
};

class UpdaterServerTest : public TavloProgramTest {
protected:
    TUpdateFtpServer Server;
    TTestKeys Keys;
    // Downloads land below this folder (it stands in for the system's).
    QTemporaryDir Tmp;
    QByteArray OldTmp;
    std::unique_ptr<TScriptedMessages> Messages;

    // What the dialog did at its end.
    int QuitCode = -1;
    int StartCount = 0;
    QString StartedProgram;

    void SetUp() override
    {
        TavloProgramTest::SetUp();
        if (TUpdateFtpServer::Python().isEmpty())
            GTEST_SKIP() << "python3 with pyftpdlib and pyOpenSSL is not installed (scripts/test installs them)";
        OldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", Tmp.path().toLocal8Bit());
        Messages = std::make_unique<TScriptedMessages>();
    }
    void TearDown() override
    {
        Messages.reset();
        if (OldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", OldTmp);
        TavloProgramTest::TearDown();
    }

    // Trusted: the server's certificate is the one authority.
    tavlo::TUpdateServer Account(bool Trusted = true)
    {
        return {QStringLiteral("127.0.0.1"), Server.Port, QString::fromLatin1(TUpdateFtpServer::User),
                QString::fromLatin1(TUpdateFtpServer::Password), Trusted ? Server.Cert() : QString()};
    }

    static QString InstallerName()
    {
        return Language == 2 ? QStringLiteral("Tavlo60(Update)_FR.exe") : QStringLiteral("Tavlo60(Update).exe");
    }

    // The version the dialogs under test run as.
    static constexpr const char* Running = "6.0.3";

    static QString LanguageFolder()
    {
        return Language == 1 ? QStringLiteral("UPDATE_UK") : Language == 2 ? QStringLiteral("UPDATE_FR")
                                                                            : QStringLiteral("UPDATE_DE");
    }

    // The manifest the maker would sign for Installer: this language's
    // installer, newer than Running.
    static tavlo::TUpdateManifest ManifestOf(const QByteArray& Installer)
    {
        return {InstallerName(), LanguageFolder(), QStringLiteral("6.1"), Installer.size(),
                QCryptographicHash::hash(Installer, QCryptographicHash::Sha256)};
    }

    // M and its signature by Signer, beside the installer of the current
    // language.
    void PutManifest(const tavlo::TUpdateManifest& M, const TTestKeys& Signer)
    {
        const QByteArray bytes = tavlo::WriteUpdateManifest(M);
        Server.Put(LanguageFolder(), tavlo::ManifestName(InstallerName()), bytes);
        Server.Put(LanguageFolder(), tavlo::ManifestSignatureName(InstallerName()), Signer.Sign(bytes));
    }

    // The installer with its signed manifest in the folder of the current
    // language.
    void PutSigned(const QByteArray& Installer)
    {
        Server.Put(LanguageFolder(), InstallerName(), Installer);
        PutManifest(ManifestOf(Installer), Keys);
    }

    // Records the start and the exit instead of doing them.
    void Record(tavlo::TIUpdater& D)
    {
        D.PublicKey = Keys.Public;
        D.ProgramVersion = QString::fromLatin1(Running);
        D.StartInstaller = [this](const QString& Program, const QString&) {
            ++StartCount;
            StartedProgram = Program;
            return true;
        };
        D.Quit = [this](int Code) { QuitCode = Code; };
    }

    std::unique_ptr<tavlo::TIUpdater> MakeDialog(const tavlo::TUpdateServer& A)
    {
        auto d = std::make_unique<tavlo::TIUpdater>(nullptr, A);
        d->InstallerName = InstallerName();
        Record(*d);
        return d;
    }

    static bool Search(tavlo::TIUpdater& D)
    {
        D.B_SucheUpdates->click();
        return WaitUntil([&] { return D.State() != tavlo::TUpdaterState::Searching; });
    }
    static bool Download(tavlo::TIUpdater& D)
    {
        D.B_Download->click();
        return WaitUntil([&] { return D.State() != tavlo::TUpdaterState::Transferring; });
    }

    // Nothing of a download is left below the temporary folder.
    bool NothingLeft() const { return QDir(Tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }

    QString LastMessage() const
    {
        return Messages->Shown().empty() ? QString() : Messages->Shown().back().Text;
    }
};

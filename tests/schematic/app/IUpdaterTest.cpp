// The updater dialog against an FTP server on loopback: searching,
// languages, failures to connect, TLS, and downloads that must start
// nothing unless everything about them is right.
#include "UpdateServerFixture.h"
#include "schematic/app/Form1.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

QString ShortDate(const QDate& D) { return QLocale::system().toString(D, QLocale::ShortFormat); }

TEST_F(UpdaterServerTest, SearchReadsTheListingAndKeepsOneConnection)
{
    // The French installer first, then the installer in capitals, then a
    // later line that must not count.
    Server.Put(QStringLiteral("UPDATE_DE"), QStringLiteral(".listing"),
               "02-01-09  10:00AM              1000000 Tavlo60(Update)_FR.exe\r\n"
               "01-15-08  03:22PM              5242880 TAVLO60(UPDATE).EXE\r\n"
               "05-06-11  10:00AM                 4096 Tavlo60(Update).exe\r\n");
    ASSERT_TRUE(Server.Start());
    auto d = MakeDialog(Account());
    EXPECT_EQ(d->L_UpdateDatum->text(), QStringLiteral("???"));
    EXPECT_FALSE(d->B_Download->isEnabled());
    EXPECT_FALSE(d->B_DownloadAbbruch->isEnabled());

    ASSERT_TRUE(Search(*d));
    EXPECT_EQ(d->State(), TUpdaterState::Found);
    EXPECT_EQ(d->UpdateDate, QDate(2008, 1, 15));
    EXPECT_EQ(d->UpdateSize, 5242880);
    EXPECT_EQ(d->L_UpdateDatum->text(), ShortDate(QDate(2008, 1, 15)));
    EXPECT_EQ(d->L_UpdateSize->text(), QStringLiteral("5120 kB"));
    EXPECT_TRUE(d->B_Download->isEnabled());
    EXPECT_TRUE(d->B_SucheUpdates->isEnabled());
    EXPECT_TRUE(Messages->Shown().empty());

    // A second search reuses the connection.
    ASSERT_TRUE(Search(*d));
    EXPECT_EQ(Server.Count(QStringLiteral("CONNECT")), 1);
    EXPECT_EQ(Server.Count(QStringLiteral("DISCONNECT")), 0);

    // Closing the dialog closes the connection.
    d->B_Beenden->click();
    EXPECT_EQ(d->result(), mrCancel);
    EXPECT_TRUE(WaitUntil([&] { return Server.Count(QStringLiteral("DISCONNECT")) == 1; }));
    EXPECT_FALSE(d->FTP->Connected());
}

TEST_F(UpdaterServerTest, EachLanguageUsesItsFolderAndInstaller)
{
    // Every folder holds both installers, of different sizes, and the
    // signed manifest of its own language's installer.
    const char* folders[] = {"UPDATE_DE", "UPDATE_UK", "UPDATE_FR"};
    for (int i = 0; i < 3; ++i) {
        const QString f = QString::fromLatin1(folders[i]);
        Language = static_cast<Byte>(i);
        Server.Put(f, QStringLiteral("Tavlo60(Update).exe"), QByteArray(1024 * (i + 1), 'a'));
        Server.Put(f, QStringLiteral("Tavlo60(Update)_FR.exe"), QByteArray(1024 * (i + 10), 'b'));
        PutManifest(ManifestOf(i == 2 ? QByteArray(1024 * 12, 'b') : QByteArray(1024 * (i + 1), 'a')), Keys);
    }
    ASSERT_TRUE(Server.Start());
    const struct {
        int Language;
        const char* Size;
        const char* Caption;
        const char* Question;
    } cases[] = {{0, "1 kB", "Suche nach verfügbarem Update...", "Programm beenden und Update starten?"},
                 {1, "2 kB", "Search for update...", "Exit program and start update?"},
                 {2, "12 kB", "Recherche d´une mise à jour...", "Exit program and start update?"}};
    for (const auto& c : cases) {
        Language = static_cast<Byte>(c.Language);
        auto d = MakeDialog(Account());
        EXPECT_EQ(d->B_SucheUpdates->text(), QString::fromUtf8(c.Caption));
        ASSERT_TRUE(Search(*d));
        EXPECT_EQ(d->L_UpdateSize->text(), QString::fromLatin1(c.Size)) << c.Language;
        EXPECT_EQ(d->UpdateDate, QFileInfo(Server.Root.filePath(QStringLiteral("UPDATE_DE/Tavlo60(Update).exe")))
                                     .lastModified()
                                     .date());
        // The installer of this language passes every check.
        Messages->Answer(mrCancel);
        ASSERT_TRUE(Download(*d));
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Question)) << c.Language;
        EXPECT_EQ(d->State(), TUpdaterState::Found);
    }
}

TEST_F(UpdaterServerTest, FailedConnectionShowsTheMessageAndFindsNothing)
{
    Server.Put(QStringLiteral("UPDATE_DE"), QStringLiteral("Tavlo60(Update).exe"), "x");
    ASSERT_TRUE(Server.Start());
    const QString german = QStringLiteral("Es kann keine Verbindung zum Server aufgebaut werden.");
    const QString english = QStringLiteral("Can´t connect to the server.");
    const struct {
        const char* Why;
        int Language;
        std::function<void(TUpdateServer&)> Change;
        QString Message;
    } cases[] = {
        {"wrong password", 0, [](TUpdateServer& A) { A.Password = QStringLiteral("wrong"); }, german},
        {"no such folder", 1, [](TUpdateServer&) {}, english},
        {"nobody listening", 2, [](TUpdateServer& A) { A.Port = 1; }, english},
    };
    for (const auto& c : cases) {
        Language = static_cast<Byte>(c.Language);
        TUpdateServer a = Account();
        c.Change(a);
        const size_t shown = Messages->Shown().size();
        auto d = MakeDialog(a);
        ASSERT_TRUE(Search(*d)) << c.Why;
        ASSERT_EQ(Messages->Shown().size(), shown + 1) << c.Why;
        const TMessageRequest& m = Messages->Shown().back();
        EXPECT_EQ(m.Text, c.Message) << c.Why;
        EXPECT_EQ(m.Title, QStringLiteral("Update"));
        EXPECT_EQ(m.Type, mtError);
        EXPECT_EQ(d->State(), TUpdaterState::Idle) << c.Why;
        EXPECT_EQ(d->L_UpdateDatum->text(), QStringLiteral("???"));
        EXPECT_EQ(d->L_UpdateSize->text(), QStringLiteral("???"));
        EXPECT_TRUE(d->B_SucheUpdates->isEnabled());
        EXPECT_FALSE(d->B_Download->isEnabled());
    }
}

// The account leaves only over TLS to a trusted server: a certificate
// that does not verify, or a server (or a man in the middle) that refuses
// AUTH TLS, ends the attempt before USER and PASS, with the message.
TEST_F(UpdaterServerTest, AccountGoesOnlyOverTrustedTls)
{
    Server.Put(QStringLiteral("UPDATE_DE"), QStringLiteral("Tavlo60(Update).exe"), QByteArray(2048, 'z'));
    const struct {
        const char* Why;
        QStringList Extra;
        bool Tls, Trusted;
        QStringList Events;   // after PORT, up to the disconnection
    } cases[] = {
        {"trusted", {}, true, true,
         {"CONNECT", "AUTH", "USER Software-Update", "PASS", "LOGIN Software-Update", "DISCONNECT"}},
        {"certificate not trusted", {}, true, false, {"CONNECT", "AUTH", "DISCONNECT"}},
        {"TLS refused", {"--refuse-tls"}, false, true, {"CONNECT", "AUTH REFUSED", "DISCONNECT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Server.Stop();
        ASSERT_TRUE(Server.Start(c.Extra, c.Tls));
        const size_t shown = Messages->Shown().size();
        auto d = MakeDialog(Account(c.Trusted));
        ASSERT_TRUE(Search(*d));
        if (c.Events.contains("LOGIN Software-Update")) {
            EXPECT_EQ(d->State(), TUpdaterState::Found);
            EXPECT_EQ(d->L_UpdateSize->text(), QStringLiteral("2 kB"));
            EXPECT_EQ(Messages->Shown().size(), shown);
        } else {
            EXPECT_EQ(d->State(), TUpdaterState::Idle);
            ASSERT_EQ(Messages->Shown().size(), shown + 1);
            EXPECT_EQ(LastMessage(), QStringLiteral("Es kann keine Verbindung zum Server aufgebaut werden."));
        }
        d.reset();
        ASSERT_TRUE(WaitUntil([&] { return Server.Count(QStringLiteral("DISCONNECT")) >= 1; }));
        // A client may ask for TLS once more (AUTH SSL) before it gives up.
        QStringList e = Server.Events().mid(1);
        e.removeDuplicates();
        EXPECT_EQ(e, c.Events);
    }
}

} // namespace

// The whole way from the menu: the signed installer (a script named with
// parentheses) starts directly, only once the main window has closed with
// its save question answered and its settings written, then the program
// ends with 18. The password shows up nowhere.
TEST_F(UpdaterServerTest, SignedInstallerStartsAfterTheMainWindowClosed)
{
    const QString marker = Dir.filePath(QStringLiteral("installer-ran"));
    // Written aside and renamed, so that the marker never exists empty.
    const QByteArray m8 = marker.toLocal8Bit();
    const QByteArray script = "#!/bin/sh\necho \"$0\" > '" + m8 + ".part' && mv '" + m8 + ".part' '" + m8 + "'\n";
    PutSigned(script);
    ASSERT_TRUE(Server.Start());
    const QString iniName = Dir.filePath(QStringLiteral("TAVLO60.INI"));
    const QByteArray ini = "[Update]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(Server.Port) + "\r\nPassword="
                           + TUpdateFtpServer::Password + "\r\nCAFile=" + Server.Cert().toLocal8Bit() + "\r\n";
    {
        QFile f(iniName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    QStringList diagnostics;
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    static QStringList* sink = nullptr;
    sink = &diagnostics;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& M) { sink->append(M); });

    TForm1 f;
    f.show();
    DocumentModified = 1;
    Messages->Answer(mrOk);   // exit and start the update
    Messages->Answer(mrNo);   // do not save the document
    bool visibleAtStart = true;
    size_t questionsAtStart = 0;
    QByteArray iniAtStart;
    TDialogService::SetHandler([&](QDialog& D) {
        auto& u = dynamic_cast<TIUpdater&>(D);
        EXPECT_EQ(u.InstallerName, QStringLiteral("Tavlo60(Update).exe"));
        Record(u);
        u.StartInstaller = [&](const QString& Program, const QString& Folder) {
            visibleAtStart = f.isVisible();
            questionsAtStart = Messages->Shown().size();
            QFile i(iniName);
            if (i.open(QIODevice::ReadOnly)) iniAtStart = i.readAll();
            ++StartCount;
            return TIUpdater::StartDirectly(Program, Folder);
        };
        EXPECT_TRUE(Search(u));
        EXPECT_TRUE(Download(u));
        return static_cast<int>(mrCancel);
    });
    f.InternetUpdate1->trigger();
    qInstallMessageHandler(previous);

    EXPECT_EQ(StartCount, 1);
    EXPECT_EQ(QuitCode, 18);
    EXPECT_FALSE(visibleAtStart);
    // The update question, then the save question, both before the start.
    ASSERT_EQ(questionsAtStart, 2u);
    EXPECT_EQ(Messages->Shown()[0].Text, QStringLiteral("Programm beenden und Update starten?"));
    EXPECT_EQ(Messages->Shown()[0].Buttons, mbOKCancel);
    EXPECT_NE(iniAtStart, ini);   // the settings were written
    // The installer ran from the private folder, which it keeps.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(marker); }));
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QString ran = QString::fromLocal8Bit(m.readAll()).trimmed();
    EXPECT_TRUE(ran.startsWith(Tmp.path() + QStringLiteral("/tavlo-update-"))) << ran.toStdString();
    EXPECT_TRUE(ran.endsWith(QStringLiteral("/Tavlo60(Update).exe"))) << ran.toStdString();
    EXPECT_EQ(Server.Count(QStringLiteral("CONNECT")), 1);

    // The password: in the settings file only where the user put it, in
    // no diagnostic and no message.
    QFile after(iniName);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll().count(TUpdateFtpServer::Password), 1);
    for (const QString& line : diagnostics) EXPECT_FALSE(line.contains(QLatin1String(TUpdateFtpServer::Password)));
    for (const TMessageRequest& r : Messages->Shown())
        EXPECT_FALSE(r.Text.contains(QLatin1String(TUpdateFtpServer::Password)));
    EXPECT_FALSE(Server.Output().contains(TUpdateFtpServer::Password));
}

// When the question comes, the bar shows the installer whole: the small
// files fetched beside it do not move it.
TEST_F(UpdaterServerTest, ProgressBarIsFullWhenTheQuestionComes)
{
    PutSigned(QByteArray(300000, 'i'));
    ASSERT_TRUE(Server.Start());
    auto d = MakeDialog(Account());
    ASSERT_TRUE(Search(*d));
    int value = -1, maximum = -1;
    const TMessageService::Handler scripted = TMessageService::GetHandler();
    TMessageService::SetHandler([&](const TMessageRequest& R) {
        value = d->ProgressBar->value();
        maximum = d->ProgressBar->maximum();
        return scripted(R);
    });
    Messages->Answer(mrCancel);
    const bool done = Download(*d);
    TMessageService::SetHandler(scripted);
    ASSERT_TRUE(done);
    ASSERT_EQ(LastMessage(), QStringLiteral("Programm beenden und Update starten?"));
    EXPECT_EQ(maximum, 300000);
    EXPECT_EQ(value, 300000);
}

// A server whose file is larger than its listing and the manifest say
// sends no more than the signed size: the transfer stops there.
TEST_F(UpdaterServerTest, InstallerTransferStopsAtTheSignedSize)
{
    const QByteArray installer(64 * 1024, 'i');
    PutSigned(installer);
    Server.Put(QStringLiteral("UPDATE_DE"), QStringLiteral(".listing"),
               "01-15-08  03:22PM                65536 Tavlo60(Update).exe\r\n");
    Server.Put(QStringLiteral("UPDATE_DE"), InstallerName(), installer + QByteArray(32 * 1024 * 1024, 'x'));
    ASSERT_TRUE(Server.Start());
    auto d = MakeDialog(Account());
    ASSERT_TRUE(Search(*d));
    ASSERT_EQ(d->UpdateSize, installer.size());
    qint64 most = 0;
    QObject::connect(d->FTP.get(), &TFtpClient::Work, d.get(), [&](qint64 Bytes) { most = qMax(most, Bytes); });
    ASSERT_TRUE(Download(*d));
    EXPECT_EQ(LastMessage(), QStringLiteral("Die übertragene Datei hat nicht die angegebene Grösse."));
    EXPECT_EQ(StartCount, 0);
    EXPECT_TRUE(NothingLeft());
    EXPECT_TRUE(WaitUntil([&] { return Server.Count(QStringLiteral("INCOMPLETE Tavlo60(Update).exe")) == 1; }));
    EXPECT_EQ(Server.Count(QStringLiteral("SENT Tavlo60(Update).exe")), 0);
    // What arrived before the stop: the signed size and at most one block.
    EXPECT_LT(most, installer.size() + 1024 * 1024);
}

// Every way a download can go wrong starts nothing and leaves no file. An
// update the signed manifest does not vouch for is refused before the
// installer is fetched.
TEST_F(UpdaterServerTest, FailedDownloadsStartNothingAndLeaveNoFile)
{
    const QString transfer = QStringLiteral("Bei der Übertragung ist ein Fehler aufgetreten.");
    const QString mismatch =
        QStringLiteral("Die Datei auf dem Server entspricht nicht dem signierten Update und wird nicht übertragen.");
    const QString signature = QStringLiteral("Das Update ist nicht gültig signiert und wird nicht gestartet.");
    const QString other = QStringLiteral("Das Update ist nicht für dieses Programm bestimmt und wird nicht gestartet.");
    const QString older = QStringLiteral("Das Update ist nicht neuer als dieses Programm und wird nicht gestartet.");
    const QString folder = QStringLiteral("UPDATE_DE");
    const QString name = QStringLiteral("Tavlo60(Update).exe");
    const QString manifest = QStringLiteral("Tavlo60(Update).manifest");
    const QString manifestSig = QStringLiteral("Tavlo60(Update).manifest.sig");
    const QByteArray installer(256 * 1024, 'i');
    // The installer, and a manifest for it changed by Change and signed.
    const auto offer = [&](const std::function<void(TUpdateManifest&)>& Change) {
        PutSigned(installer);
        TUpdateManifest m = ManifestOf(installer);
        Change(m);
        PutManifest(m, Keys);
    };
    enum TDuring { Nothing, AbortClick, ServerDies };
    const struct {
        const char* Why;
        std::function<void()> Prepare;
        TDuring During;
        std::vector<TModalResult> Answers;
        QString Message;            // empty: no message after the transfer
        TUpdaterState End;
        bool InstallerFetched;
    } cases[] = {
        {"manifest signed with another key", [&] { PutSigned(installer); PutManifest(ManifestOf(installer), TTestKeys()); },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"no manifest",
         [&] {
             PutSigned(installer);
             QFile::remove(Server.Root.filePath(folder + QLatin1Char('/') + manifest));
         },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"manifest without its signature",
         [&] {
             PutSigned(installer);
             QFile::remove(Server.Root.filePath(folder + QLatin1Char('/') + manifestSig));
         },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"signature file too long",
         [&] {
             PutSigned(installer);
             Server.Put(folder, manifestSig, Keys.Sign(WriteUpdateManifest(ManifestOf(installer))) + "\n");
         },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"manifest changed after signing",
         [&] {
             TUpdateManifest m = ManifestOf(installer);
             m.Version = QStringLiteral("6.0.2");
             offer([&](TUpdateManifest& M) { M = m; });
             m.Version = QStringLiteral("6.2");
             Server.Put(folder, manifest, WriteUpdateManifest(m));
         },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"a signed manifest that does not read",
         [&] {
             PutSigned(installer);
             const QByteArray bytes = WriteUpdateManifest(ManifestOf(installer)).replace("\n", "\r\n");
             Server.Put(folder, manifest, bytes);
             Server.Put(folder, manifestSig, Keys.Sign(bytes));
         },
         Nothing, {}, signature, TUpdaterState::Idle, false},
        {"the running version again", [&] { offer([](TUpdateManifest& M) { M.Version = QStringLiteral("6.0.3.0"); }); },
         Nothing, {}, older, TUpdaterState::Idle, false},
        {"an older version", [&] { offer([](TUpdateManifest& M) { M.Version = QStringLiteral("6.0.2"); }); },
         Nothing, {}, older, TUpdaterState::Idle, false},
        {"the English installer", [&] { offer([](TUpdateManifest& M) { M.Folder = QStringLiteral("UPDATE_UK"); }); },
         Nothing, {}, other, TUpdaterState::Idle, false},
        {"the French installer",
         [&] { offer([](TUpdateManifest& M) { M.Name = QStringLiteral("Tavlo60(Update)_FR.exe"); }); }, Nothing, {},
         other, TUpdaterState::Idle, false},
        {"installer not the one signed",
         [&] {
             PutSigned(installer);
             QByteArray changed = installer;
             changed[1000] = 'j';
             Server.Put(folder, name, changed);
         },
         Nothing, {}, signature, TUpdaterState::Idle, true},
        {"signed a size the server's file does not have",
         [&] { offer([](TUpdateManifest& M) { M.Size += 1; }); }, Nothing, {}, mismatch, TUpdaterState::Idle, false},
        {"update declined", [&] { PutSigned(installer); }, Nothing, {mrCancel}, QString(), TUpdaterState::Found, true},
        {"aborted", [&] { PutSigned(installer); }, AbortClick, {}, QString(), TUpdaterState::Found, true},
        {"connection dropped", [&] { PutSigned(installer); }, ServerDies, {}, transfer, TUpdaterState::Idle, true},
    };
    QStringList started;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Server.Clear();
        c.Prepare();
        // Slow enough that the abort and the drop come mid-transfer.
        const QStringList extra = c.During == Nothing ? QStringList{} : QStringList{"--rate", "65536"};
        if (!Server.Running() || extra != started) {
            Server.Stop();
            ASSERT_TRUE(Server.Start(extra));
            started = extra;
        }
        const int fetchedBefore = Server.Count(QStringLiteral("RETR Tavlo60(Update).exe"));
        auto d = MakeDialog(Account());
        ASSERT_TRUE(Search(*d));
        ASSERT_EQ(d->State(), TUpdaterState::Found);
        const size_t shown = Messages->Shown().size();
        for (TModalResult a : c.Answers) Messages->Answer(a);
        if (c.During != Nothing) {
            QObject::connect(d->FTP.get(), &TFtpClient::Work, d.get(), [&, During = c.During](qint64 Bytes) {
                // Mid-way through the installer, not the small files.
                if (Bytes <= kMaxManifestSize || d->State() != TUpdaterState::Transferring) return;
                // Escape is the abort button's key.
                if (During == AbortClick && !d->Aborted) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(d.get(), &escape);
                }
                if (During == ServerDies) Server.Stop();
            });
        }
        d->B_Download->click();
        EXPECT_FALSE(d->B_Beenden->isEnabled());
        EXPECT_FALSE(d->B_SucheUpdates->isEnabled());
        EXPECT_TRUE(d->B_DownloadAbbruch->isEnabled());
        EXPECT_FALSE(d->DownloadFolder().isEmpty());
        ASSERT_TRUE(WaitUntil([&] { return d->State() != TUpdaterState::Transferring; }));
        EXPECT_EQ(StartCount, 0);
        EXPECT_EQ(QuitCode, -1);
        EXPECT_TRUE(NothingLeft());
        EXPECT_TRUE(d->DownloadFolder().isEmpty());
        EXPECT_EQ(d->State(), c.End);
        EXPECT_EQ(d->Aborted, 0);
        EXPECT_EQ(d->ProgressBar->value(), 0);
        EXPECT_TRUE(d->B_Beenden->isEnabled());
        EXPECT_FALSE(d->B_DownloadAbbruch->isEnabled());
        EXPECT_EQ(d->B_Download->isEnabled(), c.End == TUpdaterState::Found);
        const size_t expected = shown + c.Answers.size() + (c.Message.isEmpty() ? 0 : 1);
        ASSERT_EQ(Messages->Shown().size(), expected);
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(LastMessage(), c.Message);
        }
        EXPECT_EQ(Server.Count(QStringLiteral("RETR Tavlo60(Update).exe")) - fetchedBefore, c.InstallerFetched ? 1 : 0);
        d.reset();
    }
}

// The listing is not signed: a listed size that is not the manifest's
// fetches no installer, and one beyond an Integer (no signed update is
// that large) is refused at the search, before anything is fetched.
TEST_F(UpdaterServerTest, ListedSizeNotTheSignedOneFetchesNothing)
{
    const QByteArray installer(256 * 1024, 'i');
    const QString german =
        QStringLiteral("Die Datei auf dem Server entspricht nicht dem signierten Update und wird nicht übertragen.");
    const QString english = QStringLiteral("The server's file does not match the signed update and will not be downloaded.");
    const struct {
        QByteArray Listed;
        int Language;
        const char* Shown;   // the size text after the search; "???": refused there
        QString Message;
    } cases[] = {
        {QByteArray::number(installer.size() + 1), 0, "256 kB", german},
        {QByteArray::number(installer.size() - 1), 1, "256 kB", english},
        {"2147483647", 0, "2097152 kB", german},
        {"2147483648", 0, "???", german},
        {"2147483648", 2, "???", english},
        {"99999999999", 1, "???", english},
        {"123456789012345678901234567890", 0, "???", german},
    };
    ASSERT_TRUE(Server.Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Listed.toStdString() + " in language " + std::to_string(c.Language));
        Language = static_cast<Byte>(c.Language);
        Server.Clear();
        PutSigned(installer);
        // The whole number in the size column, however long.
        Server.Put(LanguageFolder(), QStringLiteral(".listing"),
                   "01-15-08  03:22PM       " + c.Listed.rightJustified(14, ' ') + " " + InstallerName().toLatin1()
                       + "\r\n");
        const int fetchedBefore = static_cast<int>(Server.Events().filter(QStringLiteral("RETR ")).size());
        const size_t shown = Messages->Shown().size();
        auto d = MakeDialog(Account());
        ASSERT_TRUE(Search(*d));
        EXPECT_EQ(d->L_UpdateSize->text(), QString::fromLatin1(c.Shown));
        if (d->State() == TUpdaterState::Found) {
            EXPECT_EQ(Messages->Shown().size(), shown);
            ASSERT_TRUE(Download(*d));
        }
        ASSERT_EQ(Messages->Shown().size(), shown + 1);
        const TMessageRequest& m = Messages->Shown().back();
        EXPECT_EQ(m.Text, c.Message);
        EXPECT_EQ(m.Title, QStringLiteral("Update"));
        EXPECT_EQ(m.Type, mtError);
        EXPECT_EQ(d->State(), TUpdaterState::Idle);
        EXPECT_EQ(d->L_UpdateDatum->text(), QStringLiteral("???"));
        EXPECT_EQ(d->L_UpdateSize->text(), QStringLiteral("???"));
        EXPECT_FALSE(d->B_Download->isEnabled());
        EXPECT_TRUE(d->B_SucheUpdates->isEnabled());
        EXPECT_TRUE(d->B_Beenden->isEnabled());
        EXPECT_TRUE(NothingLeft());
        EXPECT_EQ(StartCount, 0);
        // No installer; a size refused at the search fetches not even the
        // manifest.
        const QStringList fetched = Server.Events().filter(QStringLiteral("RETR ")).mid(fetchedBefore);
        const QString manifest = QStringLiteral("RETR ") + ManifestName(InstallerName());
        const QStringList expected = QString::fromLatin1(c.Shown) == QStringLiteral("???")
                                         ? QStringList()
                                         : QStringList{manifest, manifest + QStringLiteral(".sig")};
        EXPECT_EQ(fetched, expected);
    }
}

// A server that sends a byte now and then is given up once the transfer
// stays under the client's low speed for the set time (here 3 s rather
// than the program's minute), the listing and each file of a download
// alike, with the transfer error: the user who waited is told why
// nothing came.
TEST_F(UpdaterServerTest, TricklingServerIsGivenUp)
{
    const QByteArray installer(100 * 1024, 'i');
    const QString transfer = QStringLiteral("Bei der Übertragung ist ein Fehler aufgetreten.");
    const char* const trickled[] = {"LIST", "Tavlo60(Update).manifest", "Tavlo60(Update).manifest.sig",
                                    "Tavlo60(Update).exe"};
    PutSigned(installer);
    for (const char* c : trickled) {
        SCOPED_TRACE(c);
        const bool listing = qstrcmp(c, "LIST") == 0;
        // At a byte a second the listing alone would take minutes.
        QByteArray lines;
        for (int i = 0; i < 40; ++i) lines += "01-15-08  03:22PM                 1024 other" + QByteArray::number(i) + ".txt\r\n";
        lines += "01-15-08  03:22PM               102400 Tavlo60(Update).exe\r\n";
        Server.Put(LanguageFolder(), QStringLiteral(".listing"), lines);
        Server.Stop();
        ASSERT_TRUE(Server.Start({QStringLiteral("--trickle"), QString::fromLatin1(c)}));
        const size_t shown = Messages->Shown().size();
        auto d = MakeDialog(Account());
        // The program's own limit, shortened for the test.
        EXPECT_EQ(d->FTP->LowSpeedLimit().BytesPerSecond, 1024);
        EXPECT_EQ(d->FTP->LowSpeedLimit().Seconds, 60);
        d->FTP->SetLowSpeedLimit(1024, 3);
        TFtpResult last;
        QObject::connect(d->FTP.get(), &TFtpClient::Finished, d.get(), [&](const TFtpResult& R) { last = R; });
        QElapsedTimer t;
        if (listing) {
            t.start();
            d->B_SucheUpdates->click();
        } else {
            ASSERT_TRUE(Search(*d));
            ASSERT_EQ(d->State(), TUpdaterState::Found);
            t.start();
            d->B_Download->click();
        }
        ASSERT_TRUE(WaitUntil([&] { return d->State() != TUpdaterState::Searching
                                           && d->State() != TUpdaterState::Transferring; },
                              20000));
        EXPECT_GE(t.elapsed(), 3000);
        // The library's verdict on a transfer too slow.
        EXPECT_EQ(last.Code, 28) << last.Error.toStdString();
        EXPECT_TRUE(last.TimedOut);
        EXPECT_FALSE(last.Ok);
        EXPECT_EQ(d->State(), TUpdaterState::Idle);
        EXPECT_EQ(d->L_UpdateSize->text(), QStringLiteral("???"));
        EXPECT_TRUE(d->B_SucheUpdates->isEnabled());
        EXPECT_TRUE(d->B_Beenden->isEnabled());
        EXPECT_FALSE(d->B_DownloadAbbruch->isEnabled());
        ASSERT_EQ(Messages->Shown().size(), shown + 1);
        EXPECT_EQ(LastMessage(), transfer);
        EXPECT_EQ(Messages->Shown().back().Type, mtError);
        EXPECT_EQ(StartCount, 0);
        EXPECT_TRUE(NothingLeft());
        // The trickle was asked for and never finished.
        if (!listing) {
            EXPECT_EQ(Server.Count(QStringLiteral("SENT ") + QString::fromLatin1(c)), 0);
        }
    }
}

// The updater dialog against an FTP server on loopback: searching,
// languages, failures to connect, TLS, and downloads that must start
// nothing unless everything about them is right.
#include "UpdateServerFixture.h"
#include "schematic/app/Form1.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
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
    // Every folder holds both installers, of different sizes.
    const char* folders[] = {"UPDATE_DE", "UPDATE_UK", "UPDATE_FR"};
    for (int i = 0; i < 3; ++i) {
        const QString f = QString::fromLatin1(folders[i]);
        Server.Put(f, QStringLiteral("Tavlo60(Update).exe"), QByteArray(1024 * (i + 1), 'a'));
        Server.Put(f, QStringLiteral("Tavlo60(Update)_FR.exe"), QByteArray(1024 * (i + 10), 'b'));
    }
    ASSERT_TRUE(Server.Start());
    const struct {
        int Language;
        const char* Size;
        const char* Caption;
    } cases[] = {{0, "1 kB", "Suche nach verfügbarem Update..."},
                 {1, "2 kB", "Search for update..."},
                 {2, "12 kB", "Recherche d´une mise à jour..."}};
    for (const auto& c : cases) {
        Language = static_cast<Byte>(c.Language);
        auto d = MakeDialog(Account());
        EXPECT_EQ(d->B_SucheUpdates->text(), QString::fromUtf8(c.Caption));
        ASSERT_TRUE(Search(*d));
        EXPECT_EQ(d->L_UpdateSize->text(), QString::fromLatin1(c.Size)) << c.Language;
        EXPECT_EQ(d->UpdateDate, QFileInfo(Server.Root.filePath(QStringLiteral("UPDATE_DE/Tavlo60(Update).exe")))
                                     .lastModified()
                                     .date());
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

TEST_F(UpdaterServerTest, TlsWithATrustedCertificateOnly)
{
    Server.Put(QStringLiteral("UPDATE_DE"), QStringLiteral("Tavlo60(Update).exe"), QByteArray(2048, 'z'));
    const QString cert = Server.StartTls();
    ASSERT_FALSE(cert.isEmpty());

    // Trusted through the setting: the login and the listing go over TLS.
    auto trusted = MakeDialog(Account(cert));
    ASSERT_TRUE(Search(*trusted));
    EXPECT_EQ(trusted->State(), TUpdaterState::Found);
    EXPECT_EQ(trusted->L_UpdateSize->text(), QStringLiteral("2 kB"));
    QStringList e = Server.Events();
    ASSERT_GE(e.size(), 4);
    EXPECT_EQ(e.mid(1, 3), (QStringList{"CONNECT", "AUTH", "LOGIN Software-Update"}));
    trusted.reset();
    ASSERT_TRUE(WaitUntil([&] { return Server.Count(QStringLiteral("DISCONNECT")) == 1; }));

    // Not trusted: refused after the handshake, and no second try in
    // plain text, so the password never leaves.
    auto refused = MakeDialog(Account());
    ASSERT_TRUE(Search(*refused));
    EXPECT_EQ(refused->State(), TUpdaterState::Idle);
    EXPECT_EQ(LastMessage(), QStringLiteral("Es kann keine Verbindung zum Server aufgebaut werden."));
    refused.reset();
    ASSERT_TRUE(WaitUntil([&] { return Server.Count(QStringLiteral("DISCONNECT")) == 2; }));
    EXPECT_EQ(Server.Count(QStringLiteral("CONNECT")), 2);
    EXPECT_EQ(Server.Count(QStringLiteral("AUTH")), 2);
    EXPECT_EQ(Server.Count(QStringLiteral("LOGIN Software-Update")), 1);
}

} // namespace

/*
 * Runs FTP operations through libcurl one after another on a worker thread. A public method of the
 * client packs its arguments into a job, Post queues it, and the worker's Do method calls Prepare,
 * sets the address and callbacks, and calls Perform; the TFtpResult comes back through Finished.
 * The curl handle and its login live on between jobs, so List and Get need a Connect that
 * succeeded before them, and another one after a transfer that failed. The abort flag and
 * IsConnected are atomics because the caller's thread uses them while a job runs.
 */
#include "platform/FtpClient.h"

#include "platform/Codec1252.h"

#include <QFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

namespace {

// A hostile server could send an endless listing; a real one is a few
// lines per file.
constexpr qint64 kMaxListingBytes = 4 * 1024 * 1024;

struct TCurlGlobal {
    TCurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurlGlobal()
{
    // Once per process, before the first handle (the call is not
    // thread-safe, the static's initialisation is).
    static TCurlGlobal once;
    (void)once;
}

} // namespace

// The library's handle and the connection state; touched only on the
// worker thread, except the atomics.
struct TFtpWorker {
    TFtpClient* Client = nullptr;
    // The same atomic as the client's FAbort: Abort stores it on the caller's thread and Progress
    // reads it during a transfer.
    std::shared_ptr<std::atomic<bool>> AbortFlag;
    std::atomic<bool> IsConnected{false};
    TFtpAccount Account;
    static constexpr long kConnectTimeoutMs = 15000;
    TFtpLowSpeed LowSpeed;
    QString Folder;
    CURL* Handle = nullptr;
    // libcurl keeps a pointer to this buffer, so it must live as long as Handle does.
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    // Per transfer.
    QByteArray Listing;
    QFile* Target = nullptr;
    qint64 Written = 0;
    qint64 MaxBytes = 0;
    bool TooLarge = false;
    // -1 matches no byte count, so even a first progress call with 0 bytes emits Work.
    curl_off_t LastReported = -1;

    ~TFtpWorker() { CloseHandle(); }

    // May be called repeatedly: Handle is null after the first call, and the next Prepare makes a
    // new one. The destructor relies on this after an earlier close.
    void CloseHandle()
    {
        // Not connected from the moment the close begins: the cleanup sends
        // QUIT and closes the socket, and whoever sees the peer go must not
        // still find the client reporting a connection.
        IsConnected = false;
        if (Handle) curl_easy_cleanup(Handle);
        Handle = nullptr;
    }

    // Folder "pub/maps" and Name "a b.zip" give the path /pub/maps/a%20b.zip. An empty Name leaves
    // the trailing slash, which makes libcurl treat the address as a folder. The encoding keeps
    // characters such as # or ? in a name from being read as URL syntax.
    QByteArray Url(const QString& Name) const
    {
        QUrl u;
        u.setScheme(QStringLiteral("ftp"));
        u.setHost(Account.Host);
        u.setPort(Account.Port);
        QString path = QStringLiteral("/");
        if (!Folder.isEmpty()) path += Folder + QLatin1Char('/');
        u.setPath(path + Name);
        return u.toEncoded(QUrl::FullyEncoded);
    }

    // libcurl calls this throughout an operation, also while no data arrives. A nonzero return
    // ends it with CURLE_ABORTED_BY_CALLBACK, which Perform turns into Aborted. Target is set only
    // during DoGet, so Connect and List emit no Work. The signal is emitted on the worker thread.
    static int Progress(void* Data, curl_off_t, curl_off_t Now, curl_off_t, curl_off_t)
    {
        auto* w = static_cast<TFtpWorker*>(Data);
        if (w->AbortFlag->load()) return 1;
        if (w->Target && Now != w->LastReported) {
            w->LastReported = Now;
            emit w->Client->Work(static_cast<qint64>(Now));
        }
        return 0;
    }

    static size_t WriteListing(char* Ptr, size_t Size, size_t N, void* Data)
    {
        auto* w = static_cast<TFtpWorker*>(Data);
        const size_t n = Size * N;
        // Returning fewer bytes than were offered makes libcurl fail the transfer; the lines
        // stored so far are kept.
        if (w->Listing.size() + static_cast<qint64>(n) > kMaxListingBytes) return 0;
        w->Listing.append(Ptr, static_cast<qsizetype>(n));
        return n;
    }

    static size_t WriteFile(char* Ptr, size_t Size, size_t N, void* Data)
    {
        auto* w = static_cast<TFtpWorker*>(Data);
        const size_t n = Size * N;
        // The limit itself is allowed, and a block that would pass it is refused whole: with
        // MaxBytes 100 and 90 written, a block of 20 leaves the file at 90.
        if (w->Written + static_cast<qint64>(n) > w->MaxBytes) {
            w->TooLarge = true;
            return 0;
        }
        if (w->Target->write(Ptr, static_cast<qint64>(n)) != static_cast<qint64>(n)) return 0;
        w->Written += static_cast<qint64>(n);
        return n;
    }

    // Must run before the options of each operation. The reset drops what the last one set, such
    // as Connect's NOBODY, which would leave List without data, but keeps the open connection for
    // reuse.
    bool Prepare(TFtpResult& R)
    {
        if (!Handle) {
            Handle = curl_easy_init();
            if (!Handle) {
                R.Error = QStringLiteral("the FTP library could not start");
                return false;
            }
        }
        CURL* h = Handle;
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        // Without this libcurl may use signals for its timeouts, which does not suit a process
        // with several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, ErrorBuffer);
        // Local buffers are enough here, since libcurl copies string options.
        const QByteArray user = Account.User.toUtf8(), password = Account.Password.toUtf8();
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        // A server that stops answering, or sends too slowly, ends the
        // operation rather than hanging it; every operation comes here,
        // the listing and each file alike.
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, LowSpeed.BytesPerSecond);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, LowSpeed.Seconds);
        // TLS or nothing: a server (or a man in the middle) that answers
        // AUTH TLS with a refusal must not receive the account in plain.
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!Account.CAFile.isEmpty()) {
            const QByteArray ca = QFile::encodeName(Account.CAFile);
            curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        }
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TFtpWorker::Progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        ErrorBuffer[0] = 0;
        return true;
    }

    // Runs the prepared handle; false with R filled on failure.
    bool Perform(TFtpResult& R)
    {
        const CURLcode c = curl_easy_perform(Handle);
        R.Code = static_cast<int>(c);
        if (c == CURLE_OK) return true;
        R.Aborted = c == CURLE_ABORTED_BY_CALLBACK;
        R.NotFound = c == CURLE_REMOTE_FILE_NOT_FOUND;
        R.TimedOut = c == CURLE_OPERATION_TIMEDOUT;
        // Prepare emptied the buffer, so text in it belongs to this operation; otherwise the
        // general text for the code is used.
        R.Error = QString::fromUtf8(ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(c));
        return false;
    }

    TFtpResult DoConnect(const QString& NewFolder)
    {
        TFtpResult r;
        r.Op = TFtpOp::Connect;
        Folder = NewFolder;
        if (!Prepare(r)) return r;
        // No body of a folder: log in and change into it, nothing listed.
        const QByteArray url = Url(QString());
        curl_easy_setopt(Handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(Handle, CURLOPT_NOBODY, 1L);
        r.Ok = Perform(r);
        IsConnected = r.Ok;
        return r;
    }

    TFtpResult DoList()
    {
        TFtpResult r;
        r.Op = TFtpOp::List;
        if (!IsConnected) {
            r.Error = QStringLiteral("not connected");
            return r;
        }
        if (!Prepare(r)) return r;
        Listing.clear();
        // The whole folder, without a "*.*" mask: servers differ in how
        // they glob, and the caller picks its line by name anyway.
        const QByteArray url = Url(QString());
        curl_easy_setopt(Handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, &TFtpWorker::WriteListing);
        curl_easy_setopt(Handle, CURLOPT_WRITEDATA, this);
        r.Ok = Perform(r);
        r.Lines = SplitListing(Listing);
        Listing.clear();
        if (!r.Ok) IsConnected = false;
        return r;
    }

    // Opening the file empties an existing one before the transfer starts, and a failed transfer
    // leaves the part already written, counted in Bytes. Failing to open it leaves the connection
    // state as it was.
    TFtpResult DoGet(const QString& RemoteName, const QString& LocalFile, qint64 Max)
    {
        TFtpResult r;
        r.Op = TFtpOp::Get;
        if (!IsConnected) {
            r.Error = QStringLiteral("not connected");
            return r;
        }
        if (!Prepare(r)) return r;
        QFile file(LocalFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            r.Error = file.errorString();
            return r;
        }
        Target = &file;
        Written = 0;
        MaxBytes = Max;
        TooLarge = false;
        LastReported = -1;
        const QByteArray url = Url(RemoteName);
        curl_easy_setopt(Handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, &TFtpWorker::WriteFile);
        curl_easy_setopt(Handle, CURLOPT_WRITEDATA, this);
        r.Ok = Perform(r);
        // The file is a local variable, so the pointer must not outlast this call.
        Target = nullptr;
        // Buffered data may fail to reach the disk only now. An earlier transfer error keeps its
        // own text.
        if (!file.flush() && r.Ok) {
            r.Ok = false;
            r.Error = file.errorString();
        }
        file.close();
        r.Bytes = Written;
        r.TooLarge = TooLarge;
        // Replaces libcurl's text, which would only speak of a failed write.
        if (TooLarge) r.Error = QStringLiteral("the file is larger than expected");
        if (!r.Ok) IsConnected = false;
        return r;
    }
};

TFtpClient::TFtpClient(QObject* Parent)
    : QObject(Parent), FWorker(std::make_unique<TFtpWorker>()), FAbort(std::make_shared<std::atomic<bool>>(false))
{
    // Finished can cross threads, and a queued signal needs its argument type registered.
    qRegisterMetaType<TFtpResult>();
    EnsureCurlGlobal();
    FWorker->Client = this;
    FWorker->AbortFlag = FAbort;
    FThread = new QThread(this);
    // Has no parent, because Qt does not move an object with a parent to another thread.
    FContext = new QObject;
    FContext->moveToThread(FThread);
    connect(FThread, &QThread::finished, FContext, &QObject::deleteLater);
    FThread->start();
}

TFtpClient::~TFtpClient()
{
    Abort();
    TFtpWorker* w = FWorker.get();
    QMetaObject::invokeMethod(FContext, [w] { w->CloseHandle(); }, Qt::QueuedConnection);
    FThread->quit();
    // Jobs hold raw pointers to the worker and the client, so the thread must have ended before
    // the members are destroyed.
    FThread->wait();
}

// Queued delivery to FContext runs the jobs on its thread in the order posted, so the worker's
// plain fields need no lock.
void TFtpClient::Post(std::function<void()> Job)
{
    QMetaObject::invokeMethod(FContext, std::move(Job), Qt::QueuedConnection);
}

void TFtpClient::SetAccount(const TFtpAccount& Account)
{
    TFtpWorker* w = FWorker.get();
    Post([w, Account] { w->Account = Account; });
}

void TFtpClient::SetLowSpeedLimit(long BytesPerSecond, long Seconds)
{
    // This copy answers LowSpeedLimit on the caller's thread; the worker gets its own through the
    // queue.
    FLowSpeed = {BytesPerSecond, Seconds};
    TFtpWorker* w = FWorker.get();
    Post([w, Limit = FLowSpeed] { w->LowSpeed = Limit; });
}

void TFtpClient::Connect(const QString& Folder)
{
    // Cleared when the operation is asked for, not when its job starts, so that an Abort made
    // while the job waits is still there for Progress to see.
    FAbort->store(false);
    TFtpWorker* w = FWorker.get();
    Post([this, w, Folder] { emit Finished(w->DoConnect(Folder)); });
}

void TFtpClient::List()
{
    FAbort->store(false);
    TFtpWorker* w = FWorker.get();
    Post([this, w] { emit Finished(w->DoList()); });
}

void TFtpClient::Get(const QString& RemoteName, const QString& LocalFile, qint64 MaxBytes)
{
    FAbort->store(false);
    TFtpWorker* w = FWorker.get();
    Post([this, w, RemoteName, LocalFile, MaxBytes] { emit Finished(w->DoGet(RemoteName, LocalFile, MaxBytes)); });
}

// Queues behind earlier operations and reports Ok even when nothing was connected.
void TFtpClient::Disconnect()
{
    TFtpWorker* w = FWorker.get();
    Post([this, w] {
        w->CloseHandle();
        TFtpResult r;
        r.Op = TFtpOp::Disconnect;
        r.Ok = true;
        emit Finished(r);
    });
}

void TFtpClient::Abort()
{
    FAbort->store(true);
}

bool TFtpClient::Connected() const
{
    return FWorker->IsConnected.load();
}

// "a\r\n\nb" gives "a", "" and "b": blank lines are kept, and a last line needs no line end. A
// final line end adds no empty line, and empty input gives an empty list.
QStringList SplitListing(const QByteArray& Bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < Bytes.size()) {
        qsizetype end = Bytes.indexOf('\n', start);
        if (end < 0) end = Bytes.size();
        qsizetype stop = end;
        // The first test keeps a blank line from looking at the byte before its start.
        if (stop > start && Bytes[stop - 1] == '\r') --stop;
        lines << AnsiToQString(std::string(Bytes.constData() + start, static_cast<size_t>(stop - start)));
        start = end + 1;
    }
    return lines;
}

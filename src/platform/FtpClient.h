#pragma once
// An FTP client that never blocks the window: every operation runs on a
// worker thread of its own and reports back by signal. One control
// connection is kept from Connect until Disconnect (or the client's end),
// so that a search and the download that follows use the same login.
//
// Security: every connection asks for TLS (AUTH TLS) before it logs in,
// and the control and data channels both must use it. The certificate must
// verify (the system's authorities, or CAFile when set). A server that
// refuses TLS, or a handshake that fails, ends the attempt before the user
// name and password are sent: there is never a try in plain text. The
// password is handed to the library only; no error text carries it.
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

struct TFtpAccount {
    QString Host;
    int Port = 21;
    QString User;
    QString Password;
    QString CAFile;   // PEM file of the authorities to trust; empty: the system's
};

enum class TFtpOp { Connect, List, Get, Disconnect };

struct TFtpResult {
    TFtpOp Op = TFtpOp::Connect;
    bool Ok = false;
    bool Aborted = false;      // stopped by Abort
    int Code = 0;              // the library's error code, 0 on success
    QString Error;             // what went wrong, for diagnostics; never the password
    QStringList Lines;         // List: the lines received, also those before an error
    qint64 Bytes = 0;          // Get: bytes written to the local file
    bool TooLarge = false;     // Get: the file had more than the bytes allowed
    bool NotFound = false;     // the server has no such file or folder
    bool TimedOut = false;     // given up: sent too slowly (the low-speed limit) or stopped answering
};

// A transfer that stays under BytesPerSecond for Seconds on end fails, so
// that a server sending a byte now and then cannot hold it open for hours.
// The defaults are the program's own limit.
struct TFtpLowSpeed {
    long BytesPerSecond = 1024;
    long Seconds = 60;
};

struct TFtpWorker;

class TFtpClient : public QObject {
    Q_OBJECT
public:
    explicit TFtpClient(QObject* Parent = nullptr);
    // Stops a running transfer, closes the connection and ends the thread.
    ~TFtpClient() override;

    void SetAccount(const TFtpAccount& Account);
    // The low-speed limit (TFtpLowSpeed; unless set: under 1 KB/s for
    // 60 s). Applies to the operations asked for afterwards.
    void SetLowSpeedLimit(long BytesPerSecond, long Seconds);
    TFtpLowSpeed LowSpeedLimit() const { return FLowSpeed; }

    // Each of these starts one operation and returns at once; Finished
    // follows. Operations queue behind each other in the order asked.
    // Connect: logs in and enters Folder (the later List and Get work
    // there); it gives up after 15 s without a connection. List and Get
    // fail at once when not connected.
    void Connect(const QString& Folder);
    void List();
    // Copies the remote file into LocalFile (created or replaced). More
    // than MaxBytes ends the transfer with an error.
    void Get(const QString& RemoteName, const QString& LocalFile, qint64 MaxBytes);
    void Disconnect();
    // Stops the running (or next queued) transfer; it finishes Aborted.
    void Abort();

    bool Connected() const;

signals:
    // Bytes so far of the running Get.
    void Work(qint64 Bytes);
    void Finished(const TFtpResult& Result);

private:
    void Post(std::function<void()> Job);
    QThread* FThread = nullptr;
    QObject* FContext = nullptr;   // lives in FThread: the jobs run in its event loop
    std::unique_ptr<TFtpWorker> FWorker;
    std::shared_ptr<std::atomic<bool>> FAbort;
    TFtpLowSpeed FLowSpeed;
};

// The lines of a listing's bytes (CR LF or LF ends a line; the bytes are
// read as the Western code page).
QStringList SplitListing(const QByteArray& Bytes);

Q_DECLARE_METATYPE(TFtpResult)

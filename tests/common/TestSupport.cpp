/*
 * Helpers that build bytes, read test tables, feed pipes and measure pictures, next to guards that
 * change the state of the whole process. The guards for file size, pipe silence and SIGPIPE save
 * the old setting when made and put it back when destroyed, so guards of one kind must end in the
 * reverse order of their making. The pipe feed also runs a thread, which is joined before its
 * object goes.
 */
#include "common/TestSupport.h"
#include "common/FileProbes.h"
#include "platform/FileLoad.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>

#include <csignal>
#include <vector>
#include <cstring>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray b;
    for (int v : Values) b.append(static_cast<char>(v));
    return b;
}

// Copies the value as it lies in memory, so the order is that of the machine: on a little-endian
// one 258 gives 02 01 00 00.
QByteArray LE32(std::int32_t V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

QByteArray LEFloat(float V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

std::string Hex(const QByteArray& B)
{
    return B.toHex(' ').toStdString();
}

QString TestDataPath(const QString& Name)
{
    return QStringLiteral(TM_TEST_DATA "/") + Name;
}

// Values is emptied once the file is open. A malformed line ends the reading with false and leaves
// the entries before it in Values.
bool ReadRuleTable(const QString& File, std::vector<TRuleValue>& Values)
{
    QFile table(File);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    Values.clear();
    while (!table.atEnd()) {
        QByteArray line = table.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const bool accept = line.startsWith("accept \""), refuse = line.startsWith("refuse \"");
        // Both prefixes are 8 characters long with their opening quote. A line of only 8 would use
        // that same quote as its closing one, hence the least length of 9.
        if ((!accept && !refuse) || line.size() < 9 || !line.endsWith('"')) return false;
        // The line accept "1.2" has 12 characters, so 3 are taken from position 8: 1.2. Quotes
        // inside the value stay in it.
        Values.push_back({accept, line.mid(8, line.size() - 9)});
    }
    return true;
}

TFileSizeLimit::TFileSizeLimit(long Bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    FOldSoft = static_cast<long>(old.rlim_cur);
    FOldHard = static_cast<long>(old.rlim_max);
    // Past the limit the kernel sends SIGXFSZ; ignored, the write fails.
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old;
    // Only the soft limit is lowered. The hard one stays, because a process without special rights
    // could not raise it again afterwards.
    now.rlim_cur = static_cast<rlim_t>(Bytes);
    setrlimit(RLIMIT_FSIZE, &now);
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit old{};
    old.rlim_cur = static_cast<rlim_t>(FOldSoft);
    old.rlim_max = static_cast<rlim_t>(FOldHard);
    // The limit goes up before the handler comes back, so no write in between can meet the default
    // SIGXFSZ action, which ends the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, FOldHandler);
}

bool MakeSparseFile(const QString& Name, const QByteArray& Head, qint64 Size)
{
    QFile f(Name);
    // Growing the file past Head makes the hole, which reads as zeros. A Size smaller than Head
    // would cut it.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Head) == Head.size() && f.resize(Size);
}

qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    // "rchar: <n>" counts every byte handed out by read calls; reading
    // this file is counted too, but only after its text was made.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TShortPipeSilence::TShortPipeSilence(int Ms) : FOld(PipeSilenceMs()) { SetPipeSilenceMs(Ms); }

TShortPipeSilence::~TShortPipeSilence() { SetPipeSilenceMs(FOld); }

TPipeFeed::TPipeFeed(const QString& Name, const QByteArray& Head, qint64 Total, TPipePace Pace) : FName(Name)
{
    // A reader that closes early makes the next write fail; without this
    // the signal for it would end the test.
    FOldHandler = std::signal(SIGPIPE, SIG_IGN);
    FMade = mkfifo(QFile::encodeName(Name).constData(), 0600) == 0;
    // mkfifo also fails when the name is taken. No thread starts then, and the destructor leaves
    // the file of that name alone.
    if (!FMade) return;
    FWriter = std::thread([this, Head, Total, Pace] {
        // Waits up to Ms, less when the test is finishing.
        const auto wait = [this](int Ms) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
            while (!FStop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        // Blocks until a reader opens the other end.
        const int fd = ::open(QFile::encodeName(FName).constData(), O_WRONLY);
        if (fd < 0) return;
        const QByteArray zeros(1 << 20, '\0');
        qint64 at = 0;
        while (at < Total) {
            if (at > 0 && Pace.PauseMs > 0) wait(Pace.PauseMs);
            // A write never spans Head and the zeros. With 10 bytes of Head, a Total of 25 and a
            // Chunk of 8, the pipe is offered 8, 2, 8 and 7 bytes.
            const char* from = at < Head.size() ? Head.constData() + at : zeros.constData();
            qint64 room = at < Head.size() ? Head.size() - at : zeros.size();
            if (Pace.Chunk > 0) room = std::min(room, Pace.Chunk);
            const qint64 n = ::write(fd, from, static_cast<size_t>(std::min(room, Total - at)));
            // With SIGPIPE ignored, a reader that has gone shows up here as -1.
            if (n <= 0) break;
            at += n;
            FWritten = at;
        }
        wait(Pace.HoldMs);
        ::close(fd);
    });
}

qint64 TPipeFeed::Finish()
{
    // Set before the join, so that a writer in a pause or in its hold wakes within about 5 ms.
    FStop = true;
    // Not joinable when the pipe was not made or Finish has run before; a second call just returns
    // the count.
    if (FWriter.joinable()) {
        // A writer still waiting for its reader is let go: this end opens
        // and closes, and its next write fails.
        const int fd = ::open(QFile::encodeName(FName).constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        FWriter.join();
    }
    return FWritten;
}

TPipeFeed::~TPipeFeed()
{
    // The writer must have ended before SIGPIPE gets its old handler back, or a late write into
    // the closed pipe could end the process.
    Finish();
    if (FMade) ::unlink(QFile::encodeName(FName).constData());
    std::signal(SIGPIPE, FOldHandler);
}

bool QtTranslationsFound()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return QFile::exists(dir + QStringLiteral("/qtbase_de.qm")) && QFile::exists(dir + QStringLiteral("/qtbase_fr.qm"));
}

// The application object must exist before the watch and outlive it, as both ends call into it.
TQuitWatch::TQuitWatch() { QCoreApplication::instance()->installEventFilter(this); }

TQuitWatch::~TQuitWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool TQuitWatch::eventFilter(QObject*, QEvent* E)
{
    if (E->type() == QEvent::Quit) ++Requests;
    // The request is only counted, not swallowed: false lets it go on to its receiver.
    return false;
}

// Scans row by row and floods from each pixel not yet seen, so a flood stands for one whole piece
// of ink or white. A ring of 8 pixels around one white pixel, in the middle of a 5 x 5 picture,
// gives 8 pixels, 1 piece and 1 hole; the white outside reaches the edge and does not count.
TInkShape InkShapeOf(const QImage& Image)
{
    const int w = Image.width(), h = Image.height();
    std::vector<int> mark(static_cast<size_t>(w) * h, 0);   // 0 unvisited, 1 seen
    auto ink = [&](int x, int y) { return Image.pixel(x, y) != qRgb(255, 255, 255); };
    // Floods the piece of (X, Y): ink through sides and corners, white
    // through sides only. True when the flood reached the picture's edge.
    auto flood = [&](int X, int Y, bool Ink) {
        bool edge = false;
        // A list of its own instead of recursion, since a large white area would go too deep for
        // the call stack.
        std::vector<std::pair<int, int>> todo{{X, Y}};
        mark[static_cast<size_t>(Y) * w + X] = 1;
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // The two rules must differ. If white also passed corners, it would leak
                    // through a diagonal stroke that counts as connected ink, and the hole behind
                    // it would be lost.
                    if ((dx == 0 && dy == 0) || (!Ink && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    int& m = mark[static_cast<size_t>(ny) * w + nx];
                    if (m || ink(nx, ny) != Ink) continue;
                    // Marked when queued, not when taken out, so that no pixel is queued twice.
                    m = 1;
                    todo.emplace_back(nx, ny);
                }
        }
        return edge;
    };
    TInkShape s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool i = ink(x, y);
            s.Pixels += i ? 1 : 0;
            if (mark[static_cast<size_t>(y) * w + x]) continue;
            const bool edge = flood(x, y, i);
            if (i) ++s.Pieces;
            else if (!edge) ++s.Holes;
        }
    return s;
}

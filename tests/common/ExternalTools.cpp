/*
 * Runs other programs as child processes and turns what they write into values a test can compare.
 * The three readers share one path: find the program, run it through RunTool, which blocks until
 * it ends or its time is up, then parse the output. The Pillow script and pdftoppm write into a
 * temporary folder that goes when the function returns, so pictures are loaded before that; djpeg
 * sends its picture through standard output. A missing program or a failed run gives an empty
 * result and an error text, not an exception.
 */
#include "common/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

QString FindTool(const QString& Name) { return QStandardPaths::findExecutable(Name); }

// Blocks the caller for up to 10 s for the start, TimeoutMs for the run and 5 s more after a kill.
TToolRun RunTool(const QString& Program, const QStringList& Args, int TimeoutMs)
{
    TToolRun r;
    QProcess p;
    p.start(Program, Args);
    r.Started = p.waitForStarted(10000);
    // Finished is still false and ExitCode still -1 here, so Ok() is false; Out and Err stay
    // empty.
    if (!r.Started) return r;
    r.Finished = p.waitForFinished(TimeoutMs);
    if (!r.Finished) {
        // Finished keeps its false after the kill, so a run out of time never counts as Ok(), yet
        // what it wrote until then is still collected below.
        p.kill();
        p.waitForFinished(5000);
    }
    // After a crash or a kill exitCode() means nothing, so -1 stands for both.
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

QString PythonWithPillow()
{
    // The search starts Python processes, so it runs once and the static keeps its answer, an
    // empty one too: a Pillow installed while the tests run is not noticed.
    static const QString found = [] {
        // The system's Python first: Debian's python3-pil belongs to it.
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = FindTool(QStringLiteral("python3"));
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& c : candidates) {
            if (!QFileInfo(c).isExecutable()) continue;
            if (RunTool(c, {QStringLiteral("-c"), QStringLiteral("import PIL")}).Ok()) return c;
        }
        return QString();
    }();
    return found;
}

// Ok is set only at the very end. An early return leaves it false with Error set, though size and
// format may already be filled in by then.
TPillowPicture ReadWithPillow(const QString& File)
{
    TPillowPicture r;
    const QString python = PythonWithPillow();
    if (python.isEmpty()) {
        r.Error = QStringLiteral("no Python with Pillow");
        return r;
    }
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("pixels.rgb"));
    const TToolRun run = RunTool(python, {QStringLiteral(TM_TEST_DATA "/tools/read_picture.py"), File, raw});
    if (!run.Ok()) {
        r.Error = QString::fromLocal8Bit(run.Err);
        return r;
    }
    // One line of seven fields: "PNG RGB 20 10 96 96 0" is a picture of 20 x 10. Empty parts are
    // kept, so a doubled blank makes eight fields and is refused.
    const QStringList f = QString::fromLatin1(run.Out).trimmed().split(QLatin1Char(' '));
    if (f.size() != 7) {
        r.Error = QStringLiteral("unexpected output: ") + QString::fromLatin1(run.Out);
        return r;
    }
    r.Format = f[0];
    r.Mode = f[1];
    r.Width = f[2].toInt();
    r.Height = f[3].toInt();
    r.DpiX = f[4].toInt();
    r.DpiY = f[5].toInt();
    r.PaletteColours = f[6].toInt();
    QFile in(raw);
    if (!in.open(QIODevice::ReadOnly)) {
        r.Error = in.errorString();
        return r;
    }
    const QByteArray rgb = in.readAll();
    // The loop below reads without bounds checks and relies on this: 20 x 10 pixels need exactly
    // 600 bytes. The cast keeps the product from overflowing int.
    if (rgb.size() != static_cast<qsizetype>(r.Width) * r.Height * 3) {
        r.Error = QStringLiteral("pixel data of the wrong size");
        return r;
    }
    r.Pixels = QImage(r.Width, r.Height, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(rgb.constData());
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x, p += 3) r.Pixels.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    r.Ok = true;
    return r;
}

namespace {
// A binary PPM (P6, maxval 255) as written by djpeg.
QImage ReadPpm(const QByteArray& Data)
{
    int pos = 0;
    // Skips white space and comment lines, then reads up to the next white space and leaves pos on
    // it. At the end of the data the token is empty, which toInt makes 0 and the size check
    // refuses.
    auto token = [&]() {
        while (pos < Data.size()) {
            if (Data[pos] == '#') {
                while (pos < Data.size() && Data[pos] != '\n') ++pos;
            } else if (QChar::fromLatin1(Data[pos]).isSpace()) {
                ++pos;
            } else {
                break;
            }
        }
        const int start = pos;
        while (pos < Data.size() && !QChar::fromLatin1(Data[pos]).isSpace()) ++pos;
        return Data.mid(start, pos - start);
    };
    if (token() != "P6") return {};
    const int w = token().toInt(), h = token().toInt(), max = token().toInt();
    // Just one white space character parts the header from the pixels. Skipping more would eat
    // pixel bytes that happen to have the value of a blank or a line end.
    ++pos;
    if (w <= 0 || h <= 0 || max != 255 || Data.size() - pos < static_cast<qsizetype>(w) * h * 3) return {};
    QImage img(w, h, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(Data.constData() + pos);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3) img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    return img;
}
} // namespace

QImage DecodeWithDjpeg(const QString& File, QString* Error)
{
    const QString djpeg = FindTool(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        if (Error) *Error = QStringLiteral("djpeg is not installed");
        return {};
    }
    const TToolRun run = RunTool(djpeg, {QStringLiteral("-ppm"), File});
    if (!run.Ok()) {
        if (Error) *Error = QString::fromLocal8Bit(run.Err);
        return {};
    }
    QImage img = ReadPpm(run.Out);
    if (img.isNull() && Error) *Error = QStringLiteral("djpeg wrote no picture");
    return img;
}

std::vector<QImage> RenderPdfPages(const QString& Pdf, int Dpi, QString* Error)
{
    const QString pdftoppm = FindTool(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        if (Error) *Error = QStringLiteral("pdftoppm is not installed");
        return {};
    }
    QTemporaryDir dir;
    const TToolRun run = RunTool(pdftoppm, {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-aa"),
                                            QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                            QStringLiteral("-png"), Pdf, dir.filePath(QStringLiteral("page"))});
    if (!run.Ok()) {
        if (Error) *Error = QString::fromLocal8Bit(run.Err);
        return {};
    }
    QStringList names = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // page-1.png, page-2.png, ... (more digits for longer documents).
    std::sort(names.begin(), names.end(), [](const QString& A, const QString& B) {
        return A.size() != B.size() ? A.size() < B.size() : A < B;
    });
    std::vector<QImage> pages;
    // A page that does not load stays in the list as a null image, so the pages after it keep
    // their index.
    for (const QString& n : names) pages.push_back(QImage(dir.filePath(n)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

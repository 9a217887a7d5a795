#pragma once
// Programs outside this one that read back what it writes (picture files,
// PDF prints, metafiles), so that a test does not only read its own
// writing with its own reader. A test skips when the program is missing;
// scripts/setup.sh installs them.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

struct TToolRun {
    bool Started = false;
    bool Finished = false;
    int ExitCode = -1;
    QByteArray Out, Err;
    bool Ok() const { return Finished && ExitCode == 0; }
};

// The program's path on PATH; empty when it is not installed.
QString FindTool(const QString& Name);
TToolRun RunTool(const QString& Program, const QStringList& Args, int TimeoutMs = 60000);

// A Python 3 that has Pillow; empty when there is none.
QString PythonWithPillow();

// What Pillow reads from a picture file.
struct TPillowPicture {
    bool Ok = false;
    QString Error;
    QString Format, Mode;
    int Width = 0, Height = 0;
    int DpiX = 0, DpiY = 0;       // 0 when the file names none
    int PaletteColours = 0;       // 0 without a palette
    QImage Pixels;                // RGB32
};
TPillowPicture ReadWithPillow(const QString& File);

// A JPEG decoded by djpeg (RGB32); null with Error set on failure.
QImage DecodeWithDjpeg(const QString& File, QString* Error);

// The pages of a PDF rendered by pdftoppm at Dpi without anti-aliasing.
std::vector<QImage> RenderPdfPages(const QString& Pdf, int Dpi, QString* Error);

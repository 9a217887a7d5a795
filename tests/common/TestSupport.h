#pragma once
// Small helpers shared by the tests.
#include "platform/Streams.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <vector>

// Bytes from a list of values 0..255.
QByteArray Bytes(std::initializer_list<int> Values);
// Little-endian 32-bit value as four bytes.
QByteArray LE32(std::int32_t V);
QByteArray LEFloat(float V);
// Hex dump for readable failure messages.
std::string Hex(const QByteArray& B);
// A file of the test data folder.
QString TestDataPath(const QString& Name);

// The shape of the ink in a picture (every pixel that is not white): its
// pixels, the pieces it falls into (pixels touching at a side or a corner
// hang together) and the holes they enclose (white pixels from which no
// way along sides leads out of the picture). A text whose strokes break
// up shows more pieces and fewer holes than its glyphs have.
struct TInkShape {
    int Pixels = 0;
    int Pieces = 0;
    int Holes = 0;
};
TInkShape InkShapeOf(const QImage& Image);

// A table of values a build check accepts or refuses (lines "accept" or
// "refuse", a blank, the value in double quotes; # starts a comment), as
// the build's own check reads it too. False when the file does not read or
// a line is in no such form.
struct TRuleValue {
    bool Accept = false;
    QByteArray Value;
};
bool ReadRuleTable(const QString& File, std::vector<TRuleValue>& Values);

// While it lives, files of this process cannot grow beyond Bytes: a write
// past the limit fails as on a full disk. Works whoever runs the tests (a
// read-only folder does not stop root).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    long FOldSoft = 0;
    long FOldHard = 0;
    void (*FOldHandler)(int) = nullptr;
};

// While it lives, counts the requests to quit the application, whoever
// asks.
class TQuitWatch : public QObject {
public:
    TQuitWatch();
    ~TQuitWatch() override;
    int Requests = 0;
    bool eventFilter(QObject* Watched, QEvent* E) override;
};

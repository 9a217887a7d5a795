#pragma once
// The hourglass for the length of a command: the cursor returns on every
// path, a thrown error included. Both programs use it.
#include <QCursor>
#include <QGuiApplication>

class THourglass {
public:
    THourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

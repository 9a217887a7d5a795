#pragma once
// Small helpers for the tests of the main window's files: whole files read
// and written, and dots put on a sheet.
#include "schematic/editor/Editor.h"
#include "schematic/objects/LPunkt.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

inline QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFile(const QString& Name, const QByteArray& B)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(B);
}

inline TLPunkt* AddDot(TEditor* S, float X, bool Background = false)
{
    auto d = std::make_unique<TLPunkt>();
    d->Centre = TFloatPoint(X, X);
    d->SetBackground(Background);
    TLPunkt* raw = d.get();
    S->InstallHooks(raw);
    S->Elements.push_back(std::move(d));
    return raw;
}

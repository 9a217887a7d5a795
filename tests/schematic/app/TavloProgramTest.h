#pragma once
// A fixture for tests that start the schematic program: a temporary
// program folder holding the library folder, and the program's globals put
// back afterwards.
#include "platform/ProgramFiles.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TavloProgramTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    void SetUp() override
    {
        SetProgramIdentity(QStringLiteral("tavlo60"));
        qputenv("TAVLO60_DIR", Dir.path().toLocal8Bit());
        // A program folder holds its library folder.
        QDir(Dir.path()).mkpath(QStringLiteral("BIBO"));
    }
    void TearDown() override
    {
        qunsetenv("TAVLO60_DIR");
        TDialogService::SetHandler(nullptr);
        Language = 0;
        DocumentModified = 0;
        DocumentFileName.clear();
    }
    void SetLanguage(int L)
    {
        QFile f(Dir.path() + QStringLiteral("/SPRACHE.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Sprache]\r\nSprache=" + QByteArray::number(L) + "\r\n");
    }
};

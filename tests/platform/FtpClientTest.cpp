// The FTP client's own limits, which the updater relies on unless it sets
// others.
#include "platform/FtpClient.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpClient, GivesUpUnderOneKilobytePerSecondForAMinuteUnlessSet)
{
    TFtpClient c;
    EXPECT_EQ(c.LowSpeedLimit().BytesPerSecond, 1024);
    EXPECT_EQ(c.LowSpeedLimit().Seconds, 60);
    c.SetLowSpeedLimit(2048, 3);
    EXPECT_EQ(c.LowSpeedLimit().BytesPerSecond, 2048);
    EXPECT_EQ(c.LowSpeedLimit().Seconds, 3);
}

} // namespace

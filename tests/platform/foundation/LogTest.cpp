#include "platform/foundation/Log.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zlog = platform::log;

TEST(Log, Line_CarriesFunctionAndLine)
{
    zlog::Capture capture;
    const int line = __LINE__ + 1;
    ZLOG_ERROR(QStringLiteral("Action failed : %1").arg(QStringLiteral("timeout")));
    const QStringList lines = capture.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("TestBody [Line %1] Action failed : timeout").arg(line));
    EXPECT_EQ(capture.lines(zlog::Level::Error).size(), 1);
    EXPECT_TRUE(capture.lines(zlog::Level::Warning).isEmpty());
}

TEST(Log, Lines_AreAppendedToTheLogFile)
{
    ZLOG(QStringLiteral("first marker 81723"));
    ZLOG_WARNING(QStringLiteral("second marker 81724"));
    QFile file(zlog::logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("first marker 81723"));
    EXPECT_TRUE(content.contains("warning"));
    EXPECT_LT(content.indexOf("81723"), content.indexOf("81724"));
}

TEST(Log, Capture_StopsCollectingWhenGone)
{
    auto capture = std::make_unique<zlog::Capture>();
    ZLOG(QStringLiteral("seen"));
    EXPECT_TRUE(capture->contains(QStringLiteral("seen")));
    capture->clear();
    EXPECT_TRUE(capture->lines().isEmpty());
    capture.reset();
    ZLOG(QStringLiteral("not collected by anyone"));
}

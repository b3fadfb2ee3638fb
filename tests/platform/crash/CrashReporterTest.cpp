#include "platform/crash/CrashReporter.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::crash::CrashReporter;

namespace {

class CrashReports : public ::testing::Test
{
protected:
    void SetUp() override { CrashReporter::shared().reset(); }
    void TearDown() override { CrashReporter::shared().reset(); }
    static QVariantMap file() { return platform::PropertyList::fromFile(CrashReporter::reportPath()).toMap(); }
};

TEST_F(CrashReports, NothingIsKeptBeforeTheStart_EverythingSetSinceIsKeptAtIt)
{
    CrashReporter &reporter = CrashReporter::shared();
    reporter.setUserName(QStringLiteral("ann"));
    reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("LoginViewController"));
    EXPECT_FALSE(QFile::exists(CrashReporter::reportPath()));

    reporter.start();
    QVariantMap kept = file();
    EXPECT_EQ(kept.value("userName").toString(), QStringLiteral("ann"));
    EXPECT_EQ(kept.value("attributes").toMap().value("Current Screen").toString(), QStringLiteral("LoginViewController"));

    reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("MainScreenViewController"));
    reporter.recordError(platform::Error(QStringLiteral("ZL"), 4, QStringLiteral("Action failed")), {{"where", "grid"}});
    kept = file();
    EXPECT_EQ(kept.value("attributes").toMap().value("Current Screen").toString(), QStringLiteral("MainScreenViewController"));
    const QVariantList errors = kept.value("errors").toList();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toMap().value("code").toInt(), 4);
    EXPECT_EQ(errors[0].toMap().value("description").toString(), QStringLiteral("Action failed"));
    EXPECT_EQ(errors[0].toMap().value("userInfo").toMap().value("where").toString(), QStringLiteral("grid"));
}

TEST_F(CrashReports, RecordedErrorsAreCapped_OldestGoFirst)
{
    CrashReporter &reporter = CrashReporter::shared();
    reporter.start();
    for (int i = 0; i < 205; ++i)
        reporter.recordError(platform::Error(QStringLiteral("ZL"), i, QStringLiteral("e")));
    const QVariantList errors = reporter.recordedErrors();
    ASSERT_EQ(errors.size(), 200);
    EXPECT_EQ(errors.first().toMap().value("code").toInt(), 5);
    EXPECT_EQ(errors.last().toMap().value("code").toInt(), 204);
}

} // namespace

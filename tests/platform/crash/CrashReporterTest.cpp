/*
 * Drives the shared crash reporter and checks what it keeps, both in the property list at
 * reportPath() and in memory through recordedErrors(). The reporter is one object for the whole
 * process, so the fixture resets it around each test. Changes reach the file only after start()
 * and not at once, so the tests run the main thread until the file shows what they wait for.
 */
#include "platform/crash/CrashReporter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::crash::CrashReporter;

namespace {

class CrashReports : public ::testing::Test
{
protected:
    // The reset comes before the test as well as after it, because other tests in the same process
    // may have left something in the shared reporter.
    void SetUp() override { CrashReporter::shared().reset(); }
    void TearDown() override { CrashReporter::shared().reset(); }
    // Every call reads the file again, so a wait condition built on it sees new writes. A key that
    // is absent ends as an empty map or string, not as a failure.
    static QVariantMap file() { return platform::PropertyList::fromFile(CrashReporter::reportPath()).toMap(); }
    static QString currentScreenInFile() { return file().value("attributes").toMap().value("Current Screen").toString(); }
};

TEST_F(CrashReports, NothingIsKeptBeforeTheStart_EverythingSetSinceIsKeptAtIt)
{
    CrashReporter &reporter = CrashReporter::shared();
    reporter.setUserName(QStringLiteral("ann"));
    reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("LoginViewController"));
    // Both values have been set by now, but without start() they may exist only in memory.
    EXPECT_FALSE(QFile::exists(CrashReporter::reportPath()));

    // Written behind the main thread, soon after.
    reporter.start();
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return QFile::exists(CrashReporter::reportPath()); }));
    QVariantMap kept = file();
    EXPECT_EQ(kept.value("userName").toString(), QStringLiteral("ann"));
    EXPECT_EQ(kept.value("attributes").toMap().value("Current Screen").toString(), QStringLiteral("LoginViewController"));

    reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("MainScreenViewController"));
    reporter.recordError(platform::Error(QStringLiteral("ZL"), 4, QStringLiteral("Action failed")), {{"where", "grid"}});
    // The screen was changed before the error was recorded, so a file that shows the error must
    // already hold the new screen. One wait covers both.
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return !file().value("errors").toList().isEmpty(); }));
    // The map read earlier is a copy of the older file and does not follow it.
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
    // Codes 0 to 204 are recorded against a limit of 200, so the first five fall out and codes 5
    // to 204 remain.
    for (int i = 0; i < 205; ++i)
        reporter.recordError(platform::Error(QStringLiteral("ZL"), i, QStringLiteral("e")));
    // This list comes from memory, so no wait for the file is needed.
    const QVariantList errors = reporter.recordedErrors();
    ASSERT_EQ(errors.size(), 200);
    EXPECT_EQ(errors.first().toMap().value("code").toInt(), 5);
    EXPECT_EQ(errors.last().toMap().value("code").toInt(), 204);
}


// However quickly the report changes, the file ends with the newest; a reset drops what was not
// written yet, so nothing from before it comes back.
TEST_F(CrashReports, TheFileEndsWithTheNewestReport_NothingFromBeforeAResetComesBack)
{
    CrashReporter &reporter = CrashReporter::shared();
    reporter.start();
    for (int i = 0; i < 50; ++i)
        reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("Screen %1").arg(i));
    // Screens in between may never reach the file; only the last has to. Waiting for it also
    // settles the first round before the second begins.
    EXPECT_TRUE(platform::dispatch::runMainUntil([] { return currentScreenInFile() == QStringLiteral("Screen 49"); }));

    for (int i = 0; i < 50; ++i)
        reporter.setAttribute(QStringLiteral("Current Screen"), QStringLiteral("Old %1").arg(i));
    // Nothing waits between the last change and the reset, so writes of the "Old" screens may
    // still be pending here.
    reporter.reset();
    EXPECT_FALSE(QFile::exists(CrashReporter::reportPath()));
    reporter.start();
    // A different key is used on purpose: a leftover "Current Screen" would stand beside it and
    // break the comparison of the whole map below.
    reporter.setAttribute(QStringLiteral("Tab"), QStringLiteral("after the reset"));
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return file().value("attributes").toMap().contains("Tab"); }));
    EXPECT_EQ(file().value("attributes").toMap(), (QVariantMap{{"Tab", "after the reset"}}));
}

} // namespace

/*
 * Checks how the settings list is read, merged, written and brought to version 2.0. Reading takes
 * the user's property list if there is one and the package's default otherwise; writing combines
 * the given values with those and stores only seven known keys. Because the bundle path and the
 * user's file outlive a test, the fixture sets both up before it and puts them back after. Tests
 * put a prepared file in place or write through PlistHandler, then often read the file directly,
 * to see what was stored and not what the reader makes of it.
 */
#include "Model/Plist/PlistHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Kept in sorted order, because it is compared with QVariantMap::keys(), which returns keys
// ascending. "Action by mail" precedes "Actions alert" because a space sorts before the letter s.
const QStringList kSevenKeys = {
    QStringLiteral("Action by mail"), QStringLiteral("Actions alert"), QStringLiteral("Organization Server"),
    QStringLiteral("PlistVersion"),   QStringLiteral("Remember me"),   QStringLiteral("Server"),
    QStringLiteral("TimeOut"),
};

// An invalid variant leaves its key out, while an empty string is stored, so a missing entry and
// an empty one can be built separately.
QVariantMap organizationServer(const QVariant &name, const QVariant &url)
{
    QVariantMap server;
    if (name.isValid())
        server.insert(QStringLiteral("ServerName"), name);
    if (url.isValid())
        server.insert(QStringLiteral("ServerUrl"), url);
    return server;
}

// The server held by the test package's default list, expected wherever nothing has replaced it.
const QVariantMap kPackageServer =
    organizationServer(QStringLiteral("Acme"), QStringLiteral("https://publisher.acme.example"));

class SettingsList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("tests/data/plist/package")));
        QFile::remove(PlistHandler::userPlistPath());
    }
    void TearDown() override
    {
        QFile::remove(PlistHandler::userPlistPath());
        // The main path is global, so without this later tests in the same process would read
        // their resources from the test package.
        platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
    }

    static void installUserFile(const QString &fixture)
    {
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(PlistHandler::userPlistPath());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(QFile::copy(tests::sourcePath(QStringLiteral("tests/data/plist/") + fixture),
                                PlistHandler::userPlistPath()));
        // The copy takes over the fixture's permissions; from a read-only source tree it could not
        // be written by the tests that follow.
        QFile::setPermissions(PlistHandler::userPlistPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Reads past PlistHandler, so no package default is mixed in. Content that is not a dictionary
    // gives an empty map.
    static QVariantMap userFile()
    {
        return platform::PropertyList::fromFile(PlistHandler::userPlistPath()).toMap();
    }
};

TEST_F(SettingsList, NoUserFile_ReadsPackageDefault)
{
    const QVariantMap settings = PlistHandler::getPlistDictionary();
    EXPECT_EQ(settings.keys(), kSevenKeys);
    EXPECT_EQ(settings.value("TimeOut").toInt(), 45);
    EXPECT_EQ(settings.value("Organization Server").toMap(), kPackageServer);
    // Reading alone must not create the user's file.
    EXPECT_FALSE(QFile::exists(PlistHandler::userPlistPath()));
}

TEST_F(SettingsList, TurnRememberMe_FirstWriteCreatesUserFileWithSevenKeys)
{
    // Only one value is given here. The other six must be copied from the package default, such as
    // the time-out of 45, to make the new file complete.
    PlistHandler::turnRememberMe(true);
    ASSERT_TRUE(QFile::exists(PlistHandler::userPlistPath()));
    QFile file(PlistHandler::userPlistPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));

    const QVariantMap settings = PlistHandler::getPlistDictionary();
    EXPECT_EQ(settings.keys(), kSevenKeys);
    // The type is checked separately because toBool would also accept a text or a number.
    EXPECT_EQ(settings.value("Remember me").typeId(), QMetaType::Bool);
    EXPECT_TRUE(settings.value("Remember me").toBool());
    EXPECT_EQ(settings.value("Server").toString(), QStringLiteral("OrganizationServer"));
    EXPECT_EQ(settings.value("PlistVersion").toString(), QStringLiteral("2.0"));
    EXPECT_EQ(settings.value("TimeOut").toInt(), 45);
    EXPECT_TRUE(settings.value("Actions alert").toBool());
    EXPECT_FALSE(settings.value("Action by mail").toBool());
    EXPECT_EQ(settings.value("Organization Server").toMap(), kPackageServer);
}

TEST_F(SettingsList, Write_DropsKeysOutsideTheSeven)
{
    PlistHandler::WriteToPlistWithDictionary({{"Default report", "R-1"}, {"Server", "ZL QA"}});
    EXPECT_FALSE(userFile().contains("Default report"));
    EXPECT_EQ(userFile().value("Server").toString(), QStringLiteral("ZL QA"));

    // This file holds a key outside the seven. Reading passes it through, as the next assertion
    // shows, and the following write removes it, even though that write concerns another setting.
    installUserFile(QStringLiteral("old-version.plist"));
    ASSERT_TRUE(PlistHandler::getPlistDictionary().contains("Default report"));
    PlistHandler::turnRememberMe(false);
    EXPECT_EQ(userFile().keys(), kSevenKeys);
}

TEST_F(SettingsList, GivenServer_ReplacesOnlyServer)
{
    installUserFile(QStringLiteral("old-version.plist"));
    PlistHandler::WriteToPlistWithDictionary({{"Server", "ZL QA"}});
    const QVariantMap settings = userFile();
    EXPECT_EQ(settings.value("Server").toString(), QStringLiteral("ZL QA"));
    // The user's file says 30 and the package says 45: a key that is not given keeps the user's
    // value.
    EXPECT_EQ(settings.value("TimeOut").toInt(), 30);
    EXPECT_FALSE(settings.value("Actions alert").toBool());
    EXPECT_TRUE(settings.value("Action by mail").toBool());
    EXPECT_TRUE(settings.value("Remember me").toBool());
    // An ordinary write does not raise the version; that is left to updatePlistVersionIfNeeded.
    EXPECT_EQ(settings.value("PlistVersion").toString(), QStringLiteral("1.0"));
}

TEST_F(SettingsList, OrganizationServer_ReplacedOnlyByCompleteDictionary)
{
    const QVariantMap complete = organizationServer(QStringLiteral("Gamma"), QStringLiteral("https://gamma.example"));
    // Both entries must be texts that are not empty. The number 42 could be converted to text, yet
    // it is refused, so the type itself counts.
    const std::pair<const char *, QVariant> incomplete[] = {
        {"EmptyName", organizationServer(QStringLiteral(""), QStringLiteral("https://x.example"))},
        {"EmptyUrl", organizationServer(QStringLiteral("X"), QStringLiteral(""))},
        {"MissingName", organizationServer(QVariant(), QStringLiteral("https://x.example"))},
        {"NameNotText", organizationServer(42, QStringLiteral("https://x.example"))},
        {"NotADictionary", QStringLiteral("https://x.example")},
        {"Empty", QVariantMap()},
    };
    for (const auto &[name, value] : incomplete) {
        PlistHandler::WriteToPlistWithDictionary({{"Organization Server", value}});
        EXPECT_EQ(userFile().value("Organization Server").toMap(), kPackageServer) << name;
    }
    // Comes after the loop, because each incomplete case expects the package's server to be still
    // in place.
    PlistHandler::WriteToPlistWithDictionary({{"Organization Server", complete}});
    EXPECT_EQ(userFile().value("Organization Server").toMap(), complete);
}

TEST_F(SettingsList, UnparsableUserFile_LogsAndGivesNoSettings)
{
    installUserFile(QStringLiteral("corrupt.plist"));
    // Created before the read, so that it catches the lines logged during it.
    platform::log::Capture capture;
    // A user file that exists but cannot be parsed does not fall back to the package default when
    // read; the migration handles such a file differently.
    EXPECT_TRUE(PlistHandler::getPlistDictionary().isEmpty());
    ASSERT_EQ(capture.lines(platform::log::Level::Error).size(), 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("[Line ")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error reading plist: ")));
    EXPECT_TRUE(capture.contains(QStringLiteral(", format: 0")));
}

TEST_F(SettingsList, NoFileAnywhere_WriteLeavesOutKeysWithoutValue)
{
    platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("tests/data/plist")) + QStringLiteral("/none"));
    platform::log::Capture capture;
    EXPECT_TRUE(PlistHandler::getPlistDictionary().isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("Error reading plist: ")));
    PlistHandler::turnRememberMe(true);
    // With no source for the other six values, their keys are left out rather than stored empty.
    EXPECT_EQ(userFile(), QVariantMap({{"Remember me", true}}));
}

TEST_F(SettingsList, ValueAPropertyListCannotHold_LogsAndKeepsFile)
{
    installUserFile(QStringLiteral("old-version.plist"));
    const QVariantMap before = userFile();
    platform::log::Capture capture;
    // A colour is a valid QVariant but no property-list type, so the failure comes when the list
    // is written, not when the value is passed in.
    PlistHandler::WriteToPlistWithDictionary({{"Server", QColor(Qt::red)}});
    EXPECT_TRUE(capture.contains(QStringLiteral("Error in saveData: ")));
    // The failed write must leave the earlier content whole, neither truncated nor partly
    // replaced.
    EXPECT_EQ(userFile(), before);
}

struct MigrationCase
{
    // Also used as the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    QVariant storedVersion; // invalid: key absent
    // Both the expected return value and whether the file may change.
    bool rewritten;
};

// Test lines name a case by its name.
void PrintTo(const MigrationCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PlistVersionMigration : public SettingsList, public ::testing::WithParamInterface<MigrationCase>
{
};

TEST_P(PlistVersionMigration, RewritesWithVersionTwoKeepingValues)
{
    const MigrationCase &c = GetParam();
    installUserFile(QStringLiteral("old-version.plist"));
    // Every case starts from the same old file and changes only its version entry, so a difference
    // in outcome comes from the version alone.
    QVariantMap stored = userFile();
    if (c.storedVersion.isValid())
        stored.insert("PlistVersion", c.storedVersion);
    else
        stored.remove("PlistVersion");
    ASSERT_TRUE(platform::PropertyList::toFile(stored, PlistHandler::userPlistPath()));

    EXPECT_EQ(PlistHandler::updatePlistVersionIfNeeded(), c.rewritten);
    const QVariantMap after = userFile();
    if (!c.rewritten) {
        // The whole map is compared: a current file keeps even its keys outside the seven, which a
        // rewrite would drop.
        EXPECT_EQ(after, stored);
        return;
    }
    EXPECT_EQ(after.keys(), kSevenKeys);
    EXPECT_EQ(after.value("PlistVersion").toString(), QStringLiteral("2.0"));
    EXPECT_TRUE(after.value("Remember me").toBool());
    EXPECT_EQ(after.value("Server").toString(), QStringLiteral("ZL Publisher"));
    EXPECT_EQ(after.value("TimeOut").toInt(), 30);
    EXPECT_FALSE(after.value("Actions alert").toBool());
    EXPECT_TRUE(after.value("Action by mail").toBool());
    EXPECT_EQ(after.value("Organization Server").toMap(),
              organizationServer(QStringLiteral("Beta"), QStringLiteral("https://beta.example")));
    // After the rewrite the version is current, so a second call finds nothing to do.
    EXPECT_FALSE(PlistHandler::updatePlistVersionIfNeeded());
}

// The version counts as current only as the text "2.0"; a stored real number 2.0 is still
// rewritten. Passing the names on makes a failing case show as Old or Absent instead of an index.
INSTANTIATE_TEST_SUITE_P(Versions, PlistVersionMigration,
                         ::testing::Values(MigrationCase {"Old", QStringLiteral("1.0"), true},
                                           MigrationCase {"Absent", QVariant(), true},
                                           MigrationCase {"NumberNotText", 2.0, true},
                                           MigrationCase {"Current", QStringLiteral("2.0"), false}),
                         [](const ::testing::TestParamInfo<MigrationCase> &info) { return std::string(info.param.name); });

TEST_F(SettingsList, Migration_UnreadableFileIsReplacedByPackageDefaults)
{
    installUserFile(QStringLiteral("corrupt.plist"));
    // Nothing can be taken from the unreadable file, so all seven values come from the package,
    // with a time-out of 45 instead of the 30 in the old-version file.
    EXPECT_TRUE(PlistHandler::updatePlistVersionIfNeeded());
    const QVariantMap after = userFile();
    EXPECT_EQ(after.keys(), kSevenKeys);
    EXPECT_EQ(after.value("PlistVersion").toString(), QStringLiteral("2.0"));
    EXPECT_EQ(after.value("TimeOut").toInt(), 45);
}

TEST_F(SettingsList, Migration_NoUserFileAndCurrentDefault_WritesNothing)
{
    // Without a user file the version is read from the package default, which is already 2.0.
    EXPECT_FALSE(PlistHandler::updatePlistVersionIfNeeded());
    EXPECT_FALSE(QFile::exists(PlistHandler::userPlistPath()));
}

} // namespace

namespace {

TEST_F(SettingsList, Migration_FailedWriteKeepsTheOldFileAndItsSettings)
{
    // An old file whose time-out reads as an infinite real: it cannot be written back, so the
    // migration's write fails after the file was read.
    installUserFile(QStringLiteral("old-version.plist"));
    QFile file(PlistHandler::userPlistPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    // Closed here because the same QFile is opened again for writing below, and opening an already
    // open file fails.
    file.close();
    const qsizetype at = text.indexOf("<key>TimeOut</key>");
    ASSERT_GE(at, 0);
    // The key element is 18 characters long, so the search starts just after it and finds the
    // value's opening tag whatever white space lies between. The end is one past the closing tag's
    // ">": for <integer>30</integer> the whole 21 characters are replaced.
    const qsizetype valueStart = text.indexOf('<', at + 18);
    const qsizetype valueEnd = text.indexOf('>', text.indexOf("</", valueStart)) + 1;
    text.replace(valueStart, valueEnd - valueStart, "<real>inf</real>");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered text, so the read that follows sees all of it.
    file.close();
    const QVariantMap before = userFile();
    // The test depends on a value that can be read but not written. If the reader gives no
    // infinity, the write would have no reason to fail, so the test is skipped.
    if (!std::isinf(before.value("TimeOut").toDouble()))
        GTEST_SKIP() << "this property-list reader gives no infinite real";

    platform::log::Capture capture;
    platform::Error error;
    EXPECT_FALSE(PlistHandler::updatePlistVersionIfNeeded(&error));
    EXPECT_TRUE(error) << "the failure is reported";
    ASSERT_TRUE(QFile::exists(PlistHandler::userPlistPath())) << "the old file is never removed first";
    EXPECT_EQ(userFile(), before) << "the server and Remember me survive";
    EXPECT_EQ(userFile().value("Server").toString(), QStringLiteral("ZL Publisher"));
    EXPECT_TRUE(userFile().value("Remember me").toBool());
}

TEST_F(SettingsList, Migration_KeyMissingFromTheOldFile_TakesThePackageDefault)
{
    installUserFile(QStringLiteral("old-version.plist"));
    QVariantMap stored = userFile();
    // Only the time-out is removed. It must come back as the package's 45, not the old 30, while
    // the server stays the user's own.
    stored.remove("TimeOut");
    ASSERT_TRUE(platform::PropertyList::toFile(stored, PlistHandler::userPlistPath()));
    EXPECT_TRUE(PlistHandler::updatePlistVersionIfNeeded());
    EXPECT_EQ(userFile().value("TimeOut").toInt(), 45);
    EXPECT_EQ(userFile().value("Server").toString(), QStringLiteral("ZL Publisher"));
}

} // namespace

namespace {

// Dates the user's file far back, so a write shows as a newer modification time.
bool backdateUserFile()
{
    // Opened for reading and writing because write-only would truncate the file, and QFile sets a
    // file time only while the file is open.
    QFile file(PlistHandler::userPlistPath());
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime);
}

QDateTime userFileModified()
{
    // A new QFileInfo is made for each call, since one that was kept could answer with a cached
    // time.
    return QFileInfo(PlistHandler::userPlistPath()).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

TEST_F(SettingsList, TheSameSettingsAgain_LeaveTheFileUntouchedAndAChangeWritesIt)
{
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // The first write creates the file with all seven keys, so that repeating it below has nothing
    // to change.
    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::ServerKey, QStringLiteral("OrganizationServer")}});
    ASSERT_TRUE(QFile::exists(PlistHandler::userPlistPath()));
    ASSERT_TRUE(backdateUserFile());
    // Confirms that the backdating took effect; otherwise the comparisons below would prove
    // nothing.
    ASSERT_EQ(userFileModified(), longAgo);

    // Each start of the login screen states its server; the version is current.
    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::ServerKey, QStringLiteral("OrganizationServer")}});
    EXPECT_FALSE(PlistHandler::updatePlistVersionIfNeeded());
    // The time is still that of 2001, so neither the repeated write nor the version check touched
    // the file.
    EXPECT_EQ(userFileModified(), longAgo);

    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::ServerKey, QStringLiteral("ZL Publisher")}});
    // A real write stamps the present time, which is far from 2001, so the test needs no pause to
    // outlast a coarse file clock.
    EXPECT_NE(userFileModified(), longAgo);
    EXPECT_EQ(userFile().value("Server").toString(), QStringLiteral("ZL Publisher"));
}

// Each read goes by the files as they are now: the user's file appearing and going, another
// package, another root folder (another run's state) and back.
TEST_F(SettingsList, Read_FollowsTheUserFileThePackageAndTheRootFolder)
{
    // Remembered because the root is global and the test has to return to it.
    const QString firstRoot = platform::FileLocations::root();
    QTemporaryDir otherRoot;
    ASSERT_TRUE(otherRoot.isValid());
    // Each change is applied on top of the earlier ones, and the time-out is what a read must give
    // right after it.
    struct Step
    {
        const char *name;
        std::function<void()> change;
        int timeOut;
    };
    // The numbers tell the sources apart: 45 is the test package, 30 the installed user file and
    // 60 the resources package. The order matters, because the file installed in the second step
    // is still in the first root when the fifth returns to it, giving 30 again.
    const Step steps[] = {
        {"the package's list", [] {}, 45},
        {"the user's file installed", [] { installUserFile(QStringLiteral("old-version.plist")); }, 30},
        {"another root without a user file", [&] { platform::FileLocations::setRoot(otherRoot.path()); }, 45},
        {"another package", [] { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }, 60},
        {"the first root again", [&] { platform::FileLocations::setRoot(firstRoot); }, 30},
        {"the user's file removed", [] { QFile::remove(PlistHandler::userPlistPath()); }, 60},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey).toInt(), step.timeOut);
    }
    // The first root must be in force when the test ends: TearDown looks for the user's file
    // there, and the temporary folder is deleted with otherRoot.
    platform::FileLocations::setRoot(firstRoot);
}

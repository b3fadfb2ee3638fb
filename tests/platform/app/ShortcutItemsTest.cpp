/*
 * Checks how the app's shortcut items are kept and how they are turned into a desktop entry. The
 * first test sets two items, empties the application's own list and restores it, then looks at the
 * items, the lookup by launch argument and the entry on disk. The parameterised test builds the
 * entry text directly from one item per case and compares whole lines of it. Both depend on the
 * launch argument key, which is static state that each fixture sets before any item is used.
 */
#include "platform/app/ShortcutItems.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform::app;

namespace {

// A null QString still becomes a valid QVariant, so the NoArgument case carries appID with an
// empty string. Only a default-made QVariant would leave userInfo unset.
kit::ShortcutItem item(const QString &title, const QVariant &argument)
{
    kit::ShortcutItem shortcut;
    shortcut.type = QStringLiteral("kQuickActionAppType");
    shortcut.localizedTitle = title;
    shortcut.localizedSubtitle = QStringLiteral("Orders , Stock");
    if (argument.isValid())
        shortcut.userInfo = {{QStringLiteral("appID"), argument}};
    return shortcut;
}

class Shortcuts : public ::testing::Test
{
protected:
    void SetUp() override { ShortcutItems::setLaunchArgumentKey(QStringLiteral("appID")); }
    void TearDown() override { ShortcutItems::set({}); }
};

TEST_F(Shortcuts, KeptItemsOutliveTheProcess)
{
    ShortcutItems::set({item("Sales", "SALES"), item("Field Operations", "OPS")});
    kit::Application::shared().setShortcutItems({}); // as in a new process
    // The application's list is empty at this point, so whatever items() gives next must come from
    // what set() stored.
    ShortcutItems::restore();
    const std::vector<kit::ShortcutItem> items = ShortcutItems::items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], item("Sales", "SALES"));
    EXPECT_EQ(items[1].userInfo.value("appID").toString(), QStringLiteral("OPS"));
    EXPECT_EQ(ShortcutItems::itemForLaunchArgument(QStringLiteral("OPS"))->localizedTitle, QStringLiteral("Field Operations"));
    EXPECT_FALSE(ShortcutItems::itemForLaunchArgument(QStringLiteral("HR")));

    QFile entry(ShortcutItems::desktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Actions=shortcut-1;shortcut-2;")));
    EXPECT_TRUE(text.contains(QStringLiteral("--shortcut \"OPS\"")));
}

struct EntryCase
{
    const char *name;
    QString argument;
    QString title;
    bool hasAction;
    QString execTail; // what follows "--shortcut " on the Exec line
    QString nameLine;
};

// Test lines name a case by its name.
void PrintTo(const EntryCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DesktopEntries : public ::testing::TestWithParam<EntryCase>
{
protected:
    void SetUp() override { ShortcutItems::setLaunchArgumentKey(QStringLiteral("appID")); }
};

TEST_P(DesktopEntries, ServerDataCannotAddToTheCommandOrTheFile)
{
    const EntryCase &c = GetParam();
    const QString entry = ShortcutItems::desktopEntry({item(c.title, c.argument)}, QStringLiteral("/opt/zl/zenlark"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Zenlark\nExec=\"/opt/zl/zenlark\"\n")));
    const QStringList lines = entry.split(QLatin1Char('\n'));
    if (!c.hasAction) {
        EXPECT_FALSE(entry.contains(QStringLiteral("[Desktop Action"))) << entry.toStdString();
        return;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"/opt/zl/zenlark\" --shortcut ") + c.execTail)) << entry.toStdString();
    EXPECT_TRUE(lines.contains(c.nameLine)) << entry.toStdString();
    // One section header and one line per key: nothing from the data started a line.
    EXPECT_EQ(entry.count(QStringLiteral("\n[")), 1);
    // One Exec line belongs to the application and one to the action. A raw line break in the
    // title "Sales\nExec=evil" would make it three.
    EXPECT_EQ(entry.count(QStringLiteral("\nExec=")), 2);
}

// The expected text is escaped twice: once for the quoted argument, then once more for the entry's
// string value. A quote, dollar or backtick thus gets two backslashes before it, and one backslash
// becomes four. A percent sign is doubled because it starts a field code. A line break in the
// title is written as a backslash and an n, while one in the argument drops the action.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopEntries,
    ::testing::Values(
        EntryCase{"Plain", "SALES", "Sales", true, "\"SALES\"", "Name=Sales"},
        EntryCase{"ShellCharacters", "a\"b$c`d\\e", "Sales", true, "\"a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\"", "Name=Sales"},
        EntryCase{"FieldCode", "50%off", "Sales", true, "\"50%%off\"", "Name=Sales"},
        EntryCase{"SpacesAndSemicolon", "A B; rm -rf ~", "Sales", true, "\"A B; rm -rf ~\"", "Name=Sales"},
        EntryCase{"NewlineInTitle", "SALES", "Sales\nExec=evil", true, "\"SALES\"", "Name=Sales\\nExec=evil"},
        EntryCase{"NewlineInArgument", "SALES\nExec=evil", "Sales", false, "", ""},
        EntryCase{"NoArgument", QString(), "Sales", false, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

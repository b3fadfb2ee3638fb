// The settings topic screen and the credit screen: "Server" for the sample account and for
// others, the two push registration dates, the three credits and one credit's text, and
// "Version" with its release notes (line breaks from ";;", missing or broken notes empty).

#include "GeneralSettingsSupport.h"

#include "shell/PushNotifHandler.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"

#include <QLabel>
#include <QTextEdit>

namespace settingstest {
namespace {

using Topic = AdvancedSettingsViewController;

// Opens topics through the General screen of the base fixture. Most checks ask the topic
// controller directly for rows and counts; the table's own cells are needed only for taps and
// selection.
class AdvancedSettings : public GeneralTest
{
protected:
    // The default lets TEST_F build the fixture on a tablet, while AdvancedGrabs passes the device
    // of its parameter.
    explicit AdvancedSettings(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : GeneralTest(profile) {}

    // The topic screen pushed from the General screen's row, as a person opens it.
    Topic *openTopic(const QString &rowKey)
    {
        // Kept in a member so that a test can go back to this screen and choose another row
        // without opening it again.
        general = openGeneral();
        // Calls the selection handler itself, with no cell, so the key alone decides which topic
        // opens.
        general->detailedCelldidSelect(nullptr, rowKey);
        harness.flush();
        // Gives nullptr when another kind of screen is on top, so callers assert the result before
        // using it.
        return dynamic_cast<Topic *>(top());
    }
    // A missing cell or label gives an empty string, so a comparison fails with a readable message
    // instead of a crash.
    static QString text(kit::TableViewCell *cell) { return cell && cell->textLabel() ? cell->textLabel()->text() : QString(); }
    static QString detail(kit::TableViewCell *cell)
    {
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QString();
    }
    // Asks the controller for a cell rather than the table, so the text reflects the data at the
    // time of the call. Tests rely on this when they change stored values and read the row again
    // without reloading.
    kit::TableViewCell *row(Topic *topic, int index)
    {
        return topic->cellForRowAtIndexPath(topic->settingsTableView(), kit::IndexPath::forRow(index, 0));
    }
    static void expectSecondButtonOff(Topic *topic)
    {
        // A fatal failure leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(topic->secondBarButtonItem());
        EXPECT_FALSE(topic->secondBarButtonItem()->isEnabled());
        EXPECT_TRUE(topic->secondBarButtonItem()->title().isEmpty());
    }

    std::shared_ptr<SettingsDetailedTableViewController> general;
};

TEST_F(AdvancedSettings, Server_TheOrganizationAddress_OrDefaultServerForTheSampleAccount)
{
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), QStringLiteral("http://publisher.example/api//")));
    storeUser(QStringLiteral("ann@zenlark.example"));
    Topic *topic = openTopic(QStringLiteral("Server"));
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title(), QStringLiteral("Server"));
    expectSecondButtonOff(topic);
    EXPECT_FALSE(topic->versionView()->isVisible());
    ASSERT_EQ(topic->numberOfRowsInSection(topic->settingsTableView(), 0), 1);
    // The address was given with two slashes at the end and is shown with one.
    EXPECT_EQ(text(row(topic, 0)), QStringLiteral("http://publisher.example/api/"));
    EXPECT_EQ(row(topic, 0)->accessoryType(), kit::TableViewCell::AccessoryType::None);
    EXPECT_EQ(row(topic, 0)->reuseIdentifier(), QStringLiteral("cell0"));

    // The same screen stays open while the stored user changes. The address is shown for another
    // account and for no account at all; only the sample account hides it behind "Default Server".
    ZLCoreData::mainContext()->deleteObject(ZLCoreData::currentLogin().get());
    platform::Error error;
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    EXPECT_EQ(text(row(topic, 0)), QStringLiteral("http://publisher.example/api/")) << "no stored user";
    storeUser(sample());
    EXPECT_EQ(text(row(topic, 0)), QStringLiteral("Default Server"));
}

TEST_F(AdvancedSettings, PushNotifications_TwoDatedRows_NeverBeforeARegistration)
{
    // Clears dates left by earlier tests; otherwise the rows could show a date where "Never" is
    // expected.
    PushNotifHandler::resetForTesting();
    Topic *topic = openTopic(QStringLiteral("Push Notifications"));
    ASSERT_TRUE(topic);
    expectSecondButtonOff(topic);
    ASSERT_EQ(topic->numberOfRowsInSection(topic->settingsTableView(), 0), 2);
    EXPECT_EQ(text(row(topic, 0)), QStringLiteral("APNS registration date"));
    EXPECT_EQ(detail(row(topic, 0)), QStringLiteral("Never"));
    EXPECT_EQ(text(row(topic, 1)), QStringLiteral("ZLDS registration date"));
    EXPECT_EQ(detail(row(topic, 1)), QStringLiteral("Never"));
    EXPECT_EQ(row(topic, 1)->reuseIdentifier(), QStringLiteral("cell1"));
    // The row shows the stored string as it is, so this value has to come back unchanged.
    platform::UserDefaults::standard().setValue(QStringLiteral("ZLDSRegisterDate"), QStringLiteral("Dec-17-2026 09:30:00"));
    EXPECT_EQ(detail(row(topic, 1)), QStringLiteral("Dec-17-2026 09:30:00")) << "read whenever a row is built";
}

TEST_F(AdvancedSettings, Credits_ThreeInOrder_ATapOpensTheText_TheRowStaysSelected)
{
    Topic *topic = openTopic(QStringLiteral("Credits"));
    ASSERT_TRUE(topic);
    expectSecondButtonOff(topic);
    kit::TableView *table = topic->settingsTableView();
    ASSERT_EQ(topic->numberOfRowsInSection(table, 0), 3);
    const QStringList names{QStringLiteral("Zenlark spark charts"), QStringLiteral("Zenlark frozen-column grid"),
                            QStringLiteral("QtKeychain")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text(row(topic, i)), names.at(i));
        EXPECT_EQ(row(topic, i)->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
        // Each entry is a map from the credit's name to its text, so looking it up by the expected
        // name also checks the order.
        const QString credit = topic->dataSourceArray().at(i).toMap().value(names.at(i)).toString();
        EXPECT_EQ(credit.split(QLatin1Char('\n')).size(), 3) << "name, authors, web page";
        EXPECT_TRUE(credit.startsWith(names.at(i) + QLatin1Char('\n')));
        // Section 2 begins after the second line break, so it is the third line, the web page.
        EXPECT_TRUE(credit.section(QLatin1Char('\n'), 2).startsWith(QStringLiteral("https://")));
    }
    EXPECT_EQ(topic->numberOfSectionsInTableView(table), 1);
    EXPECT_EQ(topic->titleForHeaderInSection(table, 0), QString());
    EXPECT_EQ(topic->heightForRowAtIndexPath(table, kit::IndexPath::forRow(0, 0)), 45);

    // A tap needs the widget that the table shows, so the cell comes from the table here and not
    // from row().
    QWidget *rowCell = table->cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0));
    ASSERT_TRUE(rowCell);
    ASSERT_TRUE(harness.tap(rowCell));
    harness.flush();
    // Other segues may have been performed on the way here; only the latest belongs to this tap.
    EXPECT_EQ(harness.performedSegueIdentifiers().back(), QStringLiteral("SegueToCredit"));
    auto *credit = dynamic_cast<CreditViewController *>(top());
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->title(), QStringLiteral("QtKeychain"));
    EXPECT_EQ(credit->contentTextView()->toPlainText(),
              QStringLiteral("QtKeychain\nFrank Osterfeld and the QtKeychain contributors\nhttps://github.com/frankosterfeld/qtkeychain"));
    EXPECT_TRUE(credit->contentTextView()->isReadOnly());
    ASSERT_TRUE(harness.tapBackButton());
    harness.flush();
    // Compares pointers: going back must reveal the same topic screen, not a new one.
    EXPECT_EQ(top(), topic);
    EXPECT_EQ(table->indexPathForSelectedRow(), kit::IndexPath::forRow(2, 0)) << "not deselected";
}

TEST_F(AdvancedSettings, Version_NoRows_TitledWithTheVersion_NotesFadeIn)
{
    Topic *topic = openTopic(QStringLiteral("Version"));
    ASSERT_TRUE(topic);
    expectSecondButtonOff(topic);
    // The title adds the version to the row's key, unlike "Server", where the two are equal.
    EXPECT_EQ(topic->title(), QStringLiteral("Version 0.1.0"));
    EXPECT_EQ(topic->numberOfRowsInSection(topic->settingsTableView(), 0), 0);
    EXPECT_TRUE(topic->versionView()->isVisible());
    // The expected text comes from the resource in the source tree, so editing the notes does not
    // break the test. Reading it with the same pair replacement gives what the view must show.
    QFile notes(tests::sourcePath(QStringLiteral("resources/WhatsNewInVersion.txt")));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    const QByteArray bytes = notes.readAll();
    // An empty file would make the comparison below pass with no notes shown.
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(topic->versionContentTextView()->toPlainText(), QString::fromUtf8(bytes).replace(QStringLiteral(";;"), QStringLiteral("\n")));
    EXPECT_FALSE(topic->versionContentTextView()->toPlainText().contains(QStringLiteral(";;")));
    EXPECT_DOUBLE_EQ(kit::view::alpha(topic->versionContentTextView()), 1.0) << "faded in once shown";
}

TEST_F(AdvancedSettings, ReleaseNotesText_SemicolonPairsLeftToRight)
{
    struct Case
    {
        QByteArray bytes;
        QString expected;
    };
    // Pairs are taken from the left without overlap: in "a;;;b" the first two semicolons become a
    // line break and the third stays. Markup is kept as plain characters. A lone 0xE9 byte is not
    // valid UTF-8, and it empties the whole text, not just the part around it.
    for (const Case &c : {Case{"a;;b", QStringLiteral("a\nb")}, Case{"a;;;;b", QStringLiteral("a\n\nb")},
                          Case{"a;;;b", QStringLiteral("a\n;b")}, Case{"a;b", QStringLiteral("a;b")}, Case{"", QString()},
                          Case{"caf\xc3\xa9;;<b>bold</b>", QStringLiteral("caf\u00e9\n<b>bold</b>")},
                          Case{"caf\xe9;;x", QString()}})
        EXPECT_EQ(Topic::releaseNotesText(c.bytes), c.expected) << c.bytes.toStdString();
}

TEST_F(AdvancedSettings, ReleaseNotes_MissingOrNotUtf8_AreEmpty_WithoutAMessage)
{
    for (const QByteArray &replacement : {QByteArray(), QByteArray("bad \xff\xfe bytes")}) {
        // A null byte array stands for the missing file. The override is local to the loop body,
        // so it is gone before the next one is made.
        PackageOverride package({{Topic::NotesResource, replacement}});
        ASSERT_TRUE(package.ok());
        // The reading function and the screen built on it are checked apart, since both have to
        // cope with the bad file.
        EXPECT_EQ(Topic::releaseNotes(), QString());
        Topic *topic = openTopic(QStringLiteral("Version"));
        ASSERT_TRUE(topic);
        EXPECT_EQ(topic->versionContentTextView()->toPlainText(), QString());
        EXPECT_FALSE(harness.currentAlert());
    }
}

TEST_F(AdvancedSettings, DefaultReportOrAnyOtherTopic_OneEmptySectionUnderItsTitle)
{
    Topic *topic = openTopic(QStringLiteral("Default Report"));
    ASSERT_TRUE(topic);
    // The title is not the row's key: the key has a capital R, the title a small one.
    EXPECT_EQ(topic->title(), QStringLiteral("Default report"));
    EXPECT_EQ(topic->numberOfSectionsInTableView(topic->settingsTableView()), 1);
    EXPECT_EQ(topic->numberOfRowsInSection(topic->settingsTableView(), 0), 0);
    expectSecondButtonOff(topic);
}

// ---- Grabs.

class AdvancedGrabs : public AdvancedSettings, public ::testing::WithParamInterface<Profile>
{
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam can be used here.
    AdvancedGrabs() : AdvancedSettings(GetParam().device) {}
};

TEST_P(AdvancedGrabs, PushTopicAndVersionNotes)
{
    PushNotifHandler::resetForTesting();
    // With just this date stored after the reset, the picture shows one dated row and one "Never".
    platform::UserDefaults::standard().setValue(QStringLiteral("APNSRegisterDate"), QStringLiteral("Dec-17-2026 09:30:12"));
    ASSERT_TRUE(openTopic(QStringLiteral("Push Notifications")));
    // The profile's name is part of the file name, so the devices do not overwrite each other's
    // pictures.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("topic-push-%1").arg(QLatin1String(GetParam().name))));
    // Returns to the General screen without animation, and the flush settles it before the next
    // row is chosen.
    navigation->popViewControllerAnimated(false);
    harness.flush();
    general->detailedCelldidSelect(nullptr, QStringLiteral("Credits"));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("topic-credits-%1").arg(QLatin1String(GetParam().name))));
    navigation->popViewControllerAnimated(false);
    harness.flush();
    general->detailedCelldidSelect(nullptr, QStringLiteral("Version"));
    harness.flush();
    // Makes sure that a topic screen is on top before the last picture is taken.
    ASSERT_TRUE(dynamic_cast<Topic *>(top()));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("topic-version-%1").arg(QLatin1String(GetParam().name))));
}

// The profile's name becomes the end of the test's name, so names must be unique and made of
// characters that gtest allows there.
INSTANTIATE_TEST_SUITE_P(Profiles, AdvancedGrabs, ::testing::ValuesIn(profiles()),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace settingstest

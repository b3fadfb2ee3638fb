// The server list: the saved lists read from what is stored (built-in entries dropped and
// stored back, an empty list not absent, no blank entry made up), the chosen publisher found by
// the one matching rule that the server client and the start-up share, the labels; the screen's
// rows, looks and taps, its segues and what the form receives, the form's results applied after
// its dismissal, deleting, the row actions per row, the switch cell; grabs at both profiles.

#include "tests/settings/ServerEditTestSupport.h"
#include "tests/support/StoreFile.h"

#include "settings/ServerTableViewCell.h"
#include "settings/ServerViewController.h"

#include "login/LoginRegistration.h"
#include "config/ServerAddressMatch.h"
#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinColors.h"
#include "server/ServerLists.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/IndexPath.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace serveredittest {
namespace listtests {

// kNorth ends with a slash and kSouth does not, so the tests pass both forms of address through
// the lists.
const QString kNorth = QStringLiteral("https://north.example/");
const QString kSouth = QStringLiteral("https://south.example");
const QString kNorthGateway = QStringLiteral("https://gw.north.example/token");

// Adds a real store file and the saved server lists to the form's fixture. Tests write the stored
// state with organization and saved, then either build a ServerViewController directly, which is
// enough for the lists, or present one with openList when rows, taps or segues matter.
class ServerListTest : public ServerEditTest
{
protected:
    explicit ServerListTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : ServerEditTest(profile) {}

    void SetUp() override
    {
        ServerEditTest::SetUp();
        // Has to come before the stack is made, which would otherwise open the file an earlier
        // test left, with its organization in it.
        removeStore();
        stack = std::make_unique<StoreStack>();
        // Hands over a plain pointer; the fixture keeps the ownership in stack.
        StoreStack::setShared(stack.get());
        clearLists();
    }
    void TearDown() override
    {
        // The base goes first, so that a screen still presented is dismissed while the store is
        // there for it.
        ServerEditTest::TearDown();
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStore();
        clearLists();
    }
    static void removeStore()
    {
        const QDir documents(platform::FileLocations::documentsFolder());
        // SQLite keeps changes not yet merged in the -wal file and its index in -shm, so all three
        // must go together. The empty suffix is the database itself. The result of remove is
        // ignored because the files may not exist.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
    }
    static void clearLists()
    {
        // ZLGatewaySelected is the chosen authentication server. It is not among the keys that the
        // base fixture clears, so a choice would carry over to the next test without this.
        for (const QString &key : {ServerLists::SavedUrlsKey, ServerLists::SavedGatewayUrlsKey, ServerLists::UrlsNamesKey,
                                   QStringLiteral("ZLGatewaySelected")})
            EXPECT_TRUE(Coffer::removeValueForKey(key));
    }
    static void organization(const QString &url)
    {
        // The call returns something that tests true on failure, hence ASSERT_FALSE;
        // deleteOrganization is used in the same way.
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Zenlark"), QStringLiteral("1"), url));
    }
    // Stores a value by its type: a list as an array, a map as a dictionary, any other valid value
    // as text. An invalid QVariant stores nothing, which is how the case tables express "nothing
    // saved". The key's previous value then stays, so callers clear the lists first.
    static void saved(const QVariant &value, const QString &key = ServerLists::SavedUrlsKey)
    {
        if (value.typeId() == QMetaType::QVariantList) {
            ASSERT_TRUE(Coffer::setArray(value.toList(), key));
        } else if (value.typeId() == QMetaType::QVariantMap) {
            ASSERT_TRUE(Coffer::setDict(value.toMap(), key));
        } else if (value.isValid()) {
            ASSERT_TRUE(Coffer::setString(value.toString(), key));
        }
    }
    // Converts with toString, so the number 5 would come out as the text "5". It suits comparing
    // the content of a list, not checking the type of its elements.
    static QStringList texts(const QVariantList &values)
    {
        QStringList result;
        for (const QVariant &value : values)
            result << value.toString();
        return result;
    }
    // Keeps apart two states the tests depend on: no value when no list is stored, and an empty
    // list when one is stored without entries.
    static std::optional<QVariantList> storedList(const QString &key = ServerLists::SavedUrlsKey) { return Coffer::loadArrayForKey(key); }

    // Opens the list as the login screen does: the navigation scene as a form sheet.
    std::shared_ptr<ServerViewController> openList()
    {
        auto navigation = kit::Storyboard::storyboardWithName(ServerViewController::StoryboardName)
                              ->instantiate<kit::NavigationController>(ServerViewController::NavigationIdentifier);
        EXPECT_TRUE(navigation);
        if (!navigation)
            return {};
        // Null when the first controller is of another type, so callers assert the result before
        // using it.
        auto screen = std::dynamic_pointer_cast<ServerViewController>(navigation->viewControllers().front());
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        list->present(navigation, true);
        harness.flush();
        return screen;
    }
    ServerEditViewController *openForm() const
    {
        kit::ViewController *top = list->presentedViewController();
        auto *navigation = top ? dynamic_cast<kit::NavigationController *>(top->presentedViewController()) : nullptr;
        if (!navigation || navigation->viewControllers().empty())
            return nullptr;
        return dynamic_cast<ServerEditViewController *>(navigation->viewControllers().front().get());
    }
    static kit::TableViewCell *cell(ServerViewController &screen, int section, int row)
    {
        return screen.urlsTableView()->cellForRowAtIndexPath(kit::IndexPath{section, row});
    }

    // Owns the stack whose plain pointer StoreStack shares, so it has to live as long as anything
    // uses the store.
    std::unique_ptr<StoreStack> stack;
};

struct ReadCase
{
    const char *name;
    QVariant stored;
    std::optional<QStringList> read;
    // No value here means that the stored state is not checked, unlike in BuildCase, where it
    // means that no list may be stored.
    std::optional<QStringList> storedAfter;
};

// getServerUrls reads and cleans up in one step: what it drops from the result it also drops from
// the store.
TEST_F(ServerListTest, GetServerUrls_OverStoredValues)
{
    const QString builtIn = kBuiltInPublisher;
    // In the second case [built-in, north, built-in, south] becomes [north, south], so each
    // built-in occurrence goes and not just the first. A single non-text element, as in [north,
    // 5], makes the whole list count as absent. The built-in address with one more slash, or in
    // capitals, is another text and stays.
    const ReadCase cases[] = {
        {"nothing stored", QVariant(), std::nullopt, std::nullopt},
        {"built-in entries dropped and stored back", QVariantList{builtIn, kNorth, builtIn, kSouth}, QStringList{kNorth, kSouth},
         QStringList{kNorth, kSouth}},
        {"empty list is a list", QVariantList{}, QStringList{}, QStringList{}},
        {"a text is no list", QStringLiteral("https://a.example"), std::nullopt, std::nullopt},
        {"a non-text element", QVariantList{kNorth, 5}, std::nullopt, std::nullopt},
        {"duplicates kept as saved", QVariantList{kNorth, kNorth}, QStringList{kNorth, kNorth}, QStringList{kNorth, kNorth}},
        {"texts compared exactly", QVariantList{builtIn + QStringLiteral("/"), builtIn.toUpper()},
         QStringList{builtIn + QStringLiteral("/"), builtIn.toUpper()}, QStringList{builtIn + QStringLiteral("/"), builtIn.toUpper()}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round because saved leaves the store alone for an invalid value; the
        // first case would otherwise read leftovers.
        clearLists();
        saved(c.stored);
        EXPECT_EQ(ServerViewController::getServerUrls(), c.read);
        if (c.storedAfter) {
            const std::optional<QVariantList> after = storedList();
            ASSERT_TRUE(after);
            EXPECT_EQ(texts(*after), *c.storedAfter);
        }
    }
}

struct BuildCase
{
    const char *name;
    QVariant stored;
    std::optional<QString> organization; // nothing: no organization
    // The built-in publisher is always first here, although it is never part of the stored list.
    QStringList shown;
    // No value means that building the list must not have stored one.
    std::optional<QStringList> storedAfter;
};

// The shown publisher list and the fallback to the organization's address; no blank entry is
// ever made up from a missing organization.
TEST_F(ServerListTest, PublisherList_BuiltFromStorageAndOrganization)
{
    // With nothing saved and the organization at south, south is both shown and stored. A saved
    // empty list is respected: south is not added and the list stays empty. [1, 2] is no list of
    // texts, so it counts as nothing saved and is replaced by [south].
    const BuildCase cases[] = {
        {"nothing saved, another organization address", QVariant(), kSouth, QStringList{kBuiltInPublisher, kSouth}, QStringList{kSouth}},
        {"nothing saved, the built-in address", QVariant(), kBuiltInPublisher, QStringList{kBuiltInPublisher}, std::nullopt},
        {"nothing saved, no organization", QVariant(), std::nullopt, QStringList{kBuiltInPublisher}, std::nullopt},
        {"empty list saved", QVariantList{}, kSouth, QStringList{kBuiltInPublisher}, QStringList{}},
        {"saved list", QVariantList{kNorth}, kSouth, QStringList{kBuiltInPublisher, kNorth}, QStringList{kNorth}},
        {"malformed list", QVariantList{1, 2}, kSouth, QStringList{kBuiltInPublisher, kSouth}, QStringList{kSouth}},
    };
    for (const BuildCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearLists();
        // The previous case's organization would otherwise feed the fallback, and "no
        // organization" would never be reached.
        ASSERT_FALSE(ZLCoreData::deleteOrganization());
        if (c.organization)
            organization(*c.organization);
        saved(c.stored);
        // No view is loaded: building the controller and asking for its list is enough to read the
        // storage and write the result back.
        const auto screen = std::make_shared<ServerViewController>();
        EXPECT_EQ(screen->allUrls(), c.shown);
        const std::optional<QVariantList> after = storedList();
        if (c.storedAfter) {
            ASSERT_TRUE(after);
            EXPECT_EQ(texts(*after), *c.storedAfter);
        } else {
            EXPECT_FALSE(after);
        }
    }
}

struct MatchCase
{
    const char *name;
    QString organization;
    QVariantList saved;
    QString chosen; // the organization address the screen, the reset and the start leave
};

// One rule for the screen, the server client's reset and the start with a given publisher: the
// entry equal to the chosen text, or to it followed by one "/"; never by containment.
TEST_F(ServerListTest, ChosenPublisher_OneRuleForScreenResetAndStart)
{
    const QString a = QStringLiteral("https://a.example");
    // With a chosen and [a/, a/path/] saved, a is not in the list but a plus one slash is, so a/
    // becomes the choice. With only a/path/ or a// saved nothing matches, and the choice goes to
    // the built-in publisher. Capitals do not match either.
    const MatchCase cases[] = {
        {"equal entry", a, {a}, a},
        {"entry with one slash more becomes the choice", a, {a + QStringLiteral("/")}, a + QStringLiteral("/")},
        {"a longer path does not steal it", a, {a + QStringLiteral("/"), a + QStringLiteral("/path/")}, a + QStringLiteral("/")},
        {"containment is no match", a, {a + QStringLiteral("/path/")}, kBuiltInPublisher},
        {"two slashes more is no match", a, {a + QStringLiteral("//")}, kBuiltInPublisher},
        {"unknown address falls back", a, {kNorth}, kBuiltInPublisher},
        {"case differs", a, {a.toUpper()}, kBuiltInPublisher},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The organization's address is expected to end with a slash even where the chosen entry
        // has none, so it is built from the chosen text and not compared with c.chosen itself.
        const QString expected = serveraddress::chosenFromOrganizationUrl(c.chosen) + QLatin1Char('/');
        for (const char *reader : {"screen", "reset", "start"}) {
            SCOPED_TRACE(reader);
            // The state is built anew for each reader because each may rewrite the organization's
            // address; a second reader would otherwise start from the first one's result.
            clearLists();
            ASSERT_FALSE(ZLCoreData::deleteOrganization());
            organization(c.organization);
            saved(c.saved);
            if (QLatin1String(reader) == QLatin1String("screen")) {
                const auto screen = openList();
                ASSERT_TRUE(screen);
                // Only the screen has a selected address to ask for; the reset and the start are
                // judged by the organization's address alone.
                EXPECT_EQ(screen->selectedUrl(), c.chosen);
                list->dismiss(false);
                harness.flush();
            } else if (QLatin1String(reader) == QLatin1String("reset")) {
                ServerManager::defaultManager().resetProdUrl();
            } else {
                // A start that names the built-in publisher keeps a chosen saved server.
                applyLaunchAddresses(kBuiltInPublisher, QString());
                // SkinUrls holds the launch addresses for the whole process. Emptying them, and
                // then the texts, lets the next case start from the skin's values.
                SkinUrls::setLaunchAddresses(QString(), QString());
                forgetSkinTexts();
            }
            EXPECT_EQ(ZLCoreData::organizationUrl(), expected);
        }
    }
}

TEST_F(ServerListTest, GatewayList_BuiltInFirst_SavedAfter)
{
    // The built-in address is saved along with the other one. It is shown once, in front, and the
    // cleaned list is written back without it, just as for publishers.
    saved(QVariantList{kBuiltInGateway, kNorthGateway}, ServerLists::SavedGatewayUrlsKey);
    auto screen = std::make_shared<ServerViewController>();
    EXPECT_EQ(screen->allGatewayUrls(), (QStringList{kBuiltInGateway, kNorthGateway}));
    EXPECT_EQ(storedList(ServerLists::SavedGatewayUrlsKey), std::optional<QVariantList>(QVariantList{kNorthGateway}));
    // No list of texts: only the built-in entry; a skin without one: the empty text.
    saved(QVariantList{3}, ServerLists::SavedGatewayUrlsKey);
    SkinValues skin;
    // The gateway list keeps one entry even then, an empty text, so that row 0 of its section
    // remains the built-in one.
    skin.gatewayUrl = QVariant();
    applySkin(skin);
    // Built anew, so that the lists are read under the changed storage and skin.
    screen = std::make_shared<ServerViewController>();
    EXPECT_EQ(screen->allGatewayUrls(), QStringList{QStringLiteral("")});
}

TEST_F(ServerListTest, Labels_OnlyTextsCount)
{
    // Only the entry with the number is dropped and "North" stays. This is milder than the address
    // lists, where one non-text element discards the whole list.
    saved(QVariantMap{{kNorth, QStringLiteral("North")}, {kSouth, 7}}, ServerLists::UrlsNamesKey);
    auto screen = std::make_shared<ServerViewController>();
    EXPECT_EQ(screen->allNamesDict(), (QMap<QString, QString>{{kNorth, QStringLiteral("North")}}));
    // An array where a dictionary is expected gives no labels at all, and no failure.
    saved(QVariantList{kNorth}, ServerLists::UrlsNamesKey);
    screen = std::make_shared<ServerViewController>();
    EXPECT_TRUE(screen->allNamesDict().isEmpty());
}

TEST_F(ServerListTest, WriteThrough_EveryChange)
{
    organization(kBuiltInPublisher);
    // The controller is used without a view: each change goes to storage at once and waits neither
    // for a row to be drawn nor for the screen to close.
    auto screen = std::make_shared<ServerViewController>();
    screen->addUrl(kNorth);
    EXPECT_EQ(storedList(), std::optional<QVariantList>(QVariantList{kNorth}));
    // Adding an address also chooses it, so the organization moves from the built-in publisher to
    // north.
    EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
    screen->addGatewayUrl(kNorthGateway);
    EXPECT_EQ(storedList(ServerLists::SavedGatewayUrlsKey), std::optional<QVariantList>(QVariantList{kNorthGateway}));
    // The chosen authentication server is visible through SkinUrls as well, which the rest of the
    // app can ask without the screen.
    EXPECT_EQ(SkinManager::defaultManager().urls().gatewaySelectedUrl(), kNorthGateway);
    screen->setUseGateway(false);
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(SkinUrls::kUseGatewayDefaultsKey));
    screen->setAllNamesDict({{kNorth, QStringLiteral("North")}});
    EXPECT_EQ(Coffer::loadDictForKey(ServerLists::UrlsNamesKey), std::optional<QVariantMap>(QVariantMap{{kNorth, QStringLiteral("North")}}));
    // The built-in authentication server chosen stores its text, not an empty one.
    screen->setGatewaySelectedUrl(kBuiltInGateway);
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("ZLGatewaySelected")), kBuiltInGateway);
}

// ---- The screen ----

struct Profile
{
    // Becomes part of test names and of the names of saved grabs, so it has to be unique and, as
    // GoogleTest requires, made only of letters, digits and underscores.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ServerListScreenTest : public ServerListTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // GetParam can be used here already, because GoogleTest sets the parameter before it
    // constructs the fixture.
    ServerListScreenTest() : ServerListTest(GetParam().device) {}
};

TEST_P(ServerListScreenTest, Rows_TextsAndLooks)
{
    // Makes north the chosen publisher, so the built-in row is expected in the general colour and
    // north's row in the selected one.
    organization(kNorth);
    saved(QVariantList{kNorth, QStringLiteral("https://unlabelled.example/")});
    saved(QVariantList{kNorthGateway}, ServerLists::SavedGatewayUrlsKey);
    saved(QVariantMap{{kNorth, QStringLiteral("<b>North</b> Region")}, {kNorthGateway, QStringLiteral("North gateway")}},
          ServerLists::UrlsNamesKey);
    const auto screen = openList();
    ASSERT_TRUE(screen);
    kit::TableView *table = screen->urlsTableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    // The built-in entry, two saved ones and the add row: 1 + 2 + 1. The gateway section has one
    // saved entry and so 1 + 1 + 1 = 3 rows.
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(screen->titleForHeaderInSection(table, 0), QStringLiteral("Publisher"));
    EXPECT_EQ(screen->titleForHeaderInSection(table, 1), QStringLiteral("Authentication Server"));
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 45);
    EXPECT_EQ(screen->heightForFooterInSection(table, 0), 0.01);
    EXPECT_EQ(screen->estimatedHeightForRowAtIndexPath(table, kit::IndexPath{0, 0}), 50);
    EXPECT_EQ(screen->preferredContentSize(), QSize(400, 400));
    EXPECT_TRUE(harness.leftBarItemTitles().isEmpty());

    SkinColors &colors = SkinManager::defaultManager().colors();
    auto *builtIn = dynamic_cast<ServerTableViewCell *>(cell(*screen, 0, 0));
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->urlLabel()->text(), QStringLiteral("Default Server"));
    EXPECT_EQ(builtIn->urlLabel()->textColor(), colors.generalTextColor());
    EXPECT_EQ(builtIn->selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    auto *north = dynamic_cast<ServerDetailedTableViewCell *>(cell(*screen, 0, 1));
    ASSERT_TRUE(north);
    // Labels are typed by users, so markup in them has to appear as it was written and must not be
    // rendered.
    EXPECT_EQ(north->nameLabel()->text(), QStringLiteral("<b>North</b> Region"));
    EXPECT_FALSE(north->nameLabel()->isRichText());
    EXPECT_EQ(north->urlLabel()->text(), kNorth);
    EXPECT_EQ(north->nameLabel()->textColor(), colors.cellSelectedColor());
    auto *unlabelled = dynamic_cast<ServerDetailedTableViewCell *>(cell(*screen, 0, 2));
    ASSERT_TRUE(unlabelled);
    // A saved address without a label still gets the detailed cell, with its name line empty.
    EXPECT_TRUE(unlabelled->nameLabel()->text().isEmpty());
    // The add row follows the last address, so its index equals the number of shown addresses: 3
    // for publishers here, 2 for gateways.
    EXPECT_EQ(cell(*screen, 0, 3)->textLabel()->text(), QStringLiteral("Add Publisher"));
    EXPECT_EQ(cell(*screen, 0, 3)->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
    auto *gatewayBuiltIn = dynamic_cast<ServerTableViewCell *>(cell(*screen, 1, 0));
    ASSERT_TRUE(gatewayBuiltIn);
    EXPECT_EQ(gatewayBuiltIn->urlLabel()->text(), QStringLiteral("Default Gateway Server"));
    // Nothing chosen: the built-in authentication server reads as the choice.
    EXPECT_EQ(gatewayBuiltIn->urlLabel()->textColor(), colors.cellSelectedColor());
    EXPECT_EQ(cell(*screen, 1, 2)->textLabel()->text(), QStringLiteral("Add Authentication Server"));
    // The skin gives no gateway name, so this is the fallback text.
    EXPECT_EQ(screen->gatewayName(), QStringLiteral("Gateway"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-list-%1").arg(QLatin1String(GetParam().name))));

    // A swipe shows the row's actions.
    const QRect row = table->rectForRowAtIndexPath(kit::IndexPath{0, 1});
    // The row's rectangle is in content coordinates while the pan needs window ones. A row centred
    // at content height 120 in a table scrolled by 30 is touched at 90 in the table, and mapTo
    // carries that to the window. The drag starts 10 inside the right edge, to leave room for 200
    // to the left.
    const QPoint start = table->mapTo(table->window(), QPoint(row.right() - 10, row.center().y() - table->contentOffset().y()));
    harness.pan(start, start - QPoint(200, 0));
    harness.flush();
    EXPECT_TRUE(table->swipedRow().has_value());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-list-swipe-%1").arg(QLatin1String(GetParam().name))));
}

// Long labels and addresses stay on their one line, cut at the end; nothing spills into the
// next row.
TEST_P(ServerListScreenTest, LongLabelAndAddress_OneLineElided)
{
    // 8 characters of scheme, 8 times 20 of subdomains and 8 at the end make 176, more than a row
    // can show on one line at either profile.
    const QString longAddress = QStringLiteral("https://") + QString(QStringLiteral("very-long-subdomain.")).repeated(8)
                                + QStringLiteral("example/");
    // Six times 29 characters less the trailing space make 173. The space is trimmed so that the
    // stored label equals the text compared below.
    const QString longLabel = QString(QStringLiteral("The North Region's Publisher ")).repeated(6).trimmed();
    organization(kBuiltInPublisher);
    saved(QVariantList{longAddress});
    saved(QVariantMap{{longAddress, longLabel}}, ServerLists::UrlsNamesKey);
    const auto screen = openList();
    ASSERT_TRUE(screen);
    auto *row = dynamic_cast<ServerDetailedTableViewCell *>(cell(*screen, 0, 1));
    ASSERT_TRUE(row);
    for (kit::Label *label : {row->nameLabel(), row->urlLabel()}) {
        EXPECT_EQ(label->numberOfLines(), 1);
        // displayedLines is what gets drawn, with the cut applied, while text() keeps the whole
        // string. Both are checked, since shortening the text itself would lose part of the
        // address.
        const QStringList lines = label->displayedLines();
        ASSERT_EQ(lines.size(), 1);
        // U+2026 is the single ellipsis character, not three dots.
        EXPECT_TRUE(lines.front().endsWith(QChar(0x2026))) << qPrintable(lines.front());
        EXPECT_LE(label->geometry().right(), row->contentView()->width());
    }
    EXPECT_EQ(row->nameLabel()->text(), longLabel) << "the whole text is kept";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-list-long-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(ServerListScreenTest, Taps_WriteTheChoice)
{
    // Starts with the built-in publisher chosen, so that the tap on north has something to change.
    organization(kBuiltInPublisher);
    saved(QVariantList{kNorth});
    saved(QVariantList{kNorthGateway}, ServerLists::SavedGatewayUrlsKey);
    const auto screen = openList();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(harness.tap(cell(*screen, 0, 1)));
    EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
    EXPECT_EQ(screen->selectedUrl(), kNorth);
    // The cell is asked for again instead of being kept from before the tap, because the table may
    // have replaced it while updating.
    EXPECT_EQ(dynamic_cast<ServerDetailedTableViewCell *>(cell(*screen, 0, 1))->urlLabel()->textColor(),
              SkinManager::defaultManager().colors().cellSelectedColor());
    ASSERT_TRUE(harness.tap(cell(*screen, 1, 1)));
    // The two choices are kept in different places: the publisher as the organization's address in
    // the database, the authentication server as a text in Coffer.
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("ZLGatewaySelected")), kNorthGateway);
    // Closing writes nothing more.
    screen->close();
    harness.flush();
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
}

// Choosing a publisher the store cannot keep: the user is told with the list's one-button alert,
// the store's reason as its message; a choice the store keeps shows nothing.
TEST_F(ServerListTest, Tap_ChoiceTheStoreRefuses_UserIsTold)
{
    struct Case
    {
        const char *name;
        bool refused;
    };
    // Both rounds take the same steps and differ only in the trigger, so the alert can come from
    // nothing but the refusal.
    for (const Case &c : {Case{"kept", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.name);
        organization(kBuiltInPublisher);
        saved(QVariantList{kNorth});
        const auto screen = openList();
        ASSERT_TRUE(screen);
        // RAISE(ABORT) in a BEFORE UPDATE trigger makes SQLite reject each update of the table
        // with the given message. Reading still works, so the screen opens and shows its rows
        // normally.
        const QString trigger = QStringLiteral("CREATE TRIGGER injected BEFORE UPDATE ON ZLOrganization BEGIN SELECT RAISE(ABORT, 'injected'); END");
        if (c.refused) {
            // Installed after the organization has been written and the screen opened, so that the
            // update refused is the one made by the tap.
            ASSERT_TRUE(tests::runOnStoreFile(trigger));
        }
        ASSERT_TRUE(harness.tap(cell(*screen, 0, 1)));
        harness.flush();
        // True in both rounds: the screen keeps the tapped entry as its selection even when the
        // store has refused it.
        EXPECT_EQ(screen->selectedUrl(), kNorth);
        if (c.refused) {
            // The alert may come some turns after the tap, so the test runs the main queue until
            // it is there.
            ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }));
            EXPECT_EQ(harness.alertMessage(), QStringLiteral("The update of a ZLOrganization failed: injected"));
            EXPECT_TRUE(harness.alertTitle().isEmpty());
            EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
            EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
            harness.flush();
            // The trigger is part of the database file and would refuse later updates as well, so
            // it goes before anything else is written.
            ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("DROP TRIGGER injected")));
            // Discards the refused change, which would otherwise remain pending in the context and
            // go out with the next save.
            ZLCoreData::mainContext()->rollback();
        } else {
            EXPECT_EQ(harness.currentAlert(), nullptr);
            EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
        }
        screen->close();
        harness.flush();
        ASSERT_EQ(list->presentedViewController(), nullptr);
    }
}

// A person at a desktop right-clicks: a saved server's row offers Edit and Delete there too.
TEST_P(ServerListScreenTest, RightClick_OffersEditAndDelete)
{
    organization(kBuiltInPublisher);
    saved(QVariantList{kNorth});
    const auto screen = openList();
    ASSERT_TRUE(screen);
    QWidget *row = cell(*screen, 0, 1);
    ASSERT_TRUE(row);
    kit::TableView *table = screen->urlsTableView();
    // The event goes to the table, not to the cell, so the row's centre is carried through global
    // coordinates into the table's own.
    const QPoint local = table->mapFromGlobal(row->mapToGlobal(row->rect().center()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, table->mapToGlobal(local));
    // sendEvent delivers before it returns and does not take ownership, which is why the event can
    // live on the stack.
    QCoreApplication::sendEvent(table, &event);
    harness.flush();
    // The right click ends in the same state as a swipe: the row counts as swiped and its action
    // buttons exist under their object names.
    EXPECT_EQ(table->swipedRow(), (kit::IndexPath{0, 1}));
    EXPECT_TRUE(harness.find(QStringLiteral("kit.table.action.Edit")));
    EXPECT_TRUE(harness.find(QStringLiteral("kit.table.action.Delete")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("server-list-right-click-%1").arg(QLatin1String(GetParam().name))));
}

// Runs each screen test once per profile. The last argument makes the suffix, so a test is listed
// as Profiles/ServerListScreenTest.Taps_WriteTheChoice/tablet and not with a bare index.
INSTANTIATE_TEST_SUITE_P(Profiles, ServerListScreenTest,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

struct SegueCase
{
    const char *name;
    int section;
    int row;
    // Chooses the way in: true runs the row's Edit action, false selects the row as a tap on an
    // add row does.
    bool edit;
    QString title;
    bool gateway;
    std::optional<QString> editUrl;
    // The addresses the form must refuse, as they stand after it has loaded.
    QStringList disAllowedUrls;
};

// Each segue with what the form receives.
TEST_F(ServerListTest, Segues_FormReceivesItsState)
{
    organization(kBuiltInPublisher);
    saved(QVariantList{kNorth});
    saved(QVariantList{kNorthGateway}, ServerLists::SavedGatewayUrlsKey);
    saved(QVariantMap{{kNorth, QStringLiteral("North")}, {kNorthGateway, QStringLiteral("North gateway")}}, ServerLists::UrlsNamesKey);
    // Adding refuses the addresses of both sections, so an authentication server cannot repeat a
    // publisher. Editing refuses only those of its own section, less the edited one: for north,
    // [built-in, north] shrinks to [built-in]; for the built-in gateway only the saved gateway
    // remains.
    const SegueCase cases[] = {
        {"add publisher", 0, 2, false, QStringLiteral("Add Publisher"), false, std::nullopt,
         {kBuiltInPublisher, kNorth, kBuiltInGateway, kNorthGateway}},
        {"add authentication server", 1, 2, false, QStringLiteral("Add Authentication Server"), true, std::nullopt,
         {kBuiltInPublisher, kNorth, kBuiltInGateway, kNorthGateway}},
        {"edit publisher", 0, 1, true, QStringLiteral("Edit Publisher"), false, kNorth, {kBuiltInPublisher}},
        {"edit authentication server", 1, 1, true, QStringLiteral("Edit Authentication Server"), true, kNorthGateway, {kBuiltInGateway}},
        {"edit built-in authentication server", 1, 0, true, QStringLiteral("Edit Authentication Server"), true, kBuiltInGateway,
         {kNorthGateway}},
    };
    for (const SegueCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = openList();
        ASSERT_TRUE(screen);
        kit::TableView *table = screen->urlsTableView();
        if (c.edit) {
            // Asked for directly, without canEditRowAtIndexPath first, so the built-in gateway can
            // be edited here whatever the skin's gateway method allows.
            const std::vector<kit::TableViewRowAction> actions = screen->editActionsForRowAtIndexPath(table, kit::IndexPath{c.section, c.row});
            ASSERT_FALSE(actions.empty());
            // Edit is the last action, after Delete where there is one. The built-in gateway
            // offers Edit alone, so back() fits both kinds of row where a fixed index would not.
            actions.back().handler(actions.back(), kit::IndexPath{c.section, c.row});
            // The segue waits a turn.
            EXPECT_EQ(openForm(), nullptr);
        } else {
            screen->didSelectRowAtIndexPath(table, kit::IndexPath{c.section, c.row});
        }
        harness.flush();
        ServerEditViewController *form = openForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->title(), c.title);
        EXPECT_EQ(form->isGatewayServer(), c.gateway);
        EXPECT_EQ(form->editUrl(), c.editUrl);
        // The form took its own address out when it loaded.
        EXPECT_EQ(form->disAllowedUrls(), c.disAllowedUrls);
        // The cast matters: the delegate is a base subobject of the screen, and its address can
        // differ from the screen's own.
        EXPECT_EQ(form->delegate(), static_cast<ServerEditViewControllerDelegate *>(screen.get()));
        EXPECT_EQ(form->navigationController()->preferredContentSize(), QSize(400, 400));
        // The labels are handed over only for editing; a form for a new server gets an empty
        // dictionary.
        EXPECT_EQ(form->namesDict().isEmpty(), !c.edit);
        // Unwinds from the top, first the form and then the list under it, so that the next case
        // starts with nothing presented.
        form->cancel();
        harness.flush();
        list->dismiss(false);
        harness.flush();
    }
}

// The form's results change the lists only once it has gone; a new entry is chosen at once.
TEST_F(ServerListTest, FormResults_AppliedAfterDismissal)
{
    organization(kBuiltInPublisher);
    const auto screen = openList();
    ASSERT_TRUE(screen);
    // With nothing saved the section holds only the built-in entry at row 0, so row 1 is "Add
    // Publisher".
    screen->didSelectRowAtIndexPath(screen->urlsTableView(), kit::IndexPath{0, 1});
    harness.flush();
    ServerEditViewController *form = openForm();
    ASSERT_TRUE(form);
    form->nameTextField()->setText(QStringLiteral("North"));
    form->urlTextField()->setText(kNorth);
    // In stepped mode an animation does not run on by itself, which holds the dismissal halfway
    // and makes the moment between the report and its effect visible.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    form->done();
    // Still on screen: nothing changed yet.
    EXPECT_EQ(screen->allUrls(), QStringList{kBuiltInPublisher});
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    // With instant animations the dismissal completes during this flush, and only then does the
    // screen apply the result it was given.
    harness.flush();
    EXPECT_EQ(openForm(), nullptr);
    EXPECT_EQ(screen->allUrls(), (QStringList{kBuiltInPublisher, kNorth}));
    EXPECT_EQ(screen->allNamesDict().value(kNorth), QStringLiteral("North"));
    EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
    // The built-in entry, north and the add row.
    EXPECT_EQ(screen->urlsTableView()->numberOfRowsInSection(0), 3);

    // An authentication server with its environment.
    screen->didSelectRowAtIndexPath(screen->urlsTableView(), kit::IndexPath{1, 1});
    harness.flush();
    form = openForm();
    ASSERT_TRUE(form);
    form->nameTextField()->setText(QStringLiteral("North gateway"));
    form->urlTextField()->setText(kNorthGateway);
    form->envTextField()->setText(QStringLiteral("qa"));
    form->clientIDTextField()->setText(QStringLiteral("cid"));
    form->clientSecretTextField()->setText(QStringLiteral("secret"));
    form->done();
    harness.flush();
    EXPECT_EQ(screen->allGatewayUrls(), (QStringList{kBuiltInGateway, kNorthGateway}));
    // As with a publisher, a new authentication server becomes the chosen one without a tap.
    EXPECT_EQ(screen->gatewaySelectedUrl(), kNorthGateway);
    EXPECT_EQ(ZLCredentialHelper::tagEnvironmentValueForUrl(kNorthGateway), QStringLiteral("qa"));
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(kNorthGateway), QStringLiteral("cid"));

    // Editing its address moves everything kept for it and forgets the former address.
    screen->setEditIndex(1);
    // Runs the segue itself instead of the row action. It works from the edit index, which
    // therefore has to be set first: index 0 is the built-in gateway and 1 is kNorthGateway.
    screen->performSegue(ServerViewController::EditGatewaySegue);
    harness.flush();
    form = openForm();
    ASSERT_TRUE(form);
    const QString moved = QStringLiteral("https://gw2.north.example/token");
    form->urlTextField()->setText(moved);
    // Emptying the field has to remove the environment: "qa" must not follow to the new address,
    // while the untouched client ID and secret must.
    form->envTextField()->setText(QString());
    form->done();
    harness.flush();
    EXPECT_EQ(screen->allGatewayUrls(), (QStringList{kBuiltInGateway, moved}));
    // The entry was the chosen one, so the choice moves with its address; otherwise it would point
    // to a server no longer listed.
    EXPECT_EQ(screen->gatewaySelectedUrl(), moved);
    EXPECT_EQ(screen->allNamesDict().value(moved), QStringLiteral("North gateway"));
    EXPECT_FALSE(screen->allNamesDict().contains(kNorthGateway));
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(moved), QStringLiteral("cid"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(moved), QStringLiteral("secret"));
    EXPECT_TRUE(ZLCredentialHelper::tagEnvironmentValueForUrl(moved).isEmpty());
    // Nothing may stay behind under the former address, or a server added there later would pick
    // up old credentials.
    for (const QString &value : {ZLCredentialHelper::tagCIDValueForUrl(kNorthGateway), ZLCredentialHelper::tagCSValueForUrl(kNorthGateway),
                                 ZLCredentialHelper::tagEnvironmentValueForUrl(kNorthGateway)})
        EXPECT_TRUE(value.isEmpty());
}

TEST_F(ServerListTest, EditWithUnknownForUrl_OnlyDismisses)
{
    organization(kBuiltInPublisher);
    saved(QVariantList{kNorth});
    const auto screen = openList();
    ASSERT_TRUE(screen);
    // The address to replace is in no list, so neither the address nor the label is taken over.
    // The form pointer is null, so this path must work without it. The next call does the same
    // with no former address at all.
    screen->serverEditViewControllerDidEditUrl(nullptr, QStringLiteral("X"), QStringLiteral("https://x.example/"), QStringLiteral("https://gone.example/"));
    screen->serverEditViewControllerDidEditUrl(nullptr, QStringLiteral("X"), QStringLiteral("https://x.example/"), std::nullopt);
    EXPECT_EQ(screen->allUrls(), (QStringList{kBuiltInPublisher, kNorth}));
    EXPECT_TRUE(screen->allNamesDict().isEmpty());
}

// Deleting: the chosen entry reloads its section with the built-in one chosen; another goes with
// its row. Values kept for an authentication server go once no list holds its address.
TEST_F(ServerListTest, Delete_ChosenAndUnchosen_ForgetsUnlistedGatewayValues)
{
    organization(kNorth);
    // North is saved twice, so the rows are the built-in entry, north, south, north. Only the
    // first north is the chosen one.
    saved(QVariantList{kNorth, kSouth, kNorth});
    // North is an authentication server too, which is what must later keep its environment while
    // both publisher rows go.
    saved(QVariantList{kNorthGateway, kNorth}, ServerLists::SavedGatewayUrlsKey);
    saved(QVariantMap{{kNorth, QStringLiteral("North")}, {kSouth, QStringLiteral("South")}}, ServerLists::UrlsNamesKey);
    ZLCredentialHelper::addTagCID(QStringLiteral("cid"), kNorthGateway);
    ZLCredentialHelper::addTagCS(QStringLiteral("sec"), kNorthGateway);
    ZLCredentialHelper::addTagVersion(QStringLiteral("2"), kNorthGateway);
    ZLCredentialHelper::addTagEnvironmet(QStringLiteral("qa"), kNorthGateway);
    ZLCredentialHelper::addTagEnvironmet(QStringLiteral("keep"), kNorth);
    const auto screen = openList();
    ASSERT_TRUE(screen);
    kit::TableView *table = screen->urlsTableView();
    // Calls the handler of the row's first action directly, as a tap on Delete would. The table
    // must already be loaded, since the handler changes its rows.
    const auto deleteAt = [&](int section, int row) {
        const std::vector<kit::TableViewRowAction> actions = screen->editActionsForRowAtIndexPath(table, kit::IndexPath{section, row});
        ASSERT_EQ(actions.front().title, QStringLiteral("Delete"));
        actions.front().handler(actions.front(), kit::IndexPath{section, row});
    };
    // The second "North" (row 3), an unchosen duplicate: the tapped row goes, the label with it.
    deleteAt(0, 3);
    // Row 3 is removed by position and not by its text, which would have hit row 1. The label is
    // kept per address, so the remaining north loses it too.
    EXPECT_EQ(screen->allUrls(), (QStringList{kBuiltInPublisher, kNorth, kSouth}));
    EXPECT_FALSE(screen->allNamesDict().contains(kNorth));
    EXPECT_EQ(storedList(), std::optional<QVariantList>(QVariantList{kNorth, kSouth}));
    EXPECT_EQ(ZLCoreData::organizationUrl(), kNorth);
    // The chosen one: the built-in publisher is chosen.
    deleteAt(0, 1);
    EXPECT_EQ(screen->allUrls(), (QStringList{kBuiltInPublisher, kSouth}));
    EXPECT_EQ(screen->selectedUrl(), kBuiltInPublisher);
    EXPECT_EQ(ZLCoreData::organizationUrl(), kBuiltInPublisher);
    // The gateway list still holds that address: its environment stays.
    EXPECT_EQ(ZLCredentialHelper::tagEnvironmentValueForUrl(kNorth), QStringLiteral("keep"));
    // An authentication server no list holds any more: everything kept for it goes.
    deleteAt(1, 1);
    // Deleting row 1 moves north up to that row, which is why the next call uses the same
    // position.
    EXPECT_EQ(screen->allGatewayUrls(), (QStringList{kBuiltInGateway, kNorth}));
    EXPECT_TRUE(ZLCredentialHelper::tagCIDValueForUrl(kNorthGateway).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagCSValueForUrl(kNorthGateway).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagVersionValueForUrl(kNorthGateway).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagEnvironmentValueForUrl(kNorthGateway).isEmpty());
    deleteAt(1, 1);
    // The last list that held north has let it go, so now the value "keep" is removed as well.
    EXPECT_TRUE(ZLCredentialHelper::tagEnvironmentValueForUrl(kNorth).isEmpty());
    // The built-in entry, south and the add row; the gateway section is down to its built-in entry
    // and the add row.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
}

struct ActionCase
{
    const char *name;
    // Invalid stands for a skin that names no gateway method.
    QVariant method;
    int section;
    int row;
    QStringList titles; // empty: not editable
};

TEST_F(ServerListTest, RowActions_PerRow)
{
    saved(QVariantList{kNorth});
    saved(QVariantList{kNorthGateway}, ServerLists::SavedGatewayUrlsKey);
    // Saved entries have both actions whatever the method is. The built-in gateway can be edited
    // unless the method is zl, and "ZL" shows that capitals count as the same; an absent method
    // allows it. Add rows and the built-in publisher have none. Row 9 lies beyond the section and
    // must give false, not reach past the list.
    const ActionCase cases[] = {
        {"built-in publisher", QStringLiteral("tag"), 0, 0, {}},
        {"saved publisher", QStringLiteral("tag"), 0, 1, {QStringLiteral("Delete"), QStringLiteral("Edit")}},
        {"publisher add row", QStringLiteral("tag"), 0, 2, {}},
        {"built-in gateway, tag", QStringLiteral("tag"), 1, 0, {QStringLiteral("Edit")}},
        {"built-in gateway, no method", QVariant(), 1, 0, {QStringLiteral("Edit")}},
        {"built-in gateway, zl", QStringLiteral("ZL"), 1, 0, {}},
        {"saved gateway, zl", QStringLiteral("zl"), 1, 1, {QStringLiteral("Delete"), QStringLiteral("Edit")}},
        {"gateway add row", QStringLiteral("tag"), 1, 2, {}},
        {"past the end", QStringLiteral("tag"), 1, 9, {}},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        SkinValues skin;
        skin.gatewayMethod = c.method;
        // Only the skin changes between cases. The saved lists stay, so a new controller reads the
        // same rows each time under another method.
        applySkin(skin);
        const auto screen = std::make_shared<ServerViewController>();
        (void)screen->view();
        // The view has to be loaded, as done just above, before its table can be used.
        kit::TableView *table = screen->urlsTableView();
        const kit::IndexPath path{c.section, c.row};
        const bool editable = screen->canEditRowAtIndexPath(table, path);
        EXPECT_EQ(editable, !c.titles.isEmpty());
        if (!editable)
            continue;
        QStringList titles;
        // The order matters as well as the titles: Delete comes first and Edit last, and other
        // tests pick the actions by that position.
        for (const kit::TableViewRowAction &action : screen->editActionsForRowAtIndexPath(table, path))
            titles << action.title;
        EXPECT_EQ(titles, c.titles);
    }
}

// ---- Cells ----

using SwitchReports = std::vector<std::pair<ServerSwitchTableViewCell *, bool>>;

// Writes into a list that outlives it, so what reaches a gone delegate would show.
struct SwitchRecorder : ServerSwitchTableViewCellDelegate
{
    explicit SwitchRecorder(std::shared_ptr<SwitchReports> reports) : reports(std::move(reports)) {}
    std::shared_ptr<SwitchReports> reports;
    // Keeps the sender with the state, so that a test can tell which cell reported.
    void switchCell(ServerSwitchTableViewCell *cell, bool DidChnageToState) override { reports->emplace_back(cell, DidChnageToState); }
};

TEST_F(ServerListTest, SwitchCell_ReportsEachChange_SilentWithoutDelegate)
{
    ServerSwitchTableViewCell cell;
    cell.resize(320, 50);
    cell.show();
    EXPECT_EQ(cell.cellSwitch()->onTintColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    cell.cellSwitch()->setOn(true);
    // No delegate has been set yet, so this change must pass quietly.
    cell.switchChanged(cell.cellSwitch());
    const auto reports = std::make_shared<SwitchReports>();
    std::weak_ptr<SwitchRecorder> gone;
    {
        // The only strong reference to the recorder; it ends with this block, and gone then tells
        // whether the cell has kept another one.
        auto recorder = std::make_shared<SwitchRecorder>(reports);
        gone = recorder;
        cell.setDelegate(recorder);
        cell.switchChanged(cell.cellSwitch());
        // Setting the switch from code reports nothing by itself: the two reports counted below
        // come from the two calls of switchChanged.
        cell.cellSwitch()->setOn(false);
        cell.switchChanged(cell.cellSwitch());
        ASSERT_EQ(reports->size(), 2u) << "the change before the delegate came is not kept for it";
        EXPECT_EQ(reports->at(0), std::make_pair(&cell, true));
        EXPECT_EQ(reports->at(1), std::make_pair(&cell, false));
    }
    // The cell held its delegate weakly; once it has gone, a change reaches nobody.
    EXPECT_TRUE(gone.expired());
    // Must neither touch the destroyed recorder nor add a report; the shared list still holds the
    // earlier two.
    cell.switchChanged(cell.cellSwitch());
    EXPECT_EQ(reports->size(), 2u);

    // The screen takes the state as its use-gateway setting.
    SkinValues named;
    // A name given by the skin replaces the fallback "Gateway" that the row test sees.
    named.gatewayName = QStringLiteral("Okta");
    applySkin(named);
    const auto screen = std::make_shared<ServerViewController>();
    (void)screen->view();
    EXPECT_EQ(screen->gatewayName(), QStringLiteral("Okta"));
    // The cell belongs to no table of this screen; the setting follows from the state passed along
    // with it.
    screen->switchCell(&cell, true);
    EXPECT_TRUE(screen->useGateway());
    EXPECT_TRUE(platform::UserDefaults::standard().boolean(SkinUrls::kUseGatewayDefaultsKey));
}

TEST_F(ServerListTest, ServerCells_LooksFollowLastCall_ReuseResetsIndicatorOnly)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    ServerDetailedTableViewCell detailed;
    detailed.selectedCell();
    // A second call must leave the same look as the first, since the screen may style a cell
    // repeatedly.
    detailed.selectedCell();
    EXPECT_EQ(detailed.nameLabel()->textColor(), colors.cellSelectedColor());
    // A copy of the image, so that it can still be compared after the cell has changed its own.
    const QImage chosenMark = detailed.selectionImageView()->image();
    detailed.prepareForReuse();
    // Only the mark is reset for reuse, so the screen has to call selectedCell or unSelectedCell
    // for each row it fills, or a reused cell shows the colour of its former row.
    EXPECT_NE(detailed.selectionImageView()->image(), chosenMark);
    // The labels keep the chosen colour until the screen says otherwise.
    EXPECT_EQ(detailed.urlLabel()->textColor(), colors.cellSelectedColor());
    detailed.unSelectedCell();
    EXPECT_EQ(detailed.urlLabel()->textColor(), colors.generalTextColor());
    ServerTableViewCell plain;
    // The opposite order to the one above: whichever call comes last decides the look, and nothing
    // of the earlier one remains.
    plain.unSelectedCell();
    plain.selectedCell();
    EXPECT_EQ(plain.urlLabel()->textColor(), colors.cellSelectedColor());
    EXPECT_EQ(plain.selectionStyle(), kit::TableViewCell::SelectionStyle::None);
}

} // namespace listtests
} // namespace serveredittest

// The General settings screen: the row catalogue over every key (and texts that are none), the
// rows of "User Settings" over the sample account, the fingerprint sensor, a stored Salesforce
// token and the skin's password flag, the cells as built, each tap, info item and switch with
// the settings file, the user defaults and the secure store read back, and "Forget Salesforce"
// against the sample publisher's Salesforce stand-in.

#include "GeneralSettingsSupport.h"

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "config/Coffer.h"
#include "server/salesforce/SFHandler.h"
#include "templates/base/MoreTextViewController.h"
#include "ui/KOVPanContainer.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>

namespace settingstest {
namespace {

using General = SettingsDetailedTableViewController;
using Rows = General::RowKeys;

// Keeps each reported action text in call order, repeats included, so comparing the whole list
// shows both which action came and that it came once.
class RecordingGeneralDelegate : public SettingsDetailedTableViewControllerDelegate
{
public:
    QStringList actions;
    void settingsDetailedTableViewControllerDidSelectAction(SettingsDetailedTableViewController *, const QString &action) override
    {
        actions << action;
    }
};

// ---- The catalogue.

struct CatalogueCase
{
    const char *key;
    // A null pointer must stay distinct from an empty text: the test turns it into an expected
    // std::nullopt, not into an empty QString.
    const char *description; // nullptr: none
    SettingCellType type;
};

// Test lines name a case by its description.
void PrintTo(const CatalogueCase &value, std::ostream *os)
{
    *os << (value.description ? value.description : "");
}

// Each case runs on a fresh GeneralTest store in which no user has been saved, and the
// expectations for the two login rows depend on that.
class RowCatalogue : public GeneralTest, public ::testing::WithParamInterface<CatalogueCase>
{
};

// Looks up one key and checks description and cell kind together. A text that is no row key must
// still give a usable result: no description and the Detailed kind.
TEST_P(RowCatalogue, DescriptionAndKindByExactKey)
{
    const CatalogueCase c = GetParam();
    const General::RowDetails details = Rows::detailsForRowKey(QString::fromUtf8(c.key));
    // The two cases need separate checks. QString::fromUtf8(nullptr) gives a null QString, and an
    // optional holding a null QString is not equal to std::nullopt, so a single comparison would
    // fail for rows without a description.
    if (c.description) {
        EXPECT_EQ(details.infoDescription, QString::fromUtf8(c.description));
    } else {
        EXPECT_EQ(details.infoDescription, std::nullopt);
    }
    EXPECT_EQ(details.cellType, c.type);
}

// The near misses at the end pin exact matching: "login" and "Default report" differ from a real
// key only in case, "Server " only by a trailing space, and the section titles are no keys at all.
// All must fall back to Detailed without a description. A new row key needs a line here with its
// text and kind.
INSTANTIATE_TEST_SUITE_P(
    Keys, RowCatalogue,
    ::testing::Values(
        CatalogueCase{"Remember Me", "Switch on to save user credentials", SettingCellType::Switch},
        CatalogueCase{"Use Touch ID", "Switch on to use Touch ID when signing in", SettingCellType::Switch},
        CatalogueCase{"Forget Salesforce", "Delete Salesforce credentials", SettingCellType::Plain},
        CatalogueCase{"Change Password", "Change user password", SettingCellType::Disclosure},
        CatalogueCase{"Default Report", "Select a report to initialy launch after login select clear to launch home screen",
                      SettingCellType::Disclosure},
        CatalogueCase{"Server", "Select to see full server url", SettingCellType::Disclosure},
        CatalogueCase{"Push Notifications", "Push Notifications registration date", SettingCellType::Disclosure},
        CatalogueCase{"Connection Timeout", "Choose desired time of connection", SettingCellType::Stepper},
        CatalogueCase{"Send action parameters by email", "Record your selected action parameters in an email",
                      SettingCellType::Switch},
        CatalogueCase{"Credits", "See third party sources", SettingCellType::Disclosure},
        CatalogueCase{"Privacy policy", "Zenlark's online privacy policy", SettingCellType::Disclosure},
        CatalogueCase{"Version", "What's new in current version", SettingCellType::DisclosureDetailed},
        // No user is stored: the user's rows have no description.
        CatalogueCase{"Login", nullptr, SettingCellType::Detailed},
        CatalogueCase{"Last Login Time", nullptr, SettingCellType::Detailed},
        // Texts that are no row key.
        CatalogueCase{"Server Settings", nullptr, SettingCellType::Detailed},
        CatalogueCase{"User Settings", nullptr, SettingCellType::Detailed},
        CatalogueCase{"About", nullptr, SettingCellType::Detailed}, CatalogueCase{"login", nullptr, SettingCellType::Detailed},
        CatalogueCase{"Default report", nullptr, SettingCellType::Detailed},
        CatalogueCase{"Server ", nullptr, SettingCellType::Detailed}, CatalogueCase{"", nullptr, SettingCellType::Detailed}));

TEST_F(GeneralTest, LoginRow_NamesTheUser_OrTheSampleAccount)
{
    storeUser(QStringLiteral("ann@zenlark.example"));
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLogin).infoDescription, QStringLiteral("ann@zenlark.example"));
    // storeUser() only inserts, so the first user has to be deleted and the deletion saved before
    // the next one is stored. Otherwise two users would exist and currentUser() could return
    // either.
    ZLCoreData::mainContext()->deleteObject(ZLCoreData::currentUser().get());
    platform::Error error;
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    storeUser(sample());
    // The stored name of the sample account is not shown; a fixed label takes its place.
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLogin).infoDescription, QStringLiteral("Sample account"));
}

// A user exists here but has neither name nor login time: the null name makes storeUser() skip
// setUserName(), and the default, invalid QDateTime makes it skip setLoginTime(). This is a
// different path from having no user, yet it must give the same missing descriptions.
TEST_F(GeneralTest, LoginRowsOfAUserWithoutNameOrTime_HaveNoDescription)
{
    storeUser(QString());
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLogin).infoDescription, std::nullopt);
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLoginTime).infoDescription, std::nullopt);
    EXPECT_FALSE(General::isSampleAccount());
}

TEST_F(GeneralTest, LastLoginTime_InTheDeviceZone_LeavesItsPatternOnTheSharedFormatter)
{
    // Puts a different pattern on the shared formatter first, so the check two lines down can pass
    // only if the lookup itself sets LoginTimeFormat.
    ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLoginTime).infoDescription, std::nullopt);
    EXPECT_EQ(ZLFormats::defaultDateFormatter().dateFormat(), General::LoginTimeFormat) << "set also without a user";
    // The time is built as local time and expected back as local time, so 14:07:09 comes out as
    // 14:07:09 whichever zone the test machine is in.
    storeUser(QStringLiteral("ann"), QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9), Qt::LocalTime));
    // The lookup above already left its pattern behind. Without this second reset the last check
    // would pass even if a lookup with a user never set the pattern.
    ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(Rows::detailsForRowKey(Rows::kLoginTime).infoDescription, QStringLiteral("Mar-05-2018 14:07:09"));
    EXPECT_EQ(ZLFormats::defaultDateFormatter().dateFormat(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

// ---- Dynamic texts.

TEST_F(GeneralTest, DynamicText_OnlyForAnIntegerTimeOut_AndATextVersion)
{
    struct Case
    {
        // The type matters as much as the value, since only an integer may produce a text.
        QVariant timeOut; // invalid: no entry
        std::optional<QString> expected;
    };
    // The integers 60 and 0 give a text, so zero counts as a value and not as missing. The text
    // "60", the fraction 45.5, the boolean true and a missing entry give none, although a loose
    // conversion to a number would accept the first three.
    for (const Case &c : {Case{60, QStringLiteral(" : 60 sec")}, Case{0, QStringLiteral(" : 0 sec")},
                          Case{QStringLiteral("60"), std::nullopt}, Case{45.5, std::nullopt}, Case{true, std::nullopt},
                          Case{QVariant(), std::nullopt}}) {
        // The map is built anew for each case, so no time-out carries over from the case before.
        // The Remember Me entry keeps the file a filled dictionary even when the time-out is left
        // out, which tests a missing entry and not an empty file.
        QVariantMap settings{{PlistHandler::RememberMeKey, false}};
        if (c.timeOut.isValid())
            settings.insert(PlistHandler::TimeOutKey, c.timeOut);
        ASSERT_TRUE(platform::PropertyList::toFile(settings, settingsPath()));
        EXPECT_EQ(Rows::dynamicTextForRowKey(Rows::kTimeout), c.expected) << c.timeOut.toString().toStdString();
    }
    EXPECT_EQ(Rows::dynamicTextForRowKey(Rows::kVersion), QStringLiteral("0.1.0"));
    // A known row without dynamic text, a wrongly cased key and a null key must all give no text,
    // not an empty one.
    for (const QString &other : {Rows::kServer, Rows::kLogin, QStringLiteral("version"), QString()})
        EXPECT_EQ(Rows::dynamicTextForRowKey(other), std::nullopt) << other.toStdString();
    {
        // An invalid QVariant tells editedList() to remove the entry, so this package has an
        // Info.plist without a version. The inner block limits its life: the destructor puts the
        // real resources back as the main bundle.
        PackageOverride package(
            {{QStringLiteral("Info.plist"),
              PackageOverride::editedList(QStringLiteral("Info.plist"), {{QStringLiteral("CFBundleShortVersionString"), QVariant()}})}});
        // Checked before the lookup, because a package that could not be written would also have
        // no version and would let the next check pass for the wrong reason.
        ASSERT_TRUE(package.ok());
        EXPECT_EQ(Rows::dynamicTextForRowKey(Rows::kVersion), std::nullopt);
    }
}

// ---- Sections.

struct SectionsCase
{
    // True stores the sample account's user name, false an ordinary one; a user is stored in both
    // cases.
    bool sample;
    bool fingerprint;
    bool token;
    // Written as CanChangePassword into the appearance list of the temporary package, so the
    // packaged value plays no part.
    bool canChangePassword;
};

// Builds the text shown for a failing case, for example "user, fingerprint, no token, password
// changeable". The last part is left out when the flag is false.
void PrintTo(const SectionsCase &value, std::ostream *os)
{
    *os << (value.sample ? "sample" : "user") << (value.fingerprint ? ", fingerprint" : ", no sensor")
        << (value.token ? ", token" : ", no token") << (value.canChangePassword ? ", password changeable" : "");
}

class SectionsOfUserSettings : public GeneralTest, public ::testing::WithParamInterface<SectionsCase>
{
};

// Checks the rows of the first section against a list built from the four conditions, and checks
// that the other two sections stay the same in every combination.
TEST_P(SectionsOfUserSettings, ListsTheConditionalRowsInOrder)
{
    const SectionsCase c = GetParam();
    storeUser(c.sample ? sample() : QStringLiteral("ann@zenlark.example"));
    platform::biometrics::Context::setAvailable(c.fingerprint);
    if (c.token) {
        ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey));
    }
    // The package must stay alive until settingsData() has run. Its constructor makes the
    // appearance handler read the edited list, and its destructor makes it read the real one
    // again.
    PackageOverride package({{QStringLiteral("AppearancePlistDefault.plist"),
                              PackageOverride::editedList(QStringLiteral("AppearancePlistDefault.plist"),
                                                          {{QStringLiteral("CanChangePassword"), c.canChangePassword}})}});
    ASSERT_TRUE(package.ok());

    // Rows are added in the order the screen must list them. The sample account loses the Touch ID
    // and password rows whatever the other flags say, while the Salesforce row depends on the
    // token alone. With all four flags true the list is kLogin, kLoginTime, kSalesForce; an
    // ordinary user with the other three true gets all five rows.
    QStringList expected{Rows::kLogin, Rows::kLoginTime};
    if (!c.sample && c.fingerprint)
        expected << Rows::kTouchID;
    if (c.token)
        expected << Rows::kSalesForce;
    if (!c.sample && c.canChangePassword)
        expected << Rows::kChangePassword;

    const QHash<QString, QStringList> rows = General::settingsData();
    EXPECT_EQ(rows.value(General::SectionsKeys::kUserSettings), expected);
    EXPECT_EQ(rows.value(General::SectionsKeys::kServerSettings),
              (QStringList{Rows::kServer, Rows::kPushNotif, Rows::kTimeout, Rows::kActionsByMail}));
    EXPECT_EQ(rows.value(General::SectionsKeys::kAbout), (QStringList{Rows::kCredits, Rows::kPrivacy, Rows::kVersion}));
    // The lookups above would not notice an extra section, so the count is checked as well.
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(General::isSampleAccount(), c.sample);
}

// Four independent flags give 2 x 2 x 2 x 2 = 16 cases, so every combination is covered and none
// has to be listed by hand.
std::vector<SectionsCase> allSectionsCases()
{
    std::vector<SectionsCase> cases;
    for (const bool sampleAccount : {false, true})
        for (const bool fingerprint : {false, true})
            for (const bool token : {false, true})
                for (const bool canChange : {false, true})
                    cases.push_back({sampleAccount, fingerprint, token, canChange});
    return cases;
}

// GoogleTest wants unique names without spaces or commas, so the PrintTo() text cannot serve here.
// A case reads, for example, "User_Fingerprint_NoToken_CanChange". Each flag adds its own part
// whether true or false, which keeps the 16 names distinct.
INSTANTIATE_TEST_SUITE_P(Conditions, SectionsOfUserSettings, ::testing::ValuesIn(allSectionsCases()),
                         [](const ::testing::TestParamInfo<SectionsCase> &info) {
                             const SectionsCase &c = info.param;
                             return std::string(c.sample ? "Sample" : "User") + (c.fingerprint ? "_Fingerprint" : "_NoSensor")
                                 + (c.token ? "_Token" : "_NoToken") + (c.canChangePassword ? "_CanChange" : "_CannotChange");
                         });

// With no user in the store the account is treated as an ordinary one, so the Touch ID and
// password rows, which the sample account never gets, are listed. The password row also relies on
// the real appearance list allowing the change.
TEST_F(GeneralTest, NoStoredUser_CountsAsNotTheSampleAccount)
{
    platform::biometrics::Context::setAvailable(true);
    EXPECT_FALSE(General::isSampleAccount());
    EXPECT_EQ(General::settingsData().value(General::SectionsKeys::kUserSettings),
              (QStringList{Rows::kLogin, Rows::kLoginTime, Rows::kTouchID, Rows::kChangePassword}));
}

// ---- The screen.

TEST_F(GeneralTest, Screen_ThreeHeadedSections_CellsOfTheirKinds_StandardHeights)
{
    storeUser(QStringLiteral("ann@zenlark.example"), QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9), Qt::LocalTime));
    ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{PlistHandler::TimeOutKey, 60}}, settingsPath()));
    auto general = openGeneral();
    kit::TableView *table = general->tableView();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(general->titleForHeaderInSection(table, 0), QStringLiteral("User Settings"));
    EXPECT_EQ(general->titleForHeaderInSection(table, 1), QStringLiteral("Server Settings"));
    EXPECT_EQ(general->titleForHeaderInSection(table, 2), QStringLiteral("About"));
    // Sections run from 0 to 2, so 3 is the first index past the end. It must give an empty title,
    // and section 5 in the next check no rows.
    EXPECT_EQ(general->titleForHeaderInSection(table, 3), QString()) << "bound checked";
    EXPECT_EQ(general->numberOfRowsInSection(table, 5), 0);
    EXPECT_DOUBLE_EQ(general->heightForFooterInSection(table, 0), 0.01);
    EXPECT_DOUBLE_EQ(general->heightForHeaderInSection(table, 1), 35.0);
    struct Expect
    {
        // The key serves twice: as the title the cell must show and as the label in failure
        // messages.
        int section, row;
        QString key;
        SettingCellType type;
        std::optional<QString> info, dynamic;
    };
    // The row numbers hold only for this setup. SetUp() switches the sensor off and clears the
    // token, so neither the Touch ID nor the Salesforce row is listed and Change Password is row 2
    // of section 0; with both present it would be row 4.
    const std::vector<Expect> expected{
        {0, 0, Rows::kLogin, SettingCellType::Detailed, QStringLiteral("ann@zenlark.example"), std::nullopt},
        {0, 1, Rows::kLoginTime, SettingCellType::Detailed, QStringLiteral("Mar-05-2018 14:07:09"), std::nullopt},
        {0, 2, Rows::kChangePassword, SettingCellType::Disclosure, QStringLiteral("Change user password"), std::nullopt},
        {1, 2, Rows::kTimeout, SettingCellType::Stepper, QStringLiteral("Choose desired time of connection"), QStringLiteral(" : 60 sec")},
        {1, 3, Rows::kActionsByMail, SettingCellType::Switch, QStringLiteral("Record your selected action parameters in an email"), std::nullopt},
        {2, 2, Rows::kVersion, SettingCellType::DisclosureDetailed, QStringLiteral("What's new in current version"), QStringLiteral("0.1.0")},
    };
    for (const Expect &e : expected) {
        const kit::IndexPath path = kit::IndexPath::forRow(e.row, e.section);
        EXPECT_EQ(general->heightForRowAtIndexPath(table, path), 45);
        // The controller is asked directly, so the checks do not depend on which rows the table
        // currently shows.
        auto *cell = dynamic_cast<SettingsDetailedTableViewCell *>(general->cellForRowAtIndexPath(table, path));
        ASSERT_TRUE(cell) << e.key.toStdString();
        EXPECT_EQ(cell->reuseIdentifier(), rawValue(e.type)) << e.key.toStdString();
        ASSERT_TRUE(cell->cellModel());
        EXPECT_EQ(cell->cellModel()->titleText, e.key);
        EXPECT_EQ(cell->cellModel()->infoText, e.info) << e.key.toStdString();
        EXPECT_EQ(cell->cellModel()->dynamicText, e.dynamic) << e.key.toStdString();
        // The cast yields the address of the controller's delegate base, the pointer type that the
        // cell hands out, so the two can be compared as the same object.
        EXPECT_EQ(cell->delegate().get(), static_cast<SettingsDetailedTableViewCellDelegate *>(general.get()));
    }
}

TEST_F(GeneralTest, RowLists_AreKeptForTheScreen_UntilForgetSalesforceRebuildsThem)
{
    auto general = openGeneral();
    // Login, last login time and change password: no user, sensor or token is needed for these
    // three.
    EXPECT_EQ(general->numberOfRowsInSection(general->tableView(), 0), 3);
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey));
    // Reloading makes the table ask the controller again, but the controller answers from the
    // lists it already holds. Only forgetting Salesforce rebuilds them, so a row for the new token
    // does not appear here.
    general->tableView()->reloadData();
    EXPECT_EQ(general->numberOfRowsInSection(general->tableView(), 0), 3) << "a token stored later adds no row";
    EXPECT_FALSE(general->rowKeysDict().value(General::SectionsKeys::kUserSettings).contains(Rows::kSalesForce));
}

// One tap and its expected result. An empty topic also requires that no alert comes up.
struct TapCase
{
    QString key;
    QString topic; // the detail screen's type; empty: none opens
};

TEST_F(GeneralTest, RowTaps_OpenTheirTopics_OthersNothing)
{
    storeUser(QStringLiteral("ann@zenlark.example"));
    auto general = openGeneral();
    // Keys are passed straight to the tap handler, so rows that the sections do not list, such as
    // kDefaultReport and kRememberMe, are covered too. The opened topic is not always the key
    // itself: the key "Default Report" opens "Default report".
    const std::vector<TapCase> cases{
        {Rows::kServer, QStringLiteral("Server")},
        {Rows::kPushNotif, QStringLiteral("Push Notifications")},
        {Rows::kCredits, QStringLiteral("Credits")},
        {Rows::kVersion, QStringLiteral("Version")},
        {Rows::kDefaultReport, QStringLiteral("Default report")},
        {Rows::kLogin, QString()},
        {Rows::kLoginTime, QString()},
        {Rows::kTouchID, QString()},
        {Rows::kTimeout, QString()},
        {Rows::kActionsByMail, QString()},
        {Rows::kRememberMe, QString()},
        {QStringLiteral("server"), QString()},
        {QString(), QString()},
    };
    for (const TapCase &c : cases) {
        // The cell argument is null because the row key alone must decide what a tap does.
        general->detailedCelldidSelect(nullptr, c.key);
        harness.flush();
        auto *topic = dynamic_cast<AdvancedSettingsViewController *>(top());
        if (c.topic.isEmpty()) {
            EXPECT_EQ(top(), general.get()) << c.key.toStdString();
            EXPECT_FALSE(harness.currentAlert()) << c.key.toStdString();
            continue;
        }
        ASSERT_TRUE(topic) << c.key.toStdString();
        EXPECT_EQ(topic->type(), c.topic);
        // Goes back to the General screen, so that the next case starts from it; without this, a
        // later case expecting nothing would find the old topic on top.
        navigation->popViewControllerAnimated(false);
        harness.flush();
    }
}

TEST_F(GeneralTest, PrivacyPolicy_TellsTheDelegateItsText_WithoutOneNothing)
{
    auto general = openGeneral();
    // The first tap comes before a delegate is set and must simply do nothing.
    general->detailedCelldidSelect(nullptr, Rows::kPrivacy);
    harness.flush();
    EXPECT_EQ(top(), general.get());
    auto delegate = std::make_shared<RecordingGeneralDelegate>();
    general->setDelegate(delegate);
    general->detailedCelldidSelect(nullptr, Rows::kPrivacy);
    EXPECT_EQ(delegate->actions, QStringList{QStringLiteral("Privacy policy")});
    EXPECT_EQ(top(), general.get()) << "the screen opens nothing itself";
    // The test gives up its own reference before the last tap. That tap has no result to check; it
    // only has to return normally.
    delegate.reset();
    general->detailedCelldidSelect(nullptr, Rows::kPrivacy) /* the menu has gone */;
}

TEST_F(GeneralTest, SettingsMenu_PushesGeneral_AsItsDelegate_AndRelaysPrivacyAsActionFive)
{
    auto menu = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                    ->instantiate<SettingsTableViewController>(SettingsTableViewController::Identifier);
    navigation = std::make_shared<kit::NavigationController>(menu);
    harness.setRootViewController(navigation);
    harness.flush();
    // Stands in for the menu's owner and keeps the relayed actions in order.
    struct Internal : SettingsInternalDelegate
    {
        std::vector<SettingsAction> actions;
        void settingsViewControllerDidSelectAction(SettingsTableViewController *, SettingsAction action) override
        {
            actions.push_back(action);
        }
    };
    // Held in a local variable, so the delegate lives until the end of the test, past the tap that
    // reports to it.
    auto internal = std::make_shared<Internal>();
    menu->setDelegate(internal);
    // Opens General through the menu's first row and not through openGeneral(), so the menu makes
    // itself the delegate. The privacy tap can reach the recorder only along that link.
    menu->didSelectRowAtIndexPath(menu->settingsTableView(), kit::IndexPath::forRow(0, 0));
    harness.flush();
    auto *general = dynamic_cast<SettingsDetailedTableViewController *>(top());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->title(), QStringLiteral("General"));
    general->detailedCelldidSelect(nullptr, Rows::kPrivacy);
    EXPECT_EQ(internal->actions, std::vector<SettingsAction>{SettingsAction::privacyPolicy});
}

TEST_F(GeneralTest, ChangePassword_SampleAccountGetsTheAlert_OthersTheForm_PoppedAfterAChange)
{
    storeUser(sample());
    auto general = openGeneral();
    general->detailedCelldidSelect(nullptr, Rows::kChangePassword);
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("You cannot change password for Sample account."));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(top(), general.get());
    // The alert has to be closed before the second half, which looks at what the next tap puts on
    // the screen.
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    EXPECT_FALSE(harness.currentAlert());

    // Swaps the user while the same General screen stays open. The second tap must then show the
    // form, which proves that the account is checked at the tap and not once when the screen
    // opens.
    ZLCoreData::mainContext()->deleteObject(ZLCoreData::currentUser().get());
    platform::Error error;
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    storeUser(QStringLiteral("ann@zenlark.example"));
    // Taken before the form opens, to show at the end that a password change leaves the row lists
    // alone.
    const QHash<QString, QStringList> before = general->rowKeysDict();
    general->detailedCelldidSelect(nullptr, Rows::kChangePassword);
    harness.flush();
    auto *form = dynamic_cast<ChangePasswordTableViewController *>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->delegate().get(), static_cast<ChangePasswordTableViewControllerDelegate *>(general.get()));
    EXPECT_TRUE(form->userName().isEmpty());
    // Calls the delegate method by hand, as the form would after a successful change, so no server
    // is needed. The screen answers by popping the form.
    general->changePasswordTableViewController(form, QStringLiteral("new-secret"));
    harness.flush();
    EXPECT_EQ(top(), general.get());
    EXPECT_EQ(general->rowKeysDict(), before);
}

TEST_F(GeneralTest, InfoItem_ClosesEveryPanelFirst_ThenShowsTheDescription)
{
    auto general = openGeneral();
    // Recording starts once the screen is open, so the exact counts below hold only notifications
    // caused by the info taps.
    harness.recordNotifications({kPanItemClose});
    general->detailedCelldidSelectInfo(nullptr, Rows::kPrivacy);
    harness.flush();
    EXPECT_EQ(harness.notifications(kPanItemClose).size(), 1);
    auto *viewer = dynamic_cast<MoreTextViewController *>(top());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->displayText(), QStringLiteral("Zenlark's online privacy policy"));
    navigation->popViewControllerAnimated(false);
    harness.flush();
    // No description: the panels close, nothing opens.
    general->detailedCelldidSelectInfo(nullptr, Rows::kLogin);
    general->detailedCelldidSelectInfo(nullptr, QStringLiteral("About"));
    harness.flush();
    // One from the privacy row plus one from each of the two taps without a description: 1 + 2 =
    // 3. The panels are closed before it is known whether there is a text to show.
    EXPECT_EQ(harness.notifications(kPanItemClose).size(), 3);
    EXPECT_EQ(top(), general.get());
}

TEST_F(GeneralTest, DraggingRotatingOrResizing_ClosesOpenInfoPanels)
{
    auto general = openGeneral();
    harness.recordNotifications({kPanItemClose});
    general->scrollViewWillBeginDragging(general->tableView());
    EXPECT_EQ(harness.notifications(kPanItemClose).size(), 1);
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    // Dragging accounts for one; rotation must add at least one more. The exact number is left
    // open, as a rotation may lay the screen out more than once.
    EXPECT_GE(harness.notifications(kPanItemClose).size(), 2);
    // Taken as a new base line, so the change to the phone profile has to post a notification of
    // its own.
    const auto afterRotation = harness.notifications(kPanItemClose).size();
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    EXPECT_GT(harness.notifications(kPanItemClose).size(), afterRotation);
}

TEST_F(GeneralTest, Switches_ReadAndStoreTheirOwnPlaces)
{
    auto general = openGeneral();
    // No settings file entries: off.
    for (const QString &key : {Rows::kActionsByMail, Rows::kRememberMe, Rows::kTouchID, Rows::kLogin, QStringLiteral("x")})
        EXPECT_FALSE(general->detailedCellSwitchStateForRowKey(key)) << key.toStdString();

    general->detailedCellDidSwitchState(nullptr, true, Rows::kActionsByMail);
    // Read back from the file and not through the screen, so a state kept only in memory would not
    // pass.
    QVariantMap stored = platform::PropertyList::fromFile(settingsPath()).toMap();
    EXPECT_EQ(stored.value(PlistHandler::ActionByMailKey), QVariant(true));
    EXPECT_TRUE(general->detailedCellSwitchStateForRowKey(Rows::kActionsByMail));
    EXPECT_FALSE(general->detailedCellSwitchStateForRowKey(Rows::kRememberMe));

    general->detailedCellDidSwitchState(nullptr, true, Rows::kRememberMe);
    stored = platform::PropertyList::fromFile(settingsPath()).toMap();
    EXPECT_EQ(stored.value(PlistHandler::RememberMeKey), QVariant(true));
    EXPECT_EQ(stored.value(PlistHandler::ActionByMailKey), QVariant(true)) << "the other entry is carried over";
    EXPECT_TRUE(general->detailedCellSwitchStateForRowKey(Rows::kRememberMe));

    general->detailedCellDidSwitchState(nullptr, true, Rows::kTouchID);
    // The Touch ID choice lives in the user defaults, apart from the two switches in the settings
    // file.
    EXPECT_EQ(platform::UserDefaults::standard().value(QStringLiteral("userWants")), QVariant(true));
    EXPECT_TRUE(general->detailedCellSwitchStateForRowKey(Rows::kTouchID));
    general->detailedCellDidSwitchState(nullptr, false, Rows::kTouchID);
    // Switching off stores false; the entry is not removed.
    EXPECT_EQ(platform::UserDefaults::standard().value(QStringLiteral("userWants")), QVariant(false));
    EXPECT_FALSE(harness.currentAlert()) << "no prompt";
    EXPECT_FALSE(platform::PropertyList::fromFile(settingsPath()).toMap().contains(QStringLiteral("userWants")));

    // Keys that are no switch store nothing.
    const QByteArray before = [] {
        // Compares the whole file byte by byte, which catches a changed entry as well as an added
        // one.
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Both entries in the file are true by now, so the calls pass false: if either key were
    // wrongly taken for a switch, the file would change.
    general->detailedCellDidSwitchState(nullptr, false, Rows::kLogin);
    general->detailedCellDidSwitchState(nullptr, false, QStringLiteral("Action by mail"));
    QFile after(settingsPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(GeneralTest, Switches_TextOrUnreadableEntries_ShowOff)
{
    auto general = openGeneral();
    // Only a real boolean counts as on. The text "YES" and the integer 1 would both pass a loose
    // conversion, and both must read as off.
    ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{PlistHandler::ActionByMailKey, QStringLiteral("YES")},
                                                           {PlistHandler::RememberMeKey, 1}},
                                               settingsPath()));
    EXPECT_FALSE(general->detailedCellSwitchStateForRowKey(Rows::kActionsByMail));
    EXPECT_FALSE(general->detailedCellSwitchStateForRowKey(Rows::kRememberMe));
    QFile garbage(settingsPath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The list breaks off inside a key, so it cannot be parsed. The switch must then read as off,
    // just as with a missing entry.
    garbage.write("<plist><dict><key>Action by mail");
    // Closing writes out the buffered bytes before the screen reads the file.
    garbage.close();
    EXPECT_FALSE(general->detailedCellSwitchStateForRowKey(Rows::kActionsByMail));
}

TEST_F(GeneralTest, SwitchCell_DrawsTheStoredState)
{
    ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{PlistHandler::ActionByMailKey, true}}, settingsPath()));
    auto general = openGeneral();
    auto *cell = dynamic_cast<SettingsSwitchCell *>(
        general->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(3, 1)));
    // The table may have no cell for a row that is not on the screen; the controller then builds
    // one, so the test does not depend on the window's height.
    if (!cell) {
        cell = dynamic_cast<SettingsSwitchCell *>(general->cellForRowAtIndexPath(general->tableView(), kit::IndexPath::forRow(3, 1)));
    }
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->cellSwitch());
    EXPECT_TRUE(cell->cellSwitch()->isOn());
}

TEST_F(GeneralTest, RowsOnScreen_TheirPanelsCoverTheWholeRow)
{
    // Sensor and token add their two rows, so the screen has its full set: 5 user rows, 4 server
    // rows and 3 about rows, 12 in all.
    platform::biometrics::Context::setAvailable(true);
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey));
    auto general = openGeneral();
    int withPanel = 0;
    for (kit::TableViewCell *shown : general->tableView()->visibleCells()) {
        auto *cell = dynamic_cast<SettingsDetailedTableViewCell *>(shown);
        ASSERT_TRUE(cell);
        if (KOVPanContainer *panel = cell->panContainer()) {
            ++withPanel;
            EXPECT_EQ(panel->geometry(), cell->contentView()->geometry()) << cell->rowKey().toStdString();
            EXPECT_GE(panel->height(), 44) << cell->rowKey().toStdString();
        }
    }
    // Of the 12 rows only the two login rows are Detailed and have no panel, which leaves 10. The
    // check therefore also needs all of them to be visible at once on the tablet profile.
    EXPECT_GE(withPanel, 10) << "every kind but the detailed rows has one";
}

// ---- Forget Salesforce against the stand-in.

class ForgetSalesforce : public GeneralTest
{
protected:
    void SetUp() override
    {
        // The base runs first because it clears the Salesforce token; the credentials stored below
        // must come after that.
        GeneralTest::SetUp();
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        // Removes the last character of the base URL, so this relies on baseUrl() ending in a
        // separator that the stored address must not have.
        ASSERT_TRUE(Coffer::setString(publisher.baseUrl().toString().chopped(1), ZLCredentialHelper::kSFAuthUrlKey));
        ASSERT_TRUE(Coffer::setString(QStringLiteral("zenlark-sample-consumer"), ZLCredentialHelper::kSFClientIDKey));
        // Only the refresh token is stored. The access token is left out on purpose of the setup,
        // as the test has to obtain it from the running publisher.
        ASSERT_TRUE(Coffer::setString(QStringLiteral("sample-refresh"), ZLCredentialHelper::kSFRefreshTokenKey));
    }
    void TearDown() override
    {
        // Removes the two entries that this fixture added itself, so later tests do not find them;
        // the base then clears the token.
        for (const QString &key : {ZLCredentialHelper::kSFAuthUrlKey, ZLCredentialHelper::kSFClientIDKey})
            (void)Coffer::removeValueForKey(key);
        GeneralTest::TearDown();
    }
    // A member, so each test gets its own process object, which lives until the fixture is
    // destroyed, after TearDown().
    tests::PublisherProcess publisher{tests::PublisherProcess::sampleDataFolder()};
};

TEST_F(ForgetSalesforce, TokenFromTheStandIn_GoesWithItsRow_AndOnlySectionZeroReloads)
{
    storeUser(QStringLiteral("ann@zenlark.example"));
    int calls = 0;
    int status = -1;
    SFHandler::defaultHandler().revalidateTokenWithCompletion([&](int s, const QString &) {
        ++calls;
        status = s;
    });
    // The answer arrives through the main loop, so the loop has to run while waiting. The limit
    // keeps a silent publisher from hanging the test.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }, 20000));
    ASSERT_EQ(calls, 1);
    // Success is judged by the stored token; the status is only printed to help when none arrived.
    ASSERT_TRUE(ZLCredentialHelper::hasSFToken()) << "status " << status;
    EXPECT_FALSE(Coffer::loadStringForKey(ZLCredentialHelper::kSFInstanceUrlKey).isEmpty());

    auto general = openGeneral();
    kit::TableView *table = general->tableView();
    EXPECT_EQ(general->rowKeysDict().value(General::SectionsKeys::kUserSettings),
              (QStringList{Rows::kLogin, Rows::kLoginTime, Rows::kSalesForce, Rows::kChangePassword}));
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    // May be null when the section is not on the screen, which is why the comparison further down
    // is conditional.
    QWidget *aboutCell = table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 2));

    general->detailedCelldidSelect(nullptr, Rows::kSalesForce);
    harness.flush();
    EXPECT_FALSE(ZLCredentialHelper::hasSFToken());
    // Checks for null and not just for empty, so the entries must be gone and not merely blanked.
    // The refresh token and instance address have to go along with the token.
    for (const QString &key : {ZLCredentialHelper::kSFTokenKey, ZLCredentialHelper::kSFRefreshTokenKey,
                               ZLCredentialHelper::kSFInstanceUrlKey})
        EXPECT_TRUE(Coffer::loadStringForKey(key).isNull()) << key.toStdString();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(general->rowKeysDict().value(General::SectionsKeys::kUserSettings),
              (QStringList{Rows::kLogin, Rows::kLoginTime, Rows::kChangePassword}));
    EXPECT_EQ(top(), general.get()) << "no question, nothing opens";
    if (aboutCell) {
        // The same pointer as before means this cell was not built again, so the reload was
        // limited to section 0.
        EXPECT_EQ(table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 2)), aboutCell) << "other sections stay";
    }
    // Forgetting again finds nothing to delete and keeps working.
    general->detailedCelldidSelect(nullptr, Rows::kSalesForce);
    harness.flush();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

// ---- Grabs.

class GeneralGrabs : public GeneralTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used
    // here and the harness has the profile's device from the start.
    GeneralGrabs() : GeneralTest(GetParam().device) {}
};

TEST_P(GeneralGrabs, GeneralScreen)
{
    // A fixed login time keeps the picture the same from run to run. The sensor, token and
    // settings below bring out the optional rows, the time-out text and a switch that is on.
    storeUser(QStringLiteral("ann@zenlark.example"), QDateTime(QDate(2026, 12, 17), QTime(9, 41, 5), Qt::LocalTime));
    platform::biometrics::Context::setAvailable(true);
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey));
    ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{PlistHandler::TimeOutKey, 60}, {PlistHandler::ActionByMailKey, true}},
                                               settingsPath()));
    openGeneral();
    // Only checks that the picture was saved; its content is not compared with anything. The
    // profile's name goes into the file name, so the profiles do not overwrite each other.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("general-%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, GeneralGrabs, ::testing::ValuesIn(profiles()),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace settingstest

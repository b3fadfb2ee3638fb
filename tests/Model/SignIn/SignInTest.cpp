/*
 * Drives sign-in and the data around it through ZLCoreData against a real store file, then checks
 * what is left in the store, the secure store, the user defaults and the log. The fixture builds a
 * fresh stack for each test and empties the secure store; its helpers add rows to the main
 * context, and a test saves them where it needs to. Registration answers through a callback, so
 * registerUser runs the main queue until it arrives. To provoke failures, some tests change an
 * SQLite file over a second connection while the stack stays open.
 */
#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLOrganization.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLTouchIDManager.h"

#include "platform/box/BoxClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using platform::dispatch::runMainUntil;
using platform::store::FetchRequest;
using platform::store::Ref;

namespace {

// A user default that must survive a change of user, unlike the did-ask flag, which is reset.
const QString kUserWantsKey = QStringLiteral("userWants");

// Without a suffix this is the database itself; "-wal" and "-shm" name the files SQLite keeps
// beside it. The name has to match the one the stack opens, or removal and raw SQL would miss the
// store.
QString storeFile(const QString &suffix = {})
{
    return QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite") + suffix);
}

// Runs only while the fixture has no stack: before one is built and after it is destroyed. The log
// has to go with the database, since SQLite could replay a leftover one.
void removeStoreFiles()
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(storeFile(suffix));
}

// Runs SQL on the store file (or another one) behind the contexts' backs, to break it.
int rawSql(const QString &sql, const QString &file = storeFile())
{
    sqlite3 *db = nullptr;
    // SQLite creates a missing file here, so a wrong path would give an empty database and not an
    // error.
    sqlite3_open(file.toUtf8().constData(), &db);
    // The stack has connections of its own to the store. The timeout lets this one wait up to five
    // seconds for a lock before it answers busy.
    sqlite3_busy_timeout(db, 5000);
    // Callers compare this code with SQLITE_OK, so that a test does not go on with a store that
    // was never changed.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Sorted, so that whole lists can be compared whatever order the store answers in. The order is by
// character code, which puts capitals first: ZLGatewaySelected comes before zlgatetoken.
QStringList secureKeys()
{
    QStringList keys = platform::secure::SecureStore::standard().keys();
    keys.sort();
    return keys;
}

// Counts through the main context, so the figure is what the app itself would see there, not what
// a separate connection would read.
qint64 countOf(const QString &entity)
{
    return ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(entity));
}

// Owns the stack for the length of one test. State that outlives a stack, such as the secure
// store, the user defaults and the hooks of ZLCredentialHelper, is reset by hand in SetUp and
// TearDown.
class SignInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        removeStoreFiles();
        // Several tests compare the complete list of keys, so entries from an earlier test would
        // make them fail.
        EXPECT_FALSE(platform::secure::SecureStore::standard().removeAll());
        platform::UserDefaults::standard().remove(ZLTouchIDManager::kDidAskUserKey);
        platform::UserDefaults::standard().remove(kUserWantsKey);
        stack = std::make_unique<StoreStack>();
        // Only a plain pointer is handed over; the fixture stays the owner.
        StoreStack::setShared(stack.get());
        stack->registerCoreDataMergeNotif();
        ZLCoreData::registerCredentialSources();
    }

    void TearDown() override
    {
        // A test may install hooks that capture its local variables by reference. They are taken
        // out here, so that no later call reaches variables that are gone.
        ZLCredentialHelper::setSalesforceCookieClearer({});
        ZLCredentialHelper::setBoxSignOut({});
        ZLCredentialHelper::setStoredBoxCredentials({});
        // The stack is destroyed before its files are removed, since it may still hold them open.
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStoreFiles();
    }

    // Registers the user and waits for the completion; answers the outcome.
    static bool registerUser(const QString &name, int *calls = nullptr)
    {
        int localCalls = 0;
        // A caller that wants to know how often the completion ran passes its own counter. It must
        // start at zero, because the wait below ends as soon as the count is above zero.
        int *count = calls ? calls : &localCalls;
        bool outcome = false;
        ZLCoreData::setUserWithUsername(name, QStringLiteral("secret"), [&outcome, count](bool success) {
            ++*count;
            outcome = success;
        });
        EXPECT_TRUE(runMainUntil([&] { return *count > 0; }));
        // The queue runs on for a while after the first call, so that a second call of the
        // completion would still be counted. The checks for exactly one call depend on this.
        platform::dispatch::runMainFor(20);
        return outcome;
    }

    // The identifier is given in quotes and stored as 42, and the address is stored with a slash
    // added. A failed assertion in here leaves only this helper; the calling test runs on.
    static void setOrganization()
    {
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("\"42\""),
                                                         QStringLiteral("https://pub.example/base")));
    }

    // Inserts a credential into the main context without saving it. With a null user the row stays
    // unlinked, which is enough for tests that pass the row on directly.
    static Ref<ZLExternalCredential> addCredential(const Ref<ZLUser> &user, const QString &id, const QString &type)
    {
        Ref<ZLExternalCredential> credential = ZLCoreData::mainContext()->insert<ZLExternalCredential>();
        credential->setCredentialID(id);
        credential->setType(type);
        credential->setAuthenticationType(QStringLiteral("OAuth"));
        if (user)
            credential->setUser(user);
        return credential;
    }

    // Also leaves the row unsaved. Neither the identifier nor the name has to be unique, and the
    // lookup test makes use of that.
    static Ref<ZLApplication> addApplication(const Ref<ZLUser> &user, const QString &id, const QString &name)
    {
        Ref<ZLApplication> application = ZLCoreData::mainContext()->insert<ZLApplication>();
        application->setAppID(id);
        application->setName(name);
        application->setUser(user);
        return application;
    }

    std::unique_ptr<StoreStack> stack;
};

} // namespace

// Compares the stored address with the one read back, which ends in one slash in each case. With
// the base address, "base///" is stored unchanged and read as "base/", while "base" is already
// stored as "base/". An address set through changeOrgUrl is stored without a slash and gains it
// only on reading.
TEST_F(SignInTest, OrganizationAddress_StoredAndReadBack)
{
    struct Case
    {
        const char *name;
        // The steps that bring the store into the state of the case. An assertion that fails
        // inside leaves only the lambda, so the checks after it still run.
        std::function<void()> arrange;
        QString storedUrl;      // null: no organization row
        QString storedID;
        // What organizationUrl() answers, which may differ from the stored address.
        QString organizationUrl;
    };
    // Has no trailing slash, so each case adds just the ending it is about.
    const QString base = QStringLiteral("https://pub.example/base");
    const Case cases[] = {
        {"three trailing slashes stay stored as given, one is read",
         [&] { ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("A"), QStringLiteral("1"), base + QStringLiteral("///"))); },
                                                                base + QStringLiteral("///"), QStringLiteral("1"), base + QStringLiteral("/")},
                                                                {"an address without a slash gains one",
                                                                [&] { ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("A"), QStringLiteral("1"), base)); },
                                                                                                                       base + QStringLiteral("/"), QStringLiteral("1"), base + QStringLiteral("/")},
                                                                                                                       {"the quoted identifier loses its quotes",
                                                                                                                       [&] { ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("A"), QStringLiteral("\"4\"2\""), base)); },
                                                                                                                                                                              base + QStringLiteral("/"), QStringLiteral("42"), base + QStringLiteral("/")},
                                                                                                                                                                              {"a changed address is stored as given",
                                                                                                                                                                              [&] {
                                                                                                                                                                              // A row has to exist first, as this case changes its
                                                                                                                                                                              // address and keeps its identifier 1.
                                                                                                                                                                              ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("A"), QStringLiteral("1"), base));
             ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("http://other.example")));
         },
         QStringLiteral("http://other.example"), QStringLiteral("1"), QStringLiteral("http://other.example/")},
        {"no organization reads as a slash", [] {}, QString(), QString(), QStringLiteral("/")},
        {"a deleted organization reads as a slash",
         [&] {
             // The organization is created so that there is something to delete; otherwise this
             // would repeat the case before it.
             ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("A"), QStringLiteral("1"), base));
             ASSERT_FALSE(ZLCoreData::deleteOrganization());
         },
         QString(), QString(), QStringLiteral("/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the organization of the previous round is removed first.
        // In the first round there is none, which shows that deleting nothing is no error.
        ASSERT_FALSE(ZLCoreData::deleteOrganization());
        c.arrange();
        const Ref<ZLOrganization> organization = ZLCoreData::currentOrganization();
        // A null expected address stands for a missing row, so the lookup and isOrganization()
        // must both agree with it.
        EXPECT_EQ(bool(organization), !c.storedUrl.isNull());
        EXPECT_EQ(ZLCoreData::isOrganization(), !c.storedUrl.isNull());
        if (organization) {
            EXPECT_EQ(organization->orgUrl(), c.storedUrl);
            EXPECT_EQ(organization->orgID(), c.storedID);
            EXPECT_EQ(ZLCoreData::organizationName(), QStringLiteral("A"));
        } else {
            EXPECT_EQ(ZLCoreData::organizationName(), QStringLiteral(""));
            // Comparing two QStrings does not tell a null one from an empty one, so this is asked
            // separately.
            EXPECT_FALSE(ZLCoreData::organizationName().isNull());
        }
        EXPECT_EQ(ZLCoreData::organizationUrl(), c.organizationUrl);
    }
}

// Renaming the table makes the following fetches fail while the stack stays open. Each of the four
// lookups must then give its empty answer and log a line of its own, by which the failing lookup
// can be told apart.
TEST_F(SignInTest, OrganizationLookups_AfterFetchError_LogAndAnswerEmpty)
{
    setOrganization();
    // The address is read once before the break, so the different answer afterwards can only come
    // from the missing table.
    ASSERT_EQ(ZLCoreData::organizationUrl(), QStringLiteral("https://pub.example/base/"));
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLOrganization RENAME TO Away")), SQLITE_OK);

    platform::log::Capture capture;
    // A failed fetch does not read like a missing organization, for which the address is a single
    // slash.
    EXPECT_EQ(ZLCoreData::organizationUrl(), QStringLiteral(""));
    EXPECT_TRUE(capture.contains(QStringLiteral("get org url error: ")));
    EXPECT_FALSE(ZLCoreData::isOrganization());
    EXPECT_TRUE(capture.contains(QStringLiteral("get org error: ")));
    EXPECT_EQ(ZLCoreData::organizationName(), QStringLiteral(""));
    EXPECT_TRUE(capture.contains(QStringLiteral("get org name error: ")));
    EXPECT_FALSE(ZLCoreData::currentOrganization());
    EXPECT_TRUE(capture.contains(QStringLiteral("get current org error: ")));
}

TEST_F(SignInTest, DefaultOrganization_IsZenlarkAtTheSkinsPublisherAddress)
{
    ASSERT_FALSE(ZLCoreData::createDefaultOrganization());
    const Ref<ZLOrganization> organization = ZLCoreData::currentOrganization();
    ASSERT_TRUE(organization);
    EXPECT_EQ(organization->name(), QStringLiteral("Zenlark"));
    EXPECT_EQ(organization->orgID(), QStringLiteral("12345"));
    // The production address follows the same rule as any address given without a slash: one is
    // added when it is stored.
    EXPECT_EQ(organization->orgUrl(), SkinManager::defaultManager().urls().productionUrl() + QStringLiteral("/"));
}

// Setting an organization while one exists must leave a single row, and the user's link has to
// move to it. Otherwise the user would point at nothing, or at the old organization 42 and not 7.
TEST_F(SignInTest, ReplacingTheOrganization_KeepsTheUserLinkedToTheNewRow)
{
    setOrganization();
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Other"), QStringLiteral("7"), QStringLiteral("https://other.example")));

    EXPECT_EQ(countOf(ZLOrganization::entityName()), 1);
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->organization());
    EXPECT_EQ(user->organization()->orgID(), QStringLiteral("7"));
    // Also as the import sees it, on the background context.
    QString seenBack;
    // currentUserBack() works on the background context, so it is called inside that context's
    // block. performAndWait returns after the block has run, so the string can be read straight
    // away; it stays null if the user or the link is missing, and the comparison then fails.
    ZLCoreData::backgroundContext()->performAndWait([&] {
        const Ref<ZLUser> back = ZLCoreData::currentUserBack();
        if (back && back->organization())
            seenBack = back->organization()->name();
    });
    EXPECT_EQ(seenBack, QStringLiteral("Other"));
}

TEST_F(SignInTest, Register_FirstUser_IsCreatedAndLinkedToTheOrganization)
{
    setOrganization();
    // Taken before the registration, so a login time at or after it must have been set by this
    // sign-in. Equality is allowed, as the clock may not have moved on in between.
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_TRUE(registerUser(QStringLiteral("alice")));

    const Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName(), QStringLiteral("alice"));
    EXPECT_GE(user->loginTime(), before);
    ASSERT_TRUE(user->organization());
    EXPECT_EQ(user->organization()->orgID(), QStringLiteral("42"));
    ASSERT_TRUE(ZLCoreData::currentLogin());
    EXPECT_EQ(ZLCoreData::currentLogin()->userName(), QStringLiteral("alice"));
    // The password given at registration is kept nowhere by the store gateway.
    EXPECT_TRUE(secureKeys().isEmpty());
}

// The counterpart of the test with another user: signing in again under the same name must not
// start the wipe. Rows, secrets and the did-ask flag are put in place first, and all must still be
// there afterwards.
TEST_F(SignInTest, Register_SameUser_RenewsLoginTimeAndTouchesNothingElse)
{
    setOrganization();
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    {
        const Ref<ZLUser> user = ZLCoreData::currentUser();
        // The login time is set far back, so that the renewal shows without waiting for the clock.
        user->setLoginTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        addCredential(user, QStringLiteral("B1"), ZLExternalCredential::kBoxType);
        ZLCoreData::mainContext()->insert<ZLDataItem>()->setDataItemID(QStringLiteral("D1"));
        ASSERT_TRUE(ZLCoreData::mainContext()->save());
    }
    Coffer::setString(QStringLiteral("remembered"), QStringLiteral("alice"));
    Coffer::setString(QStringLiteral("token"), ZLCredentialHelper::kSFTokenKey);
    Coffer::setString(QStringLiteral("id"), ZLCredentialHelper::boxClientIDKey(QStringLiteral("B1")));
    platform::UserDefaults::standard().setValue(ZLTouchIDManager::kDidAskUserKey, true);
    // The whole list of keys is kept for comparison, which catches an added entry as well as a
    // lost one.
    const QStringList keysBefore = secureKeys();

    int calls = 0;
    EXPECT_TRUE(registerUser(QStringLiteral("alice"), &calls));
    EXPECT_EQ(calls, 1);

    const Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_TRUE(user);
    EXPECT_GT(user->loginTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(countOf(ZLUser::entityName()), 1);
    EXPECT_EQ(countOf(ZLDataItem::entityName()), 1);
    EXPECT_EQ(ZLCoreData::allBoxCredentials().size(), 1);
    EXPECT_EQ(secureKeys(), keysBefore);
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("alice")), QStringLiteral("remembered"));
    EXPECT_TRUE(platform::UserDefaults::standard().boolean(ZLTouchIDManager::kDidAskUserKey));
}

// Alice leaves rows of several kinds, secrets under several sorts of keys and two user defaults;
// then bob signs in. What must remain is the organization with its name, identifier and address,
// the gateway entries and the userWants default. The rest of alice's rows and secrets must be
// gone, and the two hooks must have been called with her data.
TEST_F(SignInTest, Register_AnotherUser_WipesAllButTheOrganizationAndClearsThePreviousUsersSecrets)
{
    setOrganization();
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    {
        const Ref<ZLUser> alice = ZLCoreData::currentUser();
        // Two Box credentials are added, so that clearing only the first one found would show.
        addCredential(alice, QStringLiteral("B1"), ZLExternalCredential::kBoxType);
        addCredential(alice, QStringLiteral("B2"), ZLExternalCredential::kBoxType);
        addCredential(alice, QStringLiteral("S1"), ZLExternalCredential::kSalesForceType);
        addApplication(alice, QStringLiteral("A1"), QStringLiteral("Sales"));
        ZLCoreData::mainContext()->insert<ZLDataItem>()->setDataItemID(QStringLiteral("D1"));
        ASSERT_TRUE(ZLCoreData::mainContext()->save());
    }
    Coffer::setString(QStringLiteral("remembered"), QStringLiteral("alice"));
    const QStringList salesforceKeys = {ZLCredentialHelper::kSFTokenKey,       ZLCredentialHelper::kSFRefreshTokenKey,
                                        ZLCredentialHelper::kSFInstanceUrlKey, ZLCredentialHelper::kSFAuthUrlKey,
                                        ZLCredentialHelper::kSFRedirectUrlKey, ZLCredentialHelper::kSFClientIDKey};
    for (const QString &key : salesforceKeys)
        Coffer::setString(QStringLiteral("value of ") + key, key);
    Coffer::setString(QStringLiteral("https://sf.example"), ZLCredentialHelper::kSFInstanceUrlKey);
    for (const QString &id : {QStringLiteral("B1"), QStringLiteral("B2")}) {
        Coffer::setString(QStringLiteral("client"), ZLCredentialHelper::boxClientIDKey(id));
        Coffer::setString(QStringLiteral("shh"), ZLCredentialHelper::boxClientSecretKey(id));
    }
    // The Box identity this installation adopted.
    Coffer::setString(QStringLiteral("client"), ZLCredentialHelper::kBoxClientIDSuffix);
    Coffer::setString(QStringLiteral("shh"), ZLCredentialHelper::kBoxClientSecretSuffix);
    // Gateway material and other entries are not the previous user's to lose here.
    Coffer::setString(QStringLiteral("gateway"), QStringLiteral("zlgatetoken"));
    Coffer::setString(QStringLiteral("https://gw.example"), QStringLiteral("ZLGatewaySelected"));
    platform::UserDefaults::standard().setValue(ZLTouchIDManager::kDidAskUserKey, true);
    platform::UserDefaults::standard().setValue(kUserWantsKey, true);

    QStringList cookieHosts;
    QStringList signedOutBox;
    // Both hooks only record what they are given, and they must be in place before bob signs in,
    // since the clearing happens during that call.
    ZLCredentialHelper::setSalesforceCookieClearer([&](const QString &instanceUrl) { cookieHosts << instanceUrl; });
    ZLCredentialHelper::setBoxSignOut([&](const QString &clientID, const QString &clientSecret) {
        // The hook receives the values themselves, so the stored pair has to be read before it is
        // erased. Joined with a slash it gives client/shh, and the list must hold it once.
        signedOutBox << clientID + QLatin1Char('/') + clientSecret;
    });

    int calls = 0;
    EXPECT_TRUE(registerUser(QStringLiteral("bob"), &calls));
    EXPECT_EQ(calls, 1);

    const Ref<ZLOrganization> organization = ZLCoreData::currentOrganization();
    ASSERT_TRUE(organization);
    EXPECT_EQ(organization->name(), QStringLiteral("Acme"));
    EXPECT_EQ(organization->orgID(), QStringLiteral("42"));
    EXPECT_EQ(ZLCoreData::organizationUrl(), QStringLiteral("https://pub.example/base/"));
    const Ref<ZLUser> bob = ZLCoreData::currentUser();
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->userName(), QStringLiteral("bob"));
    // Bob must be linked to the very row that the lookup returns, not to a second one with the
    // same values.
    EXPECT_EQ(bob->organization(), organization);
    EXPECT_EQ(countOf(ZLUser::entityName()), 1);
    EXPECT_EQ(countOf(ZLExternalCredential::entityName()), 0);
    EXPECT_EQ(countOf(ZLApplication::entityName()), 0);
    EXPECT_EQ(countOf(ZLDataItem::entityName()), 0);

    // Fifteen entries were stored: one under alice's name, six for Salesforce, four for the two
    // Box credentials, two for the adopted Box identity and two for the gateway. Only the last two
    // may be left.
    EXPECT_EQ(secureKeys(), (QStringList{QStringLiteral("ZLGatewaySelected"), QStringLiteral("zlgatetoken")}));
    EXPECT_EQ(cookieHosts, QStringList{QStringLiteral("sf.example")});
    EXPECT_EQ(signedOutBox, QStringList{QStringLiteral("client/shh")});
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(ZLTouchIDManager::kDidAskUserKey));
    // The flag is written as false and not removed, so its presence is checked as well as its
    // value.
    EXPECT_TRUE(platform::UserDefaults::standard().contains(ZLTouchIDManager::kDidAskUserKey));
    EXPECT_TRUE(platform::UserDefaults::standard().boolean(kUserWantsKey));
}

// A missing organization is logged but does not stop the sign-in: the completion still reports
// success, and the user is stored without a link.
TEST_F(SignInTest, Register_WithoutOrganization_CreatesTheUserAfterTheCautionLine)
{
    platform::log::Capture capture;
    EXPECT_TRUE(registerUser(QStringLiteral("alice")));
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->organization());
    EXPECT_TRUE(capture.contains(QStringLiteral("MASTER CAUTION : ===============NO ORGANIZATION!!!!!========== ")));
}

TEST_F(SignInTest, Register_FailedSave_EndsTheSignInWithNo)
{
    setOrganization();
    // Both contexts have their connections open before the table goes.
    EXPECT_FALSE(ZLCoreData::currentUser());
    ZLCoreData::backgroundContext()->performAndWait([] { ZLCoreData::currentUserBack(); });
    // The organization was saved before this, so only the user table is out of reach when the new
    // user is to be stored.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLUser RENAME TO Away")), SQLITE_OK);

    platform::log::Capture capture;
    int calls = 0;
    // A failed save must still reach the completion, once and with false. A caller waiting for the
    // answer would otherwise hang.
    EXPECT_FALSE(registerUser(QStringLiteral("alice"), &calls));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to save to data store:")));
}

// Another user signs in over a store whose wipe cannot keep the organization (the empty store
// the rebuild starts from refuses it): the sign-in ends with NO, once, and creates no user.
TEST_F(SignInTest, Register_AnotherUserOverAStoreThatCannotBeWiped_EndsTheSignInWithNo)
{
    setOrganization();
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    // Writes the copy of the empty store that the rebuild starts from. The trigger goes into this
    // copy and not into the live store, so the failure appears only once the wipe puts the
    // organization back.
    stack->keepEmptyStoreCopy();
    // Checked first, because opening a missing file with SQLite would create it, and the trigger
    // would then have no table to attach to.
    ASSERT_TRUE(QFile::exists(StoreStack::emptyStoreCopyPath()));
    ASSERT_EQ(rawSql(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON ZLOrganization BEGIN SELECT RAISE(ABORT, 'injected'); END"),
                     StoreStack::emptyStoreCopyPath()),
              SQLITE_OK);

    platform::log::Capture capture;
    int calls = 0;
    EXPECT_FALSE(registerUser(QStringLiteral("bob"), &calls));
    EXPECT_EQ(calls, 1);
    // The word "injected" comes from the trigger, so this line shows that the sign-in failed for
    // the intended reason and not for some other one.
    EXPECT_TRUE(capture.contains(QStringLiteral("The insert of a ZLOrganization failed: injected")))
        << capture.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(ZLCoreData::currentUser());
    // Zero means that alice's row went with the wipe and that none was made for bob.
    EXPECT_EQ(countOf(ZLUser::entityName()), 0);
    // TearDown removes only the store and its two side files. Left in place, this copy would carry
    // the trigger into later tests.
    QFile::remove(StoreStack::emptyStoreCopyPath());
}

// The lookups expect a single user row. With two there is no telling which one is signed in, so
// they answer none rather than pick one.
TEST_F(SignInTest, TwoUserRows_BehaveAsNone)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
        Ref<ZLUser> user = main->insert<ZLUser>();
        user->setUserName(name);
        // Both rows get a session, so that a lookup which did pick a row would answer with its
        // text and fail the check.
        user->setSessionID(QStringLiteral("session of ") + name);
    }
    ASSERT_TRUE(main->save());

    EXPECT_FALSE(ZLCoreData::currentUser());
    EXPECT_FALSE(ZLCoreData::currentLogin());
    EXPECT_EQ(ZLCoreData::sessionID(), QStringLiteral(""));
    // Starts with a third value, so that a block that never ran is not mistaken for one that found
    // no user.
    QString back = QStringLiteral("unset");
    ZLCoreData::backgroundContext()->performAndWait([&] {
        back = ZLCoreData::currentUserBack() ? QStringLiteral("found") : QStringLiteral("none");
    });
    EXPECT_EQ(back, QStringLiteral("none"));
}

// The session is empty in two situations, without a user and with a user who has not been given
// one. Setting it must change the stored user and not just a value kept aside.
TEST_F(SignInTest, SessionID_IsStoredOnTheUser_AndEmptyWithoutOne)
{
    EXPECT_EQ(ZLCoreData::sessionID(), QStringLiteral(""));
    EXPECT_FALSE(ZLCoreData::sessionID().isNull());
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    EXPECT_EQ(ZLCoreData::sessionID(), QStringLiteral(""));

    int calls = 0;
    ZLCoreData::setSessionID(QStringLiteral("S-17"), [&] { ++calls; });
    // Checked without running the main queue, so the completion has to be called before
    // setSessionID returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ZLCoreData::sessionID(), QStringLiteral("S-17"));
    EXPECT_EQ(ZLCoreData::currentUser()->sessionID(), QStringLiteral("S-17"));
}

// The types are written out here and not taken from the constants, so the test fails if a constant
// drifts from the stored text.
TEST_F(SignInTest, CredentialSelections_UseTheTypeTheImportStores)
{
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    addCredential(user, QStringLiteral("B1"), QStringLiteral("Box.Net"));
    addCredential(user, QStringLiteral("S1"), QStringLiteral("SalesForce"));
    // Begins like a Box type without being one. The selections must compare the whole type, so of
    // three rows one counts as Box and one as Salesforce.
    addCredential(user, QStringLiteral("F1"), QStringLiteral("BoxFolder"));
    ASSERT_TRUE(ZLCoreData::mainContext()->save());

    EXPECT_EQ(ZLCoreData::allCredentials().size(), 3);
    const QList<Ref<ZLExternalCredential>> box = ZLCoreData::allBoxCredentials();
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box.first()->credentialID(), QStringLiteral("B1"));
    const QList<Ref<ZLExternalCredential>> salesforce = ZLCoreData::allSFCredentials();
    ASSERT_EQ(salesforce.size(), 1);
    EXPECT_EQ(salesforce.first()->credentialID(), QStringLiteral("S1"));
}

TEST_F(SignInTest, CredentialSelections_AfterFetchError_LogAndAnswerEmpty)
{
    // The list is empty before the break as well as after it, so the empty answer alone proves
    // little; it is the log line that shows the failed fetch.
    EXPECT_TRUE(ZLCoreData::allCredentials().isEmpty());
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLExternalCredential RENAME TO Away")), SQLITE_OK);
    platform::log::Capture capture;
    EXPECT_TRUE(ZLCoreData::allBoxCredentials().isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("get folder error: ")));
}

TEST_F(SignInTest, ClearCredentials_RemovesOnlyTheBoxClientSettings)
{
    const Ref<ZLExternalCredential> box = addCredential({}, QStringLiteral("B1"), ZLExternalCredential::kBoxType);
    const Ref<ZLExternalCredential> salesforce = addCredential({}, QStringLiteral("S1"), ZLExternalCredential::kSalesForceType);
    // The Salesforce credential is given Box settings too. They must stay, which shows that the
    // type decides what is cleared and not the mere presence of the keys.
    for (const QString &id : {QStringLiteral("B1"), QStringLiteral("S1")}) {
        Coffer::setString(QStringLiteral("client"), ZLCredentialHelper::boxClientIDKey(id));
        Coffer::setString(QStringLiteral("shh"), ZLCredentialHelper::boxClientSecretKey(id));
    }
    Coffer::setString(QStringLiteral("token"), ZLCredentialHelper::kSFTokenKey);

    // The rows are neither saved nor linked to a user; they are turned into entries and handed
    // over directly. Of the five keys only the two starting with B1 disappear.
    ZLCredentialHelper::clearCredentials(ZLCoreData::credentialEntries({box, salesforce}));

    EXPECT_EQ(secureKeys(), (QStringList{QStringLiteral("S1zlboxclientid"), QStringLiteral("S1zlboxclientsecret"),
                                         QStringLiteral("zlsftoken")}));
}

TEST_F(SignInTest, ClearAllCreds_SignsOutOfBoxThroughTheInstalledSource)
{
    using platform::box::BoxClient;
    platform::secure::SecureStore &store = platform::secure::SecureStore::standard();
    // Tokens issued to the adopted identity, and tokens an earlier identity left behind.
    for (const QString &tokensClient : {QStringLiteral("client"), QStringLiteral("earlier-client")}) {
        // The two rounds differ only in the client the tokens are recorded for. Signing out must
        // remove the tokens in both, even where that client is not the adopted one.
        SCOPED_TRACE(tokensClient.toStdString());
        ASSERT_FALSE(store.setString(BoxClient::kAccessTokenKey, QStringLiteral("box-access")));
        ASSERT_FALSE(store.setString(BoxClient::kRefreshTokenKey, QStringLiteral("box-refresh")));
        ASSERT_FALSE(store.setString(BoxClient::kTokenClientKey, tokensClient));
        // The suffix alone, with no credential identifier before it, is the key of the adopted
        // identity. The sign-out takes its client id from here.
        Coffer::setString(QStringLiteral("client"), ZLCredentialHelper::kBoxClientIDSuffix);
        Coffer::setString(QStringLiteral("shh"), ZLCredentialHelper::kBoxClientSecretSuffix);
        Coffer::setString(QStringLiteral("gateway"), ZLCredentialHelper::kGateTokenKey);

        ZLCredentialHelper::clearAllCreds();

        // The shared client still carries the identity it was signed out with, although the stored
        // pair has been erased by now.
        EXPECT_EQ(BoxClient::defaultClient().clientID(), QStringLiteral("client"));
        // The gateway token is not part of this clearing and must be the only key left.
        EXPECT_EQ(secureKeys(), QStringList{ZLCredentialHelper::kGateTokenKey});
        // Empties the store, so that the second round starts from its own entries alone.
        EXPECT_FALSE(store.removeAll());
    }
}

TEST_F(SignInTest, Coffer_RemovesAnEntry_AndAMissingOneIsNoError)
{
    // Coffer takes the value first and the key second, and answers true on success.
    // SecureStore::setString, used above, takes the key first and answers an error, so the checks
    // read the other way round.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("pw"), QStringLiteral("alice")));
    EXPECT_TRUE(Coffer::removeValueForKey(QStringLiteral("alice")));
    EXPECT_TRUE(Coffer::loadStringForKey(QStringLiteral("alice")).isNull());
    // The second removal finds nothing and still answers true, so callers may clear an entry
    // without asking whether it exists.
    EXPECT_TRUE(Coffer::removeValueForKey(QStringLiteral("alice")));
}

// The rows are never saved here, so the lookups have to see changes still pending in the main
// context. A shared identifier is treated differently for the two kinds: applications answer none,
// credentials answer one of the matches.
TEST_F(SignInTest, UserLookups_OfApplicationsAndCredentials)
{
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    EXPECT_FALSE(user->firstApp());

    const Ref<ZLApplication> only = addApplication(user, QStringLiteral("A1"), QStringLiteral("Sales"));
    // firstApp() answers only when there is exactly one application: none before this point, this
    // one now, and none again once there are three.
    EXPECT_EQ(user->firstApp(), only);
    EXPECT_EQ(user->appWithID(QStringLiteral("A1")), only);

    addApplication(user, QStringLiteral("A2"), QStringLiteral("Audit"));
    addApplication(user, QStringLiteral("A2"), QStringLiteral("Marketing"));
    EXPECT_FALSE(user->firstApp());
    EXPECT_FALSE(user->appWithID(QStringLiteral("A2"))); // shared: none
    EXPECT_FALSE(user->appWithID(QStringLiteral("A9")));
    QStringList names;
    for (const Ref<ZLApplication> &application : user->applicationsArray())
        names << application->name();
    // Sales was added first, then Audit and Marketing, so this order shows that the array is
    // sorted by name and not by insertion.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Audit"), QStringLiteral("Marketing"), QStringLiteral("Sales")}));

    const Ref<ZLExternalCredential> first = addCredential(user, QStringLiteral("C1"), ZLExternalCredential::kBoxType);
    const Ref<ZLExternalCredential> second = addCredential(user, QStringLiteral("C1"), ZLExternalCredential::kSalesForceType);
    addCredential(user, QStringLiteral("C2"), ZLExternalCredential::kBoxType);
    const Ref<ZLExternalCredential> shared = user->externalCredentialWithID(QStringLiteral("C1"));
    ASSERT_TRUE(shared);
    // Which of the two is returned is left open, so either is accepted. Their types differ, but
    // the lookup goes by the identifier alone.
    EXPECT_TRUE(shared == first || shared == second);
    EXPECT_EQ(user->externalCredentialWithID(QStringLiteral("C2"))->credentialID(), QStringLiteral("C2"));
    EXPECT_FALSE(user->externalCredentialWithID(QStringLiteral("C9")));
}

TEST_F(SignInTest, ChangeCurrentUserPassword_StoresNothing)
{
    ASSERT_TRUE(registerUser(QStringLiteral("alice")));
    ZLCoreData::changeCurrentUserPassword(QStringLiteral("new secret"));
    // Registration has already saved its own changes, so a pending change here could only come
    // from the password call.
    EXPECT_FALSE(ZLCoreData::mainContext()->hasChanges());
    EXPECT_TRUE(secureKeys().isEmpty());
}

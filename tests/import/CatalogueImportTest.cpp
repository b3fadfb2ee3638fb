/*
 * Feeds catalogue replies, given as JSON, to the importer and checks what ends up in the local
 * store. A test usually builds a reply with catalogueOf() or json(), passes it to
 * importCatalogue() and gets back a record of how often, on which thread and with which flag the
 * completion ran. It then reads the result through the lookups of ZLCoreData, the row counts of
 * countOf() and, for credentials, the entries in Coffer. Several tests import more than once into
 * the same store, so the order of their imports is part of what they check.
 */
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAppearance.h"
#include "Model/ZLFormats.h"
#include "config/Coffer.h"
#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

namespace importtest {
namespace {

// Adds two helpers to the shared import fixture: a lookup of an application under the current user
// and a wrapper that turns a list of applications into a whole reply.
class CatalogueImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Credential imports write secure entries, and the tests expect an empty text for a key
        // that was not written. An entry left from an earlier run would break that, so the listed
        // keys are removed after the base set-up.
        for (const QString &key : platform::secure::SecureStore::standard().keys())
            Coffer::removeValueForKey(key);
    }

    // Answers an empty reference both when there is no current user and when the lookup finds
    // nothing. Callers that go on to read fields therefore assert the result first.
    static Ref<ZLApplication> app(const QString &appID)
    {
        const Ref<ZLUser> user = ZLCoreData::currentUser();
        return user ? user->appWithID(appID) : Ref<ZLApplication>();
    }

    // The argument is pasted in as raw JSON, so it has to be a complete value: "[]" becomes
    // {"Status": 1, "Applications": []}. The joined byte array is a temporary that lives until the
    // end of the full expression, which is long enough for json() to read constData().
    static QJsonObject catalogueOf(const char *applications)
    {
        return json((QByteArray("{\"Status\": 1, \"Applications\": ") + applications + "}").constData());
    }
};

// The expected values are taken from the reply itself, not written out again, so the sample can
// change without edits here, apart from the default application named at the end.
TEST_F(CatalogueImportTest, SamplePublisherCatalogue_IsReadBackThroughTheLookups)
{
    const QJsonObject reply = Publisher::shared().catalogue();
    const CompletionRecord done = importCatalogue(reply);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.onMainThread);
    EXPECT_TRUE(done.flag);

    const QJsonArray applications = reply.value(QLatin1String("Applications")).toArray();
    ASSERT_FALSE(applications.isEmpty());
    // Equal counts also mean that no entry of the sample was skipped or merged with another; the
    // loop alone would not notice additional rows.
    EXPECT_EQ(ZLCoreData::currentUser()->applicationsCount(), applications.size());
    for (const QJsonValue &value : applications) {
        const QJsonObject expected = value.toObject();
        const Ref<ZLApplication> stored = app(expected.value(QLatin1String("ApplicationID")).toString());
        // A failed ASSERT leaves the whole test, so the streamed ID is what tells which
        // application was missing.
        ASSERT_TRUE(stored) << expected.value(QLatin1String("ApplicationID")).toString().toStdString();
        EXPECT_EQ(stored->name(), expected.value(QLatin1String("ApplicationName")).toString());
        EXPECT_EQ(stored->appDescription(), expected.value(QLatin1String("ApplicationDescription")).toString());
        EXPECT_EQ(stored->owner(), expected.value(QLatin1String("Owner")).toString());
        EXPECT_EQ(stored->isDefault(), expected.value(QLatin1String("IsDefault")).toBool());
        // The first 11 characters hold the date, as "Jan-15-2026" in "Jan-15-2026 09:00:00". The
        // time of day is cut off and not compared.
        EXPECT_EQ(stored->creationDate().date(),
                  QDate::fromString(expected.value(QLatin1String("CreationDate")).toString().left(11), QStringLiteral("MMM-dd-yyyy")));
        const QJsonObject icon = expected.value(QLatin1String("ApplicationIcon")).toObject();
        ASSERT_TRUE(stored->appIcon());
        EXPECT_EQ(stored->appIcon()->value(), icon.value(QLatin1String("Value")).toString());
        EXPECT_EQ(stored->appIcon()->backgroundColor(), ZLFormats::colorWithHexString(icon.value(QLatin1String("BackgroundColor")).toString()));
        const QJsonArray folders = expected.value(QLatin1String("Folders")).toArray();
        EXPECT_EQ(stored->foldersCount(), folders.size());
        for (const QJsonValue &folderValue : folders) {
            const QJsonObject folder = folderValue.toObject();
            const Ref<ZLFolder> storedFolder = stored->folderWithName(folder.value(QLatin1String("FolderName")).toString());
            ASSERT_TRUE(storedFolder);
            EXPECT_EQ(storedFolder->ordinal(), folder.value(QLatin1String("FolderOrdinal")).toInt());
            const QJsonArray reports = folder.value(QLatin1String("Reports")).toArray();
            EXPECT_EQ(storedFolder->reportsCount(), reports.size());
            for (const QJsonValue &reportValue : reports) {
                const QJsonObject summary = reportValue.toObject();
                // Reports are looked up by ID alone, not through their folder, so the comparison
                // of folder() below checks the link from the report's side as well.
                const Ref<ZLReport> report = ZLCoreData::reportWithID(summary.value(QLatin1String("ReportID")).toString());
                ASSERT_TRUE(report);
                EXPECT_EQ(report->folder(), storedFolder);
                EXPECT_EQ(report->name(), summary.value(QLatin1String("ReportName")).toString());
                EXPECT_EQ(report->type(), summary.value(QLatin1String("ReportType")).toString());
                EXPECT_EQ(report->ordinal(), summary.value(QLatin1String("ReportOrdinal")).toInt());
                EXPECT_EQ(report->isDefault(), summary.value(QLatin1String("IsDefault")).toBool());
                EXPECT_EQ(report->isHidden(), summary.value(QLatin1String("IsHidden")).toBool());
                EXPECT_EQ(report->requireAnyParamFilled(), summary.value(QLatin1String("AtLeastOneParameterIsMandatory")).toBool());
                ASSERT_TRUE(report->appearance());
                const QJsonObject reportIcon = summary.value(QLatin1String("ReportIcon")).toObject();
                // The shape is compared only if the summary sends one. "RoundedRect" is expected
                // as 1 and any other text as 0.
                if (reportIcon.contains(QLatin1String("Shape"))) {
                    EXPECT_EQ(report->appearance()->shape(), reportIcon.value(QLatin1String("Shape")).toString() == QLatin1String("RoundedRect") ? 1 : 0);
                }
            }
        }
    }
    // The default application of the sample's user is the current one.
    const Ref<ZLApplication> current = ZLCoreData::currentApplication();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->appID(), QStringLiteral("SALES"));
}

// Imports the same reply twice. The second pass has to find the existing rows again, as new rows
// would raise the counts and give the report a different update ID.
TEST_F(CatalogueImportTest, SecondImport_UpdatesInPlace_KeepsSelectionAndReportUpdateID)
{
    const QJsonObject reply = Publisher::shared().catalogue();
    importCatalogue(reply);
    // The sample's default is SALES, so choosing OPS makes a difference: an import that went back
    // to the default would fail the check on the current application below.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    const QString updateID = ZLCoreData::reportWithID(QStringLiteral("OPS_TASKS"))->reportUpdateID();
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(updateID.size(), 36);
    const qint64 applications = countOf<ZLApplication>();
    const qint64 reports = countOf<ZLReport>();

    importCatalogue(reply);
    EXPECT_EQ(countOf<ZLApplication>(), applications);
    EXPECT_EQ(countOf<ZLReport>(), reports);
    // One icon row for each application: the second import may not leave the icons of the first
    // behind.
    EXPECT_EQ(countOf<ZLAppIcon>(), applications);
    EXPECT_EQ(ZLCoreData::currentApplication()->appID(), QStringLiteral("OPS"));
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("OPS_TASKS"))->reportUpdateID(), updateID);
}

// The cases run in order against one store, each starting from what the one before left. The two
// lists that must delete nothing come first, while A1 and A2 are both still there.
TEST_F(CatalogueImportTest, ApplicationLists_DeleteOnlyWhatAnAcceptedListLeavesOut)
{
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "IsDefault": true, "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]},
                                    {"ApplicationID": "A2"}])"));
    ASSERT_EQ(countOf<ZLApplication>(), 2);
    struct Case
    {
        const char *applications;
        qint64 remaining;
        // Null means that the case makes no claim about the log.
        const char *logLine;
    };
    // An empty list is not taken as "delete everything", and neither is a list in which no entry
    // has an ID. The third list names A1, so it is accepted and A2, which it leaves out, is
    // deleted: 2 becomes 1.
    const Case cases[] = {
        {"[]", 2, "No Apps In List Response"},
        {R"([{"ApplicationName": "no id"}, 7])", 2, nullptr},
        {R"([{"ApplicationID": "A1", "IsDefault": 1, "Folders": []}])", 1, "Deleted 1 Unused Apps"},
    };
    for (const Case &c : cases) {
        // A new capture for each case keeps a line logged by an earlier one from satisfying this
        // check.
        platform::log::Capture capture;
        const CompletionRecord done = importCatalogue(catalogueOf(c.applications));
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(countOf<ZLApplication>(), c.remaining) << c.applications;
        if (c.logLine) {
            EXPECT_TRUE(capture.contains(QString::fromLatin1(c.logLine))) << c.applications;
        }
    }
    // "Folders": [] kept the folder and its report.
    EXPECT_EQ(app(QStringLiteral("A1"))->foldersCount(), 1);
    // The report is checked apart from the folder count, since a folder could survive and still
    // lose its reports.
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("R1")));
    // A missing "Applications" changes nothing.
    importCatalogue(json(R"({"Status": 1})"));
    EXPECT_EQ(countOf<ZLApplication>(), 1);
}

// Imports A1 with its fields filled and then again without most of them. The second import must
// reset the fields to their defaults; a value left from the first would show up as "One" or
// "e111".
TEST_F(CatalogueImportTest, ApplicationFields_TakeTheirDefaults)
{
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "ApplicationName": "One", "CreationDate": "Jan-15-2026 09:00:00",
                                     "ApplicationIcon": {"Value": "e111", "BackgroundColor": "#000"}, "Folders": [{"FolderName": "F"}]}])"));
    const Ref<ZLApplication> first = app(QStringLiteral("A1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->creationDate().date(), QDate(2026, 1, 15));
    EXPECT_EQ(first->appIcon()->value(), QStringLiteral("e111"));
    EXPECT_EQ(first->appIcon()->backgroundColor(), QColor(0, 0, 0));

    // A date that does not fit the expected format is replaced by the time of the import. The
    // second taken off leaves room for a stored time that is slightly coarser than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // "2026-01-15" is a date, but not in the month-name form that the first import used, so it
    // counts as unreadable.
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "CreationDate": "2026-01-15", "Folders": [{"FolderName": "F"}]}])"));
    const Ref<ZLApplication> again = app(QStringLiteral("A1"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), QStringLiteral(""));
    EXPECT_EQ(again->owner(), QStringLiteral(""));
    EXPECT_GE(again->creationDate(), before);
    // Without "ApplicationIcon" the application still has an icon, with a fixed glyph, font, shape
    // and colours in place of the earlier ones.
    ASSERT_TRUE(again->appIcon());
    EXPECT_EQ(again->appIcon()->value(), QStringLiteral("e926"));
    EXPECT_EQ(again->appIcon()->fontName(), QStringLiteral("IcoMoon-Free"));
    EXPECT_EQ(again->appIcon()->shape(), QStringLiteral("Circle"));
    EXPECT_EQ(again->appIcon()->backgroundColor(), ZLFormats::colorWithHexString(QStringLiteral("#474759")));
    EXPECT_EQ(again->appIcon()->fontColor(), QColor(255, 255, 255));
    // The default icon takes the place of the old one, so no second row remains.
    EXPECT_EQ(countOf<ZLAppIcon>(), 1);
}

TEST_F(CatalogueImportTest, IsDefault_ReadsBooleansNumbersAndTexts)
{
    struct Case
    {
        const char *value;
        bool expected;
    };
    const Case cases[] = {{"null", false}, {"\"true\"", true}, {"0", false}, {"true", true}, {"2.5", true},
                          {"0.0", false}, {"\"Yes\"", true}, {"\"no\"", false}, {"\"7\"", true}, {"\"0\"", false}};
    for (const Case &c : cases) {
        // The value goes in unquoted, so a case has to carry its own quotes to be a text: 0 is
        // sent as a number and "\"0\"" as a string. The same A1 is updated each time, so a flag
        // that was not rewritten would carry over to the next case.
        importCatalogue(catalogueOf((QByteArray(R"([{"ApplicationID": "A1", "IsDefault": )") + c.value + "}]").constData()));
        ASSERT_TRUE(app(QStringLiteral("A1")));
        EXPECT_EQ(app(QStringLiteral("A1"))->isDefault(), c.expected) << c.value;
    }
}

// Two entries named "F" end up as one folder. The later entry decides both the ordinal and the
// reports, and the lists are not joined.
TEST_F(CatalogueImportTest, Folders_SameNameIsOneFolder_WithTheReportsOfTheLaterEntry)
{
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "Folders": [
        {"FolderName": "F", "FolderOrdinal": 1, "Reports": [{"ReportID": "R1"}, {"ReportID": "R2"}]},
        {"FolderName": "F", "FolderOrdinal": 2.9, "Reports": [{"ReportID": "R2"}]},
        {"FolderOrdinal": true}]}])"));
    const Ref<ZLApplication> a = app(QStringLiteral("A1"));
    ASSERT_TRUE(a);
    // The two folders are "F" and the one without a name, which is stored under the empty text.
    EXPECT_EQ(a->foldersCount(), 2);
    const Ref<ZLFolder> f = a->folderWithName(QStringLiteral("F"));
    ASSERT_TRUE(f);
    // The fraction is dropped, not rounded: 2.9 becomes 2.
    EXPECT_EQ(f->ordinal(), 2);
    ASSERT_EQ(f->reportsCount(), 1);
    EXPECT_EQ(f->reports().first()->reportID(), QStringLiteral("R2"));
    // R1 was listed only by the earlier entry, so it is gone from the store and not just from the
    // folder.
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("R1")));
    ASSERT_TRUE(a->folderWithName(QStringLiteral("")));
    // An ordinal sent as the boolean true is read as 1.
    EXPECT_EQ(a->folderWithName(QStringLiteral(""))->ordinal(), 1);
}

// Builds a store with three rows for the same report ID and checks that an import brings it back
// to one, keeping the row that was there first.
TEST_F(CatalogueImportTest, ReportStoredSeveralTimes_TheOldestIsUpdated_TheOthersGo)
{
    const QJsonObject first = catalogueOf(R"([{"ApplicationID": "A1", "Folders": [
        {"FolderName": "F", "Reports": [{"ReportID": "R1", "ReportName": "Old"}]}]}])");
    importCatalogue(first);
    // The object ID is noted before the copies exist. Afterwards a lookup by "R1" could match any
    // of three rows.
    const platform::store::ObjectID oldest = ZLCoreData::reportWithID(QStringLiteral("R1"))->objectID();
    const Ref<ZLFolder> f = app(QStringLiteral("A1"))->folderWithName(QStringLiteral("F"));
    for (int i = 0; i < 2; ++i) {
        Ref<ZLReport> copy = main()->insert<ZLReport>();
        copy->setReportID(QStringLiteral("R1"));
        copy->setFolder(f);
    }
    // The copies must be saved before the import, so that it meets them as stored rows and not as
    // pending changes of the main context.
    save();
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "Folders": [
        {"FolderName": "F", "Reports": [{"ReportID": "R1", "ReportName": "New"}]}]}])"));
    EXPECT_EQ(countOf<ZLReport>(), 1);
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    ASSERT_TRUE(report);
    // The name alone would not prove which row survived, as a copy could have been renamed to
    // "New" too. The object ID does.
    EXPECT_EQ(report->objectID(), oldest);
    EXPECT_EQ(report->name(), QStringLiteral("New"));
}

// A lookup that fails must not be mistaken for one that finds nothing; otherwise the import would
// go on with wrong ideas of what is stored.
TEST_F(CatalogueImportTest, ReportThatCannotBeRead_FailsTheCatalogue_AndDeletesNothing)
{
    importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "Folders": [
        {"FolderName": "F", "Reports": [{"ReportID": "R1"}, {"ReportID": "R2"}]}]}])"));
    openConnections();
    // Renaming the table makes reads of ZLReport fail while its rows are kept. The name has to be
    // restored before the counts at the end can be read.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLReport RENAME TO Away")), SQLITE_OK);
    platform::Error lookup;
    Ref<ZLReport> found;
    // performAndWait() returns after the block has run, so the two locals captured by reference
    // are set when they are checked.
    ZLCoreData::backgroundContext()->performAndWait([&] { lookup = ZLCoreData::reportWithIDBack(QStringLiteral("R1"), found); });
    EXPECT_TRUE(lookup) << "a failed read answers its error";
    EXPECT_FALSE(found);

    int calls = 0;
    platform::Error error;
    // Calls the importer directly so that the completion can keep the error it is given. The list
    // leaves out R2, which a successful import would delete.
    ZLCoreDataImport::saveApplicationsList(catalogueOf(R"([{"ApplicationID": "A1", "Folders": [
        {"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}])"),
                                           ZLCoreDataImport::CatalogueCompletion([&](const platform::Error &e, bool) {
                                               ++calls;
                                               error = e;
                                           }));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }, 20000));
    // Waits for the remaining background work and then runs the main loop a little longer, so that
    // a second completion would be counted. It also makes sure the import has finished before the
    // table gets its name back.
    ZLCoreData::stack().waitForBackgroundWork();
    platform::dispatch::runMainFor(30);
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLReport")), SQLITE_OK);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error);
    EXPECT_EQ(countOf<ZLReport>(), 2);
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("R2")));
}

TEST_F(CatalogueImportTest, Credentials_WriteTheirSecureEntries_AndReplaceTheEarlierOnes)
{
    // Two of the five credentials are stored. "Salesforce" differs from the known type in case,
    // "BoxFolder" is another type, and the last entry has no ID. Of the report's requirements just
    // "BX1" becomes a link: "NONE" matches no credential and 4 is not a text.
    importCatalogue(json(R"({"ExternalCredentials": [
        {"ID": "SF1", "CredentialType": "SalesForce", "AuthenticationType": "OAuth", "RedirectURL": "zl://sf", "ConsumerKey": "ck"},
        {"ID": "BX1", "CredentialType": "Box.Net", "ConsumerKey": "bk", "ConsumerSecret": "bs"},
        {"ID": "X", "CredentialType": "Salesforce", "ConsumerKey": "nope"},
        {"ID": "Y", "CredentialType": "BoxFolder"},
        {"CredentialType": "Box.Net"}],
        "Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [
            {"ReportID": "R1", "CredentialRequirements": ["BX1", "NONE", 4]}]}]}]})"));
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_EQ(user->externalCredentialsCount(), 2);
    EXPECT_EQ(user->externalCredentialWithID(QStringLiteral("SF1"))->authenticationType(), QStringLiteral("OAuth"));
    EXPECT_EQ(user->externalCredentialWithID(QStringLiteral("BX1"))->type(), QStringLiteral("Box.Net"));
    // Salesforce values lie under fixed keys, while Box keys start with the credential's ID, as in
    // "BX1" + "zlboxclientid".
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlsfredirecturl")), QStringLiteral("zl://sf"));
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlsfclientid")), QStringLiteral("ck"));
    EXPECT_EQ(ZLCoreDataImport::defaultSalesforceAuthURL(), QStringLiteral("https://login.salesforce.com"));
    // SF1 sends no "AuthorizationURL", so the default address is written.
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlsfauthurl")), ZLCoreDataImport::defaultSalesforceAuthURL());
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("BX1zlboxclientid")), QStringLiteral("bk"));
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("BX1zlboxclientsecret")), QStringLiteral("bs"));
    // A key without an entry reads as the empty text, so this shows that the skipped credential
    // "X" wrote nothing here.
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("Xzlboxclientid")), QStringLiteral(""));
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    ASSERT_EQ(report->externalCredentialsCount(), 1);
    EXPECT_EQ(report->externalCredentials().first()->credentialID(), QStringLiteral("BX1"));

    // The next catalogue replaces them: the old ones are gone from the store and the Box
    // entries from the secure store; a Salesforce credential without a consumer key leaves
    // "zlsfclientid" as it was.
    importCatalogue(json(R"({"ExternalCredentials": [{"ID": "SF2", "CredentialType": "SalesForce", "AuthorizationURL": "https://sf.example"}],
        "Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}]})"));
    EXPECT_EQ(ZLCoreData::currentUser()->externalCredentialsCount(), 1);
    EXPECT_EQ(countOf<ZLExternalCredential>(), 1);
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("BX1zlboxclientid")), QStringLiteral(""));
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlsfclientid")), QStringLiteral("ck"));
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlsfauthurl")), QStringLiteral("https://sf.example"));
    // R1 was sent again without requirements, so its link to the replaced BX1 must be gone as
    // well.
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->externalCredentialsCount(), 0);
}

// The flag is true for a default application with an ID of two characters. It is false for "A",
// whose ID has one character, and for "AB" when it is not the default, even though an "AB" was
// accepted in the first case.
TEST_F(CatalogueImportTest, Completion_SaysNoWithoutAUsableCurrentApplication)
{
    struct Case
    {
        const char *applications;
        bool flag;
    };
    const Case cases[] = {
        {R"([{"ApplicationID": "AB", "IsDefault": true, "Folders": [{"FolderName": "F"}]}])", true},
        {R"([{"ApplicationID": "A", "IsDefault": true, "Folders": [{"FolderName": "F"}]}])", false},
        {R"([{"ApplicationID": "AB", "IsDefault": false, "Folders": [{"FolderName": "F"}]}])", false},
    };
    for (const Case &c : cases) {
        const CompletionRecord done = importCatalogue(catalogueOf(c.applications));
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.flag, c.flag) << c.applications;
    }
}

// A save that fails must still complete, once and on the main thread, and must leave nothing
// behind for the import after it.
TEST_F(CatalogueImportTest, FailedSave_CompletesOnce_AndTheNextImportStartsClean)
{
    openConnections();
    // With its table renamed, ZLApplication cannot be written, which forces the failure. The table
    // is renamed back before the second import.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLApplication RENAME TO Away")), SQLITE_OK);
    platform::log::Capture capture;
    const CompletionRecord failed = importCatalogue(catalogueOf(R"([{"ApplicationID": "A1", "IsDefault": true}])"));
    EXPECT_EQ(failed.calls, 1);
    EXPECT_TRUE(failed.onMainThread);
    EXPECT_FALSE(failed.flag);
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to save to data store:")));

    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLApplication")), SQLITE_OK);
    const CompletionRecord next = importCatalogue(catalogueOf(R"([{"ApplicationID": "A2"}])"));
    EXPECT_EQ(next.calls, 1);
    // An A1 still pending from the failed import and written together with A2 would show in this
    // count or in the last lookup.
    EXPECT_EQ(countOf<ZLApplication>(), 1);
    EXPECT_TRUE(app(QStringLiteral("A2")));
    EXPECT_FALSE(app(QStringLiteral("A1")));
}

} // namespace
} // namespace importtest

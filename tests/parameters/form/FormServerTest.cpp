// The form's model against the sample publisher over HTTP: the parameters of "Site visits" and
// "Sales by region" requested and imported as the app does, built into view models by the
// report data source, and the list of "Contact", which follows "Site", requested with the data
// source's body and read into list values.

#include "tests/import/ParameterImportSupport.h"
#include "tests/parameters/form/FormTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "parameters/form/ParameterListValues.h"
#include "parameters/form/ReportParametersFormDataSource.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLUser.h"
#include "import/ZLCoreDataImport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>

namespace formtest {
namespace {

using importtest::CompletionRecord;

const QString kSiteVisits = QStringLiteral("PRM_SITE_VISITS");
const QString kSalesByRegion = QStringLiteral("SALES_BY_REGION");

// Each test goes through the helpers in one order: importParametersOf fills the store, modelsOf
// builds the models from it, and modelWithID picks one out. SetUp must have imported the catalogue
// first, because the report is looked up in the store and not created here.
class FormServerTest : public servertest::ServerTest
{
protected:
    // The publisher's data folder is completed before the base SetUp runs. A failed ASSERT here
    // ends SetUp and keeps the test body from running, so the bodies may rely on the user and the
    // catalogue being there.
    void SetUp() override
    {
        // The parameter report and the lists behind it, beside the fixture's own data.
        ASSERT_TRUE(publisher.addSampleReports({kSiteVisits}, QStringLiteral("OPS")));
        // With a table parameter, which the sample report does not offer.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/%1.json").arg(kSiteVisits), [](QJsonObject &report) {
            // toArray() returns a copy, so appending to it leaves the report as it was until the
            // array is inserted again under the same key.
            QJsonArray parameters = report.value(QLatin1String("Parameters")).toArray();
            parameters.append(importtest::equipmentTableParameter());
            report.insert(QStringLiteral("Parameters"), parameters);
        }));
        const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems"));
        for (const QString &name : samples.entryList({QStringLiteral("DI_PRM_*.json")}, QDir::Files)) {
            const QString target = publisher.dataFolder() + QStringLiteral("/dataitems/") + name;
            // QFile::copy does not overwrite and returns false when the target exists, so without
            // this check a data item that is already in the folder would fail the assertion.
            if (!QFile::exists(target)) {
                ASSERT_TRUE(QFile::copy(samples.filePath(name), target)) << name.toStdString();
            }
        }
        ServerTest::SetUp();
        setUseGateway(false);
        // The setting is static and outlives the fixture, which is why TearDown clears it. With no
        // camera reported, the picker expected for P_PRM_ASSET does not depend on the machine
        // running the test.
        ParameterPickerType::setCameraAvailability([] { return false; });
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        save();
        const QJsonObject catalogue = request(ServerPurpose::ApplicationsList, QJsonObject{});
        // The import reports back through a completion, so two things are checked: that it came at
        // all, and then the flag it brought.
        CompletionRecord imported;
        ZLCoreDataImport::saveApplicationsList(catalogue, imported.callback());
        ASSERT_TRUE(imported.wait());
        ASSERT_TRUE(imported.flag);
    }

    void TearDown() override
    {
        // The background work is waited for first and the main queue is run after it, so that
        // blocks this work has posted to the main queue still run before the base class takes its
        // fixture down.
        ParameterPickerType::setCameraAvailability({});
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        ServerTest::TearDown();
    }

    // The decoded reply of one request; an empty object when none came.
    static QJsonObject request(ServerPurpose purpose, const QJsonObject &body)
    {
        // done is kept apart from reply because a failed request calls back too, without a reply.
        // Waiting for the reply itself would then use up the whole time limit.
        std::optional<QJsonObject> reply;
        bool done = false;
        ServerManager::defaultManager().requestForPurpose(
            purpose, body, [&](const std::optional<QJsonObject> &r, const std::optional<platform::net::Response> &, const platform::Error &error) {
                EXPECT_FALSE(error) << error.localizedDescription().toStdString();
                reply = r;
                done = true;
            });
        // The callback gets its turn while the main queue runs inside this wait, so blocking the
        // thread in another way could hold the reply back until the limit of 20000.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return done; }, 20000));
        EXPECT_TRUE(reply);
        // The expectations above do not end the function, so a missing reply becomes an empty
        // object. Callers that read keys from it get empty values and fail in their own checks.
        return reply.value_or(QJsonObject());
    }

    // The parameters request as the app sends it before the parameter screen, imported.
    static Ref<ZLReport> importParametersOf(const QString &reportID, const QString &appID)
    {
        // The application is selected before the lookup below, which is given the report's ID
        // alone.
        EXPECT_TRUE(ZLCoreData::setSelectedAppID(appID));
        const QJsonObject reply = request(ServerPurpose::ParameterizedReportParameters,
                                          QJsonObject{{QStringLiteral("ApplicationID"), appID}, {QStringLiteral("ReportID"), reportID}});
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        EXPECT_TRUE(report);
        CompletionRecord data;
        // One reply carries both parts, and they are imported one after the other: the parameters
        // are not started until the completion for the data has been waited for.
        ZLCoreDataImport::saveData(reply.value(QLatin1String("Data")).toObject(), data.callback(), report);
        EXPECT_TRUE(data.wait());
        CompletionRecord parameters;
        // The report passes as an object ID here. When the lookup found none, an empty ID is
        // handed over instead, so the failed expectation above is not followed by a null
        // dereference.
        ZLCoreDataImport::saveParameters(reply.value(QLatin1String("Parameters")).toArray(),
                                         report ? report->objectID() : platform::store::ObjectID(), parameters.callback());
        EXPECT_TRUE(parameters.wait());
        EXPECT_TRUE(parameters.flag);
        // Looked up again instead of returning the earlier reference, so the caller gets the
        // report as the store has it after both imports.
        return ZLCoreData::reportWithID(reportID);
    }

    // Checks the builder's contract on the way: one completion, and not on the main thread. onMain
    // is also false when no call came, so it means something only together with the wait before
    // it.
    static QList<ParameterViewModel::Ref> modelsOf(ReportParametersFormDataSource &source)
    {
        BuildRecord record;
        source.parametersViewModels(record.callback());
        EXPECT_TRUE(record.wait());
        EXPECT_EQ(record.calls(), 1);
        EXPECT_FALSE(record.state->onMain);
        return record.models();
    }

    // Returns the first match. When there is none the test is marked as failed, but a fresh model
    // is returned so that the caller can go on dereferencing the result.
    static ParameterViewModel::Ref modelWithID(const QList<ParameterViewModel::Ref> &models, const char *id)
    {
        for (const auto &model : models)
            if (model->parameterID() == QLatin1String(id))
                return model;
        ADD_FAILURE() << "no model " << id;
        return newModel();
    }

    // No list and an empty list both come out as an empty result here, so a test that needs the
    // difference has to look at the optional itself.
    static QStringList itemIDs(const ParameterViewModel::ValuesList &values)
    {
        QStringList ids;
        for (const ParameterListValue &value : values.value_or(QList<ParameterListValue>{}))
            ids << value.itemID;
        return ids;
    }
};

TEST_F(FormServerTest, SiteVisits_ImportedByRequest_BuildsOneModelPerParameter)
{
    const Ref<ZLReport> report = importParametersOf(kSiteVisits, QStringLiteral("OPS"));
    ASSERT_TRUE(report);
    ReportParametersFormDataSource source(report);
    EXPECT_EQ(source.formTitle(), report->name());
    const QList<ParameterViewModel::Ref> models = modelsOf(source);
    ASSERT_EQ(models.size(), 17);
    // The comparison is strict, so it catches models out of order and also two models sharing one
    // ordinal.
    for (qsizetype i = 1; i < models.size(); ++i)
        EXPECT_LT(models.at(i - 1)->ordinal(), models.at(i)->ordinal());

    // Of the 17 models 14 are visible. The other three are the login, GPS and device time
    // parameters checked at the end of this test.
    int visible = 0;
    for (const auto &model : models)
        visible += model->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 14);

    const auto region = modelWithID(models, "P_PRM_REGION");
    EXPECT_EQ(region->pickerType(), ParameterPickerType::tableViewList);
    EXPECT_TRUE(region->isMandatory());
    EXPECT_TRUE(region->isSingleSelect());
    EXPECT_EQ(itemIDs(region->valuesList()), (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
    // The test has selected nothing yet, so North is a selection the model came with from the
    // builder.
    EXPECT_EQ(itemIDs(region->selectedValuesList()), QStringList{QStringLiteral("North")});
    EXPECT_TRUE(region->destinationParametersIDs().contains(QStringLiteral("P_PRM_SITE")));

    // The site follows the region: every site of every region first, narrowed by the parent.
    const auto site = modelWithID(models, "P_PRM_SITE");
    // The dependency is recorded at both ends: the region names the site as a destination, and the
    // site names the region as its source.
    EXPECT_EQ(site->sources(), QList<ParameterSourceType>{ParameterSourceType::parameter(QStringLiteral("P_PRM_REGION"))});
    ASSERT_TRUE(site->sourceValuesList());
    EXPECT_FALSE(site->sourceValuesList()->isEmpty());
    site->setParentID(QStringLiteral("North"));
    ASSERT_TRUE(site->valuesList());
    EXPECT_FALSE(site->valuesList()->isEmpty());
    // Narrowing does not renumber: a value's index stays its position in the full source list.
    // With sites of South, North, North at 0, 1 and 2, the list for North would carry the indexes
    // 1 and 2. The bounds are asserted first because at() must not be called outside the list.
    for (const ParameterListValue &value : *site->valuesList()) {
        ASSERT_GE(value.index, 0);
        ASSERT_LT(value.index, site->sourceValuesList()->size());
        EXPECT_EQ(site->sourceValuesList()->at(value.index).parentItemID, QStringLiteral("North"));
        EXPECT_EQ(site->sourceValuesList()->at(value.index).itemID, value.itemID);
    }

    // Unlike the site's source, this one has a second name, Site. That is the name the list
    // request has to use for it, and ContactList_SentWithTheDataSourcesBody_ReadIntoListValues
    // takes it from mapToParameterName().
    const auto contact = modelWithID(models, "P_PRM_CONTACT");
    EXPECT_EQ(contact->parameterType(), QStringLiteral("ParameterizedList"));
    EXPECT_TRUE(contact->hasSearchSource());
    EXPECT_EQ(contact->sources(),
              QList<ParameterSourceType>{ParameterSourceType::parameter(QStringLiteral("P_PRM_SITE"), QStringLiteral("Site"))});

    const auto from = modelWithID(models, "P_PRM_FROM");
    EXPECT_EQ(from->pickerType(), ParameterPickerType::date);
    // A QDateTime built from a date and a time is in local time, so the expected value is midnight
    // where the test runs, not midnight UTC.
    EXPECT_EQ(from->selectedDate(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // No camera here: the scanner is typed in.
    EXPECT_EQ(modelWithID(models, "P_PRM_ASSET")->pickerType(), ParameterPickerType::text);
    EXPECT_EQ(modelWithID(models, "P_PRM_SIGNATURE")->pickerType(), ParameterPickerType::signature);
    EXPECT_EQ(modelWithID(models, "P_PRM_PHOTOS")->pickerType(), ParameterPickerType::photos);
    EXPECT_EQ(modelWithID(models, "P_PRM_PHOTOS")->photoSize(), 3);
    EXPECT_EQ(modelWithID(models, "P_PRM_EQUIPMENT")->pickerType(), ParameterPickerType::parametersCompose);
    EXPECT_FALSE(modelWithID(models, "P_PRM_LOGIN")->isVisible());
    EXPECT_FALSE(modelWithID(models, "P_PRM_GPS")->isVisible());
    EXPECT_FALSE(modelWithID(models, "P_PRM_DEVICE_TIME")->isVisible());
    EXPECT_EQ(modelWithID(models, "P_PRM_PURPOSE")->isSingleSelect(), false);
}

TEST_F(FormServerTest, SalesByRegion_ImportedByRequest_BuildsItsModels)
{
    const Ref<ZLReport> report = importParametersOf(kSalesByRegion, QStringLiteral("SALES"));
    ASSERT_TRUE(report);
    const int stored = int(report->fullParametersArray().size());
    // The expected count is read from the store, not written down. Without this check an import
    // that stored nothing would pass, as zero models equal zero parameters.
    ASSERT_GT(stored, 0);
    ReportParametersFormDataSource source(report);
    const QList<ParameterViewModel::Ref> models = modelsOf(source);
    ASSERT_EQ(models.size(), stored);
    for (const auto &model : models)
        EXPECT_TRUE(report->parameterWithID(model->parameterID())) << model->parameterID().toStdString();
}

TEST_F(FormServerTest, ContactList_SentWithTheDataSourcesBody_ReadIntoListValues)
{
    const Ref<ZLReport> report = importParametersOf(kSiteVisits, QStringLiteral("OPS"));
    ASSERT_TRUE(report);
    ReportParametersFormDataSource source(report);
    const QList<ParameterViewModel::Ref> models = modelsOf(source);
    const auto contact = modelWithID(models, "P_PRM_CONTACT");
    // Cleared after the import, so that the requests counted below are those sent from here on.
    publisher.clearRecordedRequests();

    // The site chosen is the harbour: the contact's one source, under the name it maps to.
    const ParametersFormDataSource::SourcesArray sources = {
        {{QStringLiteral("ParameterName"), *contact->sources().first().mapToParameterName()},
         {QStringLiteral("ValueID"), QStringLiteral("HARBOUR")},
         {QStringLiteral("ValueLabel"), QStringLiteral("Harbour")}}};
    const QJsonObject body = source.parameterizedRequestDictForParameterID(contact->parameterID(), sources);
    EXPECT_EQ(body.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS"));
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), kSiteVisits);
    EXPECT_EQ(body.value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_PRM_CONTACT"));

    const QJsonObject reply = request(ServerPurpose::ParameterizedParameterDataItem, body);
    ASSERT_TRUE(ServerManager::isStatusSuccess(reply.value(QLatin1String("Status")).toInteger()));
    // The publisher got the body as the data source made it (the client adds the device's keys).
    int sent = 0;
    // The body has to be contained in the recorded request, not equal to it: further keys are
    // allowed, while a missing one reads as undefined and does not match. The IDs checked above
    // keep the body from being empty, which would match any request.
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject json = entry.toObject().value(QLatin1String("json")).toObject();
        bool same = true;
        for (auto it = body.begin(); it != body.end(); ++it)
            same = same && json.value(it.key()) == it.value();
        sent += same ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);

    // The parser is expected to call back before it returns, since calls is checked right after it
    // with no wait. An ASSERT inside the lambda leaves the lambda alone, not the test.
    int calls = 0;
    ParameterListValues::parseListValuesFromDataItem(reply.value(QLatin1String("Data")).toObject(),
                                                     [&](const std::optional<QList<ParameterListValue>> &values) {
                                                         ++calls;
                                                         ASSERT_TRUE(values);
                                                         contact->setValuesList(values);
                                                     });
    EXPECT_EQ(calls, 1);
    // The harbour's two contacts, their row IDs as the keys; the site column is no default flag.
    EXPECT_EQ(contact->valuesList(), (ParameterViewModel::ValuesList{QList<ParameterListValue>{
                                         {1, QStringLiteral("K1"), QStringLiteral("Helga Lindqvist"), false},
                                         {2, QStringLiteral("K2"), QStringLiteral("Omar Haddad"), false}}}));
    EXPECT_TRUE(contact->hasValues());
    EXPECT_FALSE(contact->hasSelectedValue());
    // The 2 is the value's index, here the row ID, and not a position: K2 stands at position 1 of
    // a list of two.
    contact->selectIndexes({2});
    EXPECT_EQ(itemIDs(contact->selectedValuesList()), QStringList{QStringLiteral("K2")});
}

} // namespace
} // namespace formtest

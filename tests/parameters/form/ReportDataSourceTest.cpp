// The report data source of the parameters form: its parameters taken once, its title, new
// models on every call, and the body of a dependent list's request.

#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/ReportParametersFormDataSource.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLUser.h"

#include <QJsonArray>

namespace formtest {
namespace {

// Stores a user and a report through main() and checks what a ReportParametersFormDataSource makes
// of them. SetUp gives the report two parameters out of order; a test then makes a source over it
// and asks for the parameters, the title, the view models or a request body. The parameter list is
// fixed when the source is made, while the title and the application are read on each call, so the
// order of changes and construction in a test matters. View models arrive through a BuildRecord,
// which must be waited for before its models are read.
class ReportDataSource : public FormModelTest
{
protected:
    void SetUp() override
    {
        FormModelTest::SetUp();
        user = main()->insert<ZLUser>();
        user->setUserName(QStringLiteral("demo@zenlark.example"));
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        report->setName(QStringLiteral("Site visits"));
        // P_B with ordinal 2 is inserted before P_A with ordinal 1, so a source that kept the
        // order of insertion would be caught.
        for (const auto &[id, ordinal] : QList<QPair<QString, int>>{{QStringLiteral("P_B"), 2}, {QStringLiteral("P_A"), 1}}) {
            Ref<ZLReportParameter> parameter = main()->insert<ZLReportParameter>();
            parameter->setParameterID(id);
            parameter->setOrdinal(ordinal);
            report->addReportParametersObject(parameter.get());
        }
        save();
    }

    // Adds an application to the fixture's user and saves. A null appID gives an application
    // without an ID, and several may be selected at once.
    Ref<ZLApplication> addApplication(const QString &appID, bool selected)
    {
        Ref<ZLApplication> application = main()->insert<ZLApplication>();
        application->setAppID(appID);
        application->setIsSelected(selected);
        user->addApplicationsObject(application.get());
        save();
        return application;
    }

    static QStringList idsOf(const QList<Ref<ZLReportParameter>> &parameters)
    {
        QStringList ids;
        for (const auto &p : parameters)
            ids << p->parameterID();
        return ids;
    }

    Ref<ZLUser> user;
    Ref<ZLReport> report;
};

// The second source has empty texts for its value, so a body that dropped unanswered sources would
// be one entry short.
const ParametersFormDataSource::SourcesArray kSources = {
    {{QStringLiteral("ParameterName"), QStringLiteral("Site")}, {QStringLiteral("ValueID"), QStringLiteral("HARBOUR")},
     {QStringLiteral("ValueLabel"), QStringLiteral("Harbour")}},
    {{QStringLiteral("ParameterName"), QStringLiteral("When")}, {QStringLiteral("ValueID"), QStringLiteral("")},
     {QStringLiteral("ValueLabel"), QStringLiteral("")}},
};

TEST_F(ReportDataSource, TakesTheParametersOnceByOrdinal_TitleIsTheName)
{
    ReportParametersFormDataSource source(report);
    EXPECT_EQ(source.report(), report);
    EXPECT_EQ(idsOf(source.parameters()), (QStringList{QStringLiteral("P_A"), QStringLiteral("P_B")}));
    EXPECT_EQ(source.formTitle(), QStringLiteral("Site visits"));
    // A parameter added later is not seen.
    Ref<ZLReportParameter> late = main()->insert<ZLReportParameter>();
    late->setParameterID(QStringLiteral("P_LATE"));
    report->addReportParametersObject(late.get());
    EXPECT_EQ(source.parameters().size(), 2);

    // A null name gives no title at all, while an empty one gives a title that is the empty text.
    // The source was made before either change, so the name is read on each call.
    report->setName(QString());
    EXPECT_FALSE(source.formTitle());
    report->setName(QStringLiteral(""));
    EXPECT_EQ(source.formTitle(), QStringLiteral(""));
}

TEST_F(ReportDataSource, ViewModels_NewOnEveryCall_OffTheMainThread_Sorted)
{
    ReportParametersFormDataSource source(report);
    BuildRecord first, second;
    // Both requests are started before either is waited for, so the two builds may overlap and
    // still have to keep their models apart.
    source.parametersViewModels(first.callback());
    source.parametersViewModels(second.callback());
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(second.wait());
    EXPECT_FALSE(first.state->onMain);
    ASSERT_EQ(first.models().size(), 2);
    ASSERT_EQ(second.models().size(), 2);
    EXPECT_EQ(first.models().first()->parameterID(), QStringLiteral("P_A"));
    // The Refs are compared, not the contents: both lists start with P_A, but as two separate
    // objects.
    EXPECT_NE(first.models().first(), second.models().first());

    Ref<ZLReport> empty = main()->insert<ZLReport>();
    ReportParametersFormDataSource none(empty);
    BuildRecord nothing;
    none.parametersViewModels(nothing.callback());
    // The completion must not run inside the call, even when there is nothing to build.
    EXPECT_EQ(nothing.calls(), 0);
    ASSERT_TRUE(nothing.wait());
    EXPECT_EQ(nothing.calls(), 1);
    EXPECT_FALSE(nothing.state->onMain);
    EXPECT_TRUE(nothing.models().isEmpty());
}

TEST_F(ReportDataSource, Body_FourKeys_SourcesUnchanged)
{
    addApplication(QStringLiteral("OPS"), true);
    ReportParametersFormDataSource source(report);
    const QJsonObject body = source.parameterizedRequestDictForParameterID(QStringLiteral("P_B"), kSources);
    // QJsonObject keeps its keys sorted, so this fixes the exact set of keys and says nothing
    // about the order they were added in.
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("ApplicationID"), QStringLiteral("ParameterID"), QStringLiteral("Parameters"),
                                        QStringLiteral("ReportID")}));
    EXPECT_EQ(body.value(QLatin1String("ApplicationID")), QJsonValue(QStringLiteral("OPS")));
    EXPECT_EQ(body.value(QLatin1String("ReportID")), QJsonValue(QStringLiteral("R1")));
    EXPECT_EQ(body.value(QLatin1String("ParameterID")), QJsonValue(QStringLiteral("P_B")));
    const QJsonArray sent = body.value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).toObject(), (QJsonObject{{QStringLiteral("ParameterName"), QStringLiteral("Site")},
                                                   {QStringLiteral("ValueID"), QStringLiteral("HARBOUR")},
                                                   {QStringLiteral("ValueLabel"), QStringLiteral("Harbour")}}));
    EXPECT_EQ(sent.at(1).toObject().value(QLatin1String("ParameterName")), QJsonValue(QStringLiteral("When")));
    EXPECT_FALSE(body.contains(QLatin1String("ActionID")));
    EXPECT_FALSE(body.contains(QLatin1String("TabID")));

    // Without sources the key still holds an array, an empty one. toArray gives an empty array for
    // a missing key too, hence the isArray check.
    const QJsonObject noSources = source.parameterizedRequestDictForParameterID(QStringLiteral("P_A"), {});
    EXPECT_TRUE(noSources.value(QLatin1String("Parameters")).isArray());
    EXPECT_TRUE(noSources.value(QLatin1String("Parameters")).toArray().isEmpty());
}

// P_UNKNOWN matches no parameter and P_A matches two, and both are sent as the empty text. The
// missing report ID also becomes the empty text and not null; QJsonValue tells the two apart. The
// sources are sent regardless.
TEST_F(ReportDataSource, Body_UnknownOrTwiceHeldParameter_EmptyID_NoReportID_Empty)
{
    Ref<ZLReportParameter> twin = main()->insert<ZLReportParameter>();
    twin->setParameterID(QStringLiteral("P_A"));
    // The twin is added before the source is made, because a later one would not be seen.
    report->addReportParametersObject(twin.get());
    report->setReportID(QString());
    ReportParametersFormDataSource source(report);
    for (const QString &id : {QStringLiteral("P_UNKNOWN"), QStringLiteral("P_A")}) {
        const QJsonObject body = source.parameterizedRequestDictForParameterID(id, kSources);
        EXPECT_EQ(body.value(QLatin1String("ParameterID")), QJsonValue(QStringLiteral(""))) << id.toStdString();
        EXPECT_EQ(body.value(QLatin1String("ReportID")), QJsonValue(QStringLiteral("")));
        EXPECT_EQ(body.value(QLatin1String("Parameters")).toArray().size(), 2);
    }
}

TEST_F(ReportDataSource, Body_ApplicationID_EmptyWithoutOrWithSeveral_NullWithoutAnID)
{
    ReportParametersFormDataSource source(report);
    // The same source is asked each time, so the results below show that the application is looked
    // up when the body is made.
    const auto appIDOf = [&] {
        return source.parameterizedRequestDictForParameterID(QStringLiteral("P_A"), kSources).value(QLatin1String("ApplicationID"));
    };
    // No application: the empty text.
    EXPECT_EQ(appIDOf(), QJsonValue(QStringLiteral("")));
    // One without an ID: the key is there, with null.
    Ref<ZLApplication> bare = addApplication(QString(), true);
    const QJsonObject body = source.parameterizedRequestDictForParameterID(QStringLiteral("P_A"), kSources);
    ASSERT_TRUE(body.contains(QLatin1String("ApplicationID")));
    // JSON null stands for a selected application without an ID, which keeps it apart from the
    // empty text for no application.
    EXPECT_TRUE(body.value(QLatin1String("ApplicationID")).isNull());
    // Two selected: none qualifies.
    bare->setAppID(QStringLiteral("A"));
    addApplication(QStringLiteral("B"), true);
    EXPECT_EQ(appIDOf(), QJsonValue(QStringLiteral("")));
}

} // namespace
} // namespace formtest

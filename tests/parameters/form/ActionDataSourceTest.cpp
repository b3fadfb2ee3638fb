// The action data source of the parameters form: its parameters taken once, the title with the
// row's values for an action offered outside the grid, and the body of a dependent list's
// request with the action and its template.

#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/ActionParametersFormDataSource.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"

#include <QJsonArray>

namespace formtest {
namespace {

// Checks the action data source against an action built in the test store with two parameters.
// SetUp() makes the action and a data item, rowWith() adds a saved row to that item, and each test
// then builds its own source from the action and a row. The tests cover three results: the
// parameters and their view models, the title, and the JSON body of a request. Some of them change
// the action after the source exists, to show which results are fixed at construction and which
// follow the action.
class ActionDataSource : public FormModelTest
{
protected:
    void SetUp() override
    {
        FormModelTest::SetUp();
        action = main()->insert<ZLAction>();
        action->setActionID(QStringLiteral("A1"));
        action->setName(QStringLiteral("Log visit"));
        // The parameter with ordinal 2 is inserted first, so a source that kept the order of
        // insertion would fail the order check.
        for (const auto &[id, ordinal] : QList<QPair<QString, int>>{{QStringLiteral("P_B"), 2}, {QStringLiteral("P_A"), 1}}) {
            Ref<ZLActionParameter> parameter = main()->insert<ZLActionParameter>();
            parameter->setParameterID(id);
            parameter->setOrdinal(ordinal);
            action->addActionParametersObject(parameter.get());
        }
        item = main()->insert<ZLDataItem>();
        save();
    }

    // A row with the given (column, value) cells.
    Ref<ZLDIRow> rowWith(const QList<QPair<QString, QString>> &cells)
    {
        Ref<ZLDIRow> made = row<ZLDIRow>(*item, 1, cells);
        save();
        return made;
    }

    QString title(const QString &name, const QString &location, const Ref<ZLDIRow> &row)
    {
        action->setName(name);
        action->setActionLocation(location);
        ActionParametersFormDataSource source(action, row);
        const std::optional<QString> made = source.formTitle();
        return made ? *made : QStringLiteral("<none>");
    }

    Ref<ZLAction> action;
    Ref<ZLDataItem> item;
};

TEST_F(ActionDataSource, TakesTheParametersByOrdinalOnce_AndKeepsTheRow)
{
    Ref<ZLDIRow> row = rowWith({{QStringLiteral("OrderNo"), QStringLiteral("42")}});
    ActionParametersFormDataSource source(action, row);
    ASSERT_EQ(source.parameters().size(), 2);
    EXPECT_EQ(source.parameters()[0]->parameterID(), QStringLiteral("P_A"));
    EXPECT_EQ(source.parameters()[1]->parameterID(), QStringLiteral("P_B"));
    EXPECT_EQ(source.row(), row);

    // Added after the source was built, so it must show up neither in parameters() nor in the view
    // models built below.
    Ref<ZLActionParameter> later = main()->insert<ZLActionParameter>();
    later->setParameterID(QStringLiteral("P_C"));
    action->addActionParametersObject(later.get());
    EXPECT_EQ(source.parameters().size(), 2);

    BuildRecord record;
    source.parametersViewModels(record.callback());
    // The view models arrive through a callback that is expected once and off the main thread, so
    // the test has to wait before it reads them.
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(record.calls(), 1);
    EXPECT_FALSE(record.state->onMain);
    ASSERT_EQ(record.models().size(), 2);
    EXPECT_EQ(record.models()[0]->parameterID(), QStringLiteral("P_A"));
}

TEST_F(ActionDataSource, Title_ReplacesTokensOnlyOutsideTheGrid)
{
    Ref<ZLDIRow> row = rowWith({{QStringLiteral("OrderNo"), QStringLiteral("42")},
                                {QStringLiteral("Empty"), QStringLiteral("")},
                                {QStringLiteral("Nested"), QStringLiteral("[OrderNo]")}});
    // A token runs from a "[" to the next "]". In "[[OrderNo]]" the name is therefore "[OrderNo",
    // which no cell has; it becomes empty and the last "]" stays. "[Open" has no end and stays
    // whole, and "a]b [c]" stays whole as well, with its first "]" before the first "[". The
    // location must match "OutGrid" in exact case. A name without a cell, or a missing row, gives
    // an empty text, as in "Approve 42 for ".
    const struct
    {
        const char *name;
        const char *location;
        bool withRow;
        const char *expected;
    } cases[] = {
        {"Approve [OrderNo] for [Customer]", "OutGrid", true, "Approve 42 for "},
        {"Approve [OrderNo] for [Customer]", "InGrid", true, "Approve [OrderNo] for [Customer]"},
        {"Approve [OrderNo] for [Customer]", "outgrid", true, "Approve [OrderNo] for [Customer]"},
        {"Approve [OrderNo]", "OutGrid", false, "Approve "},
        {"Log visit", "OutGrid", true, "Log visit"},
        {"a]b [c]", "OutGrid", true, "a]b [c]"},
        {"[OrderNo] / [OrderNo]", "OutGrid", true, "42 / 42"},
        {"[Empty]x", "OutGrid", true, "x"},
        {"[Open", "OutGrid", true, "[Open"},
        {"[[OrderNo]]", "OutGrid", true, "]"},
        // A value that holds another token: tokens are replaced in order, in the current text.
        {"[Nested]", "OutGrid", true, "[OrderNo]"},
        {"[OrderNo] [Nested]", "OutGrid", true, "42 [OrderNo]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a row passes a null reference, and its token still goes away: "Approve
        // [OrderNo]" becomes "Approve ".
        EXPECT_EQ(title(QString::fromLatin1(c.name), QString::fromLatin1(c.location), c.withRow ? row : Ref<ZLDIRow>()),
                  QString::fromLatin1(c.expected));
    }
    // A null name gives no title at all, whereas a null location only means that the tokens stay
    // as they are.
    EXPECT_EQ(title(QString(), QStringLiteral("OutGrid"), row), QStringLiteral("<none>"));
    EXPECT_EQ(title(QStringLiteral("[OrderNo]"), QString(), row), QStringLiteral("[OrderNo]"));
}

TEST_F(ActionDataSource, Title_WithAThousandTokens_ReplacesEach)
{
    Ref<ZLDIRow> row = rowWith({{QStringLiteral("OrderNo"), QStringLiteral("42")}});
    QString name;
    // Even numbers give tokens such as [C0] and [C2], for which the row has no cell, and odd ones
    // give [OrderNo]. The 500 unknown tokens vanish and the other 500 become "42", with nothing in
    // between.
    for (int i = 0; i < 1000; ++i)
        name += (i % 2 ? QStringLiteral("[OrderNo]") : QStringLiteral("[C%1]").arg(i));
    const QString made = title(name, QStringLiteral("OutGrid"), row);
    EXPECT_EQ(made, QStringLiteral("42").repeated(500));
}

TEST_F(ActionDataSource, Body_HasExactlySixKeys)
{
    Ref<ZLUser> user = main()->insert<ZLUser>();
    Ref<ZLApplication> application = main()->insert<ZLApplication>();
    application->setAppID(QStringLiteral("APP"));
    // The body is expected to carry the ID of this application, the selected one of the user.
    application->setIsSelected(true);
    user->addApplicationsObject(application.get());
    Ref<ZLReport> report = main()->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main()->insert<ZLTab>();
    tab->setReport(report);
    Ref<ZLTemplate> owner = main()->insert<ZLTemplate>();
    owner->setTemplateID(QStringLiteral("T7"));
    // The report is reached from the action through its template and the template's tab.
    owner->setTab(tab);
    action->setTemplate_(owner);
    save();

    // The first label holds quotes and braces, which must come through the JSON unchanged. The
    // second source has null strings for its value and label and must still get its own entry.
    const ParametersFormDataSource::SourcesArray sources = {
        {{QStringLiteral("ParameterName"), QStringLiteral("Region")}, {QStringLiteral("ValueID"), QStringLiteral("7,12")},
         {QStringLiteral("ValueLabel"), QStringLiteral("{\"a\"}")}},
        {{QStringLiteral("ParameterName"), QStringLiteral("Site")}, {QStringLiteral("ValueID"), QString()},
         {QStringLiteral("ValueLabel"), QString()}},
    };
    ActionParametersFormDataSource source(action, rowWith({{QStringLiteral("OrderNo"), QStringLiteral("42")}}));
    const QJsonObject body = source.parameterizedRequestDictForParameterID(QStringLiteral("P_B"), sources);
    // QJsonObject returns its keys sorted, so this list is alphabetical. The comparison also fails
    // on a seventh key.
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("ActionID"), QStringLiteral("ApplicationID"), QStringLiteral("ParameterID"),
                                        QStringLiteral("Parameters"), QStringLiteral("ReportID"), QStringLiteral("TabID")}));
    EXPECT_EQ(body.value(QStringLiteral("ApplicationID")).toString(), QStringLiteral("APP"));
    EXPECT_EQ(body.value(QStringLiteral("ReportID")).toString(), QStringLiteral("R1"));
    EXPECT_EQ(body.value(QStringLiteral("ActionID")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(body.value(QStringLiteral("ParameterID")).toString(), QStringLiteral("P_B"));
    // TabID carries the ID of the template; the tab itself is given no ID in this test.
    EXPECT_EQ(body.value(QStringLiteral("TabID")).toString(), QStringLiteral("T7"));
    const QJsonArray parameters = body.value(QStringLiteral("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].toObject().value(QStringLiteral("ValueLabel")).toString(), QStringLiteral("{\"a\"}"));
    EXPECT_EQ(parameters[1].toObject().value(QStringLiteral("ParameterName")).toString(), QStringLiteral("Site"));

    // Unknown or doubled parameter IDs name no parameter.
    EXPECT_EQ(source.parameterizedRequestDictForParameterID(QStringLiteral("nope"), {}).value(QStringLiteral("ParameterID")),
              QStringLiteral(""));
    // The source already exists when the second "P_B" is added, and the same request that named
    // "P_B" above now names no parameter. The ID is thus looked up in the action's current
    // parameters, unlike parameters(), which stays as it was taken.
    Ref<ZLActionParameter> twin = main()->insert<ZLActionParameter>();
    twin->setParameterID(QStringLiteral("P_B"));
    action->addActionParametersObject(twin.get());
    EXPECT_EQ(source.parameterizedRequestDictForParameterID(QStringLiteral("P_B"), {}).value(QStringLiteral("ParameterID")),
              QStringLiteral(""));
}

TEST_F(ActionDataSource, Body_WithoutATemplate_HasEmptyReportAndTab)
{
    // Neither a row nor a template is given, yet the body must keep all six keys.
    ActionParametersFormDataSource source(action, {});
    const QJsonObject body = source.parameterizedRequestDictForParameterID(QStringLiteral("P_A"), {});
    EXPECT_EQ(body.size(), 6);
    // No application at all is the empty ID, not an absent one.
    EXPECT_EQ(body.value(QStringLiteral("ApplicationID")), QStringLiteral(""));
    // A missing key would read as an undefined value, which does not equal "", so these checks
    // also prove that the keys are there.
    EXPECT_EQ(body.value(QStringLiteral("ReportID")), QStringLiteral(""));
    EXPECT_EQ(body.value(QStringLiteral("TabID")), QStringLiteral(""));
    // The IDs of the action and the parameter do not depend on the template and are filled in as
    // usual.
    EXPECT_EQ(body.value(QStringLiteral("ActionID")), QStringLiteral("A1"));
    EXPECT_EQ(body.value(QStringLiteral("ParameterID")), QStringLiteral("P_A"));
    EXPECT_TRUE(body.value(QStringLiteral("Parameters")).toArray().isEmpty());
}

} // namespace
} // namespace formtest

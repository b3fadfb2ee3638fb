// The builders of the view models: one completion, later, on the call's parameters queue, for
// no parameters too; the models sorted by ordinal; the table of stored attributes with their
// absent values; the QR scanner whose permission the user decides first; and the sample
// reports' parameters built on the queues against models made wholly on the main thread.

#include "tests/import/ParameterImportSupport.h"
#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/ParameterListValues.h"
#include "parameters/form/ParameterRecord.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/ZLService.h"

#include <limits>
#include <type_traits>

namespace formtest {
namespace {

using Kind = ParameterPickerType;

// Runs stored report and action parameters through ParameterViewModel::viewModelsForParameters and
// checks the models that come back. A test stores its parameters on the main thread, hands them
// over with a BuildRecord's callback and waits; the models are read after that. The first tests
// use small hand-made parameters for order, absent values, defaults and the camera question. The
// later ones, on a second fixture, import sample reports and compare each built model with one
// made by madeOnTheMainThread, getter by getter in expectSame. The camera's state is shared by the
// process, so tests that depend on it set it first.
class ViewModelBuilder : public FormModelTest
{
protected:
    // Makes a report parameter with a text type and a string data type. The disclosure number
    // selects the picker kind: in these tests 0 gives the date kind, 2 the list, 4 the scanner and
    // 8 the search.
    static Ref<ZLReportParameter> reportParameter(const QString &id, int ordinal, int disclosure = 3)
    {
        Ref<ZLReportParameter> parameter = main()->insert<ZLReportParameter>();
        parameter->setParameterID(id);
        parameter->setOrdinal(ordinal);
        parameter->setDisclosureType(disclosure);
        parameter->setType(QStringLiteral("FreeText"));
        parameter->setDataType(QStringLiteral("System.String"));
        return parameter;
    }

    static QStringList idsOf(const QList<ParameterViewModel::Ref> &models)
    {
        QStringList ids;
        for (const auto &model : models)
            ids << model->parameterID();
        return ids;
    }
};

TEST_F(ViewModelBuilder, NoParameters_CompletesOnceLaterOnTheParametersQueue)
{
    // The element type of the empty list picks the overload, so both the report and the action
    // builder are covered.
    for (bool actions : {false, true}) {
        BuildRecord record;
        if (actions)
            ParameterViewModel::viewModelsForParameters(QList<Ref<ZLActionParameter>>{}, record.callback());
        else
            ParameterViewModel::viewModelsForParameters(QList<Ref<ZLReportParameter>>{}, record.callback());
        // Nothing may have completed when the call returns. A caller can rely on its own code
        // after the call running before it has to deal with a completion on this thread.
        EXPECT_EQ(record.calls(), 0) << actions;
        ASSERT_TRUE(record.wait()) << actions;
        EXPECT_EQ(record.calls(), 1);
        EXPECT_FALSE(record.state->onMain);
        EXPECT_EQ(record.state->queueLabel, QStringLiteral("Zenlark.Parameters"));
        EXPECT_TRUE(record.models().isEmpty());
    }
}

TEST_F(ViewModelBuilder, Ordinals_ThreeOneTwo_ArriveOneTwoThree_NegativeAndHugeInPlace)
{
    // The input order differs from the ordinal order for nearly all of them. The largest int
    // stands beside -5, because a comparison that subtracted the two as int would overflow and
    // could put them the wrong way round.
    const QList<Ref<ZLReportParameter>> parameters = {
        reportParameter(QStringLiteral("three"), 3), reportParameter(QStringLiteral("one"), 1), reportParameter(QStringLiteral("two"), 2),
        reportParameter(QStringLiteral("huge"), std::numeric_limits<int>::max()),
        reportParameter(QStringLiteral("negative"), -5), reportParameter(QStringLiteral("zero"), 0)};
    BuildRecord record;
    ParameterViewModel::viewModelsForParameters(parameters, record.callback());
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(record.calls(), 1);
    EXPECT_EQ(idsOf(record.models()), (QStringList{QStringLiteral("negative"), QStringLiteral("zero"), QStringLiteral("one"),
                                                   QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("huge")}));
}

// Forty parameters share two ordinals, twenty with 0 and twenty with 1, so a collection keyed by
// ordinal would lose models. The order among equal ordinals is not fixed; what is checked is that
// each ID comes once and that the ordinals never fall.
TEST_F(ViewModelBuilder, EqualOrdinals_EveryModelOnce_ActionsSideBySide)
{
    QList<Ref<ZLActionParameter>> parameters;
    Ref<ZLAction> action = main()->insert<ZLAction>();
    action->setActionID(QStringLiteral("A1"));
    for (int i = 0; i < 40; ++i) {
        Ref<ZLActionParameter> parameter = main()->insert<ZLActionParameter>();
        parameter->setParameterID(QStringLiteral("AP%1").arg(i));
        parameter->setOrdinal(i % 2);
        // The remainder runs through 0 to 8, so the parameters are spread over nine disclosure
        // numbers and their models are built by different routes within one call.
        parameter->setDisclosureType(i % 9);
        parameter->setAction(action);
        parameters << parameter;
    }
    BuildRecord record;
    ParameterViewModel::viewModelsForParameters(parameters, record.callback());
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(record.calls(), 1);
    const QList<ParameterViewModel::Ref> models = record.models();
    ASSERT_EQ(models.size(), 40);
    QStringList ids = idsOf(models);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ids.count(QStringLiteral("AP%1").arg(i)), 1) << i;
    // Comparing neighbours is enough to prove the whole list sorted, and it allows equal ordinals.
    for (qsizetype i = 1; i < models.size(); ++i)
        EXPECT_LE(models.at(i - 1)->ordinal(), models.at(i)->ordinal());
    for (const auto &model : models)
        EXPECT_EQ(model->actionID(), QStringLiteral("A1"));
}

TEST_F(ViewModelBuilder, AbsentAttributes_TakeTheTablesValues_AndTheCompletionStillComesOnce)
{
    // A bare parameter: no ID, type, data type, name, default or numbers at all.
    Ref<ZLReportParameter> bare = main()->insert<ZLReportParameter>();
    // A newly inserted object may already hold numbers for these keys. Writing an invalid QVariant
    // clears them, so the model has to take its own values for absent ones.
    for (const char *key : {"disclosureType", "ordinal", "imageSize", "isMultiSelect", "isMandatory"})
        bare->setValueForKey(QVariant(), QLatin1String(key));
    // This parameter belongs to no action, so the builder has to cope with a null action when it
    // takes the action's ID.
    Ref<ZLActionParameter> orphan = main()->insert<ZLActionParameter>();
    orphan->setDataType(QStringLiteral("System.Int32"));

    BuildRecord reports;
    ParameterViewModel::viewModelsForParameters(QList<Ref<ZLReportParameter>>{bare}, reports.callback());
    ASSERT_TRUE(reports.wait());
    ASSERT_EQ(reports.models().size(), 1);
    const ParameterViewModel &model = *reports.models().first();
    EXPECT_EQ(model.parameterID(), QStringLiteral(""));
    // A null QString would pass the comparison above as well, so this check is what demands an
    // empty text that is not null.
    EXPECT_FALSE(model.parameterID().isNull());
    // An absent disclosure number counts as 0, and 0 is the date kind.
    EXPECT_EQ(model.pickerType(), Kind::date);
    ASSERT_TRUE(model.dataType());
    EXPECT_EQ(model.dataType()->dataType, DataType::String);
    EXPECT_EQ(model.parameterType(), QStringLiteral(""));
    EXPECT_TRUE(model.isVisible());
    EXPECT_TRUE(model.isSingleSelect());
    EXPECT_FALSE(model.isMandatory());
    EXPECT_EQ(model.parameterName(), QStringLiteral(""));
    EXPECT_EQ(model.ordinal(), 0);
    // The absent photo size becomes 1 and not 0, unlike the ordinal, which becomes 0.
    EXPECT_EQ(model.photoSize(), 1);
    EXPECT_EQ(model.defaultTextValue(), QStringLiteral(""));
    EXPECT_FALSE(model.defaultDate());
    EXPECT_TRUE(model.destinationParametersIDs().isEmpty());
    EXPECT_TRUE(model.sources().isEmpty());
    EXPECT_EQ(model.actionID(), QStringLiteral(""));
    EXPECT_EQ(model.studioDataType(), QStringLiteral(""));
    // Present but empty is not the same as absent: the lists must be set, with nothing in them.
    // The default date above is the opposite case and stays unset.
    ASSERT_TRUE(model.valuesList());
    EXPECT_TRUE(model.valuesList()->isEmpty());
    ASSERT_TRUE(model.sourceValuesList());
    EXPECT_TRUE(model.sourceValuesList()->isEmpty());
    EXPECT_FALSE(model.hasSearchSource());

    BuildRecord actions;
    ParameterViewModel::viewModelsForParameters(QList<Ref<ZLActionParameter>>{orphan}, actions.callback());
    ASSERT_TRUE(actions.wait());
    ASSERT_EQ(actions.models().size(), 1);
    EXPECT_EQ(actions.models().first()->actionID(), QStringLiteral(""));
    // An action's model keeps the stored text of the data type beside the unit made from it, since
    // the text itself goes into the action's dictionary.
    EXPECT_EQ(actions.models().first()->studioDataType(), QStringLiteral("System.Int32"));
    EXPECT_EQ(actions.models().first()->dataType()->dataType, DataType::Int);
}

// Four parameters of different kinds are passed with the ordinals 2, 1, 3 and 4 and come back as 1
// to 4, so models[0] is the date and models[1] the list. Each one carries a stored value whose
// path to the model is checked.
TEST_F(ViewModelBuilder, StoredValues_ReachTheirFields_DefaultsApplied)
{
    Ref<ZLReportListParameter> list = main()->insert<ZLReportListParameter>();
    list->setParameterID(QStringLiteral("P_LIST"));
    list->setType(QStringLiteral("List"));
    list->setDataType(QStringLiteral("System.String"));
    list->setDisclosureType(2);
    list->setIsMultiSelect(true);
    list->setIsMandatory(true);
    list->setName(QStringLiteral(" Region "));
    list->setOrdinal(2);
    list->setImageSize(3);
    // P_B stands before P_A, so sorting the dependents on the way would show.
    list->setDestinatonParametersIDs({QStringLiteral("P_B"), QStringLiteral("P_A")});
    for (const char *id : {"North", "South"}) {
        Ref<ZLReportAllowedMember> member = main()->insert<ZLReportAllowedMember>();
        member->setMemberID(QString::fromLatin1(id));
        member->setValue(QString::fromLatin1(id));
        // South is the second member added and the one marked as default, which is why the list is
        // expected to come out with index 1 selected.
        member->setIsDefault(QLatin1String(id) == QLatin1String("South"));
        list->addAllowedMembersObject(member.get());
    }
    Ref<ZLReportParameter> date = reportParameter(QStringLiteral("P_DATE"), 1, 0);
    date->setDefaultValue(QStringLiteral("Dec-01-2026 00:00:00"));
    Ref<ZLReportParameter> number = reportParameter(QStringLiteral("P_NUMBER"), 3, 3);
    number->setDataType(QStringLiteral("System.Int32"));
    // 4.2 is not a whole number, so it is no valid default for System.Int32. The model keeps it as
    // the default text but leaves the selected text empty.
    number->setDefaultValue(QStringLiteral("4.2"));
    Ref<ZLReportParameterizedParameter> searched = main()->insert<ZLReportParameterizedParameter>();
    searched->setParameterID(QStringLiteral("P_SEARCH"));
    searched->setOrdinal(4);
    searched->setDisclosureType(8);
    searched->setSearchSource(main()->insert<ZLSearchSource>());

    BuildRecord record;
    ParameterViewModel::viewModelsForParameters(QList<Ref<ZLReportParameter>>{list, date, number, searched}, record.callback());
    ASSERT_TRUE(record.wait());
    const QList<ParameterViewModel::Ref> models = record.models();
    ASSERT_EQ(idsOf(models), (QStringList{QStringLiteral("P_DATE"), QStringLiteral("P_LIST"), QStringLiteral("P_NUMBER"),
                                          QStringLiteral("P_SEARCH")}));
    EXPECT_EQ(models[0]->pickerType(), Kind::date);
    EXPECT_EQ(models[0]->defaultDate(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // The default date is also taken as the selected one, so the form opens with a value already
    // chosen.
    EXPECT_EQ(models[0]->selectedDate(), models[0]->defaultDate());
    const ParameterViewModel &l = *models[1];
    EXPECT_EQ(l.pickerType(), Kind::tableViewList);
    EXPECT_FALSE(l.isSingleSelect());
    EXPECT_TRUE(l.isMandatory());
    // The spaces around the name survive: the builder does not trim it.
    EXPECT_EQ(l.parameterName(), QStringLiteral(" Region "));
    EXPECT_EQ(l.parameterType(), QStringLiteral("List"));
    EXPECT_EQ(l.photoSize(), 3);
    EXPECT_EQ(l.destinationParametersIDs(), (QStringList{QStringLiteral("P_B"), QStringLiteral("P_A")}));
    EXPECT_EQ(l.selectedIndexes(), (QList<qint64>{1}));
    EXPECT_TRUE(l.hasSelectedValue());
    EXPECT_FALSE(l.hasSearchSource());
    EXPECT_EQ(models[2]->selectedText(), QStringLiteral(""));
    EXPECT_EQ(models[2]->defaultTextValue(), QStringLiteral("4.2"));
    EXPECT_TRUE(models[3]->hasSearchSource());
    EXPECT_EQ(models[3]->pickerType(), Kind::parameterizedSearch);
}

// The scanner's kind depends on a permission the user has not decided, so the whole build has to
// wait for the answer, including the text parameter that needs none. Both answers are played
// through, and each must lead to a single completion on the parameters queue.
TEST_F(ViewModelBuilder, Scanner_WithTheCameraUndecided_CompletesOnlyAfterTheAnswer)
{
    for (bool allowed : {true, false}) {
        setCameraStatus(AuthorizationStatus::NotDetermined);
        int questions = 0;
        Privacy::Answer pending;
        // The replacement prompt counts the question and keeps the answer function without calling
        // it, which holds the build at this point until the test decides.
        Privacy::setPrompt([&](Resource, Privacy::Answer answer) {
            ++questions;
            pending = std::move(answer);
        });
        Ref<ZLReportParameter> scanner = reportParameter(QStringLiteral("P_QR"), 2, 4);
        scanner->setDefaultValue(QStringLiteral("TAG-1"));
        const QList<Ref<ZLReportParameter>> parameters = {reportParameter(QStringLiteral("P_TEXT"), 1), scanner};
        BuildRecord record;
        ParameterViewModel::viewModelsForParameters(parameters, record.callback());
        // The main thread has to keep running its work while waiting, or a prompt sent to it could
        // not arrive. The limit ends the wait if the question is never asked.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return bool(pending); }, 20000));
        // A little more main-thread time gives an early completion the chance to show itself
        // before the count is checked.
        platform::dispatch::runMainFor(50);
        EXPECT_EQ(record.calls(), 0);
        pending(allowed);
        ASSERT_TRUE(record.wait());
        EXPECT_EQ(record.calls(), 1);
        // One question is expected for the one scanner; the text parameter must not add another.
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(record.state->onMain);
        EXPECT_EQ(record.state->queueLabel, QStringLiteral("Zenlark.Parameters"));
        ASSERT_EQ(idsOf(record.models()), (QStringList{QStringLiteral("P_TEXT"), QStringLiteral("P_QR")}));
        const ParameterViewModel &qr = *record.models().at(1);
        // A refusal does not drop the parameter; it falls back to a text field, so the value can
        // still be typed.
        EXPECT_EQ(qr.pickerType(), allowed ? Kind::qr : Kind::text);
        // Text and QR alike take a valid default.
        EXPECT_EQ(qr.selectedText(), QStringLiteral("TAG-1"));
        // The prompt captures questions and pending by reference, and both end with this turn of
        // the loop. It has to be taken out before then, or a later question would write to
        // variables that are gone.
        Privacy::setPrompt({});
    }
}

// Without a camera the permission does not matter: the kind is text at once and the user is not
// asked, although the status is still undecided.
TEST_F(ViewModelBuilder, Scanner_WithoutACamera_IsText_AndNothingWaits)
{
    setCamera(false);
    setCameraStatus(AuthorizationStatus::NotDetermined);
    int questions = 0;
    // This prompt counts and never answers, so a build that did ask would not complete and the
    // wait would fail.
    Privacy::setPrompt([&](Resource, Privacy::Answer) { ++questions; });
    BuildRecord record;
    ParameterViewModel::viewModelsForParameters(QList<Ref<ZLReportParameter>>{reportParameter(QStringLiteral("P_QR"), 1, 4)},
                                                record.callback());
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(record.models().first()->pickerType(), Kind::text);
    EXPECT_EQ(questions, 0);
}

// ---- The sample reports, built on the queues, against models made on the main thread ----

// The view model of one stored parameter made here, on the main thread, straight from the
// stored object in the builders' order: what the copies must come out as.
template <class Parameter>
ParameterViewModel::Ref madeOnTheMainThread(const Parameter &parameter, bool isAction)
{
    // The number is read by key as a QVariant, which can be absent, and an absent one counts as 0,
    // as it does in the builders.
    const QVariant disclosureValue = parameter.valueForKey(QStringLiteral("disclosureType"));
    ParameterPickerType kind = Kind::none;
    // The kind is used a few lines on, so the callback must have run by then. That holds in
    // SampleReportsBuilt, where the camera is present and authorised and there is no question to
    // wait for.
    ParameterPickerType::typeForParameterDisclosure(disclosureValue.isNull() ? 0 : disclosureValue.toInt(),
                                                    [&kind](ParameterPickerType k) { kind = k; });
    // Turns a null text into an empty one that is not null, the form the built models have for
    // absent attributes.
    const auto text = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    auto model = newModel(text(parameter.parameterID()));
    model->setDataType(ZLService::dataTypeUnit(text(parameter.dataType())));
    model->setPickerType(kind);
    model->setDestinationParametersIDs(parameter.destinatonParametersIDs());
    model->setSources(ParameterSourceType::sourcesForParameter(parameter));
    model->setParameterType(text(parameter.type()));
    // The stored flag says multiple and the model's says single, so it is inverted here.
    model->setIsSingleSelect(!parameter.isMultiSelect());
    model->setIsMandatory(parameter.isMandatory());
    model->setParameterName(text(parameter.name()));
    model->setOrdinal(parameter.ordinal());
    model->setPhotoSize(parameter.imageSize());
    model->setDefaultTextValue(text(parameter.defaultValue()));
    // The test on the type is made while compiling, because a report parameter need not have
    // action() and the lines inside would not compile for it. isAction then decides at run time
    // for the action types.
    if constexpr (std::is_base_of_v<ZLActionParameter, Parameter>) {
        if (isAction) {
            model->setActionID(parameter.action() ? text(parameter.action()->actionID()) : QStringLiteral(""));
            model->setStudioDataType(text(parameter.dataType()));
        }
    }
    // No selected text, date or list is set in this function, yet expectSame compares them all.
    // They have to come from the setters themselves, so a change to the order of these calls can
    // change the result.
    model->setSourceValuesList(ParameterListValues::sourcelistValues(parameter));
    model->setValuesList(ParameterListValues::listValues(parameter));
    // The search source exists on the two parameterized classes, while the argument is often seen
    // through its base class. The casts find the real class; for other parameters both give null
    // and the flag keeps its initial value.
    if (const auto *report = dynamic_cast<const ZLReportParameterizedParameter *>(&parameter))
        model->setHasSearchSource(bool(report->searchSource()));
    if (const auto *action = dynamic_cast<const ZLActionParameterizedParameter *>(&parameter))
        model->setHasSearchSource(bool(action->searchSource()));
    return model;
}

// Compares the two models getter by getter, the derived values included. The checks do not stop at
// the first difference, and each one prints the parameter's ID, so one run shows all that differs
// for a parameter. A new field of the view model needs a line here and one in madeOnTheMainThread,
// or these tests will not notice it.
void expectSame(const ParameterViewModel &built, const ParameterViewModel &reference)
{
    const std::string id = reference.parameterID().toStdString();
    EXPECT_EQ(built.parameterID(), reference.parameterID()) << id;
    EXPECT_EQ(built.parameterName(), reference.parameterName()) << id;
    EXPECT_EQ(built.parameterType(), reference.parameterType()) << id;
    EXPECT_EQ(built.hasSearchSource(), reference.hasSearchSource()) << id;
    EXPECT_EQ(built.ordinal(), reference.ordinal()) << id;
    EXPECT_EQ(built.dataType(), reference.dataType()) << id;
    EXPECT_EQ(built.pickerType(), reference.pickerType()) << id;
    EXPECT_EQ(built.isSingleSelect(), reference.isSingleSelect()) << id;
    EXPECT_EQ(built.isMandatory(), reference.isMandatory()) << id;
    EXPECT_EQ(built.destinationParametersIDs(), reference.destinationParametersIDs()) << id;
    EXPECT_EQ(built.sources(), reference.sources()) << id;
    EXPECT_EQ(built.defaultTextValue(), reference.defaultTextValue()) << id;
    EXPECT_EQ(built.selectedText(), reference.selectedText()) << id;
    EXPECT_EQ(built.parentID(), reference.parentID()) << id;
    EXPECT_EQ(built.sourceValuesList(), reference.sourceValuesList()) << id;
    EXPECT_EQ(built.valuesList(), reference.valuesList()) << id;
    EXPECT_EQ(built.selectedValuesList(), reference.selectedValuesList()) << id;
    EXPECT_EQ(built.defaultDate(), reference.defaultDate()) << id;
    EXPECT_EQ(built.selectedDate(), reference.selectedDate()) << id;
    EXPECT_EQ(built.photoSize(), reference.photoSize()) << id;
    EXPECT_EQ(built.actionID(), reference.actionID()) << id;
    EXPECT_EQ(built.studioDataType(), reference.studioDataType()) << id;
    EXPECT_EQ(built.isVisible(), reference.isVisible()) << id;
    EXPECT_EQ(built.hasValues(), reference.hasValues()) << id;
    EXPECT_EQ(built.hasSelectedValue(), reference.hasSelectedValue()) << id;
    // The height is a floating-point number, so it is compared with a tolerance of a few rounding
    // steps.
    EXPECT_DOUBLE_EQ(built.preferredCellHeight(), reference.preferredCellHeight()) << id;
}

// Imports sample reports and compares the models built on the queues with the reference models.
// The camera is fixed as present and authorised, so scanner parameters take the same kind on both
// sides and no question holds up a build.
class SampleReportsBuilt : public importtest::SampleParametersTest
{
protected:
    void SetUp() override
    {
        SampleParametersTest::SetUp();
        ParameterPickerType::setCameraAvailability([] { return true; });
        // A fatal failure in SetUp keeps the test body from running, so no comparison is made with
        // the permission in another state.
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    }
    void TearDown() override
    {
        // The availability function is shared by the process, so it is removed here and later
        // tests start without it.
        ParameterPickerType::setCameraAvailability({});
        SampleParametersTest::TearDown();
    }

    // Builds all the parameters in one call and then pairs the models with the parameters by
    // position. A failed ASSERT ends this function and not the calling test, which goes on to its
    // next step.
    template <class Parameter>
    static void expectBuiltAsOnTheMainThread(const QList<Ref<Parameter>> &parameters, bool isAction, int expectedCount)
    {
        // The count guards against an import that stored too few parameters: with an empty list
        // the comparisons below would pass without checking anything.
        ASSERT_EQ(parameters.size(), expectedCount);
        BuildRecord record;
        ParameterViewModel::viewModelsForParameters(parameters, record.callback());
        ASSERT_TRUE(record.wait());
        EXPECT_EQ(record.calls(), 1);
        const QList<ParameterViewModel::Ref> built = record.models();
        // The loop below takes models by the parameters' indexes, so a size that differs has to
        // stop here, before an index runs past the end.
        ASSERT_EQ(built.size(), parameters.size());
        // The stored order is by ordinal already, and the sample's ordinals differ.
        for (qsizetype i = 0; i < parameters.size(); ++i)
            expectSame(*built.at(i), *madeOnTheMainThread(*parameters.at(i), isAction));
    }
};

TEST_F(SampleReportsBuilt, SiteVisits_EveryParameter_ComesOutAsMadeOnTheMainThread)
{
    // The catalogue is imported before the parameters, and the report is checked before it is
    // used, so a failed import ends the test with a failure and not with a null pointer.
    importSampleCatalogue();
    ASSERT_TRUE(importSampleParameters().flag);
    ASSERT_TRUE(sampleReport());
    expectBuiltAsOnTheMainThread(sampleReport()->fullParametersArray(), false, 17);
}

TEST_F(SampleReportsBuilt, Import_NamesEachParametersDependents_AbsentWhenNone)
{
    importSampleCatalogue();
    importSampleReport();
    const Ref<ZLReport> report = sampleReport();
    ASSERT_TRUE(report);
    // A parameter that was not found gives the list with the text missing. An empty list would
    // look the same as a parameter without dependents and let the test pass.
    const auto dependentsOf = [&](const char *id) {
        const Ref<ZLReportParameter> parameter = report->parameterWithID(QLatin1String(id));
        return parameter ? parameter->destinatonParametersIDs() : QStringList{QStringLiteral("missing")};
    };
    // The sample forms a chain: the region leads to the site and the site to the contact, where it
    // ends. Each parameter names its direct dependents, so the region does not list the contact.
    EXPECT_EQ(dependentsOf("P_PRM_REGION"), QStringList{QStringLiteral("P_PRM_SITE")});
    EXPECT_EQ(dependentsOf("P_PRM_SITE"), QStringList{QStringLiteral("P_PRM_CONTACT")});
    EXPECT_TRUE(dependentsOf("P_PRM_CONTACT").isEmpty());
    // The getter gives an empty list in either case, so the raw value is read to see that nothing
    // is stored for the contact, not even an empty list.
    EXPECT_FALSE(report->parameterWithID(QStringLiteral("P_PRM_CONTACT"))->valueForKey(QStringLiteral("destinatonParametersIDs")).isValid());
    // The actions' parameters name theirs among their own action's.
    bool anyAction = false;
    for (const Ref<ZLAction> &action : sampleActions()) {
        for (const Ref<ZLActionParameter> &parameter : action->fullParametersArray()) {
            for (const QString &dependent : parameter->destinatonParametersIDs()) {
                anyAction = true;
                // The ID is looked up in the action that owns the parameter, so a dependent that
                // exists only in another action or in the report fails.
                EXPECT_TRUE(action->parameterWithID(dependent)) << dependent.toStdString();
            }
        }
    }
    // The loops check nothing when no action parameter has dependents; this makes sure at least
    // one was seen.
    EXPECT_TRUE(anyAction);
}

TEST_F(SampleReportsBuilt, SiteVisitsActions_EveryParameter_ComesOutAsMadeOnTheMainThread)
{
    importSampleCatalogue();
    importSampleReport();
    const QList<Ref<ZLAction>> actions = sampleActions();
    ASSERT_FALSE(actions.isEmpty());
    // Each action is built in a call of its own, since the builder sorts whatever it is given into
    // one list by ordinal. The expected count is the list's own size here, as the actions differ
    // in length.
    for (const Ref<ZLAction> &action : actions) {
        const QList<Ref<ZLActionParameter>> parameters = action->fullParametersArray();
        expectBuiltAsOnTheMainThread(parameters, true, int(parameters.size()));
    }
}

TEST_F(SampleReportsBuilt, SalesByRegion_EveryParameter_ComesOutAsMadeOnTheMainThread)
{
    importCatalogue(importtest::Publisher::shared().catalogue());
    // The application is selected after the catalogue is imported, since it comes from there, and
    // before the report is looked up by its ID.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("SALES")));
    const QString id = QStringLiteral("SALES_BY_REGION");
    const QJsonObject reply = importtest::Publisher::shared().reply(9, QJsonObject{{QStringLiteral("ReportID"), id}});
    importtest::CompletionRecord data;
    ZLCoreDataImport::saveData(reply.value(QLatin1String("Data")).toObject(), data.callback(), ZLCoreData::reportWithID(id));
    // The data is saved asynchronously. Its completion is awaited before the parameters of the
    // same report are imported, so the two imports do not run into each other.
    ASSERT_TRUE(data.wait());
    ASSERT_TRUE(importParameters(reply.value(QLatin1String("Parameters")).toArray(), ZLCoreData::reportWithID(id)).flag);
    // The report is fetched again after both imports and checked for null before its parameters
    // are read.
    const Ref<ZLReport> report = ZLCoreData::reportWithID(id);
    ASSERT_TRUE(report);
    const QList<Ref<ZLReportParameter>> parameters = report->fullParametersArray();
    expectBuiltAsOnTheMainThread(parameters, false, int(parameters.size()));
    // The count passed above is the list's own size, so an empty import would go through it; this
    // check is what catches that.
    EXPECT_FALSE(parameters.isEmpty());
}

} // namespace
} // namespace formtest

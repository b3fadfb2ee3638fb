/*
 * Checks what an action derives from the records linked to it: its parameter lists, its need for
 * data items or a location, its label order and the update markers of its data items. A last test
 * covers the stored dispatch records, which refer to an action by ID text. Each test builds its
 * own actions in the main context, and those that query data items or dispatch records save first.
 */
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAdditionalLabel.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLActionParameter.h"

namespace dataitems {
namespace {

class ActionTest : public DataItemStoreTest
{
protected:
    // Takes the action as an argument because several tests use more than one. The name matters
    // too: a bracketed one such as "[Login]" hides the parameter from the visible lists.
    static Ref<ZLActionParameter> parameter(ZLAction *action, const QString &id, const QString &type, int ordinal, int priority = 0,
                                            const QString &name = QStringLiteral("P"))
    {
        Ref<ZLActionParameter> p = main()->insert<ZLActionParameter>();
        p->setParameterID(id);
        p->setType(type);
        p->setName(name);
        p->setOrdinal(ordinal);
        p->setTypePriority(priority);
        p->setAction(action);
        return p;
    }
    // Keeps the order of the list, so comparing the IDs also checks the sorting.
    static QStringList ids(const QList<Ref<ZLActionParameter>> &parameters)
    {
        QStringList result;
        for (const Ref<ZLActionParameter> &p : parameters)
            result << p->parameterID();
        return result;
    }
};

TEST_F(ActionTest, ParameterLists_VisibleByOrdinalByTypeAndFull)
{
    Ref<ZLAction> action = main()->insert<ZLAction>();
    // Insertion order, ordinals and type priorities all differ, so each list below can match only
    // by its own rule.
    parameter(action.get(), "dc", "DynamicCollection", 1, 2);
    parameter(action.get(), "login", "FreeText", 0, 0, "[Login]");
    parameter(action.get(), "text", "FreeText", 3, 0);
    parameter(action.get(), "sl", "DataItemSimpleList", 2, 1);
    parameter(action.get(), "when", "MobileDateTime", 4);
    parameter(action.get(), "pl", "ParameterizedList", 5, 3);

    // Sorted by ordinals 1, 2, 3 and 5. "login" is missing because of its name and "when" because
    // of its type.
    EXPECT_EQ(ids(action->parametersArray()), QStringList({"dc", "sl", "text", "pl"}));
    // The same four parameters by type priority: text 0, sl 1, dc 2, pl 3.
    EXPECT_EQ(ids(action->parametersArrayByType()), QStringList({"text", "sl", "dc", "pl"}));
    EXPECT_EQ(ids(action->fullParametersArray()), QStringList({"login", "dc", "sl", "text", "when", "pl"}));
    QStringList sourced = ids(action->parametersArrayWithSourceType());
    // Sorted here because the order of this list is not part of the check.
    sourced.sort();
    EXPECT_EQ(sourced, QStringList({"dc", "pl"}));
    ASSERT_TRUE(action->parameterWithID("login"));
    EXPECT_FALSE(action->needsGPS());
    EXPECT_TRUE(action->isActionNeedDI());

    // Two parameters now share the ID "text", and the lookup returns null instead of choosing one.
    parameter(action.get(), "text", "FreeText", 6);
    EXPECT_FALSE(action->parameterWithID("text")); // duplicated
    parameter(action.get(), "where", "GPSLocation", 7);
    EXPECT_TRUE(action->needsGPS());
}

TEST_F(ActionTest, NeedForParameterData_OnlyForDataItemTypes)
{
    // The lower-case entry shows that type names are matched with case.
    for (const char *type : {"List", "FreeText", "Table", "dataitemsimplelist"}) {
        Ref<ZLAction> action = main()->insert<ZLAction>();
        parameter(action.get(), "a", type, 0);
        EXPECT_FALSE(action->isActionNeedDI()) << type;
    }
    for (const char *type : {"DataItemSimpleList", "DynamicCollection", "ParameterizedList", "DataItemColorSimpleList"}) {
        Ref<ZLAction> action = main()->insert<ZLAction>();
        // The bracketed name does not matter here: the type alone decides whether data is needed.
        parameter(action.get(), "a", type, 0, 0, "[GPSLocation]");
        EXPECT_TRUE(action->isActionNeedDI()) << type;
    }
}

TEST_F(ActionTest, LabelsArray_InPlainTextOrder)
{
    Ref<ZLAction> action = main()->insert<ZLAction>();
    // In text order "C10" comes before "C2", because '1' sorts before '2'; the number in the ID is
    // not evaluated.
    for (const char *column : {"C2", "C10", "C1"}) {
        Ref<ZLActionAdditionalLabel> label = main()->insert<ZLActionAdditionalLabel>();
        label->setSourceDataItemColumnID(column);
        label->setAction(action);
    }
    QStringList order;
    for (const Ref<ZLActionAdditionalLabel> &label : action->labelsArray())
        order << label->sourceDataItemColumnID();
    EXPECT_EQ(order, QStringList({"C1", "C10", "C2"}));
}

TEST_F(ActionTest, DataItemsUpdates_ByActionIDAcrossActionsWithoutEmptyMarkers)
{
    Ref<ZLAction> action = main()->insert<ZLAction>();
    action->setActionID("A1");
    // A separate action object with the same ID: its data items must be reported as well, since
    // the match is by ID text and not by object.
    Ref<ZLAction> sameInOtherReport = main()->insert<ZLAction>();
    sameInOtherReport->setActionID("A1");
    Ref<ZLAction> other = main()->insert<ZLAction>();
    other->setActionID("A2");
    auto item = [](const QString &id, const QString &updateID, ZLAction *owner) {
        Ref<ZLDataItem> i = dataItem(id);
        i->setUpdateID(updateID);
        i->addActionsObject(owner);
    };
    item("D1", "u1", action.get());
    item("D2", "u2", sameInOtherReport.get());
    // D3 has the right action but an empty update ID, so it is left out; D4 is left out because
    // its action is A2.
    item("D3", "", action.get());
    item("D4", "u4", other.get());
    ASSERT_TRUE(main()->save());

    QStringList pairs;
    for (const QVariant &entry : action->DataItemsUpdatesArray())
        pairs << entry.toMap().value("Key").toString() + "=" + entry.toMap().value("Value").toString();
    pairs.sort();
    EXPECT_EQ(pairs, QStringList({"D1=u1", "D2=u2"}));
    Ref<ZLAction> lonely = main()->insert<ZLAction>();
    lonely->setActionID("none");
    EXPECT_TRUE(lonely->DataItemsUpdatesArray().isEmpty());
}

TEST_F(ActionTest, DispatchRecords_KeepTheirFieldsListedByDateFoundByWriteBackIDAndDeleted)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The record with the later date is inserted first, so finding D1 at the front proves sorting
    // by date.
    for (int i : {2, 1}) {
        Ref<ZLActionDispatch> record = main()->insert<ZLActionDispatch>();
        record->setDispatchID(QStringLiteral("D%1").arg(i));
        record->setActionID("A1");
        record->setDispatchDate(now.addSecs(i));
        record->setStatus(3);
        record->setActionDodyDict({{"ActionID", "A1"}});
        record->setWriteBackIDs({QStringLiteral("W%1").arg(i)});
        record->setParamsArray({QVariantMap{{"ParameterName", "City"}, {"ParameterValue", "Rome"}}});
        record->setUserInfo({{"AppName", "Sales"}, {"ReportName", "R"}, {"TabName", "T"}});
    }
    ASSERT_TRUE(main()->save());
    // The reset drops the objects held in memory, so the checks below read what was really stored,
    // including the nested dictionaries and lists.
    main()->reset();

    const auto records = ZLCoreData::allActionDispatchs();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0)->dispatchID(), "D1");
    // The search is by an entry of the write-back list, not by the dispatch ID: "W2" leads to D2.
    const Ref<ZLActionDispatch> found = ZLCoreData::actionDispatchWithID("W2");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dispatchID(), "D2");
    EXPECT_EQ(found->status(), 3);
    EXPECT_EQ(found->actionDodyDict().value("ActionID").toString(), "A1");
    EXPECT_EQ(found->paramsArray().value(0).toMap().value("ParameterValue").toString(), "Rome");
    EXPECT_EQ(found->userInfo().value("TabName").toString(), "T");
    EXPECT_FALSE(ZLCoreData::actionDispatchWithID("W9"));

    // The result tests as false although the record is deleted, as the count falling from 2 to 1
    // shows. The deletion also saves by itself, so no change stays pending.
    EXPECT_FALSE(ZLCoreData::deleteDispatchWithID("D2"));
    EXPECT_FALSE(main()->hasChanges());
    EXPECT_EQ(ZLCoreData::allActionDispatchs()->size(), 1);
}

} // namespace
} // namespace dataitems

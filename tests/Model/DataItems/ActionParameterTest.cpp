/*
 * Checks how action parameters turn their state into the texts of an action request and of the
 * activity log, and how parameters that depend on others find their sources. The fixture gives
 * each test a new action, and its helpers insert parameters, allowed members and sources already
 * linked to their owner. Tests then change that state and read it back, mostly through sent(),
 * which takes SelectedValue from the request dictionary, and shown(), which takes ParameterValue
 * from the log dictionary. The location permission and last known location are set through static
 * access and would outlast a test, so the tear-down resets both.
 */
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLLocationHandler.h"

#include <QImage>

namespace dataitems {
namespace {

class ActionParameterTest : public DataItemStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the insert below already needs the context that
        // main() returns.
        DataItemStoreTest::SetUp();
        action = main()->insert<ZLAction>();
        action->setActionID("A1");
    }
    void TearDown() override
    {
        // Both location settings go back to their blank state, so a test that expects an empty GPS
        // value does not depend on which test ran before it.
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        // The fixture lets go of its action before the base tear-down, so it holds no model object
        // while the base cleans up.
        action = nullptr;
        DataItemStoreTest::TearDown();
    }

    // Inserts a parameter of class P and links it to the fixture's action, which is how the
    // action's lists and the lookups by ID come to see it. The name is derived from the ID, so
    // "P1" is named "Name P1". The class and the type text are independent: the caller must pass a
    // type that suits P.
    template <class P = ZLActionParameter>
    Ref<P> parameter(const QString &id, const QString &type, const QString &selectedValue = {}, const QString &dataType = {},
                     int ordinal = 0, int priority = 0)
    {
        Ref<P> p = main()->insert<P>();
        p->setParameterID(id);
        p->setName(QStringLiteral("Name ") + id);
        p->setType(type);
        p->setDataType(dataType);
        p->setSelectedValue(selectedValue);
        p->setOrdinal(ordinal);
        p->setTypePriority(priority);
        p->setAction(action.get());
        return p;
    }

    // Makes the member allowed in the list but not selected; a test selects it separately with
    // addSelectedMembersObject. The ID is what a request carries, the value is the label.
    static Ref<ZLActionAllowedMember> member(ZLActionListParameter *list, const QString &id, const QString &value)
    {
        Ref<ZLActionAllowedMember> m = main()->insert<ZLActionAllowedMember>();
        m->setMemberID(id);
        m->setValue(value);
        m->setActionListParameter(list);
        return m;
    }

    // Links a source to its owner by text only: for type "Parameter" the id names another
    // parameter of the same action, for "Column" a column of the row. The value is later reported
    // under the mapTo name.
    Ref<ZLActionParameterizedSource> source(ZLActionParameterizedParameter *owner, const QString &type, const QString &id,
                                            const QString &mapTo)
    {
        Ref<ZLActionParameterizedSource> s = main()->insert<ZLActionParameterizedSource>();
        s->setSourceType(type);
        s->setSourceID(id);
        s->setMapToParameterName(mapTo);
        s->setParameter(owner);
        return s;
    }

    // A missing key also reads as an empty text here, so an expected "" does not prove that the
    // entry exists.
    static QString sent(const Ref<ZLActionParameter> &p) { return p->actionRequestDict().value("SelectedValue").toString(); }
    static QString shown(const Ref<ZLActionParameter> &p) { return p->dictRepresentation().value("ParameterValue").toString(); }

    Ref<ZLAction> action;
};

TEST_F(ActionParameterTest, RequestDict_SevenTextsWithTheActionsID)
{
    Ref<ZLActionParameter> p = parameter("P1", "FreeText", "hello", "System.String");
    p->setDefaultValue("dflt");
    EXPECT_EQ(p->actionRequestDict(), QVariantMap({{"DataType", "System.String"},
                                                   {"DefaultValue", "dflt"},
                                                   {"Type", "FreeText"},
                                                   {"ParameterID", "P1"},
                                                   {"ParameterText", "Name P1"},
                                                   {"ActionID", "A1"},
                                                   {"SelectedValue", "hello"}}));
    // A define parameter has no action: every absent text is sent empty, never null.
    Ref<ZLActionParameter> bare = main()->insert<ZLActionParameter>();
    const QVariantMap empty = bare->actionRequestDict();
    // Without the fixed size the loop below would pass on an empty map.
    ASSERT_EQ(empty.size(), 7);
    for (auto it = empty.begin(); it != empty.end(); ++it) {
        EXPECT_EQ(it.value().toString(), "") << it.key().toStdString();
        // A null QString compares equal to "", so the comparison above cannot tell them apart and
        // null needs its own check.
        EXPECT_FALSE(it.value().toString().isNull()) << it.key().toStdString();
    }
    EXPECT_EQ(bare->dictRepresentation(), QVariantMap({{"ParameterName", ""}, {"ParameterValue", ""}}));
}

TEST_F(ActionParameterTest, Values_ListsSendTheirSelectionWhateverTheSelectedValue)
{
    Ref<ZLActionListParameter> list = parameter<ZLActionListParameter>("L", "List", "Nine");
    list->addSelectedMembersObject(member(list.get(), "9", "Nine").get());
    list->addSelectedMembersObject(member(list.get(), "10", "Ten").get());
    // The IDs come out in text order: "10" precedes "9" because '1' sorts before '9'. Numeric
    // order and the order of adding would both give "9,10".
    EXPECT_EQ(sent(list), "10,9");
    EXPECT_EQ(shown(list), "10,9"); // the activity log shows the IDs, not the values
    // The labels follow the order of their IDs; sorted by label, "Nine" would come first.
    EXPECT_EQ(list->selectedValuesString(), "Ten,Nine");
    EXPECT_EQ(list->allMembersStringsArray(), QStringList({"Ten", "Nine"}));
    EXPECT_EQ(list->parameterValuesCount(), 2u);
    // Clearing the selected value leaves both members selected, yet the count drops from 2 to 0:
    // it depends on this text, while the sent value does not.
    list->setSelectedValue("");
    EXPECT_EQ(list->parameterValuesCount(), 0u);
    EXPECT_EQ(sent(list), "10,9"); // sent even with an empty selected value

    Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>();
    // C1 holds the value that is sent and C2 the label, so the differing case of "a" and "A" shows
    // which one was used.
    row<ZLDIRowSL>(item.get(), 1, {{"C1", "a"}, {"C2", "A"}});
    Ref<ZLActionSimpleListParameter> simple = parameter<ZLActionSimpleListParameter>("S", "DataItemSimpleList", "A", {}, 0, 1);
    simple->setDataItem(item);
    EXPECT_EQ(sent(simple), ""); // the label left in selectedValue is not sent
    simple->addSelectedRowsObject(platform::store::ref_cast<ZLDIRowSL>(item->rowsArray().first()).get());
    EXPECT_EQ(sent(simple), "a");
    EXPECT_EQ(simple->parameterValuesCount(), 1u);
}

TEST_F(ActionParameterTest, Values_DatesCompletedDifferentlyForRequestAndLog)
{
    // A date alone gets " 00:00:00" in both outputs. A date with hours and minutes gets ":00" in
    // the request only, and the log keeps it as entered. Text in another date format, and empty
    // text, pass through unchanged.
    struct Case
    {
        const char *value;
        const char *request;
        const char *log;
    } cases[] = {
        {"Jan-05-2017", "Jan-05-2017 00:00:00", "Jan-05-2017 00:00:00"},
        {"Jan-05-2017 14:30", "Jan-05-2017 14:30:00", "Jan-05-2017 14:30"},
        {"2017-01-05", "2017-01-05", "2017-01-05"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        Ref<ZLActionParameter> p = parameter("D", "FreeText", c.value, "System.DateTime");
        EXPECT_EQ(sent(p), c.request) << c.value;
        EXPECT_EQ(shown(p), c.log) << c.value;
        // The completion happens while the dictionaries are built; the stored text stays as it was
        // entered.
        EXPECT_EQ(p->selectedValue(), c.value);
    }
    // Only the exact data type name converts.
    EXPECT_EQ(sent(parameter("D", "FreeText", "Jan-05-2017", "System.Datetime")), "Jan-05-2017");
}

TEST_F(ActionParameterTest, Values_AutomaticParametersFilledAtEveryRequestAndNeverStored)
{
    // The typed text is there to be ignored: a Login parameter sends the user's name, and an empty
    // text as long as there is no user.
    Ref<ZLActionParameter> login = parameter("U", "Login", "typed");
    Ref<ZLActionParameter> where = parameter("G", "GPSLocation");
    EXPECT_EQ(sent(login), "");
    EXPECT_EQ(sent(where), "");
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName("maria");
    // Saving here clears the pending inserts, so the hasChanges check at the end reacts only to
    // what the reads below might write.
    save();
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{32.0853, 34.7818});
    // A known location is not enough; the value stays empty until permission is granted as well.
    EXPECT_EQ(sent(where), ""); // no permission yet
    ZLLocationHandler::setPermissionForTesting(true);
    EXPECT_EQ(sent(login), "maria");
    EXPECT_EQ(shown(login), "maria");
    // Latitude comes first, each number with six decimals, so 32.0853 is sent as 32.085300.
    EXPECT_EQ(sent(where), "32.085300,34.781800");
    EXPECT_EQ(login->selectedValue(), "typed");
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(ActionParameterTest, Images_ScaledIntoTheirBoxAndOnlyInTheRequest)
{
    // The expected sizes are pixels of a device of scale 1.
    const DeviceScaleOne scaleOne;
    // The picture is 2:1 and smaller than every expected size, so the cases cover enlarging with
    // the proportions kept.
    QImage picture(50, 25, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // For an Image, sizes 1, 2 and 3 give widths of 100, 200 and 300, and 0 gives the same result
    // as 3. A Signature comes out at 600 by 300 although its size is 2, which would give an Image
    // 200 by 100.
    struct Case
    {
        const char *type;
        int imageSize;
        QSize expected;
    } cases[] = {
        {"Image", 1, {100, 50}}, {"Image", 2, {200, 100}}, {"Image", 3, {300, 150}}, {"Image", 0, {300, 150}}, {"Signature", 2, {600, 300}},
    };
    for (const Case &c : cases) {
        Ref<ZLActionParameter> p = parameter("I", c.type, "kept");
        p->setImageSize(c.imageSize);
        Ref<ZLPhoto> photo = p->newPhoto();
        photo->setImage(picture);
        // A signature is a single photo with its own setter, while other images are added to a
        // collection.
        if (QLatin1String(c.type) == QLatin1String("Signature"))
            p->setSignaturePhoto(photo);
        else
            p->addPhotosObject(photo.get());
        // The request carries the JPEG bytes as hexadecimal text, so the check undoes both steps.
        // Only the size is compared, since JPEG does not keep pixels exactly.
        const QImage image = QImage::fromData(QByteArray::fromHex(sent(p).toLatin1()), "JPEG");
        EXPECT_EQ(image.size(), c.expected) << c.type << " " << c.imageSize;
        // The log keeps the plain selected value and never receives the image data.
        EXPECT_EQ(shown(p), "kept");
    }
    // With no photo attached, the selected value is sent as it stands.
    EXPECT_EQ(sent(parameter("I", "Image", "no photo")), "no photo");
    EXPECT_EQ(sent(parameter("S", "Signature")), "");
}

TEST_F(ActionParameterTest, DynamicCollection_NotFoundMarkerAndSourceThroughTheAction)
{
    Ref<ZLActionParameter> parent = parameter("parent", "List");
    Ref<ZLDataItemDC> item = dataItem<ZLDataItemDC>();
    Ref<ZLDIRowDC> kept = row<ZLDIRowDC>(item.get(), 2, {{"C3", "k"}, {"C4", "Kept"}, {"C5", "1"}});
    Ref<ZLDIRowDC> gone = row<ZLDIRowDC>(item.get(), 1, {{"C3", "g"}, {"C4", "Gone"}});
    Ref<ZLActionDynamicCollectionParameter> dc = parameter<ZLActionDynamicCollectionParameter>("dc", "DynamicCollection", "x", {}, 1, 2);
    dc->setDataItem(item);
    // Only one row passes the filter while both are selected, which leaves a selected row without
    // a place among the filtered ones.
    dc->addFilteredRowsObject(kept.get());
    dc->addSelectedRowsObject(gone.get());
    dc->addSelectedRowsObject(kept.get());
    // Each selected row is given as its position in the filtered rows: "gone" is not among them
    // and yields NotFound, "kept" is the first and yields 0.
    EXPECT_EQ(dc->selectedRowsIndexesArray(), QList<qint64>({ZLSelectionFamily::NotFound, 0}));
    EXPECT_EQ(dc->defaultfilteredRows().size(), 1);
    // The C3 values of all selected rows are sent, including the row that the filter left out.
    EXPECT_EQ(sent(dc), "g,k");
    EXPECT_EQ(dc->parameterValuesCount(), 2u);

    Ref<ZLActionDynamicCollectionSource> from = main()->insert<ZLActionDynamicCollectionSource>();
    from->setSourceType("Parameter");
    from->setSourceID("parent");
    dc->setSource(from);
    EXPECT_TRUE(dc->isSourceParameter("parent"));
    // The source holds just the text "parent"; the parameter itself is looked up among those of
    // the shared action.
    EXPECT_EQ(dc->sourceParameter(), parent);
    // A second parameter with the ID "parent" makes the lookup ambiguous, and the result is null
    // rather than the first match.
    parameter("parent", "FreeText");
    EXPECT_FALSE(dc->sourceParameter()); // two parameters share the identifier
}

TEST_F(ActionParameterTest, Parameterized_ExactlyOneRulesForSources)
{
    Ref<ZLActionParameter> city = parameter("city", "FreeText", "Haifa", {}, 1);
    parameter("login", "Login", {}, {}, 2);
    Ref<ZLActionParameterizedParameter> list = parameter<ZLActionParameterizedParameter>("pl", "ParameterizedList", {}, {}, 3, 3);
    source(list.get(), "Parameter", "city", "City");
    source(list.get(), "Parameter", "login", "User");
    EXPECT_TRUE(list->isSourceParameter("city"));
    EXPECT_EQ(list->sourceParameterWithID("city"), city);
    // Being named as a source and being found as one are separate questions: a Login parameter is
    // named here, but the lookup returns visible parameters only.
    EXPECT_TRUE(list->isSourceParameter("login"));
    EXPECT_FALSE(list->sourceParameterWithID("login")); // automatic parameters are not visible
    ASSERT_EQ(list->sourceVisibleParametersArray().size(), 1);

    // The new source counts as a duplicate although its type is "Column": the ID alone is
    // compared. With two sources naming "city", the parameter no longer counts as a source, and
    // the visible list becomes empty.
    source(list.get(), "Column", "city", "Again");
    EXPECT_FALSE(list->isSourceParameter("city")); // two sources name it
    EXPECT_FALSE(list->sourceParameterWithID("city"));
    EXPECT_TRUE(list->sourceVisibleParametersArray().isEmpty());
}

TEST_F(ActionParameterTest, Parameterized_SourceValuesFromTheRowTheParametersAndTheSearch)
{
    Ref<ZLTemplate> shownIn = main()->insert<ZLTemplate>();
    shownIn->setDataItemID("DI_T");
    // The template ties the action to the data item DI_T, the one that owns the row used below.
    action->setTemplate_(shownIn);
    Ref<ZLDataItem> item = dataItem("DI_T");
    Ref<ZLDIRow> full = row(item.get(), 7, {{"C1", "Oslo"}, {"C2", ""}});
    Ref<ZLActionParameter> city = parameter("city", "FreeText", "Bergen", {}, 1);
    Ref<ZLActionParameterizedParameter> list = parameter<ZLActionParameterizedParameter>("pl", "ParameterizedList", {}, {}, 2, 3);
    source(list.get(), "Column", "C1", "FromRow");
    source(list.get(), "Column", "C2", "EmptyCell");
    source(list.get(), "Parameter", "city", "City");
    source(list.get(), "MobileDateTime", "", "When");
    Ref<ZLSearchSource> search = main()->insert<ZLSearchSource>();
    search->setParameterName("Search");
    list->setSearchSource(search);

    // Indexes the entries by parameter name and joins ID and label as "ID|label", so the checks do
    // not depend on the order of the sources. A missing entry reads as "" and an entry with empty
    // values as "|", which keeps the two apart. Names must be distinct, or a later entry would
    // replace an earlier one.
    auto byName = [](const QVariantList &values) {
        QMap<QString, QString> result;
        for (const QVariant &v : values)
            result[v.toMap().value("ParameterName").toString()] =
                v.toMap().value("ValueID").toString() + '|' + v.toMap().value("ValueLabel").toString();
        return result;
    };
    const QVariantList values = list->sourceParametersValuesArrayforDIRow(full);
    // Four sources and the search source make five entries; the search entry comes last, even with
    // no value to report.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values.last().toMap(), QVariantMap({{"ParameterName", "Search"}, {"ValueID", ""}, {"ValueLabel", ""}}));
    QMap<QString, QString> got = byName(values);
    EXPECT_EQ(got.value("FromRow"), "Oslo|Oslo");
    EXPECT_EQ(got.value("EmptyCell"), "|");
    EXPECT_EQ(got.value("City"), "Bergen|Bergen");
    // The current time cannot be predicted, so only the length is checked: 20 characters for each
    // date and time plus the separator, 41 in all.
    EXPECT_EQ(got.value("When").size(), QStringLiteral("Jan-05-2017 14:30:00|Jan-05-2017 14:30:00").size());

    // Without a row, a column source still reports its entry, with empty values.
    got = byName(list->sourceParametersValuesArrayforDIRow(nullptr));
    EXPECT_EQ(got.value("FromRow"), "|");
    // Parameter values are read at each call, so the cleared text shows at once.
    city->setSelectedValue("");
    EXPECT_EQ(byName(list->sourceParametersValuesArrayforDIRow(full)).value("City"), "|");
}

TEST_F(ActionParameterTest, Parameterized_NoTriggerWhenTheSourcesNameOnlyAutomaticParameters)
{
    parameter("where", "GPSLocation", {}, {}, 1);
    parameter("text", "FreeText", {}, {}, 2);
    Ref<ZLActionParameterizedParameter> list = parameter<ZLActionParameterizedParameter>("pl", "ParameterizedList", {}, {}, 3, 3);
    Ref<ZLActionParameterizedSource> named = source(list.get(), "Parameter", "where", "Where");
    source(list.get(), "Column", "C1", "FromRow");
    // The only parameter named is an automatic one, and the column source does not change the
    // answer.
    EXPECT_TRUE(list->hasNoneTrigerSourceInSources());
    // Pointing the same source at a visible parameter is enough to turn the result around.
    named->setSourceID("text");
    EXPECT_FALSE(list->hasNoneTrigerSourceInSources());
}

TEST_F(ActionParameterTest, Table_WipeSavesAndDefineParametersCountForDataItemNeeds)
{
    Ref<ZLActionTableParameter> table = parameter<ZLActionTableParameter>("T", "Table", "x");
    EXPECT_FALSE(action->isActionNeedDI());
    Ref<ZLActionParameter> define = main()->insert<ZLActionParameter>();
    define->setParameterID("D");
    define->setType("DataItemSimpleList");
    // The define parameter belongs to the table and has no action of its own, so the action can
    // learn of its need for a data item only by looking inside its table.
    define->setActionTableParameter(table.get());
    EXPECT_TRUE(action->isActionNeedDI());
    EXPECT_EQ(table->defineParameterWithID("D"), define);
    EXPECT_EQ(table->itemDefineParametersArray().size(), 1);

    Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    item->setActionTableParameter(table.get());
    // A table counts its items; its selected value "x" plays no part.
    EXPECT_EQ(table->parameterValuesCount(), 1u);
    table->wipeItems();
    EXPECT_TRUE(table->selectedItemsArray().isEmpty());
    // Nothing has been saved explicitly in this test, so a context without changes shows that the
    // wipe itself saved, along with the earlier inserts.
    EXPECT_FALSE(main()->hasChanges());
    // Wiping a table that is already empty must leave nothing pending either.
    table->wipeItems();
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(ActionParameterTest, VisibleParametersDictRepresentation_OnePerVisibleParameter)
{
    // The bracketed name hides this parameter although its type is FreeText. It is set afterwards
    // because the helper would name it "Name login".
    parameter("login", "FreeText", {}, {}, 0)->setName("[Login]");
    parameter("gps", "GPSLocation", {}, {}, 1);
    // Inserted before "a" but with the higher ordinal, so the expected order can come only from
    // the ordinals.
    parameter("b", "FreeText", "two", {}, 3);
    parameter("a", "FreeText", {}, {}, 2);
    const QVariantList shownValues = action->visibleParametersDictRepresentation();
    ASSERT_EQ(shownValues.size(), 2);
    EXPECT_EQ(shownValues.at(0).toMap(), QVariantMap({{"ParameterName", "Name a"}, {"ParameterValue", ""}}));
    EXPECT_EQ(shownValues.at(1).toMap(), QVariantMap({{"ParameterName", "Name b"}, {"ParameterValue", "two"}}));
    // The hidden parameters are left out of the dictionaries but stay in the full list, where the
    // GPS one still makes the action need a location.
    EXPECT_EQ(action->fullParametersArray().size(), 4);
    EXPECT_TRUE(action->needsGPS());
}

} // namespace
} // namespace dataitems

// The list values of stored parameters (simple-list rows, allowed members, dynamic-collection
// rows) and of list-data replies, with the replies' malformed rows.

#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/ParameterListValues.h"

#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace formtest {
namespace {

using Values = QList<ParameterListValue>;

class StoredListValues : public FormModelTest
{
protected:
    // Row i takes the ID at position i, so rowIDs needs at least as many entries as rows. The rows
    // are added in the order given, which lets a test hand over IDs out of order and see them
    // sorted.
    static Ref<ZLDataItemSL> simpleItem(const QList<QList<QPair<QString, QString>>> &rows, const QList<qint64> &rowIDs)
    {
        Ref<ZLDataItemSL> item = main()->insert<ZLDataItemSL>();
        for (qsizetype i = 0; i < rows.size(); ++i)
            row<ZLDIRowSL>(*item, rowIDs.at(i), rows.at(i));
        return item;
    }
};

// C1 gives the ID, C2 the name and C3 the default flag. The row IDs serve for sorting and do not
// become indexes: 20, 10, 30 come out as a, b and the row without an ID, at 0, 1 and 2. A stored
// C3 counts as default for the text 1, but not for 2 or 1.0, whereas a reply's row takes 2 as
// well.
TEST_F(StoredListValues, SimpleList_RowsByRowID_PositionsAsIndexes_DefaultOnlyForExactlyOne)
{
    const QString c1 = QStringLiteral("C1"), c2 = QStringLiteral("C2"), c3 = QStringLiteral("C3");
    Ref<ZLReportSimleListParameter> parameter = main()->insert<ZLReportSimleListParameter>();
    parameter->setDataItem(simpleItem({{{c1, QStringLiteral("b")}, {c2, QStringLiteral("Bee")}, {c3, QStringLiteral("2")}},
                                       {{c1, QStringLiteral("a")}, {c2, QStringLiteral("Ay")}, {c3, QStringLiteral("1")}},
                                       {{c2, QStringLiteral("No ID")}, {c3, QStringLiteral("1.0")}}},
                                      {20, 10, 30}));
    // QString treats a null and an empty text as equal, so this comparison cannot tell them apart
    // and the null check further down is needed as well.
    EXPECT_EQ(ParameterListValues::listValues(*parameter),
              (Values{{0, QStringLiteral("a"), QStringLiteral("Ay"), true},
                      {1, QStringLiteral("b"), QStringLiteral("Bee"), false},
                      {2, QStringLiteral(""), QStringLiteral("No ID"), false}}));
    // The texts are never null.
    EXPECT_FALSE(ParameterListValues::listValues(*parameter).at(2).itemID.isNull());
}

// Two ways to an empty list: a parameter that has no data item, and an item holding a row of the
// wrong class.
TEST_F(StoredListValues, SimpleList_WithoutItem_OrWithARowOfAnotherKind_GivesNothing)
{
    Ref<ZLActionSimpleListParameter> bare = main()->insert<ZLActionSimpleListParameter>();
    EXPECT_TRUE(ParameterListValues::listValues(*bare).isEmpty());

    Ref<ZLReportSimleListParameter> mixed = main()->insert<ZLReportSimleListParameter>();
    Ref<ZLDataItemSL> item = simpleItem({{{QStringLiteral("C1"), QStringLiteral("a")}}}, {1});
    // The first row is a good one, yet the result is empty: a single row of another class voids
    // the whole list instead of being skipped.
    row<ZLDIRowDC>(*item, 2, {{QStringLiteral("C1"), QStringLiteral("P")}});
    mixed->setDataItem(item);
    EXPECT_TRUE(ParameterListValues::listValues(*mixed).isEmpty());
}

// Members are sorted by their ID compared as text, so 10 comes before 2. Compared as numbers the
// order would be 1, 2, 10. The index is again the position after sorting.
TEST_F(StoredListValues, List_MembersByIDAsText)
{
    Ref<ZLReportListParameter> parameter = main()->insert<ZLReportListParameter>();
    for (const auto &[id, isDefault] : QList<QPair<QString, bool>>{{QStringLiteral("10"), false}, {QStringLiteral("2"), true},
                                                                    {QStringLiteral("1"), false}}) {
        Ref<ZLReportAllowedMember> member = main()->insert<ZLReportAllowedMember>();
        member->setMemberID(id);
        member->setValue(QStringLiteral("Value ") + id);
        member->setIsDefault(isDefault);
        parameter->addAllowedMembersObject(member.get());
    }
    EXPECT_EQ(ParameterListValues::listValues(*parameter),
              (Values{{0, QStringLiteral("1"), QStringLiteral("Value 1"), false},
                      {1, QStringLiteral("10"), QStringLiteral("Value 10"), false},
                      {2, QStringLiteral("2"), QStringLiteral("Value 2"), true}}));

    // A member with neither ID nor value still takes its place in the list, with empty texts. This
    // differs from a reply, where a row without C1 is left out.
    Ref<ZLActionListParameter> action = main()->insert<ZLActionListParameter>();
    Ref<ZLActionAllowedMember> member = main()->insert<ZLActionAllowedMember>();
    action->addAllowedMembersObject(member.get());
    EXPECT_EQ(ParameterListValues::listValues(*action), (Values{{0, QStringLiteral(""), QStringLiteral(""), false}}));
}

// Each of the two functions has its own kinds of parameter. For another kind, or for a dynamic
// collection without a data item, the answer is an empty list and not a failure.
TEST_F(StoredListValues, OtherKinds_GiveEmptyLists)
{
    EXPECT_TRUE(ParameterListValues::listValues(*main()->insert<ZLReportColorParameter>()).isEmpty());
    EXPECT_TRUE(ParameterListValues::listValues(*main()->insert<ZLReportParameterizedParameter>()).isEmpty());
    EXPECT_TRUE(ParameterListValues::listValues(*main()->insert<ZLReportDynamicCollectionParameter>()).isEmpty());
    EXPECT_TRUE(ParameterListValues::listValues(*main()->insert<ZLReportParameter>()).isEmpty());
    EXPECT_TRUE(ParameterListValues::sourcelistValues(*main()->insert<ZLReportListParameter>()).isEmpty());
    EXPECT_TRUE(ParameterListValues::sourcelistValues(*main()->insert<ZLReportDynamicCollectionParameter>()).isEmpty());
}

// C1 and C2 are the parent's ID and name, C3 and C4 the item's, and C5 is the default flag. South
// has no C2, and its parent name stays empty instead of falling back to the ID. Its C5 of 2 does
// not make it a default, the same rule as for simple lists.
TEST_F(StoredListValues, DynamicCollection_TwoLevelRows_MissingTextsEmpty)
{
    Ref<ZLReportDynamicCollectionParameter> parameter = main()->insert<ZLReportDynamicCollectionParameter>();
    Ref<ZLDataItemDC> item = main()->insert<ZLDataItemDC>();
    const QString c1 = QStringLiteral("C1"), c2 = QStringLiteral("C2"), c3 = QStringLiteral("C3"), c4 = QStringLiteral("C4"),
                  c5 = QStringLiteral("C5");
    // Row 2 is added before row 1, so North coming first in the result shows that the row ID
    // decides and not the order of insertion.
    row<ZLDIRowDC>(*item, 2, {{c1, QStringLiteral("South")}, {c3, QStringLiteral("PORT")}, {c4, QStringLiteral("Port")}, {c5, QStringLiteral("2")}});
    row<ZLDIRowDC>(*item, 1, {{c1, QStringLiteral("North")}, {c2, QStringLiteral("North region")}, {c3, QStringLiteral("HARBOUR")},
                              {c4, QStringLiteral("Harbour")}, {c5, QStringLiteral("1")}});
    parameter->setDataItem(item);
    const QList<SourceListValue> values = ParameterListValues::sourcelistValues(*parameter);
    EXPECT_EQ(values, (QList<SourceListValue>{
                          {0, QStringLiteral("North"), QStringLiteral("North region"), QStringLiteral("HARBOUR"), QStringLiteral("Harbour"), true},
                          {1, QStringLiteral("South"), QStringLiteral(""), QStringLiteral("PORT"), QStringLiteral("Port"), false}}));
    EXPECT_FALSE(values.at(1).ParentItemName.isNull());
    // The rows of a dynamic collection are reported by sourcelistValues alone. Asking for plain
    // list values of the same parameter gives nothing, even though it has rows.
    EXPECT_TRUE(ParameterListValues::listValues(*parameter).isEmpty());
}

// Stored lists read back from the store file, as the form opens after an import: the values are
// those stored, and what the context changed and has not saved shows in them.
TEST_F(StoredListValues, ListsReadFromTheStore_ShowWhatIsStoredAndUnsavedChanges)
{
    const QString c1 = QStringLiteral("C1"), c2 = QStringLiteral("C2"), c3 = QStringLiteral("C3"), c4 = QStringLiteral("C4"),
                  c5 = QStringLiteral("C5");
    Ref<ZLReportSimleListParameter> simple = main()->insert<ZLReportSimleListParameter>();
    simple->setParameterID(QStringLiteral("S"));
    simple->setDataItem(simpleItem({{{c1, QStringLiteral("b")}, {c2, QStringLiteral("Bee")}, {c3, QStringLiteral("0")}},
                                    {{c1, QStringLiteral("a")}, {c2, QStringLiteral("Ay")}, {c3, QStringLiteral("1")}}},
                                   {20, 10}));
    Ref<ZLReportDynamicCollectionParameter> collection = main()->insert<ZLReportDynamicCollectionParameter>();
    collection->setParameterID(QStringLiteral("D"));
    Ref<ZLDataItemDC> item = main()->insert<ZLDataItemDC>();
    row<ZLDIRowDC>(*item, 1, {{c1, QStringLiteral("North")}, {c2, QStringLiteral("North region")}, {c3, QStringLiteral("HARBOUR")},
                              {c4, QStringLiteral("Harbour")}, {c5, QStringLiteral("1")}});
    collection->setDataItem(item);
    // Saved before the cases run, because each of them resets the context, and objects that were
    // never saved would be lost with it.
    save();

    // Fetched anew on each use, since references taken before a reset no longer belong to the
    // context's current objects. The fetch asks for the base class, so the functions under test
    // have to find out the kind themselves. A lambda that returns a value cannot use ASSERT, hence
    // the EXPECT.
    const auto stored = [](const QString &parameterID) {
        const auto parameter = main()->fetchOne<ZLParameter>(platform::store::Key(ZLParameter::Keys::parameterID) == parameterID);
        EXPECT_TRUE(parameter);
        return parameter;
    };
    const auto simpleValues = [&] { return ParameterListValues::listValues(*stored(QStringLiteral("S"))); };
    const auto collectionValues = [&] { return ParameterListValues::sourcelistValues(*stored(QStringLiteral("D"))); };
    const Values saved{{0, QStringLiteral("a"), QStringLiteral("Ay"), true}, {1, QStringLiteral("b"), QStringLiteral("Bee"), false}};
    const QList<SourceListValue> savedCollection{
        {0, QStringLiteral("North"), QStringLiteral("North region"), QStringLiteral("HARBOUR"), QStringLiteral("Harbour"), true}};

    // Each case makes one unsaved change and states both lists after it, so a change to one
    // parameter is also shown to leave the other's values alone. The first case changes nothing
    // and checks the plain reading from the store.
    const struct
    {
        const char *what;
        std::function<void()> change;
        Values simple;
        QList<SourceListValue> collection;
    } cases[] = {
        {"nothing", [] {}, saved, savedCollection},
        {"a cell's value",
         [&] {
             // The first of the sorted rows is the one with ID 10, so the change is expected on
             // value a, although b was inserted before it.
             const auto rows = ref_cast<ZLDataItemSL>(ref_cast<ZLReportSimleListParameter>(stored(QStringLiteral("S")))->dataItem());
             rows->rowsArray().first()->DIcellForDIcolumnID(c2)->setValue(QStringLiteral("Changed"));
         },
         {{0, QStringLiteral("a"), QStringLiteral("Changed"), true}, saved.at(1)}, savedCollection},
        {"a row inserted",
         [&] {
             const auto parameter = ref_cast<ZLReportDynamicCollectionParameter>(stored(QStringLiteral("D")));
             // The new row has no C4 and no C5, which gives an empty name and no default. With row
             // ID 2 it sorts after the stored row and gets index 1.
             row<ZLDIRowDC>(*parameter->dataItem(), 2, {{c1, QStringLiteral("South")}, {c3, QStringLiteral("PORT")}});
         },
         saved,
         {savedCollection.at(0), {1, QStringLiteral("South"), QStringLiteral(""), QStringLiteral("PORT"), QStringLiteral(""), false}}},
        {"a row deleted",
         [&] {
             const auto parameter = ref_cast<ZLReportSimleListParameter>(stored(QStringLiteral("S")));
             // With row 10 gone, b moves up from index 1 to 0, as indexes are counted over the
             // rows that remain.
             main()->deleteObject(parameter->dataItem()->rowsArray().first().get());
             // Has the context work through the deletion before the lists are read, since no save
             // follows that would do it.
             main()->processPendingChanges();
         },
         {{0, QStringLiteral("b"), QStringLiteral("Bee"), false}}, savedCollection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main()->reset(); // the rows are read from the store file
        c.change();
        EXPECT_EQ(simpleValues(), c.simple);
        EXPECT_EQ(collectionValues(), c.collection);
        // Drops the change, which no case has saved, so that the next one starts from the stored
        // lists again.
        main()->rollback();
    }
}

// ---- Replies ----

std::optional<Values> parsed(const QByteArray &json)
{
    // A typing mistake in a test's JSON would give an empty object and look just like a reply
    // without rows, so the parse error is checked separately.
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    // The callback has to come exactly once and before the parser returns, for unusable replies
    // too. Those pass no list, which leaves the result without a value.
    int calls = 0;
    std::optional<Values> result;
    ParameterListValues::parseListValuesFromDataItem(object, [&](const std::optional<Values> &values) {
        ++calls;
        result = values;
    });
    EXPECT_EQ(calls, 1) << json.toStdString();
    return result;
}

// No value means that the reply could not be used, while an empty list means that it held no rows.
// One entry that is not an object spoils the whole reply, even after a good row, whereas a row
// object that lacks C1 is merely skipped. The key is matched by case, so rows is not Rows.
TEST(ReplyListValues, NoUsableRows_GivesNothing_AnEmptyArrayAnEmptyList)
{
    for (const char *json : {R"({})", R"({"Rows": null})", R"({"Rows": {"C1": "a"}})", R"({"Rows": "a"})", R"({"Rows": [1, 2]})",
                             R"({"Rows": [{"C1": "a"}, "b"]})", R"({"Rows": [{"C1": "a"}, null]})", R"({"rows": [{"C1": "a"}]})"})
        EXPECT_FALSE(parsed(json)) << json;
    const std::optional<Values> empty = parsed(R"({"Rows": []})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

// One row of a reply and what should become of it. The name also becomes part of the test's name
// in GoogleTest, so it must be unique and made of letters, digits and underscores.
struct RowCase
{
    const char *name;
    // The text of a JSON object, pasted as it is into the array of rows, so it has to be valid
    // JSON by itself.
    const char *row;
    // The one value expected, or none when the row is left out.
    std::optional<ParameterListValue> expected;
};

// Test lines name a case by its name.
void PrintTo(const RowCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ReplyRow : public ::testing::TestWithParam<RowCase>
{
};

// The three leading rows have no ID and must all survive. What is left after them then belongs to
// the row under test: one value when it is read, nothing when it is left out.
TEST_P(ReplyRow, IsReadOrLeftOut)
{
    // The row stands at position 3, after three rows of its own.
    const QByteArray json = QByteArray(R"({"Rows": [{"C1": "p0"}, {"C1": "p1"}, {"C1": "p2"}, )") + GetParam().row + "]}";
    const std::optional<Values> values = parsed(json);
    ASSERT_TRUE(values);
    // mid() past the end gives an empty list, so without this check the loss of a leading row
    // could pass for the case's row being left out.
    ASSERT_GE(values->size(), 3);
    const Values tail = values->mid(3);
    if (GetParam().expected)
        EXPECT_EQ(tail, Values{*GetParam().expected});
    else
        EXPECT_TRUE(tail.isEmpty());
}

// The flag follows the reply's C3, which must be text holding a whole number other than zero, with
// a sign allowed: 2, -1 and +1 set it, while -000, 1.0, a number with blanks around it and one too
// large to hold do not. A JSON number 1 or a JSON true does not set it either.
ParameterListValue v(qint64 index, const char *id, const char *name, bool isDefault)
{
    return {index, QString::fromUtf8(id), QString::fromUtf8(name), isDefault};
}

// The index is the row's ID when that is a JSON number, whole and within qint64, and otherwise the
// position, here 3. So 7.0 gives 7, but 7.5, the text 7 and 9223372036854775808, one above the
// largest qint64, give 3. The name is C2 when that is text, even empty text, and otherwise the ID.
// C1 has to be text that is not empty, or the row is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyRow,
    ::testing::Values(
        RowCase{"Plain", R"({"ID": 9, "C1": "c", "C2": "See", "C3": "1"})", v(9, "c", "See", true)},
        RowCase{"NoID_Position", R"({"C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDText", R"({"ID": "7", "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDFraction", R"({"ID": 7.5, "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDWholeDouble", R"({"ID": 7.0, "C1": "c"})", v(7, "c", "c", false)},
        RowCase{"IDNegative", R"({"ID": -4, "C1": "c"})", v(-4, "c", "c", false)},
        RowCase{"IDHuge", R"({"ID": 1e300, "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDTwoToThe63", R"({"ID": 9223372036854775808, "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDBoolean", R"({"ID": true, "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"IDNull", R"({"ID": null, "C1": "c"})", v(3, "c", "c", false)},
        RowCase{"C1Missing", R"({"ID": 1, "C2": "Name"})", std::nullopt},
        RowCase{"C1Empty", R"({"ID": 1, "C1": ""})", std::nullopt},
        RowCase{"C1Number", R"({"ID": 1, "C1": 5})", std::nullopt},
        RowCase{"C1Null", R"({"ID": 1, "C1": null})", std::nullopt},
        RowCase{"C2Empty_StaysEmpty", R"({"C1": "c", "C2": ""})", v(3, "c", "", false)},
        RowCase{"C2Number_TheID", R"({"C1": "c", "C2": 12})", v(3, "c", "c", false)},
        RowCase{"C2Null_TheID", R"({"C1": "c", "C2": null})", v(3, "c", "c", false)},
        RowCase{"C3Two", R"({"C1": "c", "C3": "2"})", v(3, "c", "c", true)},
        RowCase{"C3MinusOne", R"({"C1": "c", "C3": "-1"})", v(3, "c", "c", true)},
        RowCase{"C3PlusOne", R"({"C1": "c", "C3": "+1"})", v(3, "c", "c", true)},
        RowCase{"C3Zero", R"({"C1": "c", "C3": "0"})", v(3, "c", "c", false)},
        RowCase{"C3MinusZero", R"({"C1": "c", "C3": "-000"})", v(3, "c", "c", false)},
        RowCase{"C3Yes", R"({"C1": "c", "C3": "yes"})", v(3, "c", "c", false)},
        RowCase{"C3OnePointZero", R"({"C1": "c", "C3": "1.0"})", v(3, "c", "c", false)},
        RowCase{"C3LeadingBlank", R"({"C1": "c", "C3": " 1"})", v(3, "c", "c", false)},
        RowCase{"C3TrailingBlank", R"({"C1": "c", "C3": "1 "})", v(3, "c", "c", false)},
        RowCase{"C3Empty", R"({"C1": "c", "C3": ""})", v(3, "c", "c", false)},
        RowCase{"C3Sign", R"({"C1": "c", "C3": "-"})", v(3, "c", "c", false)},
        RowCase{"C3OutOfRange", R"({"C1": "c", "C3": "99999999999999999999"})", v(3, "c", "c", false)},
        RowCase{"C3Number", R"({"C1": "c", "C3": 1})", v(3, "c", "c", false)},
        RowCase{"C3Boolean", R"({"C1": "c", "C3": true})", v(3, "c", "c", false)},
        RowCase{"OtherKeysIgnored", R"({"C1": "c", "C4": "x", "Extra": [1]})", v(3, "c", "c", false)}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// Positions are counted over the rows as sent, so the second a gets 3 and not 2, although the row
// with an empty C1 was dropped. The list keeps the reply's order and is not sorted by index, as 9
// stands before 3, and equal IDs are not merged.
TEST(ReplyListValues, SkippedRowsStillCount_OrderAndDuplicatesKept)
{
    const std::optional<Values> values = parsed(R"({"Rows": [{"C1": "a"}, {"C1": ""}, {"C1": "c", "ID": 9}, {"C1": "a"}, {"C1": "d"}]})");
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (Values{v(0, "a", "a", false), v(9, "c", "c", false), v(3, "a", "a", false), v(4, "d", "d", false)}));
}

} // namespace
} // namespace formtest

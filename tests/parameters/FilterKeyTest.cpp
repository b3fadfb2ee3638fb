// The slicer key: what its constructor keeps and replaces, copies, identity in maps, and its
// diagnostic text.

#include "Model/FilterKey.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// One construction and what must come back from it. The expected type and slicer ID have fields of
// their own because the constructor may replace both; the other values must come back as given.
struct KeyCase
{
    const char *name;
    QString filterName, filterID, dataType;
    bool single;
    QString slicerID;
    QString expectedDataType, expectedSlicerID;
};

// Test lines name a case by its name.
void PrintTo(const KeyCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class FilterKeyConstruction : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(FilterKeyConstruction, KeepsItsValuesAndAReportSlicerSortsAsText_AlsoOnCopy)
{
    const KeyCase &c = GetParam();
    const FilterKeyRef key = FilterKey::initWithName(c.filterName, c.filterID, c.dataType, c.single, c.slicerID);
    // The copy goes through the same checks as the key itself, so a copy that lost the replaced
    // type or turned a null text into an empty one would fail here.
    for (const FilterKeyRef &k : {key, key->copy()}) {
        EXPECT_EQ(k->filterName(), c.filterName);
        // QString treats a null and an empty text as equal, so the comparison above can't tell
        // them apart; the null state is checked separately.
        EXPECT_EQ(k->filterName().isNull(), c.filterName.isNull());
        EXPECT_EQ(k->filterID(), c.filterID);
        EXPECT_EQ(k->dataType(), c.expectedDataType);
        EXPECT_EQ(k->dataType().isNull(), c.expectedDataType.isNull());
        EXPECT_EQ(k->isSingleSelect(), c.single);
        EXPECT_EQ(k->slicerID(), c.expectedSlicerID);
        EXPECT_FALSE(k->slicerID().isNull()) << "a missing slicer ID is taken as empty text";
    }
}

// The slicer ID decides the type: "System.Int32" with slicer "S1" becomes "system.string", while
// "System.Decimal" with an empty slicer ID stays as it is. A null slicer ID counts as empty, so
// "System.DateTime" is kept too.
INSTANTIATE_TEST_SUITE_P(
    Keys, FilterKeyConstruction,
    ::testing::Values(
        KeyCase{"report slicer of a number column", "Year", "C3", "System.Int32", true, "S1", "system.string", "S1"},
        KeyCase{"report slicer without mapping", "Region", QString(), QString(), false, "S2", "system.string", "S2"},
        KeyCase{"column filter keeps its type", "Amount", "C4", "System.Decimal", false, "", "System.Decimal", ""},
        KeyCase{"column filter without type", "Notes", "C5", QString(), false, "", QString(), ""},
        KeyCase{"missing slicer ID", "City", "C1", "System.DateTime", false, QString(), "System.DateTime", ""},
        KeyCase{"no name, no ID", QString(), QString(), QString(), false, QString(), QString(), ""}),
    [](const ::testing::TestParamInfo<KeyCase> &info) {
        // GoogleTest accepts just letters, digits and underscores in these names: "no name, no ID"
        // becomes "no_name_no_ID".
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        return name.toStdString();
    });

TEST(FilterKeyTest, KeysCompareByIdentity_ACopyOrATwinIsAnotherEntry)
{
    const FilterKeyRef key = FilterKey::initWithName("Region", "C2", "System.String", true, "S1");
    // Built from the same five arguments as the key, so nothing but identity can tell the two
    // apart.
    const FilterKeyRef twin = FilterKey::initWithName("Region", "C2", "System.String", true, "S1");
    const FilterKeyRef copy = key->copy();
    EXPECT_NE(key, twin);
    EXPECT_NE(key, copy);
    QHash<FilterKeyRef, QStringList> dict{{key, {"North"}}};
    EXPECT_FALSE(dict.contains(twin));
    EXPECT_FALSE(dict.contains(copy));
    EXPECT_TRUE(dict.contains(key));
    // Inserting under an equal key would overwrite "North"; with identity as the key, the three
    // inserts end as three entries and the first value stays.
    dict.insert(twin, {"South"});
    dict.insert(copy, {"East"});
    EXPECT_EQ(dict.size(), 3);
    EXPECT_EQ(dict.value(key), QStringList{"North"});
}

TEST(FilterKeyTest, Description_FourLabelledLinesWithoutTheSlicerID)
{
    const FilterKeyRef key = FilterKey::initWithName("Priority", "C7", "System.Int32", true, "SLICER_PRIORITY");
    const QString text = key->description();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], "name: Priority");
    EXPECT_EQ(lines[1], "id: C7");
    // The type went in as "System.Int32"; the slicer ID made it text, and the description shows
    // the kept type, not the given one.
    EXPECT_EQ(lines[2], "dataType: system.string");
    // Just the label is checked, which leaves open how the flag is written.
    EXPECT_TRUE(lines[3].startsWith("isSingle: "));
    EXPECT_FALSE(text.contains("SLICER_PRIORITY"));
}

} // namespace

/*
 * Drives ZLParametersHelper with parameters built through the shared fixture and checks the value
 * lists, positions and texts it gives back. A typical test makes a parameter, changes its
 * selection through the helper by position, then reads the result both from the helper and from
 * the parameter's own selectedValue, so the two views must agree. Behaviour common to the list
 * kinds runs as one parameterized suite over both families; cases tied to a particular kind or
 * input use a plain fixture. Positions count from zero in the order in which the helper lists the
 * values.
 */
#include "tests/parameters/ParameterRowsTestSupport.h"

#include "Model/CoreData/ZLParameter.h"

namespace paramtest {
namespace {

using H = ZLParametersHelper;
using Positions = ZLParametersHelper::Positions;

// One run of the parameterized suite. Both fields go to make, so a test body never names a
// concrete parameter class.
struct ListCase
{
    Family family;
    Kind kind;
};

// Test lines name a case by its family and kind.
void PrintTo(const ListCase &value, std::ostream *os)
{
    *os << nameOf(value.family) << ' ' << nameOf(value.kind);
}

// Joins the two names without the space PrintTo uses, because googletest accepts only letters,
// digits and underscores in a test name. Each pair must also give a different name within the
// suite.
std::string caseName(const ::testing::TestParamInfo<ListCase> &info)
{
    return std::string(nameOf(info.param.family)) + nameOf(info.param.kind);
}

// Every list kind of both families answers the same through the helper.
class ListKindTest : public ParameterStoreTest, public ::testing::WithParamInterface<ListCase>
{
protected:
    // Makes the parameter for the current case, with the values A, B and C that the tests below
    // rely on. Multi-select is set explicitly each time because adding a position replaces the
    // choice in one mode and extends it in the other.
    Ref<ZLParameter> list(bool multi = false)
    {
        Ref<ZLParameter> p = make(GetParam().family, GetParam().kind);
        p->setIsMultiSelect(multi);
        return p;
    }
};

TEST_P(ListKindTest, ValuesInListOrder_CountAndPositions)
{
    Ref<ZLParameter> p = list();
    EXPECT_EQ(H::stringsArrayOfAllValuesOfParameter(p), QStringList({"A", "B", "C"}));
    EXPECT_EQ(H::allValuesStringForParameter(p), QStringList({"A", "B", "C"}));
    EXPECT_EQ(H::allValuesCountForParameter(p), 3u);
    // A newly made parameter has values but no choice, so later tests can start adding without
    // clearing first.
    EXPECT_TRUE(H::indexesArrayOfSelectedValuesOfParameter(p).isEmpty());
}

TEST_P(ListKindTest, SingleSelect_AddReplaces_RemoveLeavesNothing)
{
    Ref<ZLParameter> p = list(false);
    H::addSelectedIndex(0, p);
    EXPECT_EQ(p->selectedValue(), "A");
    // With position 0 already chosen, adding 2 must drop it: the selection becomes {2}, not {0,
    // 2}, and the text goes from A to C.
    H::addSelectedIndex(2, p);
    EXPECT_EQ(H::selectedValuesArrayForParameter(p), Positions({2}));
    EXPECT_EQ(p->selectedValue(), "C");
    // Removing one that is not chosen changes nothing.
    H::removeSelectedIndex(1, p);
    EXPECT_EQ(p->selectedValue(), "C");
    H::removeSelectedIndex(2, p);
    EXPECT_TRUE(H::selectedValuesArrayForParameter(p).isEmpty());
    EXPECT_EQ(p->selectedValue(), "");
}

TEST_P(ListKindTest, MultiSelect_TextFollowsListOrderNotTapOrder)
{
    Ref<ZLParameter> p = list(true);
    // C is added before A on purpose. Text built in the order of the calls would read "C,A"; list
    // order gives "A,C" and positions {0, 2}.
    H::addSelectedIndex(2, p);
    H::addSelectedIndex(0, p);
    EXPECT_EQ(p->selectedValue(), "A,C");
    EXPECT_EQ(H::selectedValuesArrayForParameter(p), Positions({0, 2}));
    // Adding a chosen one again changes nothing, the value included.
    p->setSelectedValue(QStringLiteral("kept"));
    // The text was overwritten by hand just before, while C stayed chosen. If this repeated add
    // rebuilt the text, "kept" would turn into "A,C".
    H::addSelectedIndex(2, p);
    EXPECT_EQ(p->selectedValue(), "kept");
    // This is a real change, so the text is rebuilt from what is still chosen. Only A is left, and
    // the handwritten "kept" is lost.
    H::removeSelectedIndex(2, p);
    EXPECT_EQ(p->selectedValue(), "A");
}

TEST_P(ListKindTest, FillReplacesSelection_EmptyFillClearsValue_TwiceGivenOnce)
{
    Ref<ZLParameter> p = list(true);
    // Position 1 is given twice but stored once: the text is "B,C" rather than "B,B,C", and the
    // count is 2.
    H::fillValuesForParameter(p, {1, 1, 2});
    EXPECT_EQ(p->selectedValue(), "B,C");
    EXPECT_EQ(p->parameterValuesCount(), 2u);
    // Even in multi-select mode a fill starts afresh. Adding to the earlier choice would give
    // "A,B,C" here.
    H::fillValuesForParameter(p, {0});
    EXPECT_EQ(p->selectedValue(), "A");
    H::fillValuesForParameter(p, {});
    EXPECT_EQ(p->selectedValue(), "");
    EXPECT_TRUE(H::indexesArrayOfSelectedValuesOfParameter(p).isEmpty());
}

// Positions taken before the list was reloaded may lie outside it: skipped, never read past the
// end of the list.
TEST_P(ListKindTest, PositionsOutsideTheList_AreSkipped)
{
    Ref<ZLParameter> p = list(true);
    // Three values make 0 to 2 the valid range, so 3 is the first position past the end. Of the
    // five given, only 1 survives, and the bad ones around it do not stop it from being applied.
    H::fillValuesForParameter(p, {-1, 1, 3, 1000000, std::numeric_limits<qint64>::max()});
    EXPECT_EQ(p->selectedValue(), "B");
    // The last value, 1 shifted left by 32, has all its low 32 bits zero. Cut down to a 32-bit
    // index it would become 0 and wrongly add A, so positions must keep their full width until the
    // range check.
    for (const qint64 outside : {qint64(-1), qint64(3), qint64(1) << 32}) {
        H::addSelectedIndex(outside, p);
        H::removeSelectedIndex(outside, p);
        EXPECT_EQ(p->selectedValue(), "B") << outside;
        EXPECT_EQ(H::selectedValuesArrayForParameter(p), Positions({1})) << outside;
    }
}

// The one-reading form a row uses answers what the two reads answer.
TEST_P(ListKindTest, ValuesAndSelection_AsTheTwoReads)
{
    Ref<ZLParameter> p = list(true);
    // Covers no choice, two positions given out of order, and a single one. {1} must stay last,
    // because the check after the loop reads the selection it leaves behind.
    for (const Positions &chosen : {Positions{}, Positions{2, 0}, Positions{1}}) {
        H::fillValuesForParameter(p, chosen);
        const H::ValuesAndSelection both = H::valuesAndSelectionForParameter(p);
        EXPECT_EQ(both.values, H::allValuesStringForParameter(p));
        EXPECT_EQ(both.selected, H::selectedValuesArrayForParameter(p));
    }
    // Compares with a fixed answer as well, since the loop alone would pass if both ways of
    // reading were wrong in the same way.
    EXPECT_EQ(H::valuesAndSelectionForParameter(p).selected, Positions({1}));
}

// The same five kinds for each family, ten cases in all. FreeText and Table are left out because
// they have no values to choose from; HelperTest covers them.
INSTANTIATE_TEST_SUITE_P(Kinds, ListKindTest,
                         ::testing::Values(ListCase{Family::Report, Kind::List}, ListCase{Family::Report, Kind::SimpleList},
                                           ListCase{Family::Report, Kind::ColorList}, ListCase{Family::Report, Kind::Collection},
                                           ListCase{Family::Report, Kind::Parameterized}, ListCase{Family::Action, Kind::List},
                                           ListCase{Family::Action, Kind::SimpleList}, ListCase{Family::Action, Kind::ColorList},
                                           ListCase{Family::Action, Kind::Collection},
                                           ListCase{Family::Action, Kind::Parameterized}),
                         caseName);

// Gives the tests that choose their own family and kind a separate suite name, without the case
// parameter that ListKindTest needs.
class HelperTest : public ParameterStoreTest
{
};

TEST_F(HelperTest, KindsWithoutValueList_EmptyValues_FillOnlyClears)
{
    for (const Family family : {Family::Report, Family::Action})
        for (const Kind kind : {Kind::FreeText, Kind::Table}) {
            // The kind's number goes into the ID, so the FreeText and Table parameters of one
            // family do not share one.
            Ref<ZLParameter> p = make(family, kind, {}, {}, QStringLiteral("X%1").arg(int(kind)));
            SCOPED_TRACE(std::string(nameOf(family)) + nameOf(kind));
            EXPECT_EQ(H::stringsArrayOfAllValuesOfParameter(p), QStringList());
            EXPECT_EQ(H::allValuesCountForParameter(p), 0u);
            p->setSelectedValue(QStringLiteral("typed"));
            // Position 0 is outside an empty list, yet the typed text stays. Only the empty fill
            // further down clears it, so a fill whose positions all miss is not the same as an
            // empty fill for these kinds.
            H::fillValuesForParameter(p, {0});
            EXPECT_EQ(p->selectedValue(), "typed");
            H::addSelectedIndex(0, p);
            EXPECT_EQ(p->selectedValue(), "typed");
            H::fillValuesForParameter(p, {});
            EXPECT_EQ(p->selectedValue(), "");
        }
}

TEST_F(HelperTest, NeitherFamily_NoArray_EmptyReads_FillsDoNothing)
{
    // Inserted directly as the base class, so it belongs to neither family. Its type text says
    // "List", but that alone does not make the helper treat it as one.
    Ref<ZLParameter> plain = main()->insert<ZLParameter>();
    plain->setType(QStringLiteral("List"));
    plain->setSelectedValue(QStringLiteral("v"));
    // No array at all, unlike FreeText and Table, which return an array that is present but empty.
    // Callers can tell the two apart through the optional.
    EXPECT_FALSE(H::stringsArrayOfAllValuesOfParameter(plain).has_value());
    EXPECT_TRUE(H::allValuesStringForParameter(plain).isEmpty());
    EXPECT_EQ(H::allValuesCountForParameter(plain), 0u);
    EXPECT_TRUE(H::selectedValuesArrayForParameter(plain).isEmpty());
    // An empty fill clears a FreeText or Table parameter, but here it must leave "v" alone.
    H::fillValuesForParameter(plain, {});
    EXPECT_EQ(plain->selectedValue(), "v");
    EXPECT_EQ(H::sourceParametersNamesForParameter(plain), "");
    EXPECT_FALSE(H::stringsArrayOfAllValuesOfParameter(nullptr).has_value());
}

// Member IDs compare as texts, row IDs as numbers.
TEST_F(HelperTest, MembersOrderAsText_RowsAsNumbers)
{
    // Starts with no values, so the order checked below comes only from the two members added
    // next. They go in as 9 then 10 and must come out as 10 then 9, because as text "1" sorts
    // before "9".
    Ref<ZLParameter> list = make(Family::Report, Kind::List, {});
    member<parameterkinds::ReportKinds>(static_cast<ZLReportListParameter *>(list.get()), QStringLiteral("9"), QStringLiteral("Nine"), false);
    member<parameterkinds::ReportKinds>(static_cast<ZLReportListParameter *>(list.get()), QStringLiteral("10"), QStringLiteral("Ten"), false);
    EXPECT_EQ(H::allValuesStringForParameter(list), QStringList({"Ten", "Nine"}));

    Ref<ZLParameter> rows = make(Family::Action, Kind::SimpleList, {});
    auto *simple = static_cast<ZLActionSimpleListParameter *>(rows.get());
    // Added as 10 then 9, the reverse of the numeric order, so neither insertion order nor text
    // order could give the expected Nine, Ten.
    choice<ZLDIRowSL>(simple->dataItem().get(), 10, QStringLiteral("Ten"), false);
    choice<ZLDIRowSL>(simple->dataItem().get(), 9, QStringLiteral("Nine"), false);
    EXPECT_EQ(H::allValuesStringForParameter(rows), QStringList({"Nine", "Ten"}));
}

TEST_F(HelperTest, Collection_PositionZeroIsFirstFilteredRow)
{
    Ref<ZLParameter> p = make(Family::Report, Kind::Collection);
    // For a collection, one fill sets two things that must match: the value text and the ID of the
    // chosen item.
    H::fillValuesForParameter(p, {0});
    EXPECT_EQ(p->selectedValue(), "A");
    EXPECT_EQ(p->selectedItemIDsString(), "I1");
}

TEST_F(HelperTest, ChosenValueNoLongerListed_HasNoPosition)
{
    Ref<ZLParameter> p = make(Family::Action, Kind::Collection);
    H::fillValuesForParameter(p, {1});
    auto *collection = static_cast<ZLActionDynamicCollectionParameter *>(p.get());
    for (const auto &row : collection->filteredRows())
        if (row->itemName() == QLatin1String("B"))
            collection->removeFilteredRowsObject(row.get());
    // B was chosen at position 1 and its row is now gone. C has moved up into position 1, and must
    // not be reported as chosen in B's place.
    EXPECT_TRUE(H::selectedValuesArrayForParameter(p).isEmpty());
    EXPECT_EQ(H::allValuesStringForParameter(p), QStringList({"A", "C"}));
    EXPECT_TRUE(H::valuesAndSelectionForParameter(p).selected.isEmpty());
    EXPECT_EQ(H::valuesAndSelectionForParameter(p).values, QStringList({"A", "C"}));
}

TEST_F(HelperTest, PresentationString_ByKind)
{
    Ref<ZLParameter> list = make(Family::Action, Kind::List);
    Ref<ZLParameter> rows = make(Family::Action, Kind::ColorList, {"Red", "Green"}, {}, QStringLiteral("P2"));
    Ref<ZLParameter> text = make(Family::Action, Kind::FreeText, {}, {}, QStringLiteral("P3"));
    H::fillValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(list), {0, 2});
    H::fillValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(rows), {1});
    text->setSelectedValue(QStringLiteral("typed"));
    EXPECT_EQ(H::presentationStringOfSelectedValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(list)), "A,C");
    EXPECT_EQ(H::presentationStringOfSelectedValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(rows)), "Green");
    // The text "typed" is in selectedValue but does not show here: the presentation string of a
    // free text parameter stays empty, while the list kinds above give their chosen values.
    EXPECT_EQ(H::presentationStringOfSelectedValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(text)), "");
}

TEST_F(HelperTest, DateFormat_ExactWordOnly)
{
    EXPECT_EQ(H::setDateParameterFormat(QStringLiteral("DateAndTime")), "MMM-dd-yyyy HH:mm");
    // The match is case-sensitive. A different case and a null string both fall back to the format
    // without a time.
    EXPECT_EQ(H::setDateParameterFormat(QStringLiteral("dateandtime")), "MMM-dd-yyyy");
    EXPECT_EQ(H::setDateParameterFormat(QString()), "MMM-dd-yyyy");
}

TEST_F(HelperTest, SourceNames_ByKindAndSourceType)
{
    for (const Family family : {Family::Report, Family::Action}) {
        SCOPED_TRACE(nameOf(family));
        // Both pointers are cleared before each pass, so the second family, which reuses the same
        // IDs, does not start with what the first one left in them.
        m_report = nullptr;
        m_action = nullptr;
        Ref<ZLParameter> region = make(family, Kind::List, {"North"}, {}, QStringLiteral("REGION"));
        region->setName(QStringLiteral("Region"));
        Ref<ZLParameter> site = make(family, Kind::FreeText, {}, {}, QStringLiteral("SITE"));
        site->setName(QStringLiteral("Site"));
        // This parameter really exists under the ID that the Login source below uses. The empty
        // result there therefore comes from the source type, not from a failed lookup.
        Ref<ZLParameter> login = make(family, Kind::FreeText, {}, {}, QStringLiteral("LOGIN"));
        login->setName(QStringLiteral("[Login]"));

        Ref<ZLParameter> collection = make(family, Kind::Collection, {}, {}, QStringLiteral("DC"));
        Ref<ZLParameter> parameterized = make(family, Kind::Parameterized, {}, {}, QStringLiteral("PL"));
        // Neither parameter has a source yet, which gives an empty string.
        EXPECT_EQ(H::sourceParametersNamesForParameter(collection), "");
        EXPECT_EQ(H::sourceParametersNamesForParameter(parameterized), "");

        // Attaches one more source to the parameterized parameter. The families have separate
        // source classes, and each one's setParameter is given its own family's parameter class,
        // hence the two branches.
        auto source = [&](const QString &type, const QString &id) {
            if (family == Family::Report) {
                Ref<ZLReportParameterizedSource> s = main()->insert<ZLReportParameterizedSource>();
                s->setSourceType(type);
                s->setSourceID(id);
                s->setParameter(static_cast<ZLReportParameterizedParameter *>(parameterized.get()));
            } else {
                Ref<ZLActionParameterizedSource> s = main()->insert<ZLActionParameterizedSource>();
                s->setSourceType(type);
                s->setSourceID(id);
                s->setParameter(static_cast<ZLActionParameterizedParameter *>(parameterized.get()));
            }
        };
        source(QStringLiteral("Login"), QStringLiteral("LOGIN"));
        source(QStringLiteral("GPSLocation"), QString());
        EXPECT_EQ(H::sourceParametersNamesForParameter(parameterized), "");
        source(QStringLiteral("Parameter"), QStringLiteral("REGION"));
        source(QStringLiteral("Parameter"), QStringLiteral("SITE"));
        // The order of the joined names is not part of what is checked, so they are split and
        // sorted before comparing.
        QStringList names = H::sourceParametersNamesForParameter(parameterized).split(QLatin1Char(','));
        names.sort();
        EXPECT_EQ(names, QStringList({"Region", "Site"}));

        if (family == Family::Report) {
            Ref<ZLReportDynamicCollectionSource> s = main()->insert<ZLReportDynamicCollectionSource>();
            s->setSourceType(QStringLiteral("Column"));
            // REGION is a valid parameter ID even while the type is Column, so the type alone
            // keeps the name out. Switching it to Parameter on the same source is enough to give
            // "Region", the name and not the ID.
            s->setSourceID(QStringLiteral("REGION"));
            static_cast<ZLReportDynamicCollectionParameter *>(collection.get())->setSource(s);
            EXPECT_EQ(H::sourceParametersNamesForParameter(collection), "");
            s->setSourceType(QStringLiteral("Parameter"));
            EXPECT_EQ(H::sourceParametersNamesForParameter(collection), "Region");
        } else {
            Ref<ZLActionDynamicCollectionSource> s = main()->insert<ZLActionDynamicCollectionSource>();
            s->setSourceType(QStringLiteral("Parameter"));
            // No parameter has this ID, so the result is empty rather than the bare ID. Pointing
            // the same source at SITE then gives "Site", which shows that the source is read again
            // on each call.
            s->setSourceID(QStringLiteral("MISSING"));
            static_cast<ZLActionDynamicCollectionParameter *>(collection.get())->setSource(s);
            EXPECT_EQ(H::sourceParametersNamesForParameter(collection), "");
            s->setSourceID(QStringLiteral("SITE"));
            EXPECT_EQ(H::sourceParametersNamesForParameter(collection), "Site");
        }
    }
}

} // namespace
} // namespace paramtest

/*
 * Checks how ZLParametersHelper::fillDefaultValueForParameter gives a parameter its first value
 * and its enabled state, mostly for the report and the action family alike. Tables of cases build
 * parameters through the fixture, run the fill and compare the selected value, the enabled flag
 * and, for dynamic collections, the number of rows offered. A collection gets its rows by matching
 * a source value (a column, the login, the location or another parameter) with the parent text
 * stored in its rows. The last test covers the opposite step, clearing action parameters, which
 * has to come before a refill because a fill leaves an existing value alone.
 */
#include "tests/parameters/ParameterRowsTestSupport.h"

#include "actions/ZLActionWriteBack.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"

#include <QRegularExpression>

namespace paramtest {
namespace {

using H = ZLParametersHelper;

// Adds what the default tests share: formatting and checking of "now", a dynamic collection with
// known rows, a count of its offered rows for both families, and a signed-in user.
class DefaultsTest : public ParameterStoreTest
{
protected:
    static QString format(const QDateTime &date, const QString &pattern)
    {
        ZLDateFormatter formatter;
        formatter.setDateFormat(pattern);
        return formatter.stringFromDate(date);
    }
    // A text of that pattern standing for a moment at most a minute from now.
    static bool isNow(const QString &text, const QString &pattern)
    {
        ZLDateFormatter formatter;
        formatter.setDateFormat(pattern);
        const QDateTime read = formatter.dateFromString(text);
        // A text the pattern can't read is refused before the comparison, so an empty or
        // differently formatted value doesn't pass as "now".
        if (!read.isValid())
            return false;
        const QDateTime now = QDateTime::currentDateTime();
        // The clock may move on between the fill and this check. With minutes in the pattern, a
        // value filled at 14:30:59 and checked at 14:31:00 reads "14:30", which matches the time
        // 60 seconds back.
        return text == format(now, pattern) || text == format(now.addSecs(-60), pattern);
    }

    // A dynamic collection of the family whose rows belong to the parents "North" (A, B, the
    // first a default) and "North,South" (C), with no filtered rows yet.
    Ref<ZLParameter> collection(Family family, const QString &sourceType, const QString &sourceID)
    {
        // No names are passed, so the rows come from the collectionRow calls below and none is
        // offered until a fill has matched them.
        Ref<ZLParameter> p = make(family, Kind::Collection, {}, {}, QStringLiteral("DC"));
        ZLDataItemDC *item = nullptr;
        if (family == Family::Report) {
            auto *c = static_cast<ZLReportDynamicCollectionParameter *>(p.get());
            item = c->dataItem().get();
            Ref<ZLReportDynamicCollectionSource> s = main()->insert<ZLReportDynamicCollectionSource>();
            s->setSourceType(sourceType);
            s->setSourceID(sourceID);
            // The families have separate collection and source classes, so the same steps stand
            // twice; the data item found here takes the same rows in both cases.
            c->setSource(s);
        } else {
            auto *c = static_cast<ZLActionDynamicCollectionParameter *>(p.get());
            item = c->dataItem().get();
            Ref<ZLActionDynamicCollectionSource> s = main()->insert<ZLActionDynamicCollectionSource>();
            s->setSourceType(sourceType);
            s->setSourceID(sourceID);
            c->setSource(s);
        }
        collectionRow(item, 20, QStringLiteral("North"), QStringLiteral("N1"), QStringLiteral("A"), true);
        collectionRow(item, 21, QStringLiteral("North"), QStringLiteral("N2"), QStringLiteral("B"), false);
        // The parent is one joined text, not two parents: a source value of "North" doesn't offer
        // this row, and "North,South" offers this row but not A and B.
        collectionRow(item, 22, QStringLiteral("North,South"), QStringLiteral("NS"), QStringLiteral("C"), true);
        // Parent text of the point 0,0. If a missing position were read as zeros, this row would
        // be offered and "Null Island" selected, which the location cases would notice.
        collectionRow(item, 23, QStringLiteral("0.000000,0.000000"), QStringLiteral("Z"), QStringLiteral("Null Island"), true);
        // Positions match as text with six decimals: latitude 47.6 and longitude -122.3 give
        // "47.600000,-122.300000".
        collectionRow(item, 24, QStringLiteral("47.600000,-122.300000"), QStringLiteral("S"), QStringLiteral("Seattle"), true);
        // The parent is the user name that signIn stores; the two texts must stay the same for the
        // login cases to find "Mine".
        collectionRow(item, 25, QStringLiteral("demo@zenlark.example"), QStringLiteral("U"), QStringLiteral("Mine"), true);
        return p;
    }

    // Gives -1 for a parameter that is no dynamic collection, so that a wrong kind can't pass for
    // a collection with 0 offered rows.
    static int filteredCount(const Ref<ZLParameter> &p)
    {
        if (auto *c = dynamic_cast<ZLReportDynamicCollectionParameter *>(p.get()))
            return c->filteredRowsCount();
        if (auto *c = dynamic_cast<ZLActionDynamicCollectionParameter *>(p.get()))
            return c->filteredRowsCount();
        return -1;
    }

    // Stores the user whose name the login source and the "[Login]" parameter resolve to.
    void signIn()
    {
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(QStringLiteral("demo@zenlark.example"));
    }
};

TEST_F(DefaultsTest, ExistingValueIsNeverReplaced)
{
    // Defaults are on offer in two ways, as members marked default and as the default value
    // "other", and the parameter is disabled. The fill must leave both the typed text and the
    // disabled flag as they were.
    for (const Family family : {Family::Report, Family::Action})
        for (const Kind kind : {Kind::List, Kind::SimpleList, Kind::Collection, Kind::Parameterized, Kind::FreeText}) {
            Ref<ZLParameter> p = make(family, kind, {"A", "B"}, {true, true}, QStringLiteral("K%1").arg(int(kind)));
            p->setSelectedValue(QStringLiteral("typed"));
            p->setDefaultValue(QStringLiteral("other"));
            p->setIsEnabled(false);
            H::fillDefaultValueForParameter(p);
            EXPECT_EQ(p->selectedValue(), "typed") << nameOf(kind);
            EXPECT_FALSE(p->isEnabled()) << nameOf(kind);
        }
}

TEST_F(DefaultsTest, Lists_DefaultsSelected_AllOrFirst_EnabledByContent)
{
    // The value depends on the defaults and the select mode: with B and C as defaults a single
    // select takes "B", a multiple select "B,C". Enabled depends on content alone: A and B without
    // a default give no value but an enabled parameter, an empty list a disabled one.
    struct Case
    {
        Kind kind;
        QStringList names;
        QList<bool> defaults;
        bool multi;
        const char *value;
        bool enabled;
    } cases[] = {
        {Kind::List, {"A", "B", "C"}, {false, true, true}, false, "B", true},
        {Kind::List, {"A", "B", "C"}, {false, true, true}, true, "B,C", true},
        {Kind::List, {"A", "B"}, {}, false, "", true},
        {Kind::List, {}, {}, false, "", false},
        {Kind::SimpleList, {"A", "B", "C"}, {true, false, true}, false, "A", true},
        {Kind::ColorList, {"A", "B", "C"}, {true, false, true}, true, "A,C", true},
        {Kind::SimpleList, {}, {}, false, "", false},
        {Kind::Parameterized, {"A", "B"}, {false, true}, false, "B", true},
        {Kind::Parameterized, {}, {}, false, "", false},
        {Kind::Collection, {"A", "B"}, {false, true}, false, "B", true},
        {Kind::Collection, {}, {}, false, "", false},
    };
    // Runs on across both families, so the 22 parameters get the IDs C1 to C22 and none meets one
    // made earlier.
    int n = 0;
    for (const Family family : {Family::Report, Family::Action})
        for (const Case &c : cases) {
            Ref<ZLParameter> p = make(family, c.kind, c.names, c.defaults, QStringLiteral("C%1").arg(++n));
            // Has to be set before the fill, which reads it to choose between the first default
            // and the joined defaults.
            p->setIsMultiSelect(c.multi);
            H::fillDefaultValueForParameter(p);
            SCOPED_TRACE(std::string(nameOf(family)) + nameOf(c.kind) + " " + std::to_string(n));
            // A null and an empty selected value both mean that nothing was chosen, so the test
            // accepts either.
            EXPECT_EQ(p->selectedValue().isNull() ? QString("") : p->selectedValue(), c.value);
            EXPECT_EQ(p->isEnabled(), c.enabled);
        }
}

// Member IDs compare as texts: "3" comes before "7", and so does "10".
TEST_F(DefaultsTest, SingleSelectList_FirstDefaultInMemberIDOrder)
{
    Ref<ZLParameter> p = make(Family::Report, Kind::List, {});
    auto *list = static_cast<ZLReportListParameter *>(p.get());
    // "7" is stored before "3" and both are defaults, so taking them in the order of storing would
    // give "Seven".
    member<parameterkinds::ReportKinds>(list, QStringLiteral("7"), QStringLiteral("Seven"), true);
    member<parameterkinds::ReportKinds>(list, QStringLiteral("3"), QStringLiteral("Three"), true);
    H::fillDefaultValueForParameter(p);
    EXPECT_EQ(p->selectedValue(), "Three");
}

TEST_F(DefaultsTest, DatesAndTimes_ByDataTypeAndVisualization)
{
    // For "System.DateTime" the default is read and written again in the pattern of the
    // visualization: "Dec-01-2026 00:00:00" loses its time, and with "DateAndTime" 08:15:00
    // becomes 08:15. A text that can't be read, such as "Dez-07-2026" or one with trailing words,
    // gives no value. An empty or missing default gives the current time instead. The other types
    // here pass a text on unchanged, even "whatever" for "datetime".
    struct Case
    {
        const char *dataType;
        const char *visualization;
        const char *defaultValue;
        const char *expected; // nullptr: now in `nowPattern`
        const char *nowPattern;
    } cases[] = {
        {"System.DateTime", "DateAndTime", "Dec-07-2026 14:30", "Dec-07-2026 14:30", nullptr},
        {"System.DateTime", nullptr, "Dec-01-2026 00:00:00", "Dec-01-2026", nullptr},
        {"System.DateTime", "DateAndTime", "Dec-01-2026 08:15:00", "Dec-01-2026 08:15", nullptr},
        {"System.DateTime", nullptr, "Dec-07-2026", "Dec-07-2026", nullptr},
        {"System.DateTime", nullptr, "2026-12-07", "", nullptr},
        {"System.DateTime", nullptr, "Dez-07-2026", "", nullptr},
        {"System.DateTime", nullptr, "Dec-07-2026 trailing", "", nullptr},
        {"System.DateTime", nullptr, "", nullptr, "MMM-dd-yyyy"},
        {"System.DateTime", "DateAndTime", nullptr, nullptr, "MMM-dd-yyyy HH:mm"},
        {"datetime", nullptr, "whatever", "whatever", nullptr},
        {"System.TimeSpan", nullptr, "08:30:00", "08:30:00", nullptr},
        {"time", nullptr, "", nullptr, "HH:mm:ss"},
        {"System.String", nullptr, "As sent", "As sent", nullptr},
    };
    int n = 0;
    for (const Family family : {Family::Report, Family::Action})
        for (const Case &c : cases) {
            Ref<ZLParameter> p = make(family, Kind::FreeText, {}, {}, QStringLiteral("D%1").arg(++n));
            // The type is a date picker in all the cases, so the differing results come from the
            // data type, the visualization and the default value.
            p->setType(QStringLiteral("DateTimePicker"));
            p->setDataType(QString::fromLatin1(c.dataType));
            // A nullptr in the table becomes a null text, as for an attribute that was not sent,
            // while "" stays an empty text; the two "now" cases for "System.DateTime" cover both
            // forms of the default.
            p->setVisualization(c.visualization ? QString::fromLatin1(c.visualization) : QString());
            p->setDefaultValue(c.defaultValue ? QString::fromUtf8(c.defaultValue) : QString());
            H::fillDefaultValueForParameter(p);
            SCOPED_TRACE(std::string(nameOf(family)) + " " + c.dataType + " " + (c.defaultValue ? c.defaultValue : "(none)"));
            if (c.expected)
                EXPECT_EQ(p->selectedValue().isNull() ? QString("") : p->selectedValue(), QString::fromUtf8(c.expected));
            else
                EXPECT_TRUE(isNow(p->selectedValue(), QString::fromLatin1(c.nowPattern))) << p->selectedValue().toStdString();
        }
}

TEST_F(DefaultsTest, Table_EnabledOnlyWithDefineParameters)
{
    for (const Family family : {Family::Report, Family::Action}) {
        Ref<ZLParameter> table = make(family, Kind::Table, {}, {}, QStringLiteral("T") + nameOf(family));
        // A table takes no value from its default text, which is why the selected value is still
        // expected to be empty below.
        table->setDefaultValue(QStringLiteral("ignored"));
        H::fillDefaultValueForParameter(table);
        EXPECT_FALSE(table->isEnabled());
        EXPECT_TRUE(table->selectedValue().isEmpty());
        if (family == Family::Report) {
            Ref<ZLParameter> define = make(family, Kind::FreeText, {}, {}, QStringLiteral("DEF"));
            // The link is set from the child's side; the table must find its define parameters
            // through the inverse relation, as nothing is set on the table itself.
            static_cast<ZLReportParameter *>(define.get())->setReportTableParameter(static_cast<ZLReportTableParameter *>(table.get()));
        } else {
            Ref<ZLParameter> define = make(family, Kind::FreeText, {}, {}, QStringLiteral("DEF"));
            static_cast<ZLActionParameter *>(define.get())->setActionTableParameter(static_cast<ZLActionTableParameter *>(table.get()));
        }
        // The same table is filled again. Its flag goes from false to true, so a fill works the
        // state out anew and doesn't keep an earlier result.
        H::fillDefaultValueForParameter(table);
        EXPECT_TRUE(table->isEnabled());
    }
}

TEST_F(DefaultsTest, UnknownPriority_ChangesNothing)
{
    Ref<ZLParameter> p = make(Family::Report, Kind::List, {"A"}, {true});
    // No kind is handled under priority 5. With its own priority this list would select "A", its
    // default member.
    p->setTypePriority(5);
    // Set before the fill so that disabling it by mistake, as happens for lists without content,
    // would show.
    p->setIsEnabled(true);
    H::fillDefaultValueForParameter(p);
    EXPECT_TRUE(p->selectedValue().isEmpty());
    EXPECT_TRUE(p->isEnabled());
}

// The source types and the kinds of source parameter a dependent collection filters by.
TEST_F(DefaultsTest, Collection_FiltersBySourceValue)
{
    // The filtered count is the number of rows whose parent equals the source value. "Column"
    // reads "North" from the row and offers A and B, hence 2; the login and the location match one
    // row apiece. Where a source gives nothing, no row is offered and the collection is disabled.
    struct Case
    {
        const char *name;
        const char *sourceType;
        bool permission;
        // Kept apart from the permission, so that a known position without permission and a
        // permission without a position can both be tested.
        std::optional<ZLLocation> fix;
        const char *value;
        int filtered;
        bool enabled;
    } cases[] = {
        {"column", "Column", false, std::nullopt, "A", 2, true},
        {"login", "Login", false, std::nullopt, "Mine", 1, true},
        {"location", "GPSLocation", true, ZLLocation{47.6, -122.3}, "Seattle", 1, true},
        {"location without permission", "GPSLocation", false, ZLLocation{47.6, -122.3}, "", 0, false},
        // No fix is no position: not the point 0,0.
        {"location without a fix", "GPSLocation", true, std::nullopt, "", 0, false},
        {"clock", "MobileDateTime", false, std::nullopt, "", 0, false},
        {"unknown type", "Elsewhere", false, std::nullopt, "", 0, false},
    };
    signIn();
    for (const Family family : {Family::Report, Family::Action})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nameOf(family)) + " " + c.name);
            // Both owners are dropped before a case, because collection() makes a parameter with
            // the ID "DC" in each round.
            m_report = nullptr;
            m_action = nullptr;
            // Permission and last position belong to the location handler, not to the parameter,
            // so they outlive a case. Both are set in each round, or the fix of one case would
            // still be there in the next.
            ZLLocationHandler::setPermissionForTesting(c.permission);
            ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(c.fix);
            Ref<ZLParameter> p = collection(family, QString::fromLatin1(c.sourceType), QStringLiteral("CPARENT"));
            Ref<ZLDataItem> rowsItem = dataItem(QStringLiteral("ROWS"));
            // The row with "North" is passed for all the sources, though it matters just to
            // "Column". If another source fell back on it, "A" would turn up where the table
            // expects something else.
            Ref<ZLDIRow> row = dataitems::DataItemStoreTest::row(rowsItem.get(), 1, {{QStringLiteral("CPARENT"), QStringLiteral("North")}});
            H::fillDefaultValueForParameter(p, row);
            EXPECT_EQ(p->selectedValue().isNull() ? QString("") : p->selectedValue(), c.value);
            EXPECT_EQ(filteredCount(p), c.filtered);
            EXPECT_EQ(p->isEnabled(), c.enabled);
        }
}

// A refill replaces the rows offered and takes its defaults from the new ones in row order, not
// in the order the rows were stored: a single select takes the default of the lowest rowID, a
// multiple select every default offered, and nothing of the rows offered before stays chosen.
TEST_F(DefaultsTest, Collection_RefillTakesTheNewRowsDefaults_InRowOrder)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        m_action = nullptr;
        Ref<ZLParameter> p = collection(Family::Action, QStringLiteral("Column"), QStringLiteral("CPARENT"));
        auto *c = static_cast<ZLActionDynamicCollectionParameter *>(p.get());
        // The rows are stored as 41, 40, 39, the reverse of their row order, so the two orders
        // lead to different results. In row order Plain has position 0, Early 1 and Late 2.
        collectionRow(c->dataItem().get(), 41, QStringLiteral("East"), QStringLiteral("E41"), QStringLiteral("Late"), true);
        collectionRow(c->dataItem().get(), 40, QStringLiteral("East"), QStringLiteral("E40"), QStringLiteral("Early"), true);
        collectionRow(c->dataItem().get(), 39, QStringLiteral("East"), QStringLiteral("E39"), QStringLiteral("Plain"), false);
        p->setIsMultiSelect(multi);
        Ref<ZLDataItem> rowsItem = dataItem(QStringLiteral("ROWS%1").arg(multi));
        H::fillDefaultValueForParameter(p, dataitems::DataItemStoreTest::row(rowsItem.get(), 1, {{QStringLiteral("CPARENT"), QStringLiteral("North")}}));
        // The same in both modes, as B is no default and A is the single default under "North".
        EXPECT_EQ(p->selectedValue(), "A");

        // Without this the fill would find "A" already selected and leave it, as
        // ExistingValueIsNeverReplaced demands.
        H::clearSelectedValuesForActionParameter(platform::store::ref_cast<ZLActionParameter>(p));
        H::fillDefaultValueForParameter(p, dataitems::DataItemStoreTest::row(rowsItem.get(), 2, {{QStringLiteral("CPARENT"), QStringLiteral("East")}}));
        // Three rows, all of "East": the two offered for "North" are replaced, not added to.
        EXPECT_EQ(filteredCount(p), 3);
        EXPECT_EQ(p->selectedValue(), multi ? "Early,Late" : "Early");
        // Positions count within the rows now offered. Early and Late stand at 1 and 2, after
        // Plain at 0, which was not chosen.
        EXPECT_EQ(H::selectedValuesArrayForParameter(p), multi ? (H::Positions{1, 2}) : (H::Positions{1}));
    }
}

TEST_F(DefaultsTest, Collection_ColumnSourceWithoutRow_Disabled_KeepsOldFilteredRows)
{
    Ref<ZLParameter> p = collection(Family::Action, QStringLiteral("Column"), QStringLiteral("CPARENT"));
    // No row is passed, so a "Column" source has nothing to read its value from.
    H::fillDefaultValueForParameter(p);
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(filteredCount(p), 0);

    // Rows offered before stay when the source gives nothing now.
    Ref<ZLParameter> kept = make(Family::Action, Kind::Collection, {"A", "B"}, {}, QStringLiteral("KEPT"));
    Ref<ZLActionDynamicCollectionSource> s = main()->insert<ZLActionDynamicCollectionSource>();
    s->setSourceType(QStringLiteral("Column"));
    s->setSourceID(QStringLiteral("CPARENT"));
    // Unlike collection(), make() was given names here, so this parameter starts with two offered
    // rows. The fill without a source value leaves them, and the parameter stays enabled because
    // it still has content.
    static_cast<ZLActionDynamicCollectionParameter *>(kept.get())->setSource(s);
    H::fillDefaultValueForParameter(kept);
    EXPECT_EQ(filteredCount(kept), 2);
    EXPECT_TRUE(kept->isEnabled());
}

TEST_F(DefaultsTest, Collection_SourceParameterByKind)
{
    // Needed by the "[Login]" case, whose source resolves to the user name.
    signIn();
    struct Case
    {
        const char *name;
        // Stores a source parameter under the ID "Q", which the collection names as its source ID.
        // The fill looks it up by that ID, so the returned reference isn't used further.
        std::function<Ref<ZLParameter>(DefaultsTest &, Family)> source;
        const char *value;
    } cases[] = {
        {"multi-select list: both member IDs",
         [](DefaultsTest &t, Family f) {
             Ref<ZLParameter> q = t.make(f, Kind::List, {}, {}, QStringLiteral("Q"));
             if (f == Family::Report) {
                 // Member ID and value differ on purpose of the check: the rows' parents are
                 // matched with the IDs "North" and "South". Taking the values would give "N,S",
                 // which is no parent here.
                 member<parameterkinds::ReportKinds>(static_cast<ZLReportListParameter *>(q.get()), QStringLiteral("North"), QStringLiteral("N"), false);
                 member<parameterkinds::ReportKinds>(static_cast<ZLReportListParameter *>(q.get()), QStringLiteral("South"), QStringLiteral("S"), false);
             } else {
                 member<parameterkinds::ActionKinds>(static_cast<ZLActionListParameter *>(q.get()), QStringLiteral("North"), QStringLiteral("N"), false);
                 member<parameterkinds::ActionKinds>(static_cast<ZLActionListParameter *>(q.get()), QStringLiteral("South"), QStringLiteral("S"), false);
             }
             // Set before the positions are filled in, so that both members count. Their IDs join
             // to "North,South", the parent of row C; A and B belong to "North" alone and are not
             // offered.
             q->setIsMultiSelect(true);
             H::fillValuesForParameter(q, {0, 1});
             return q;
         },
         "C"},
        {"free text",
         [](DefaultsTest &t, Family f) {
             Ref<ZLParameter> q = t.make(f, Kind::FreeText, {}, {}, QStringLiteral("Q"));
             q->setSelectedValue(QStringLiteral("North"));
             return q;
         },
         "A"},
        {"login parameter",
         [](DefaultsTest &t, Family f) {
             Ref<ZLParameter> q = t.make(f, Kind::FreeText, {}, {}, QStringLiteral("Q"));
             // The name alone marks it as the login: no value is selected, yet the collection must
             // find the row of the signed-in user.
             q->setName(QStringLiteral("[Login]"));
             return q;
         },
         "Mine"},
        {"table: nothing", [](DefaultsTest &t, Family f) { return t.make(f, Kind::Table, {}, {}, QStringLiteral("Q")); }, ""},
        {"no such parameter", [](DefaultsTest &, Family) { return Ref<ZLParameter>(); }, ""},
    };
    for (const Family family : {Family::Report, Family::Action})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nameOf(family)) + " " + c.name);
            m_report = nullptr;
            m_action = nullptr;
            // Runs after the owners are reset and before the fill: resetting later would drop the
            // new "Q", and the fill needs it in place. For "no such parameter" it stores nothing,
            // and the lookup has to end without a value.
            c.source(*this, family);
            Ref<ZLParameter> p = collection(family, QStringLiteral("Parameter"), QStringLiteral("Q"));
            H::fillDefaultValueForParameter(p);
            EXPECT_EQ(p->selectedValue().isNull() ? QString("") : p->selectedValue(), c.value);
        }
}

// The same clearing whether the action form calls it or a write-back runs it on the parameter
// its picker filled once the body is built.
TEST_F(DefaultsTest, ClearingActionParameters_ByPriority)
{
    // Both entry points have the same signature, so one body of checks covers them and shows that
    // they leave the same state.
    struct Clearer
    {
        const char *name;
        void (*run)(const Ref<ZLActionParameter> &);
    };
    const Clearer clearers[] = {
        {"parameter kinds", &H::clearSelectedValuesForActionParameter},
        {"write-back", &ZLActionWriteBack::clearSelectedValuesForActionParameter},
    };
    for (const Clearer &clear : clearers) {
        SCOPED_TRACE(clear.name);
        m_action = nullptr;
        Ref<ZLParameter> list = make(Family::Action, Kind::List, {"A", "B"}, {}, QStringLiteral("L"));
        Ref<ZLParameter> simple = make(Family::Action, Kind::SimpleList, {"A", "B"}, {}, QStringLiteral("S"));
        Ref<ZLParameter> dc = make(Family::Action, Kind::Collection, {"A", "B"}, {}, QStringLiteral("D"));
        Ref<ZLParameter> pl = make(Family::Action, Kind::Parameterized, {"A", "B"}, {}, QStringLiteral("P"));
        Ref<ZLParameter> text = make(Family::Action, Kind::FreeText, {}, {}, QStringLiteral("T"));
        Ref<ZLParameter> table = make(Family::Action, Kind::Table, {}, {}, QStringLiteral("TB"));
        for (const Ref<ZLParameter> &p : {list, simple, dc, pl})
            H::fillValuesForParameter(p, {1});
        text->setSelectedValue(QStringLiteral("typed"));
        text->setDefaultValue(QStringLiteral("kept"));
        table->setSelectedValue(QStringLiteral("2 items"));
        Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
        // An item entered in the table. Clearing empties the table's shown text "2 items" but must
        // not remove its items, so the count stays 1.
        item->setActionTableParameter(static_cast<ZLActionTableParameter *>(table.get()));
        pl->setAlertMsg(QStringLiteral("alert"));
        pl->setRequestDict(QVariantMap{{QStringLiteral("Body"), 1}});
        auto *parameterized = static_cast<ZLActionParameterizedParameter *>(pl.get());
        // Held here because clearing takes the data item off the parameter. The reference keeps it
        // within reach for the checks that it lost its parameter but kept its rows.
        const Ref<ZLActionParameterizedDataItem> plItem = parameterized->parameterizedDataItem();
        Ref<ZLParameter> odd = make(Family::Action, Kind::FreeText, {}, {}, QStringLiteral("ODD"));
        // A free text object under a priority that isn't its own. The plain text parameter above
        // is cleared; this one must come through untouched.
        odd->setTypePriority(1);
        odd->setSelectedValue(QStringLiteral("left alone"));
        Ref<ZLParameter> unknown = make(Family::Action, Kind::FreeText, {}, {}, QStringLiteral("UNKNOWN"));
        // Like the fill, the clearing has no branch for priority 5 and must change nothing.
        unknown->setTypePriority(5);
        unknown->setSelectedValue(QStringLiteral("also left alone"));

        for (const Ref<ZLParameter> &p : {list, simple, dc, pl, text, table, odd, unknown})
            clear.run(platform::store::ref_cast<ZLActionParameter>(p));

        for (const Ref<ZLParameter> &p : {list, simple, dc, pl, text, table}) {
            EXPECT_EQ(p->selectedValue(), "") << p->parameterID().toStdString();
            EXPECT_TRUE(H::selectedValuesArrayForParameter(p).isEmpty()) << p->parameterID().toStdString();
        }
        EXPECT_EQ(odd->selectedValue(), "left alone");
        EXPECT_EQ(unknown->selectedValue(), "also left alone");
        // Just the chosen value goes; the default stays, so a later fill can use it again.
        EXPECT_EQ(text->defaultValue(), "kept");
        EXPECT_EQ(static_cast<ZLActionTableParameter *>(table.get())->selectedItemsCount(), 1);
        // Clearing a collection takes its offered rows as well, while a fill without a source
        // value leaves them in place.
        EXPECT_EQ(static_cast<ZLActionDynamicCollectionParameter *>(dc.get())->filteredRowsCount(), 0);
        EXPECT_FALSE(parameterized->parameterizedDataItem());
        // The link is cut on both sides, but the data item is not emptied: its rows stay with it.
        EXPECT_EQ(plItem->parameterCount(), 0);
        EXPECT_GT(plItem->rowsCount(), 0);
        // The message and the stored request belong to the list that was just taken off, so they
        // go with it.
        EXPECT_EQ(pl->alertMsg(), "");
        EXPECT_TRUE(pl->storedRequestDict().isEmpty());
        // Its next default finds no list and disables it.
        H::fillDefaultValueForParameter(pl);
        EXPECT_FALSE(pl->isEnabled());
    }
}

} // namespace
} // namespace paramtest

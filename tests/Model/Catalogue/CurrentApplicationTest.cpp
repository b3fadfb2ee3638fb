/*
 * Checks how ZLCoreData picks the current application, moves the selection, and finds or deletes
 * records by identifier. Each test builds a catalogue with the inherited builders, saves it and
 * then calls the static functions of ZLCoreData. Tests that care about what was really stored call
 * main()->reset() before reading, so that objects in memory can't answer in its place. Work meant
 * for the background context goes through onBackground(), which turns the asynchronous save into a
 * plain bool.
 */
#include "CatalogueTestSupport.h"

#include "platform/foundation/Log.h"

using namespace catalogue;
using platform::dispatch::runMainUntil;
using platform::store::Context;

namespace {

class CurrentApplicationTest : public StoreTest
{
protected:
    // Runs the save routine with `work` and waits for its completion.
    static bool onBackground(const ZLCoreData::Work &work)
    {
        // The completion writes to these locals by reference, so the function must not return
        // before it has run. The outcome starts as false, so a wait that ends without the
        // completion reports failure.
        int calls = 0;
        bool outcome = false;
        ZLCoreData::perfomOnBackContextAndSave(work, [&](bool success) { ++calls; outcome = success; }, false);
        // The wait looks at the count and not at the outcome, because a completion that reports
        // false has to end it too.
        EXPECT_TRUE(runMainUntil([&] { return calls > 0; }));
        return outcome;
    }
};

// One arrangement of flags and the answers expected for it. An application's position in the list
// gives its identifier, so the second pair describes A1, and the expected identifiers refer to
// that numbering.
struct FlagsCase
{
    const char *what;
    std::vector<std::pair<bool, bool>> apps; // (isDefault, isSelected) of A0, A1, ...
    const char *current;                     // nullptr: none
    const char *selected;
};

// Test lines name a case by its what.
void PrintTo(const FlagsCase &value, std::ostream *os)
{
    *os << (value.what ? value.what : "");
}

// TEST_P needs a fixture that carries the parameter, so this joins the helpers above with the
// parameter interface.
class CurrentApplicationFlagsTest : public CurrentApplicationTest, public ::testing::WithParamInterface<FlagsCase>
{
};

} // namespace

// Every route to the current application has to agree: the default call, the call with an explicit
// context, and the call made from background work. In "selected beats default", A0 is the default
// and A1 is selected, so all of them answer A1. In "two selected do not fall back", A1 and A2 are
// both selected, and the answer is nothing, although A0 is a single clear default.
TEST_P(CurrentApplicationFlagsTest, CurrentApplication_PrefersTheSelectedOne_ElseTheDefault_AndNeedsExactlyOne)
{
    const FlagsCase &c = GetParam();
    for (size_t i = 0; i < c.apps.size(); ++i)
        application(QStringLiteral("A%1").arg(i), {}, c.apps[i].first, c.apps[i].second);
    save();

    // A missing expectation becomes a null string, the same value the comparisons below use when
    // no application is returned.
    const QString expectedCurrent = c.current ? QString::fromLatin1(c.current) : QString();
    const Ref<ZLApplication> current = ZLCoreData::currentApplication();
    EXPECT_EQ(current ? current->appID() : QString(), expectedCurrent);
    EXPECT_EQ(ZLCoreData::currentAppID(), expectedCurrent.isNull() ? QStringLiteral("") : expectedCurrent);
    // QString treats null and empty as equal, so the comparison above can't tell them apart. This
    // line holds the rule that currentAppID() gives an empty string, not a null one, when there is
    // no current application.
    EXPECT_FALSE(ZLCoreData::currentAppID().isNull());
    const Ref<ZLApplication> onMain = ZLCoreData::currentApplicationOnContext(main());
    EXPECT_EQ(onMain ? onMain->appID() : QString(), expectedCurrent);
    // The default flag doesn't count here: in "default only", A0 is the current application, yet
    // nothing is selected.
    const Ref<ZLApplication> selected = ZLCoreData::selectedApplication();
    EXPECT_EQ(selected ? selected->appID() : QString(), c.selected ? QString::fromLatin1(c.selected) : QString());

    // A marker that no case expects. If the work never ran, a plain null string would pass for "no
    // application" in the cases that expect none.
    QString seenBack = QStringLiteral("unset");
    EXPECT_TRUE(onBackground([&] {
        const Ref<ZLApplication> back = ZLCoreData::currentApplicationBack();
        seenBack = back ? back->appID() : QString();
    }));
    EXPECT_EQ(seenBack, expectedCurrent);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CurrentApplicationFlagsTest,
    ::testing::Values(FlagsCase{"default only", {{true, false}, {false, false}}, "A0", nullptr},
                      FlagsCase{"selected beats default", {{true, false}, {false, true}}, "A1", "A1"},
                      FlagsCase{"two defaults", {{true, false}, {true, false}}, nullptr, nullptr},
                      FlagsCase{"two selected do not fall back", {{true, false}, {false, true}, {false, true}}, nullptr, nullptr},
                      FlagsCase{"nothing marked", {{false, false}}, nullptr, nullptr},
                      FlagsCase{"empty store", {}, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<FlagsCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "default
        // only" becomes "default_only". The results must stay distinct, so two descriptions may
        // not differ in punctuation alone. The cast keeps isalnum defined where char is signed and
        // holds a negative value.
        std::string name = info.param.what;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(CurrentApplicationTest, CurrentApplicationOnContext_ReadsTheGivenContext)
{
    application(QStringLiteral("Saved"), {}, true);
    save();
    // A second context on the same coordinator sees the saved application, but its own insertions
    // stay invisible to the main context until they are saved.
    const ZLCoreData::ContextRef other = Context::create(Context::ConcurrencyType::MainQueue, stack->persistentStoreCoordinator());
    const Ref<ZLApplication> unsaved = other->insert<ZLApplication>();
    unsaved->setAppID(QStringLiteral("Unsaved"));
    // The saved application is the default and is visible in this context as well, so the new one
    // has to be selected to win here.
    unsaved->setIsSelected(true);

    ASSERT_TRUE(ZLCoreData::currentApplicationOnContext(other));
    EXPECT_EQ(ZLCoreData::currentApplicationOnContext(other)->appID(), QStringLiteral("Unsaved"));
    // The result must belong to the context that was passed in, not merely carry the right
    // identifier.
    EXPECT_EQ(ZLCoreData::currentApplicationOnContext(other)->managedObjectContext(), other.get());
    EXPECT_EQ(ZLCoreData::currentApplication()->appID(), QStringLiteral("Saved"));
}

TEST_F(CurrentApplicationTest, SetSelectedAppID_MovesTheSelectionAmongTheUsersApplications)
{
    const Ref<ZLUser> ann = user();
    // This application starts as both default and selected, so the later move to B has to clear
    // one flag and set another. The third application has no owner and must be out of reach.
    application(QStringLiteral("A"), ann, true, true);
    application(QStringLiteral("B"), ann);
    application(QStringLiteral("NotAnns"));
    save();

    EXPECT_FALSE(ZLCoreData::setSelectedAppID(QStringLiteral("NotAnns")));
    EXPECT_FALSE(ZLCoreData::setSelectedAppID(QStringLiteral("Unknown")));
    // The two refused calls must leave the earlier selection in place, not clear it before
    // failing.
    EXPECT_EQ(ZLCoreData::selectedApplication()->appID(), QStringLiteral("A"));

    EXPECT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("B")));
    // setSelectedAppID() saves by itself; the caller has nothing left to store.
    EXPECT_FALSE(main()->hasChanges());
    main()->reset();
    const QList<Ref<ZLApplication>> picked = main()->fetch<ZLApplication>(platform::store::Key(QStringLiteral("isSelected")) == true);
    // Exactly one match shows that the flag on A was cleared in the same save that set it on B.
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first()->appID(), QStringLiteral("B"));
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("B"));
}

TEST_F(CurrentApplicationTest, SetSelectedAppID_WithoutASignedInUser_ChangesNothing)
{
    // The application exists and is the default, so the missing user is the only reason for the
    // refusal.
    application(QStringLiteral("A"), {}, true);
    save();
    EXPECT_FALSE(ZLCoreData::setSelectedAppID(QStringLiteral("A")));
    EXPECT_FALSE(ZLCoreData::selectedApplication());
}

TEST_F(CurrentApplicationTest, LookupsByIdentifier_AnswerExactlyOneOrNothing)
{
    const Ref<ZLApplication> a = application(QStringLiteral("A"));
    application(QStringLiteral("Twin"));
    application(QStringLiteral("Twin"));
    const Ref<ZLFolder> f = folder(a, QStringLiteral("Folder"), 0);
    folder(a, QStringLiteral("SharedName"), 1);
    // The same folder name under two applications: folderByName() isn't limited to one
    // application, so this name becomes ambiguous.
    folder(application(QStringLiteral("B")), QStringLiteral("SharedName"), 0);
    report(f, QStringLiteral("R1"), 0);
    report(f, QStringLiteral("Dup"), 1);
    // Puts the second "Dup" in another folder of the same application, so the duplicate spans
    // folders.
    report(folder(a, QStringLiteral("Other"), 2), QStringLiteral("Dup"), 0);
    save();

    struct Case
    {
        const char *what;
        // The lookup is wrapped in a function so that it runs inside the loop, where a failure is
        // labelled with the case's text.
        std::function<bool()> found;
        bool expected;
    };
    const Case cases[] = {
        {"applicationWithID unique", [] { return bool(ZLCoreData::applicationWithID(QStringLiteral("A"))); }, true},
        {"applicationWithID shared", [] { return bool(ZLCoreData::applicationWithID(QStringLiteral("Twin"))); }, false},
        {"applicationWithID unknown", [] { return bool(ZLCoreData::applicationWithID(QStringLiteral("Z"))); }, false},
        {"folderByName unique", [] { return bool(ZLCoreData::folderByName(QStringLiteral("Folder"))); }, true},
        {"folderByName across applications", [] { return bool(ZLCoreData::folderByName(QStringLiteral("SharedName"))); }, false},
        {"reportWithID unique", [] { return bool(ZLCoreData::reportWithID(QStringLiteral("R1"))); }, true},
        {"reportWithID shared", [] { return bool(ZLCoreData::reportWithID(QStringLiteral("Dup"))); }, false},
        {"slimReportWithID unique", [] { return bool(ZLCoreData::slimReportWithID(QStringLiteral("R1"))); }, true},
        {"slimReportWithID shared", [] { return bool(ZLCoreData::slimReportWithID(QStringLiteral("Dup"))); }, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found(), c.expected) << c.what;

    // Must exist before the lookup whose message it is to hold.
    platform::log::Capture log;
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("Missing")));
    EXPECT_TRUE(log.contains(QStringLiteral("Report id:Missing not found")));

    const std::optional<QList<Ref<ZLReport>>> ofA = ZLCoreData::allReportsForAppID(QStringLiteral("A"));
    ASSERT_TRUE(ofA);
    // Sorted because the test makes no claim about the order. Both copies of "Dup" are listed:
    // unlike the lookups by identifier, this call doesn't treat duplicates as a reason to answer
    // nothing.
    QStringList reportIDs = ids(*ofA, &ZLReport::reportID);
    reportIDs.sort();
    EXPECT_EQ(reportIDs, QStringList({"Dup", "Dup", "R1"}));
    // An unknown application gives an empty list inside the optional, which differs from an
    // optional without a value.
    ASSERT_TRUE(ZLCoreData::allReportsForAppID(QStringLiteral("Z")));
    EXPECT_TRUE(ZLCoreData::allReportsForAppID(QStringLiteral("Z"))->isEmpty());
}

TEST_F(CurrentApplicationTest, ReportWithIDBack_RunsOnTheBackgroundContext)
{
    report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R1"), 0)->setReportUpdateID(QStringLiteral("U1"));
    save();
    QString seen;
    bool onBackgroundContext = false;
    EXPECT_TRUE(onBackground([&] {
        Ref<ZLReport> r;
        // The function reports failure through its return value and hands the report back through
        // the second argument, so both are checked. Returning early leaves the locals at their
        // starting values, and the expectations after the wait then fail without a null being
        // dereferenced.
        if (ZLCoreData::reportWithIDBack(QStringLiteral("R1"), r) || !r)
            return;
        seen = r->reportUpdateID();
        onBackgroundContext = r->managedObjectContext() == ZLCoreData::backgroundContext().get();
        // Changed on the background object only. The last expectation reads the name through the
        // main context, so it passes only once the save has carried the change across.
        r->setName(QStringLiteral("Renamed in the background"));
    }));
    EXPECT_EQ(seen, QStringLiteral("U1"));
    EXPECT_TRUE(onBackgroundContext);
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->name(), QStringLiteral("Renamed in the background"));
}

TEST_F(CurrentApplicationTest, ReportWithIDBack_KeepsTheOldestOfSeveralCopies_AndDeletesTheOthers)
{
    const Ref<ZLFolder> f = folder(application(QStringLiteral("A")), QStringLiteral("F"), 0);
    // Identifiers are kept in place of references because the background work sees its own objects
    // for the same records; the object identifier is what can be compared between contexts.
    QList<platform::store::ObjectID> copies;
    for (int i = 0; i < 3; ++i)
        report(f, QStringLiteral("Dup"), i)->setName(QStringLiteral("copy %1").arg(i));
    save();
    // Held in a variable: a range over *f() would outlive the list f() gives.
    const auto stored = ZLCoreData::allReportsForAppID(QStringLiteral("A"));
    ASSERT_TRUE(stored);
    for (const Ref<ZLReport> &r : *stored)
        copies << r->objectID();
    // The list comes in no promised order, so it is sorted by key; the first entry then stands for
    // the copy that must survive.
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.key < b.key; });
    ASSERT_EQ(copies.size(), 3);

    platform::store::ObjectID kept;
    // Starts as true so that work which never ran can't look like a successful lookup.
    bool failed = true;
    EXPECT_TRUE(onBackground([&] {
        Ref<ZLReport> r;
        failed = bool(ZLCoreData::reportWithIDBack(QStringLiteral("Dup"), r));
        if (!r)
            return;
        kept = r->objectID();
        r->setName(QStringLiteral("updated"));
        Ref<ZLReport> none;
        // An unknown identifier is not a failure: the call reports no error and leaves the
        // reference null.
        EXPECT_FALSE(ZLCoreData::reportWithIDBack(QStringLiteral("Nope"), none));
        EXPECT_FALSE(none);
    }));
    EXPECT_FALSE(failed);
    EXPECT_EQ(kept, copies.first()) << "the oldest copy";
    const QList<Ref<ZLReport>> left = *ZLCoreData::allReportsForAppID(QStringLiteral("A"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->objectID(), copies.first());
    EXPECT_EQ(left.first()->name(), QStringLiteral("updated"));
    // reportWithID() answers nothing for a shared identifier, so a hit here confirms that the
    // identifier has become unique again.
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("Dup")));
}

TEST_F(CurrentApplicationTest, SlimReport_ReadsItsVersionAndTheOtherAttributesOnDemand)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R1"), 0);
    r->setReportUpdateID(QStringLiteral("U1"));
    r->setCardsNames({QStringLiteral("Card1"), QStringLiteral("Card2")});
    r->setReportDescription(QStringLiteral("about"));
    save();
    // Without the reset, the lookup could hand back the object built above with its attributes
    // already in memory, and reading on demand would go untested.
    main()->reset();
    const Ref<ZLReport> slim = ZLCoreData::slimReportWithID(QStringLiteral("R1"));
    ASSERT_TRUE(slim);
    EXPECT_EQ(slim->reportUpdateID(), QStringLiteral("U1"));
    EXPECT_EQ(slim->cardsNames(), QStringList({"Card1", "Card2"}));
    EXPECT_EQ(slim->reportDescription(), QStringLiteral("about"));
}

TEST_F(CurrentApplicationTest, DeleteReportWithID_DeletesEveryMatch_AndSavesEvenWhenNoneMatches)
{
    const Ref<ZLFolder> f = folder(application(QStringLiteral("A")), QStringLiteral("F"), 0);
    report(f, QStringLiteral("Dup"), 0);
    report(f, QStringLiteral("Dup"), 1);
    report(f, QStringLiteral("Keep"), 2);
    save();
    // A false result means success here. The call saves on its own, which is why the reset below
    // can't bring the deleted reports back.
    ASSERT_FALSE(ZLCoreData::deleteReportWithID(QStringLiteral("Dup")));
    main()->reset();
    EXPECT_EQ(ids(main()->fetch<ZLReport>(), &ZLReport::reportID), QStringList({"Keep"}));

    // Leaves an unrelated application and folder pending. The deletion below matches nothing, yet
    // it must still save them, as the final check for changes shows.
    folder(application(QStringLiteral("Pending")), QStringLiteral("G"), 0);
    platform::log::Capture log;
    ASSERT_FALSE(ZLCoreData::deleteReportWithID(QStringLiteral("Missing")));
    EXPECT_TRUE(log.contains(QStringLiteral("Report id:Missing not found")));
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(CurrentApplicationTest, SetSelectedAppID_AfterAnAmbiguousSelection_LeavesExactlyOneSelected)
{
    const Ref<ZLUser> ann = user();
    // Two selected applications make selectedApplication() answer nothing. The move to C therefore
    // can't rely on that call to find what to clear: both A and B have to lose the flag, or the
    // fetch below finds more than one.
    application(QStringLiteral("A"), ann, false, true);
    application(QStringLiteral("B"), ann, false, true);
    application(QStringLiteral("C"), ann);
    save();
    ASSERT_FALSE(ZLCoreData::selectedApplication());

    EXPECT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("C")));
    main()->reset();
    const QList<Ref<ZLApplication>> picked = main()->fetch<ZLApplication>(platform::store::Key(QStringLiteral("isSelected")) == true);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first()->appID(), QStringLiteral("C"));
}

// The settings menu inside the panel: its rows, the taps deferred to the next turn, the log-out
// and privacy-policy relays, and the waiting-actions badge over records made in the store and
// the stored time of the last visit to the activity center.

#include "SettingsTestSupport.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "config/Coffer.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"

#include "platform/foundation/Log.h"
#include "platform/kit/Font.h"

#include <QLabel>

namespace settingstest {
namespace {

// Stands in for the panel as the menu's delegate. It keeps the actions in the order they arrive,
// so a test can check how many came as well as which.
class RecordingInternal : public SettingsInternalDelegate
{
public:
    std::vector<SettingsAction> actions;
    void settingsViewControllerDidSelectAction(SettingsTableViewController *, SettingsAction action) override
    {
        actions.push_back(action);
    }
};

// Hosts the menu as the root of a navigation controller, with no panel around it, so the General
// row has somewhere to push and what the menu reports lands in the recorder. The stored last visit
// is removed before and after each test, because the key lives outside the store files that the
// base fixture deletes.
class SettingsMenu : public SettingsTest
{
protected:
    void SetUp() override
    {
        // Must come first: it opens the fresh store that the activity center row counts its
        // waiting records in.
        SettingsTest::SetUp();
        (void)Coffer::removeValueForKey(SettingsTableViewController::LastVisitKey);
        menu = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                   ->instantiate<SettingsTableViewController>(SettingsTableViewController::Identifier);
        ASSERT_TRUE(menu);
        navigation = std::make_shared<kit::NavigationController>(menu);
        harness.setRootViewController(navigation);
        harness.flush();
        recorder = std::make_shared<RecordingInternal>();
        menu->setDelegate(recorder);
    }
    void TearDown() override
    {
        (void)Coffer::removeValueForKey(SettingsTableViewController::LastVisitKey);
        SettingsTest::TearDown();
    }
    kit::TableView *table() const { return menu->settingsTableView(); }
    // Asks the menu for the cell directly instead of reading one off the table, so the text
    // follows the records and the stored visit as they are at the call, with no reload needed.
    kit::TableViewCell *cell(int row) { return menu->cellForRowAtIndexPath(table(), kit::IndexPath::forRow(row, 0)); }
    // Waiting or other records dispatched at the given dates (invalid: none).
    static void makeRecords(const std::vector<std::pair<DispatchStatus, QDateTime>> &records)
    {
        // Works in two passes, because creating a record takes a status but no date: first create
        // them all, then fetch them and set the dates. It expects an empty store, as ids start at
        // action-0 on each call. A failed ASSERT in here ends only this helper, not the test that
        // called it.
        ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
        int n = 0;
        for (const auto &[status, date] : records) {
            const QString id = QStringLiteral("action-%1").arg(n++);
            const platform::Error error = center.createDispatchAction(id, {{QStringLiteral("ActionID"), id}}, {}, id, status);
            ASSERT_FALSE(error) << error.localizedDescription().toStdString();
        }
        // Only these three statuses are fetched back, so a record made with another status would
        // not be given its date.
        const auto all = center.dispatchActionsWithStatuses(
            {DispatchStatus::waiting, DispatchStatus::failed, DispatchStatus::inProgress});
        for (const auto &record : all) {
            // The fetch need not return records in creation order, so the position is read back
            // from the id. "action-" is seven characters, so "action-12" gives 12 and picks
            // records[12].
            const int index = record->actionID().mid(7).toInt();
            record->setDispatchDate(records.at(std::size_t(index)).second);
        }
        platform::Error error;
        ASSERT_TRUE(ZLCoreData::mainContext()->save(&error)) << error.localizedDescription().toStdString();
    }

    std::shared_ptr<SettingsTableViewController> menu;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<RecordingInternal> recorder;
};

TEST_F(SettingsMenu, FourRowsInOrder_50PointsHigh_NoHeader)
{
    ASSERT_TRUE(table());
    ASSERT_EQ(menu->numberOfRowsInSection(table(), 0), 4);
    const QStringList titles{QStringLiteral("General"), QStringLiteral("Performance"), QStringLiteral("Send feedback"),
                             QStringLiteral("Activity center")};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row)->textLabel()->text(), titles.at(row));
        EXPECT_EQ(menu->heightForRowAtIndexPath(table(), kit::IndexPath::forRow(row, 0)), 50);
    }
    // A header this thin cannot be seen, so the first row starts at the top of the table.
    EXPECT_DOUBLE_EQ(menu->heightForHeaderInSection(table(), 0), 0.01);
    // The spacing type matters as much as the value: absolute spacing adds 2.5 to each letter,
    // while 2.5 read as a percentage would squash the text together.
    EXPECT_DOUBLE_EQ(menu->logOutLabel()->font().letterSpacing(), 2.5);
    EXPECT_EQ(menu->logOutLabel()->font().letterSpacingType(), QFont::AbsoluteSpacing);
}

// Row 0 is left out because it pushes a screen instead of reporting; it has its own test below.
TEST_F(SettingsMenu, RowTapsAndLogOut_ReportOnTheNextTurn)
{
    struct Case
    {
        int row;
        std::optional<SettingsAction> action;
    };
    for (const Case c : {Case{1, SettingsAction::performance}, Case{2, SettingsAction::feedback},
                         Case{3, SettingsAction::activityCenter}}) {
        recorder->actions.clear();
        menu->didSelectRowAtIndexPath(table(), kit::IndexPath::forRow(c.row, 0));
        // Checked before the flush, so a menu that reported straight from the tap would fail here
        // even though the final list would look the same.
        EXPECT_TRUE(recorder->actions.empty()) << "deferred: " << c.row;
        harness.flush();
        ASSERT_EQ(recorder->actions.size(), 1u) << c.row;
        EXPECT_EQ(recorder->actions.front(), *c.action);
    }
    recorder->actions.clear();
    // The menu has rows 0 to 3. Row 7 must be ignored, not clamped to the last row or turned into
    // an action.
    menu->didSelectRowAtIndexPath(table(), kit::IndexPath::forRow(7, 0));
    harness.flush();
    EXPECT_TRUE(recorder->actions.empty()) << "no action for a row out of range";

    menu->logoutSelected();
    EXPECT_TRUE(recorder->actions.empty()) << "log-out waits a turn too";
    harness.flush();
    EXPECT_EQ(recorder->actions, std::vector<SettingsAction>{SettingsAction::logout});

    recorder->actions.clear();
    // This time the tap goes through the label on screen, found by its object name, and must end
    // in the same single action with no confirming step in between.
    ASSERT_TRUE(harness.tap(QStringLiteral("logOutLabel")));
    harness.flush();
    EXPECT_EQ(recorder->actions, std::vector<SettingsAction>{SettingsAction::logout}) << "unconfirmed";
}

TEST_F(SettingsMenu, General_PushesTheGeneralScreen_AndReportsNothing)
{
    // The capture has to exist before the tap, or lines logged while the row is handled would be
    // missed.
    platform::log::Capture capture;
    menu->didSelectRowAtIndexPath(table(), kit::IndexPath::forRow(0, 0));
    harness.flush();
    EXPECT_TRUE(recorder->actions.empty());
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("not wired in")).isEmpty());
    // Two controllers: the menu at the root and the pushed screen. If the push did not happen, the
    // ASSERT stops before the top controller is examined.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(harness.performedSegueIdentifiers(), QStringList{SettingsTableViewController::GeneralSegue});
    EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(), SettingsTableViewController::GeneralIdentifier);
}

TEST_F(SettingsMenu, OnlyTheExactPrivacyPolicyText_ReportsActionFive_AtOnce)
{
    // Near misses in letter case, a leading space, another title and empty text: the match is
    // exact, with no trimming or case folding.
    for (const char *text : {"privacy policy", "Privacy Policy", " Privacy policy", "Credits", ""})
        menu->settingsDetailedTableViewControllerDidSelectAction(nullptr, QString::fromUtf8(text));
    EXPECT_TRUE(recorder->actions.empty());
    menu->settingsDetailedTableViewControllerDidSelectAction(nullptr, QStringLiteral("Privacy policy"));
    // There is no flush before this check: unlike row taps and log-out, this relay reports within
    // the call itself.
    EXPECT_EQ(recorder->actions, std::vector<SettingsAction>{SettingsAction::privacyPolicy});
}

TEST_F(SettingsMenu, WithoutADelegate_NothingIsReported)
{
    // The recorder stays alive in the fixture, so its empty list shows that the menu really let go
    // of it.
    menu->setDelegate(nullptr);
    menu->didSelectRowAtIndexPath(table(), kit::IndexPath::forRow(2, 0));
    menu->logoutSelected();
    menu->settingsDetailedTableViewControllerDidSelectAction(nullptr, QStringLiteral("Privacy policy"));
    // Row taps and log-out are deferred, so without this flush the test would pass before they had
    // a chance to report.
    harness.flush();
    EXPECT_TRUE(recorder->actions.empty());
}

TEST(SettingsBadge, TextsKeepTheirSpaces)
{
    // One space leads and two trail, and both noun and verb change with the number. The whole
    // string is compared, so trimming it would fail here.
    EXPECT_EQ(SettingsTableViewController::badgeText(1), QStringLiteral(" 1 new action is waiting  "));
    EXPECT_EQ(SettingsTableViewController::badgeText(2), QStringLiteral(" 2 new actions are waiting  "));
}

// Empty text counts as 0, so every dated action is new. Text that is not wholly a finite number
// falls back to the current time, so nothing older counts: "12abc" gives now, not 12. Finite
// numbers are kept however odd, such as -5 or 1e300.
TEST(SettingsBadge, StoredTimeAsThreshold)
{
    struct Case
    {
        const char *stored;
        double expected;
    };
    // A fixed current time is passed in, so the fallback cases have an exact expected value.
    const double now = 1'800'000'000;
    for (const Case c : {Case{"", 0}, Case{"0", 0}, Case{"1700000000.25", 1700000000.25}, Case{"abc", now},
                         Case{"-5", -5}, Case{"1e300", 1e300}, Case{"inf", now}, Case{"nan", now}, Case{"12abc", now}})
        EXPECT_DOUBLE_EQ(SettingsTableViewController::lastVisitThreshold(QString::fromUtf8(c.stored), now), c.expected)
            << c.stored;
}

TEST_F(SettingsMenu, BadgeCountsWaitingActionsStrictlyAfterTheLastVisit)
{
    // The visit lies well in the past, so the case that falls back to the current time finds every
    // record older than its threshold.
    const QDateTime visit = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    makeRecords({
        {DispatchStatus::waiting, visit.addSecs(10)},   // counts
        {DispatchStatus::waiting, visit.addSecs(20)},   // counts
        {DispatchStatus::waiting, visit},               // at the visit itself: not after it
        {DispatchStatus::waiting, visit.addSecs(-10)},  // before
        {DispatchStatus::waiting, QDateTime()},         // no date
        {DispatchStatus::failed, visit.addSecs(30)},    // failed never counts
        {DispatchStatus::inProgress, visit.addSecs(30)}, // nor being resent
    });
    struct Case
    {
        // No value means the key is removed, which is a different state from text that cannot be
        // read: the first counts every dated waiting action, the second none.
        std::optional<QString> stored;
        int expected;
        QString text;
    };
    // With no stored time the four dated waiting records count and the undated one does not. A
    // visit 15 seconds later leaves only the record at +20. At -1 the undated record still stays
    // out, so a missing date is not treated as time zero.
    const std::vector<Case> cases = {
        {std::nullopt, 4, SettingsTableViewController::badgeText(4)},
        {QString::number(visit.toSecsSinceEpoch()), 2, SettingsTableViewController::badgeText(2)},
        {QString::number(visit.toSecsSinceEpoch() + 15), 1, SettingsTableViewController::badgeText(1)},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("-1"), 4, SettingsTableViewController::badgeText(4)},
        {QStringLiteral("99999999999999"), 0, QString()},
    };
    for (const Case &c : cases) {
        // The ASSERT macro is built to sit in an unbraced if, so the else below still belongs to
        // this condition.
        if (c.stored)
            ASSERT_TRUE(Coffer::setString(*c.stored, SettingsTableViewController::LastVisitKey));
        else
            (void)Coffer::removeValueForKey(SettingsTableViewController::LastVisitKey);
        EXPECT_EQ(SettingsTableViewController::waitingActionsCount(), c.expected) << c.stored.value_or("none").toStdString();
        // The cell is asked for again in each case, so the label must follow the stored time just
        // changed. A count of 0 gives empty text, not a badge saying zero.
        EXPECT_EQ(cell(3)->detailTextLabel()->text(), c.text) << c.stored.value_or("none").toStdString();
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(cell(row)->detailTextLabel()->text().isEmpty()) << "only the activity center row: " << row;
    }
}

// The badge is counted by the store; it must count what reading every record would, for
// records of every status (one no status at all), with and without dates, read afresh after a
// reset and with a change not yet saved.
TEST_F(SettingsMenu, BadgeCount_AgreesWithTheRecordsRead_AlsoAfterAReset)
{
    const QDateTime visit = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    std::vector<std::pair<DispatchStatus, QDateTime>> dated;
    // Of 24 records, every third is failed and numbers 6, 13 and 20 have no date. The dates are
    // 1.5 seconds apart, from 18 seconds before the visit to 16.5 after it, so record 11 falls
    // exactly on the threshold visitSeconds - 1.5, where "after" and "at or after" differ.
    for (int n = 0; n < 24; ++n)
        dated.push_back({n % 3 == 0 ? DispatchStatus::failed : DispatchStatus::waiting,
                         n % 7 == 6 ? QDateTime() : visit.addMSecs(qint64(n - 12) * 1500)});
    makeRecords(dated);
    // Statuses the centre does not create: set on stored records directly.
    const std::optional<QList<platform::store::Ref<ZLActionDispatch>>> stored = ZLCoreData::allActionDispatchs();
    ASSERT_TRUE(stored);
    const qint64 others[] = {rawValue(DispatchStatus::completed), rawValue(DispatchStatus::none),
                             rawValue(DispatchStatus::submitted), 99};
    // Touches positions 1, 6, 11 and 16 of the fetched list, all within the 24 records.
    for (int n = 0; n < 4; ++n)
        stored->at(n * 5 + 1)->setStatus(int(others[n]));
    platform::Error error;
    // Saved at this point because the checks below reset the context before each count, which
    // would throw away unsaved statuses.
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error)) << error.localizedDescription().toStdString();

    // The reference answer: loads each waiting record and counts the dates in memory. Missing
    // dates are passed on too, leaving it to countAfter to deal with them.
    const auto fromRecords = [](double threshold) {
        QList<QDateTime> dates;
        for (const auto &record : ZLActionsDispatchCenter::defaultCenter().dispatchActionsWithStatuses({DispatchStatus::waiting}))
            dates.push_back(record->dispatchDate());
        return SettingsTableViewController::countAfter(dates, threshold);
    };
    const double visitSeconds = double(visit.toMSecsSinceEpoch()) / 1000.0;
    // Covers the visit itself, half a millisecond past it, which is finer than the dates, the
    // neighbouring dates on both sides, and values far too large for a millisecond count in 64
    // bits.
    const std::vector<double> thresholds = {0, -1, visitSeconds, visitSeconds + 0.0005, visitSeconds - 1.5, visitSeconds + 1.5,
                                            visitSeconds + 1e6, 1e300, -1e300};
    const auto check = [&](const char *when) {
        for (const double threshold : thresholds) {
            // The resets make each count start from the store instead of from objects the previous
            // count left loaded.
            ZLCoreData::mainContext()->reset();
            const int expected = fromRecords(threshold);
            ZLCoreData::mainContext()->reset();
            platform::Error failure;
            EXPECT_EQ(ZLActionsDispatchCenter::defaultCenter().countDispatchActions({DispatchStatus::waiting}, threshold, &failure),
                      expected)
                << when << " " << threshold;
            EXPECT_FALSE(failure) << failure.localizedDescription().toStdString();
            // Written with four decimals so that the half millisecond survives. The default format
            // keeps six significant digits and would turn 1700000000.0005 into 1.7e+09.
            ASSERT_TRUE(Coffer::setString(QString::number(threshold, 'f', 4), SettingsTableViewController::LastVisitKey));
            ZLCoreData::mainContext()->reset();
            EXPECT_EQ(SettingsTableViewController::waitingActionsCount(), expected) << when << " " << threshold;
        }
    };
    // Guards against two counts agreeing only because they are trivial. 14 records are both
    // waiting and dated before four statuses are changed, so between 10 and 14 should remain.
    ASSERT_GT(fromRecords(0), 5);
    ASSERT_LT(fromRecords(0), 24);
    check("stored");

    // Unsaved: one waiting record fails and one failed record waits, in the main context only.
    ZLCoreData::mainContext()->reset();
    // Fetched again after the reset, so the changes below go to records the context holds now and
    // not to the earlier list.
    const std::optional<QList<platform::store::Ref<ZLActionDispatch>>> again = ZLCoreData::allActionDispatchs();
    ASSERT_TRUE(again);
    again->at(2)->setStatus(int(rawValue(DispatchStatus::failed)));
    again->at(3)->setStatus(int(rawValue(DispatchStatus::waiting)));
    // No reset in this loop: it would drop the two pending changes, and the point is that the
    // store's count takes them into account.
    for (const double threshold : thresholds)
        EXPECT_EQ(ZLActionsDispatchCenter::defaultCenter().countDispatchActions({DispatchStatus::waiting}, threshold), fromRecords(threshold))
            << "unsaved " << threshold;
    // Drops the two pending changes so that they never reach the store.
    ZLCoreData::mainContext()->rollback();
}

TEST_F(SettingsMenu, BadgeLooksAsAGreyPill_AndGoesEmptyAtZero)
{
    // No last visit is stored, so the threshold is 0 and a record one minute old counts.
    makeRecords({{DispatchStatus::waiting, QDateTime::currentDateTime().addSecs(-60)}});
    kit::TableViewCell *row = cell(3);
    ASSERT_EQ(row->detailTextLabel()->text(), SettingsTableViewController::badgeText(1));
    EXPECT_TRUE(row->detailTextLabel()->font().bold());
    EXPECT_DOUBLE_EQ(kit::fontSize(row->detailTextLabel()->font()), 17);
    EXPECT_TRUE(row->detailTextLabel()->styleSheet().contains(QStringLiteral("#c9c9c9")));
    EXPECT_TRUE(row->detailTextLabel()->styleSheet().contains(QStringLiteral("#e6e6e6")));
    // The table was laid out in SetUp before this record existed; without a reload the saved
    // picture could lack the badge.
    table()->reloadData();
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("settings-menu-badge")));
    // Hands the label a zero directly, so clearing is tested without changing any record.
    SettingsTableViewController::updateDetailLabelForDispatchCount(row->detailTextLabel(), 0);
    EXPECT_TRUE(row->detailTextLabel()->text().isEmpty());
}

} // namespace
} // namespace settingstest

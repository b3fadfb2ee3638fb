// The activity log and the dispatch details at both profiles: how a status shows, which records
// are listed and in what order, the rows' looks and their reuse, resending one and all, deleting,
// the details, and grabs of the centre with waiting, in-progress and failed rows.

#include "ActivityLogTestSupport.h"

#include "actions/log/ActionDetailedTableViewCell.h"
#include "actions/log/ActionDispatchDetailedViewController.h"
#include "actions/log/ActionDispatchTableViewCell.h"
#include "actions/log/ActionsDispatchViewController.h"
#include "actions/log/DispatchDetailsHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"

#include <QLabel>
#include <QPushButton>

namespace activitylogtest {
namespace {

// The name ends up in the test's name and in the file names of the grabs, so each profile needs
// its own, made of letters, digits or underscores only, as GoogleTest demands of a parameter name.
struct Profile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Opens the log inside a navigation controller on the device of the current parameter. A test
// first puts its records in the store, then calls open(), and after that reads the screen through
// row(), table() and listedActionIDs().
class ActivityLogScreen : public ActivityLogTest, public ::testing::WithParamInterface<Profile>
{
protected:
    ActivityLogScreen() : ActivityLogTest(GetParam().device) {}

    // Lets go of the screen first, so that the controllers are released while the base fixture is
    // still in place. The base's own teardown has to stay last.
    void TearDown() override
    {
        log.reset();
        navigation.reset();
        ActivityLogTest::TearDown();
    }

    // Builds a new screen from the storyboard each time and makes it the root, replacing the one
    // before. Tests that loop over cases call it once per case, because records changed behind the
    // screen's back are read when it loads.
    void open()
    {
        log = kit::Storyboard::storyboardWithName(ActionsDispatchViewController::StoryboardName)
                  ->instantiate<ActionsDispatchViewController>(ActionsDispatchViewController::Identifier);
        ASSERT_TRUE(log);
        navigation = std::make_shared<kit::NavigationController>(log);
        navigation->navigationBar()->setTranslucent(false);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    kit::TableView *table() const { return log->actionsTableView(); }
    // Gives the cell the table itself holds for a row of section 0, or null if there is none or it
    // is of another class. Fetch it again after a flush that may rebuild the list, rather than
    // keeping the old pointer.
    ActionDispatchTableViewCell *row(int index) const
    {
        return dynamic_cast<ActionDispatchTableViewCell *>(table()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }
    // Action identifiers in the order of the screen's data source, which is the order of the rows.
    // These are not the dispatch identifiers such as "-1", and two records may share one.
    QStringList listedActionIDs() const
    {
        QStringList ids;
        for (const auto &record : log->dispatchesDataSource())
            ids << record->actionID();
        return ids;
    }
    static QColor textColor(const QLabel *label) { return label->palette().color(QPalette::WindowText); }
    // A row is switched off by letting mouse events pass through its buttons, not by disabling
    // them. isEnabled() therefore stays true and says nothing about whether a tap would work.
    static bool takesTouches(const QPushButton *button) { return !button->testAttribute(Qt::WA_TransparentForMouseEvents); }

    std::shared_ptr<ActionsDispatchViewController> log;
    std::shared_ptr<kit::NavigationController> navigation;
};

// Needs no open screen: the look is worked out by a static function from the status alone. In
// progress is the one status here that switches the row off; a failed or waiting record can still
// be resent or deleted.
TEST_P(ActivityLogScreen, StatusPresentation_TextColourAndButtonsPerStatus)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    struct Case
    {
        DispatchStatus status;
        QString text;
        QColor color;
        bool enabled;
    };
    const Case cases[] = {
        {DispatchStatus::none, QStringLiteral(""), colors.cellGeneralTextColor(), true},
        {DispatchStatus::submitted, QStringLiteral(""), colors.cellGeneralTextColor(), true},
        {DispatchStatus::inProgress, QStringLiteral("In Progress..."), QColor(182, 182, 182), false},
        {DispatchStatus::failed, QStringLiteral("Failed"), QColor(255, 71, 71), true},
        {DispatchStatus::completed, QStringLiteral(""), colors.cellGeneralTextColor(), true},
        {DispatchStatus::waiting, QStringLiteral("Waiting"), QColor(255, 172, 59), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.status));
        const DispatchStatusVariables look = ActionsDispatchViewController::statusVariablesForDispatchStatus(c.status);
        EXPECT_EQ(look.description, c.text);
        // Compared as 8-bit channels with alpha, since QColor's own comparison also takes in how
        // the colour was specified.
        EXPECT_EQ(look.color.rgba(), c.color.rgba());
        EXPECT_EQ(look.isEnabled, c.enabled);
    }
}

// The cases are kept oldest first, so the expected list is simply the table below with the
// unlisted ones left out. Six of the nine records remain: A_STORED, A_GONE, A_FAILED, A_ODD, the
// one without identifier, and A_TWICE.
TEST_P(ActivityLogScreen, ListBuilding_OpenRecordsOldestFirst_NoneDeletedByALookup)
{
    storeAction(QStringLiteral("A_STORED"), QStringLiteral("Stored name"));
    storeAction(QStringLiteral("A_TWICE"), QStringLiteral("One of two"));
    storeAction(QStringLiteral("A_TWICE"), QStringLiteral("The other"));
    struct Case
    {
        const char *actionID;
        // A plain number and not a DispatchStatus, so that a value such as 9, which is no status,
        // can be put in a record.
        qint64 status;
        bool listed;
        // The stored action's name wins only when exactly one action has the identifier; otherwise
        // the row falls back to the name in the record's own body.
        const char *name; // what its row shows
    };
    const Case cases[] = {
        {"A_STORED", 5, true, "Stored name"},
        {"A_GONE", 2, true, "Body name A_GONE"}, // its action is not in the store
        {"A_FAILED", 3, true, "Body name A_FAILED"},
        {"A_DONE", 4, false, ""},
        {"A_NONE", 0, false, ""},
        {"A_SUBMITTED", 1, false, ""},
        {"A_ODD", 9, true, "Body name A_ODD"},  // no status value: shown failed
        {"", 5, true, "Body name "},            // no action identifier
        {"A_TWICE", 2, true, "Body name A_TWICE"}, // two actions hold its identifier: neither is it
    };
    // Ages run 100, 90, 80 and so on down to 20. They give the order of the rows and also the
    // dispatch identifiers "-100" to "-20", so no two records collide.
    int age = 100;
    for (const Case &c : cases) {
        const QString id = QLatin1String(c.actionID);
        const Ref<ZLActionDispatch> record =
            keep(id, QStringLiteral("Body name ") + id, QStringLiteral("-%1").arg(age), DispatchStatus::waiting, age);
        ASSERT_TRUE(record);
        // Set after keep(), which takes a proper status; the raw number then replaces it. The save
        // below has to come before open(), so that the screen loads the changed values.
        record->setStatus(int(c.status));
        age -= 10;
    }
    save();
    open();

    QStringList expected;
    QStringList names;
    for (const Case &c : cases)
        if (c.listed) {
            expected << QLatin1String(c.actionID);
            names << QLatin1String(c.name);
        }
    EXPECT_EQ(listedActionIDs(), expected);
    // Fatal on a mismatch, because the loop below asks for a cell at each expected index.
    ASSERT_EQ(log->numberOfRowsInSection(table(), 0), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Asks the screen directly, as the table would, so the check covers every listed row
        // whether or not it is in view.
        ActionDispatchTableViewCell *cell =
            dynamic_cast<ActionDispatchTableViewCell *>(log->cellForRowAtIndexPath(table(), kit::IndexPath::forRow(i, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->actionNameLabel()->text(), names.at(i)) << i;
        // The tag carries the row's index, so it must match the place in the list.
        EXPECT_EQ(cell->tag(), i);
    }
    // Row 3 is A_ODD: A_STORED, A_GONE and A_FAILED come before it, and A_DONE, A_NONE and
    // A_SUBMITTED take no row.
    const ActionDispatchTableViewCell *odd =
        dynamic_cast<ActionDispatchTableViewCell *>(log->cellForRowAtIndexPath(table(), kit::IndexPath::forRow(3, 0)));
    EXPECT_EQ(odd->statusLabel()->text(), QStringLiteral("Failed"));
    // Only an unambiguous match is remembered. A_TWICE was found twice and the others not at all,
    // so none of them gets an entry.
    EXPECT_EQ(log->actionsDict().keys(), QList<QString>{QStringLiteral("A_STORED")});
    EXPECT_EQ(allRecords().size(), int(std::size(cases))) << "nothing deleted";
}

// One record in progress is enough to switch the button off, however many others wait. With an
// empty log the button is missing from the bar, yet resendBarButton() still has to give an item,
// and a disabled one.
TEST_P(ActivityLogScreen, ResendAllButton_OffWhileAnyRecordIsInProgress)
{
    struct Case
    {
        const char *name;
        std::vector<DispatchStatus> statuses;
        bool hasButton;
        bool enabled;
    };
    const Case cases[] = {
        {"empty", {}, false, false},
        {"one waiting", {DispatchStatus::waiting}, true, true},
        {"one in progress", {DispatchStatus::inProgress}, true, false},
        {"mixed", {DispatchStatus::waiting, DispatchStatus::inProgress}, true, false},
        {"failed and waiting", {DispatchStatus::failed, DispatchStatus::waiting}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a pass of the loop, so the records of the case before are deleted
        // first; otherwise "one waiting" would be judged together with leftovers.
        for (const Ref<ZLActionDispatch> &left : allRecords())
            ASSERT_FALSE(center().deleteActionDispatch(left->dispatchID()));
        int n = 0;
        for (DispatchStatus status : c.statuses) {
            ++n;
            // The counter starts at 1, so the records are "-1" with age 49, then "-2" with age 48,
            // in the order of the case's list.
            keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-%1").arg(n), status, 50 - n);
        }
        open();
        EXPECT_EQ(log->navigationItem().rightBarButtonItem() != nullptr, c.hasButton);
        EXPECT_EQ(log->resendBarButton()->isEnabled(), c.enabled);
        EXPECT_EQ(log->noActivityView()->isVisible(), c.statuses.empty());
    }
}

// Follows one record from in progress back to waiting, to show that nothing of the disabled look
// sticks to the row, and then clears the cell as a table does before it reuses one.
TEST_P(ActivityLogScreen, Rows_InProgressIgnoresTouches_ReusedRowComesBackWhole)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::inProgress);
    open();
    ActionDispatchTableViewCell *cell = row(0);
    ASSERT_TRUE(cell);
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(cell->statusLabel()->text(), QStringLiteral("In Progress..."));
    EXPECT_EQ(textColor(cell->statusLabel()).rgb(), QColor(182, 182, 182).rgb());
    for (const QPushButton *button : {cell->reSubmitButton(), cell->deleteButton(), cell->detailsButton()}) {
        EXPECT_FALSE(takesTouches(button));
        EXPECT_TRUE(button->isEnabled()) << "no disabled look of the platform's";
    }
    // Each of the action labels goes grey, while the status label keeps the colour of its status,
    // checked above.
    for (const QLabel *label : cell->actionLabels())
        EXPECT_EQ(textColor(label), colors.cellDisabledColor());
    EXPECT_TRUE(cell->indicatorView()->isVisible());
    EXPECT_TRUE(cell->indicatorView()->isAnimating());
    // Whether the harness reports the tap as delivered is left open. What must not happen is a
    // delivered tap that leaves the store empty; the next line then checks the record itself.
    EXPECT_FALSE(harness.tap(cell->deleteButton()) && allRecords().isEmpty());
    EXPECT_EQ(allRecords().size(), 1) << "a tap on an in-progress row does nothing";

    // The same record waits again: the row is drawn afresh, enabled.
    ASSERT_FALSE(center().setStatus(DispatchStatus::waiting, QStringLiteral("-1")));
    // The status change only asks for a rebuild, which comes with a later turn of the event loop,
    // so the row still shows the old state until this flush.
    harness.flush();
    ActionDispatchTableViewCell *again = row(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->statusLabel()->text(), QStringLiteral("Waiting"));
    EXPECT_EQ(textColor(again->statusLabel()).rgb(), QColor(255, 172, 59).rgb());
    for (const QPushButton *button : {again->reSubmitButton(), again->deleteButton(), again->detailsButton()})
        EXPECT_TRUE(takesTouches(button));
    for (const QLabel *label : again->actionLabels())
        EXPECT_EQ(textColor(label), colors.cellSelectedColor());
    EXPECT_FALSE(again->indicatorView()->isVisible());
    // The border is drawn apart from the labels and has to return to the enabled colour as well.
    EXPECT_EQ(again->deleteView()->borderColor(), colors.cellSelectedColor());

    // Called by hand, so that the empty texts are seen before a new record fills the cell.
    again->prepareForReuse();
    EXPECT_TRUE(again->actionNameLabel()->text().isEmpty());
    EXPECT_TRUE(again->dispatchDateLabel()->text().isEmpty());
    EXPECT_TRUE(again->statusLabel()->text().isEmpty());
}

// Fixes the date's exact form: a 12-hour clock with leading zeros and two blanks before the time,
// so 21:07:03 reads 09:07:03 PM. The action is not stored, so the name shown is the one from the
// record's body.
TEST_P(ActivityLogScreen, Rows_DateInEnglishWithTwoBlanks_NamesAsPlainText)
{
    const Ref<ZLActionDispatch> record =
        keep(QStringLiteral("A_COMPLETE"), QStringLiteral("<b>Close</b> & go"), QStringLiteral("-1"), DispatchStatus::waiting);
    struct Case
    {
        QDateTime date;
        const char *text;
    };
    const Case cases[] = {
        {QDateTime(QDate(2018, 3, 5), QTime(21, 7, 3)), "Mar 05, 2018  09:07:03 PM"},
        {QDateTime(QDate(2018, 1, 1), QTime(9, 5, 0)), "Jan 01, 2018  09:05:00 AM"},
        {QDateTime(QDate(2018, 1, 1), QTime(14, 7, 9)), "Jan 01, 2018  02:07:09 PM"},
    };
    for (const Case &c : cases) {
        // The same record is dated anew for each case, then saved and read by a new screen.
        record->setDispatchDate(c.date);
        save();
        open();
        ActionDispatchTableViewCell *cell = row(0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->dispatchDateLabel()->text(), QLatin1String(c.text));
        EXPECT_EQ(cell->actionNameLabel()->text(), QStringLiteral("<b>Close</b> & go"));
        // Plain text keeps Qt from taking the tags as markup; with the automatic format the name
        // would show as a bold "Close" without its tags.
        EXPECT_EQ(cell->actionNameLabel()->textFormat(), Qt::PlainText);
    }
}

TEST_P(ActivityLogScreen, EveryLoad_RecordsTheVisitAsTheShortestText)
{
    (void)Coffer::removeValueForKey(ActionsDispatchViewController::LastVisitKey);
    // Seconds since 1970 with the milliseconds as a fraction, the same unit as the stored text.
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    open();
    const QString text = Coffer::loadStringForKey(ActionsDispatchViewController::LastVisitKey);
    bool ok = false;
    const double stored = text.toDouble(&ok);
    ASSERT_TRUE(ok) << text.toStdString();
    // One second of slack for clock and rounding.
    EXPECT_GE(stored, before - 1);
    // Writing the number again in the shortest form that reads back as the same double must give
    // the stored text, so 1.5 would be "1.5" and never "1.500000".
    EXPECT_EQ(QString::number(stored, 'f', QLocale::FloatingPointShortest), text);
    // The visit belongs to loading the screen, so a reload of the list must leave the stored text
    // as it was.
    log->reloadData();
    EXPECT_EQ(Coffer::loadStringForKey(ActionsDispatchViewController::LastVisitKey), text) << "a refresh writes nothing";
}

TEST_P(ActivityLogScreen, Delete_GoesAtOnceOffline_AndTellsNoOne)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 20);
    keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate"), QStringLiteral("-2"), DispatchStatus::failed, 10);
    open();
    // Stopped before the tap, so the delete has to work without any answer from the publisher.
    publisher.stop();
    // Counted before the tap, because setting up may already have posted some. The delete has to
    // leave the number unchanged, which means the screen takes the row out itself instead of
    // waiting for an update notice.
    const int notices = int(harness.notifications(center().kDispatchUpdate).size());
    ASSERT_TRUE(harness.tap(row(0)->deleteButton()));
    EXPECT_EQ(harness.currentAlert(), nullptr) << "no question asked";
    EXPECT_EQ(listedActionIDs(), QStringList{QStringLiteral("A_ESCALATE")});
    // The table has to agree with the data source, or a later tap would reach the wrong record.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(ZLCoreData::actionDispatchWithID(QStringLiteral("-1")));
    EXPECT_EQ(int(harness.notifications(center().kDispatchUpdate).size()), notices);
}

// Opens the details of two records in turn: one with parameters and descriptive information, and
// one with neither. The second shows that nothing of the first carries over.
TEST_P(ActivityLogScreen, Details_GeneralThenParameters_InStoredOrder)
{
    // The middle entry has no name and must still get a row, with an empty title. The last one
    // holds markup that has to show as typed.
    const QVariantList parameters{
        QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("Reason")}, {QStringLiteral("ParameterValue"), QStringLiteral("Part missing")}},
        QVariantMap{{QStringLiteral("ParameterValue"), QStringLiteral("no name")}},
        QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("Crew")}, {QStringLiteral("ParameterValue"), QStringLiteral("<i>B</i>")}},
    };
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 30,
         displayInfo(parameters));
    keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate"), QStringLiteral("-2"), DispatchStatus::waiting, 20, {});
    open();

    ASSERT_TRUE(harness.tap(row(0)->detailsButton()));
    auto *details = dynamic_cast<ActionDispatchDetailedViewController *>(navigation->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), QStringLiteral("Action Details"));
    const TextPairs general{{QStringLiteral("Application"), QStringLiteral("Operations")},
                            {QStringLiteral("Report"), QStringLiteral("Tasks")},
                            {QStringLiteral("Tab"), QStringLiteral("Open tasks")}};
    EXPECT_EQ(details->detailsArray(), general);
    const TextPairs expected{{QStringLiteral("Reason"), QStringLiteral("Part missing")},
                             {QStringLiteral(""), QStringLiteral("no name")},
                             {QStringLiteral("Crew"), QStringLiteral("<i>B</i>")}};
    EXPECT_EQ(details->parametersArray(), expected);
    kit::TableView *detailsTable = details->dataTableView();
    ASSERT_TRUE(detailsTable);
    EXPECT_EQ(details->numberOfSectionsInTableView(detailsTable), 2);
    for (int section : {0, 1}) {
        // Asked for outside the table, so the test takes the header over and deletes it at the end
        // of each pass.
        std::unique_ptr<QWidget> header(details->viewForHeaderInSection(detailsTable, section));
        auto *view = dynamic_cast<DispatchDetailsHeaderView *>(header.get());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->sectionTitleLabel()->text(), section == 0 ? QStringLiteral("General") : QStringLiteral("Parameters"));
        EXPECT_DOUBLE_EQ(details->heightForHeaderInSection(detailsTable, section), 55);
    }
    // Row 2 of section 1 is the third parameter, Crew, so this also shows that the row index
    // follows the stored order.
    auto *cell = dynamic_cast<ActionDetailedTableViewCell *>(
        details->cellForRowAtIndexPath(detailsTable, kit::IndexPath::forRow(2, 1)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Crew"));
    EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("<i>B</i>"));
    EXPECT_EQ(cell->subTitleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("activity-details-%1").arg(QLatin1String(GetParam().name))));

    ASSERT_TRUE(harness.tapBackButton());
    harness.flush();
    // The log itself must be on top again, not a new copy, since row() reads from that object.
    ASSERT_EQ(navigation->topViewController(), log.get());
    ASSERT_TRUE(harness.tap(row(1)->detailsButton()));
    details = dynamic_cast<ActionDispatchDetailedViewController *>(navigation->topViewController());
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->detailsArray().isEmpty()) << "no descriptive information, no general rows";
    EXPECT_EQ(details->numberOfSectionsInTableView(details->dataTableView()), 1) << "no parameters: the General section alone";
}

// A header that scrolls out of view is kept and used again, so it could come back with the other
// section's title. The test scrolls the General header away and back and compares the titles at
// each stop.
TEST_P(ActivityLogScreen, Details_HeadersScrolledAwayComeBackWithTheirSectionsTitle)
{
    QVariantList parameters;
    // Forty rows make the table long enough to scroll the first section fully out of view.
    for (int i = 0; i < 40; ++i)
        parameters << QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("Field %1").arg(i)},
                                  {QStringLiteral("ParameterValue"), QStringLiteral("Value %1").arg(i)}};
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 30,
         displayInfo(parameters));
    open();
    ASSERT_TRUE(harness.tap(row(0)->detailsButton()));
    harness.flush();
    auto *details = dynamic_cast<ActionDispatchDetailedViewController *>(navigation->topViewController());
    ASSERT_TRUE(details);
    kit::TableView *table = details->dataTableView();
    // Gives an empty text when the section has no header at the moment, so a missing header fails
    // the comparison instead of crashing.
    const auto titleOf = [table](int section) {
        auto *header = dynamic_cast<DispatchDetailsHeaderView *>(table->headerViewForSection(section));
        return header ? header->sectionTitleLabel()->text() : QString();
    };
    // QPointer turns null once the widget is deleted, which is how the check further down can tell
    // a header that is kept from one that was destroyed.
    const QPointer<QWidget> general = table->headerViewForSection(0);
    ASSERT_TRUE(general);
    EXPECT_EQ(titleOf(0), QStringLiteral("General"));

    // Down until the General section has gone, then back to the top.
    table->setContentOffset(QPoint(0, table->rectForHeaderInSection(1).top() + 200));
    harness.flush();
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    // The header's own place now lies 200 above the top of the view, yet the table still holds it,
    // because rows of its section are showing.
    EXPECT_EQ(titleOf(1), QStringLiteral("Parameters"));
    EXPECT_TRUE(general) << "the header that left is kept for reuse";
    table->setContentOffset(QPoint(0, 0));
    harness.flush();
    // Had the title not been set again on reuse, either section could show the wrong one here.
    EXPECT_EQ(titleOf(0), QStringLiteral("General"));
    EXPECT_EQ(titleOf(1), QStringLiteral("Parameters"));
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 55);
}

// With the publisher stopped, a resend must end in one alert and change nothing else: the record
// stays waiting, and both the row and the bar button can be used again.
TEST_P(ActivityLogScreen, ResendOne_Offline_OnlyTheAlert)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting);
    open();
    publisher.stop();
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    // The failure arrives later, so the main loop is run until the alert shows or time runs out.
    // Each round flushes, so that deferred work on the screen is done before the check.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("The Internet connection appears to be offline."));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(log->resendBarButton()->isEnabled());
    EXPECT_TRUE(takesTouches(row(0)->reSubmitButton()));
    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("-1"))->status(), int(DispatchStatus::waiting));
}

TEST_P(ActivityLogScreen, ResendOne_Online_RowDisabledThenGoneOnceCompleted)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 20);
    keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate"), QStringLiteral("-2"), DispatchStatus::waiting, 10);
    open();
    // The held request stays unanswered until releaseHeld(), which leaves time to look at the row
    // while its resend is under way.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // Resending one record also blocks resending all, because the button is off while any record
    // is in progress.
    EXPECT_FALSE(log->resendBarButton()->isEnabled());
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("In Progress..."));
    EXPECT_FALSE(takesTouches(row(0)->reSubmitButton()));
    // The other record was not tapped, so its row must look as before.
    EXPECT_EQ(row(1)->statusLabel()->text(), QStringLiteral("Waiting"));
    EXPECT_TRUE(log->rebuildCount() >= 1);
    publisher.releaseHeld();
    ASSERT_TRUE(settled());
    // The record being completed and the list being rebuilt are separate steps; waiting for the
    // list avoids reading rows that are about to go.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return log->dispatchesDataSource().size() == 1; }, 20000));
    EXPECT_EQ(listedActionIDs(), QStringList{QStringLiteral("A_ESCALATE")});
    EXPECT_TRUE(log->resendBarButton()->isEnabled());
    EXPECT_EQ(sentWriteBacks().size(), 1);
}

// Follows the bar button's title through enabled, disabled and enabled again, with the left
// button's colour as the measure of normal.
TEST_P(ActivityLogScreen, ResendAllButton_DisabledTitleInTheSkinsDisabledColour)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 20);
    keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate"), QStringLiteral("-2"), DispatchStatus::waiting, 10);
    open();
    const QString disabledColour = SkinManager::defaultManager().colors().cellDisabledColor().name(QColor::HexArgb);
    // The colour the bar's button draws its title with in the state it is in now.
    const auto shownTitle = [](const kit::Ref<kit::BarButtonItem> &item) {
        const QWidget *button = item ? item->view() : nullptr;
        struct Shown
        {
            bool enabled = false;
            QString colour;
        } shown;
        if (button) {
            shown.enabled = button->isEnabled();
            shown.colour = button->palette().color(shown.enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText)
                               .name(QColor::HexArgb);
        }
        return shown;
    };
    const kit::Ref<kit::BarButtonItem> resend = log->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(resend);
    ASSERT_TRUE(resend->view());
    const QString normalColour = shownTitle(log->navigationItem().leftBarButtonItem()).colour;
    EXPECT_TRUE(shownTitle(resend).enabled);
    EXPECT_EQ(shownTitle(resend).colour, normalColour) << "enabled, it reads as the bar's other button";
    // Makes the later checks mean something: if the two colours were equal, a button that never
    // changed would pass.
    EXPECT_NE(shownTitle(resend).colour, disabledColour);

    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    EXPECT_FALSE(shownTitle(resend).enabled) << "a resend is under way";
    EXPECT_EQ(shownTitle(resend).colour, disabledColour);

    publisher.releaseHeld();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return log->dispatchesDataSource().size() == 1; }, 20000));
    EXPECT_TRUE(shownTitle(resend).enabled);
    EXPECT_EQ(shownTitle(resend).colour, normalColour);
}

// Four records share one action and differ only in their task text, which is how the requests are
// told apart. Three are open and the fourth is in progress, so exactly three may be sent.
TEST_P(ActivityLogScreen, ResendAll_EachOpenRecordOnce_InProgressSkipped)
{
    const char *ids[] = {"-1", "-2", "-3", "-4"};
    const QString tasks[] = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("busy")};
    for (int i = 0; i < 4; ++i) {
        // Created through the centre so that each record gets its own body. Index 3 is in
        // progress, index 1 failed, and 0 and 2 are waiting.
        const platform::Error error = center().createDispatchAction(
            QStringLiteral("A_COMPLETE"), taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), tasks[i]), displayInfo(),
            QLatin1String(ids[i]), i == 3 ? DispatchStatus::inProgress : i == 1 ? DispatchStatus::failed : DispatchStatus::waiting);
        ASSERT_FALSE(error);
        // Dated 100, 90, 80 and 70 seconds back, so the rows stand in the order of creation.
        ZLCoreData::actionDispatchWithID(QLatin1String(ids[i]))->setDispatchDate(QDateTime::currentDateTime().addSecs(-100 + 10 * i));
    }
    save();
    open();
    EXPECT_FALSE(log->resendBarButton()->isEnabled()) << "one is in progress";
    // Drops whatever was recorded so far, so that only the resends are counted.
    publisher.clearRecordedRequests();
    // Called directly, because the busy record keeps the button disabled and a tap would not get
    // through.
    log->resendAll();
    // No record is waiting as soon as the resends have started, so this alone does not show that
    // they have finished. The next wait lasts until the completed ones have left the store and
    // only the busy one remains.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return center().dispatchActionsWithStatuses({DispatchStatus::waiting}).isEmpty(); }, 20000));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return allRecords().size() == 1; }, 20000));
    QStringList sentTasks;
    for (const QJsonObject &body : sentWriteBacks())
        sentTasks << body.value(QLatin1String("WB_Data")).toObject().value(QLatin1String("Rows")).toArray().at(0).toObject()
                         .value(QLatin1String("Data")).toArray().at(0).toObject().value(QLatin1String("Value")).toString();
    // Handed over together, the resends travel side by side: what counts is that each open
    // record arrived once (the failed one after a status question the publisher could not
    // answer), not in which order.
    sentTasks.sort();
    // The task texts are already in alphabetical order, so the sorted list can be compared with
    // them as they stand. A record sent twice would make it longer and fail.
    EXPECT_EQ(sentTasks, (QStringList{tasks[0], tasks[1], tasks[2]}));
    EXPECT_EQ(allRecords().front()->writeBackIDs(), QStringList{QStringLiteral("-4")}) << "the busy one was left alone";
}

// Several notices in one turn must be gathered into a single rebuild: five posts raise the count
// by one, and not before the loop has run.
TEST_P(ActivityLogScreen, ManyUpdatesInOneTurn_OneRebuild)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting);
    open();
    // Finishes anything still pending from opening, so that it is not counted as a rebuild caused
    // by the posts.
    harness.flush();
    const int before = log->rebuildCount();
    for (int i = 0; i < 5; ++i)
        platform::NotificationCenter::defaultCenter().post(center().kDispatchUpdate);
    EXPECT_EQ(log->rebuildCount(), before) << "not within the turn";
    harness.flush();
    EXPECT_EQ(log->rebuildCount(), before + 1);
}

// The ages 3600, 1800 and 60 put the waiting row first, then the one in progress, then the failed
// one. The third action is not stored, so its name comes from the record's body.
TEST_P(ActivityLogScreen, Grab_WaitingInProgressAndFailedRows)
{
    storeAction(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"));
    storeAction(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate to the site lead"));
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-1"), DispatchStatus::waiting, 3600);
    keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate to the site lead"), QStringLiteral("-2"), DispatchStatus::inProgress, 1800);
    keep(QStringLiteral("A_STUCK"), QStringLiteral("Order parts for the north gate"), QStringLiteral("-3"), DispatchStatus::failed, 60);
    open();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("activity-log-%1").arg(QLatin1String(GetParam().name))));
}

// No record is kept, so the grab shows the view for an empty log.
TEST_P(ActivityLogScreen, Grab_EmptyLog)
{
    open();
    EXPECT_TRUE(log->noActivityView()->isVisible());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("activity-log-empty-%1").arg(QLatin1String(GetParam().name))));
}

// Runs each test once per profile. The last argument puts the profile's name at the end of the
// test's name, as in Profiles/ActivityLogScreen.Grab_EmptyLog/tablet, where GoogleTest would
// otherwise put a number.
INSTANTIATE_TEST_SUITE_P(Profiles, ActivityLogScreen,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace activitylogtest

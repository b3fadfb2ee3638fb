// The performance log viewer over a seeded log: executions newest first and collapsed, the
// headers' titles, totals and dates, expanding and collapsing, the numbered events, a record's
// twelve details with their edge cases (no size, odd qualities, offline, missing fields, a time
// that is no number, names with markup), and the main screen's way in.

#include "GeneralSettingsSupport.h"

#include "settings/PerformanceTableViewCell.h"
#include "ui/CollapsableHeaderView.h"
#include "ui/NumberTableViewCell.h"

#include "Model/CoreData/ZLPerformance.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"


#include <cmath>
#include <limits>

namespace settingstest {
namespace {

using Viewer = PerformanceViewController;

// One log record to write. The cases fill it by position, so the order of the members matters: a
// field added in the middle would shift the values of the lists below, while trailing fields left
// out take the defaults given here.
struct Seed
{
    QString execution;
    QString category;
    QString element;
    QString event;
    QDateTime start;
    double time = 0;
    float size = 0;
    float rate = 0;
    // Cases name only the fields they need; the rest start empty.
    std::optional<int> quality{};
    bool online = true;
    QString network{};
    QString lines{}, columns{}, cells{};
};

// The month and year are fixed, so a case is placed by day and time alone: at(16, 9, 5, 7) is 16
// December 2026, 09:05:07. Local time is used because the expected texts repeat the same clock
// time, as in "12-16-26 09:05:07".
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Qt::LocalTime);
}

class PerformanceViewer : public GeneralTest
{
protected:
    // Plain tests run with the tablet profile; the grabs further down hand in the device of their
    // parameter instead.
    explicit PerformanceViewer(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : GeneralTest(profile) {}

    // Writes the records through the main context and saves them once at the end. The function has
    // to return void because ASSERT_TRUE returns from it on failure; that ends the helper and not
    // the calling test, which goes on with its own checks.
    static void seed(const std::vector<Seed> &records)
    {
        const auto context = ZLCoreData::mainContext();
        for (const Seed &s : records) {
            platform::store::Ref<ZLPerformance> record = context->insert<ZLPerformance>();
            record->setExecutionID(s.execution);
            // A null QString means "leave the attribute unset", so the setter is skipped and the
            // case covers a missing field. An empty string that is not null would still be stored.
            if (!s.category.isNull())
                record->setEventCategory(s.category);
            if (!s.element.isNull())
                record->setElementName(s.element);
            record->setEventName(s.event);
            // The element ID is derived from the event name, so "Get report" gives "id-Get
            // report". The expected detail texts rely on that prefix.
            record->setElementID(QStringLiteral("id-") + s.event);
            record->setEventStartDate(s.start);
            record->setEventTime(s.time);
            record->setElementSize(s.size);
            record->setTransferRate(s.rate);
            // Without a quality the setter is not called at all, which keeps "nothing stored" a
            // different case from a stored 0, even though both are expected to show "-".
            if (s.quality)
                record->setQuality(*s.quality);
            record->setIsOnline(s.online);
            if (!s.network.isNull())
                record->setNetwork(s.network);
            if (!s.lines.isNull())
                record->setLines(s.lines);
            if (!s.columns.isNull())
                record->setColumns(s.columns);
            if (!s.cells.isNull())
                record->setCells(s.cells);
        }
        platform::Error error;
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    }

    // Three executions: a sign-in (oldest), a report opening of two events, an action.
    static void seedThree()
    {
        // Written oldest first, the reverse of what the list shows: exec-C of the 17th becomes
        // section 0, exec-B section 1 and exec-A section 2. The section numbers in the tests below
        // depend on these dates, and exec-B's total on its two times, 1.5 + 0.125 = 1.625.
        seed({
            {QStringLiteral("exec-A"), QStringLiteral("Login"), QStringLiteral("Sign in"), QStringLiteral("Login"), at(15, 8, 0),
             0.25, 1.5f, 6.0f, 3, true, QString(), QString(), QString(), QString()},
            {QStringLiteral("exec-B"), QStringLiteral("Report"), QStringLiteral("Customers"), QStringLiteral("Get report"),
             at(16, 9, 5, 7), 1.5, 12.5f, 3.25f, 2, true, QString(), QStringLiteral("120"), QStringLiteral("8"), QStringLiteral("960")},
            {QStringLiteral("exec-B"), QStringLiteral("Report"), QStringLiteral("Customers"), QStringLiteral("Parse <b>rows</b>"),
             at(16, 9, 5, 9), 0.125, 0, 9.0f, 0, false, QStringLiteral("Local"), QString(), QString(), QString()},
            {QStringLiteral("exec-C"), QStringLiteral("Action"), QStringLiteral("Approve"), QStringLiteral("Write back"),
             at(17, 10, 30), 2.0, 80.0f, 25.0f, 7, true, QString(), QString(), QString(), QString()},
        });
    }

    // Loads the viewer from the storyboard and shows it as the root of a navigation controller.
    // The flush comes last so that the caller gets a viewer whose events have been processed and
    // whose table can be asked for its sections.
    std::shared_ptr<Viewer> openViewer()
    {
        auto viewer = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                          ->instantiate<Viewer>(Viewer::Identifier);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(viewer);
        // Set before the viewer goes on screen. The flag selects the grouped list with its Done
        // button; a viewer without it lists the details of a single record.
        viewer->setIsPrimary(true);
        navigation = std::make_shared<kit::NavigationController>(viewer);
        navigation->navigationBar()->setTranslucent(false);
        harness.setRootViewController(navigation);
        harness.flush();
        return viewer;
    }
    // Asks the viewer's delegate method directly instead of looking up the view on screen, so it
    // yields a header for the state at the time of the call. Callers take ownership with a
    // unique_ptr. A header of another class comes back as null.
    static CollapsableHeaderView *header(Viewer &viewer, int section)
    {
        return dynamic_cast<CollapsableHeaderView *>(viewer.viewForHeaderInSection(viewer.itemsTableView(), section));
    }
    // Row 0 of an expanded section is the execution row and row n is its event n. Callers cast the
    // result to the cell class they expect and check it for null before use.
    static kit::TableViewCell *cell(Viewer &viewer, int section, int row)
    {
        return viewer.cellForRowAtIndexPath(viewer.itemsTableView(), kit::IndexPath::forRow(row, section));
    }
};

TEST_F(PerformanceViewer, ThreeExecutions_NewestFirst_AllCollapsed_WithTheirHeaders)
{
    seedThree();
    auto viewer = openViewer();
    EXPECT_EQ(viewer->title(), QStringLiteral("Performance"));
    EXPECT_EQ(harness.leftBarItemTitles(), QStringList{QStringLiteral("Done")});
    kit::TableView *table = viewer->itemsTableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    // The list holds the indexes of the collapsed sections, so at the start it names all three,
    // and a collapsed section reports no rows.
    EXPECT_EQ(viewer->hidenSectionsArray(), (QList<int>{0, 1, 2}));
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(table->numberOfRowsInSection(section), 0);
    EXPECT_DOUBLE_EQ(viewer->heightForHeaderInSection(table, 0), 40.0);

    struct Expect
    {
        QString title, total, date;
    };
    // In the order of the sections. Report and Action titles join category and element with " : ",
    // while Login shows its category alone although "Sign in" was seeded as its element. The
    // middle total is the sum of two events, and its date is that of the earlier one, 09:05:07.
    const std::vector<Expect> expected{
        {QStringLiteral("Action : Approve"), QStringLiteral("2.000 Sec"), QStringLiteral("12-17-26 10:30:00")},
        {QStringLiteral("Report : Customers"), QStringLiteral("1.625 Sec"), QStringLiteral("12-16-26 09:05:07")},
        {QStringLiteral("Login"), QStringLiteral("0.250 Sec"), QStringLiteral("12-15-26 08:00:00")},
    };
    SkinManager &skin = SkinManager::defaultManager();
    for (int section = 0; section < 3; ++section) {
        std::unique_ptr<CollapsableHeaderView> view(header(*viewer, section));
        ASSERT_TRUE(view);
        EXPECT_EQ(kit::view::tag(view.get()), section);
        EXPECT_EQ(view->mainLabel()->text(), expected[section].title);
        EXPECT_EQ(view->secondaryLabel()->text(), expected[section].total);
        EXPECT_EQ(view->dateLabel()->text(), expected[section].date);
        // Titles come from logged data, so they have to be drawn as plain text.
        EXPECT_FALSE(view->mainLabel()->isRichText());
        EXPECT_EQ(kit::view::backgroundColor(view.get()), skin.colors().cellBackgroundColor());
        // The image is rotated by 90 degrees while a section is collapsed; an expanded one has the
        // identity transform, as the next test checks.
        EXPECT_EQ(kit::view::transform(view->image()), QTransform().rotate(90)) << "turned a quarter";
    }
}

TEST_F(PerformanceViewer, TappingAHeader_ExpandsIt_ExecutionRowThenNumberedEvents_TappingAgainCollapses)
{
    seedThree();
    auto viewer = openViewer();
    kit::TableView *table = viewer->itemsTableView();
    // The header the table itself is showing, unlike the one header() builds, because the tap must
    // reach a widget on screen.
    QWidget *shown = table->headerViewForSection(1);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(harness.tap(shown));
    harness.flush();
    EXPECT_EQ(viewer->hidenSectionsArray(), (QList<int>{0, 2}));
    // One execution row plus the two events of exec-B.
    ASSERT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(viewer->heightForRowAtIndexPath(table, kit::IndexPath::forRow(1, 1)), 44);

    // Built after the tap, so it carries the expanded look: selected background, white title and
    // an image that is not turned.
    std::unique_ptr<CollapsableHeaderView> expanded(header(*viewer, 1));
    EXPECT_EQ(kit::view::backgroundColor(expanded.get()), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(expanded->mainLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(kit::view::transform(expanded->image()), QTransform());

    auto *execution = dynamic_cast<PerformanceTableViewCell *>(cell(*viewer, 1, 0));
    ASSERT_TRUE(execution);
    EXPECT_EQ(execution->mainLabel()->text(), QStringLiteral("EXECUTION ID"));
    EXPECT_EQ(execution->secondaryLabel()->text(), QStringLiteral("exec-B"));
    EXPECT_EQ(execution->accessoryType(), kit::TableViewCell::AccessoryType::None);
    // Events use a different cell class from the execution row. Their numbers start at 1 and so
    // equal the row index, and their names are shown in upper case.
    auto *first = dynamic_cast<NumberTableViewCell *>(cell(*viewer, 1, 1));
    auto *second = dynamic_cast<NumberTableViewCell *>(cell(*viewer, 1, 2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->numberLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(first->mainLabel()->text(), QStringLiteral("GET REPORT"));
    EXPECT_EQ(first->secondaryLabel()->text(), QStringLiteral("1.500 Sec"));
    EXPECT_EQ(second->numberLabel()->text(), QStringLiteral("2"));
    // Upper-casing applies to the tags as well, which shows that the name is handled as ordinary
    // characters.
    EXPECT_EQ(second->mainLabel()->text(), QStringLiteral("PARSE <B>ROWS</B>"));
    // Shown as the text it is, markup and all.
    EXPECT_FALSE(second->mainLabel()->isRichText());
    EXPECT_EQ(second->mainLabel()->displayedLines(), QStringList{QStringLiteral("PARSE <B>ROWS</B>")});
    EXPECT_EQ(second->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);

    // One record: two rows.
    viewer->toggleSection(2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
    // A second tap on the same header collapses it again. Section 2 was opened in between and
    // stays open, so the list of collapsed sections goes from {0} to {0, 1}.
    ASSERT_TRUE(harness.tap(table->headerViewForSection(1)));
    harness.flush();
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(viewer->hidenSectionsArray(), (QList<int>{0, 1}));
    // An index beyond the last section must leave the list unchanged; adding 9 to it would name a
    // section the table does not have.
    viewer->toggleSection(9); // no such section
    EXPECT_EQ(viewer->hidenSectionsArray(), (QList<int>{0, 1}));
}

TEST_F(PerformanceViewer, EventTap_OpensItsDetails_ExecutionRowNothing_BackKeepsTheSections)
{
    seedThree();
    auto viewer = openViewer();
    kit::TableView *table = viewer->itemsTableView();
    viewer->toggleSection(1);
    harness.flush();
    // Row 0 is the execution row, which has no record of its own to open, so the top controller
    // must stay the same.
    viewer->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(0, 1));
    harness.flush();
    EXPECT_EQ(top(), viewer.get());
    // Row 2 is the second event, because the execution row takes index 0: the record is number row
    // - 1 = 1 of the group, "Parse <b>rows</b>".
    viewer->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(2, 1));
    harness.flush();
    // The details are shown by a second instance of the same class, so the cast alone proves
    // nothing and the pointer must also differ from the list's. The raw pointer is not used again
    // after the back button is tapped.
    auto *details = dynamic_cast<Viewer *>(top());
    ASSERT_TRUE(details && details != viewer.get());
    EXPECT_FALSE(details->isPrimary());
    // The details take their title from the record's element name, not from the event.
    EXPECT_EQ(details->title(), QStringLiteral("Customers"));
    EXPECT_TRUE(harness.leftBarItemTitles().isEmpty()) << "no Done button";
    EXPECT_EQ(details->PerformanceItem()->eventName(), QStringLiteral("Parse <b>rows</b>"));
    EXPECT_EQ(details->numberOfSectionsInTableView(details->itemsTableView()), 1);
    EXPECT_EQ(details->numberOfRowsInSection(details->itemsTableView(), 0), 12);
    // There is one section without a header, unlike the grouped list with its 40 high headers, and
    // the rows are 42 high instead of 44.
    EXPECT_DOUBLE_EQ(details->heightForHeaderInSection(details->itemsTableView(), 0), 0.0);
    EXPECT_EQ(details->heightForRowAtIndexPath(details->itemsTableView(), kit::IndexPath::forRow(0, 0)), 42);
    auto *eventDate = dynamic_cast<PerformanceTableViewCell *>(cell(*details, 0, 0));
    ASSERT_TRUE(eventDate);
    EXPECT_EQ(eventDate->mainLabel()->text(), QStringLiteral("EVENT DATE"));
    EXPECT_EQ(eventDate->secondaryLabel()->text(), QStringLiteral("Dec-16-2026 09:05:09"));
    // Row 10 of the twelve. The caption is the field name in upper case, hence "ISONLINE", and the
    // stored false reads "NO".
    auto *online = dynamic_cast<PerformanceTableViewCell *>(cell(*details, 0, 10));
    EXPECT_EQ(online->mainLabel()->text(), QStringLiteral("ISONLINE"));
    EXPECT_EQ(online->secondaryLabel()->text(), QStringLiteral("NO"));
    // Detail rows lead nowhere, so a tap on one must not push another controller.
    details->didSelectRowAtIndexPath(details->itemsTableView(), kit::IndexPath::forRow(3, 0));
    harness.flush();
    EXPECT_EQ(top(), details);
    ASSERT_TRUE(harness.tapBackButton());
    harness.flush();
    EXPECT_EQ(top(), viewer.get());
    // Section 1 is still expanded: going back returns to the same viewer with its state, not to a
    // newly loaded list.
    EXPECT_EQ(viewer->hidenSectionsArray(), (QList<int>{0, 2}));
}

// Records read from the store rather than held since they were written: the grouped list reads
// only what it shows, the details list reads the rest, and both show the same texts.
TEST_F(PerformanceViewer, RecordsReadFromTheStore_ListReadsWhatItShows_DetailsReadTheRest)
{
    seedThree();
    // Makes the context forget the objects seed() has just inserted. Without this the viewer could
    // be given those filled objects, and the checks on faults below would say nothing.
    ZLCoreData::mainContext()->reset();
    auto viewer = openViewer();
    kit::TableView *table = viewer->itemsTableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    viewer->toggleSection(1);
    harness.flush();
    std::unique_ptr<CollapsableHeaderView> view(header(*viewer, 1));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mainLabel()->text(), QStringLiteral("Report : Customers"));
    EXPECT_EQ(view->secondaryLabel()->text(), QStringLiteral("1.625 Sec"));
    EXPECT_EQ(view->dateLabel()->text(), QStringLiteral("12-16-26 09:05:07"));
    auto *execution = dynamic_cast<PerformanceTableViewCell *>(cell(*viewer, 1, 0));
    auto *second = dynamic_cast<NumberTableViewCell *>(cell(*viewer, 1, 2));
    ASSERT_TRUE(execution && second);
    EXPECT_EQ(execution->secondaryLabel()->text(), QStringLiteral("exec-B"));
    EXPECT_EQ(second->mainLabel()->text(), QStringLiteral("PARSE <B>ROWS</B>"));
    // Name and time of the second record have been shown by now, yet the loop below expects that
    // record to be a fault still: the list has to get these values without loading the whole
    // object. The loop starts at index 1 because the header's date loads the first one.
    EXPECT_EQ(second->secondaryLabel()->text(), QStringLiteral("0.125 Sec"));
    // A header's date is read with the rest of its first record; no other record is read again.
    for (const QList<Viewer::Record> &group : viewer->groups())
        for (qsizetype i = 1; i < group.size(); ++i)
            EXPECT_TRUE(group.at(i)->isFault()) << "the list read no more than it shows";

    viewer->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(2, 1));
    harness.flush();
    auto *details = dynamic_cast<Viewer *>(top());
    ASSERT_TRUE(details && details != viewer.get());
    // The rows in their fixed order. Lines, columns and cells were never set and stay empty. The
    // size is 0, so size and transfer rate both show "-" although a rate of 9 was stored, and
    // quality 0 shows "-" too.
    const QStringList expected{QStringLiteral("Dec-16-2026 09:05:09"), QStringLiteral("Parse <b>rows</b>"),
                               QStringLiteral("id-Parse <b>rows</b>"), QStringLiteral("0.125 Sec"), QString(), QString(),
                               QString(), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("NO"),
                               QStringLiteral("Local")};
    for (int row = 0; row < 12; ++row) {
        auto *detail = dynamic_cast<PerformanceTableViewCell *>(cell(*details, 0, row));
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->secondaryLabel()->text(), expected.at(row)) << row;
    }
    // Reading the remaining fields for the twelve rows has loaded the record.
    EXPECT_FALSE(details->PerformanceItem()->isFault());
}

TEST_F(PerformanceViewer, DetailValues_SizesQualitiesAndMissingFields)
{
    struct Case
    {
        Seed seed;
        QStringList values; // the twelve rows in order
    };
    // Each case pairs a record with its twelve expected texts. Numbers are cut to fixed decimals,
    // three for times and two for sizes and rates, so 0.0004 seconds reads "0.000 Sec" and a rate
    // of 0.1 reads "0.10 kb/s".
    const std::vector<Case> cases{
        {{QStringLiteral("x"), QStringLiteral("Report"), QStringLiteral("Orders"), QStringLiteral("Get report"), at(5, 14, 7, 9),
          1.2345, 12.5f, 3.25f, 2, true, QString(), QStringLiteral("120"), QStringLiteral("8"), QStringLiteral("960")},
         {QStringLiteral("Dec-05-2026 14:07:09"), QStringLiteral("Get report"), QStringLiteral("id-Get report"),
          // In single precision 1.2345 lies above the half, in double below it.
          QStringLiteral("1.235 Sec"), QStringLiteral("120"), QStringLiteral("8"), QStringLiteral("960"), QStringLiteral("12.50 kb"),
          QStringLiteral("3.25 kb/s"), QStringLiteral("Medium"), QStringLiteral("YES"), QString()}},
        // No size: both "-", whatever the rate; offline; quality 0.
        {{QStringLiteral("x"), QString(), QString(), QStringLiteral("Parse"), at(5, 0, 0), 0, 0, 9.0f, 0, false,
          QStringLiteral("Local"), QString(), QString(), QString()},
         {QStringLiteral("Dec-05-2026 00:00:00"), QStringLiteral("Parse"), QStringLiteral("id-Parse"), QStringLiteral("0.000 Sec"),
          QString(), QString(), QString(), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("NO"),
          QStringLiteral("Local")}},
        // A size at the bound is none; quality 7 shows nothing; no quality stored counts as 0.
        {{QStringLiteral("x"), QString(), QString(), QStringLiteral("Tiny"), at(5, 0, 0), 0.0004, 0.00001f, 1.0f, 7, true},
         {QStringLiteral("Dec-05-2026 00:00:00"), QStringLiteral("Tiny"), QStringLiteral("id-Tiny"), QStringLiteral("0.000 Sec"),
          QString(), QString(), QString(), QStringLiteral("-"), QStringLiteral("-"), QString(), QStringLiteral("YES"), QString()}},
        {{QStringLiteral("x"), QString(), QString(), QStringLiteral("Good"), at(5, 0, 0), 3, 80.0f, 25.0f, 3, true},
         {QStringLiteral("Dec-05-2026 00:00:00"), QStringLiteral("Good"), QStringLiteral("id-Good"), QStringLiteral("3.000 Sec"),
          QString(), QString(), QString(), QStringLiteral("80.00 kb"), QStringLiteral("25.00 kb/s"), QStringLiteral("Good"),
          QStringLiteral("YES"), QString()}},
        {{QStringLiteral("x"), QString(), QString(), QStringLiteral("Bad"), at(5, 0, 0), 3, 5.0f, 0.1f, std::nullopt, true},
         {QStringLiteral("Dec-05-2026 00:00:00"), QStringLiteral("Bad"), QStringLiteral("id-Bad"), QStringLiteral("3.000 Sec"),
          QString(), QString(), QString(), QStringLiteral("5.00 kb"), QStringLiteral("0.10 kb/s"), QStringLiteral("-"),
          QStringLiteral("YES"), QString()}},
    };
    auto viewer = std::make_shared<Viewer>();
    // The field names are the keys detailValue() is asked with, in the same order as the expected
    // values, since one row index reads both lists. They are spelled as keys here, not in the
    // upper case the cells display.
    const QStringList names{QStringLiteral("Event Date"), QStringLiteral("Event Name"), QStringLiteral("Element ID"),
                            QStringLiteral("Time"),       QStringLiteral("Lines"),      QStringLiteral("Columns"),
                            QStringLiteral("Cells"),      QStringLiteral("Size"),       QStringLiteral("Transfer Rate"),
                            QStringLiteral("Quality"),    QStringLiteral("isOnline"),   QStringLiteral("Network")};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // One record is in the store at a time. All cases share the execution "x", so a record
        // left over from an earlier round would join the group of the next one.
        seed({cases[i].seed});
        const auto groups = ZLCoreData::performanceItemsGroupedArray();
        ASSERT_FALSE(groups.isEmpty());
        // Held by its own reference, so the record can still be named for the deletion once its
        // texts have been compared.
        const Viewer::Record record = groups.first().last();
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(Viewer::detailValue(*record, names.at(row)), cases[i].values.at(row)) << i << " " << names.at(row).toStdString();
        ZLCoreData::mainContext()->deleteObject(record.get());
        platform::Error error;
        // The deletion has to be saved before the next round seeds and fetches again.
        ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    }
    // Qualities 1, 2 and 3 have names, 0 is "-", and values outside that range, such as -1 here
    // and 7 above, give an empty text.
    EXPECT_EQ(Viewer::qualityText(1), QStringLiteral("Bad"));
    EXPECT_EQ(Viewer::qualityText(-1), QString());
}

TEST_F(PerformanceViewer, TotalsThatAreNoNumber_ShowZero_TitlesByCategory)
{
    // Execution "n" adds NaN to 2.0, which is NaN again, so its total must read zero and not
    // 2.000. The 1e30 of "m" is a valid but huge number. By date the sections are m (11th), n
    // (10th) and e (9th), whatever the order of insertion.
    seed({{QStringLiteral("n"), QStringLiteral("Report"), QString(), QStringLiteral("a"), at(10, 1, 0),
           std::numeric_limits<double>::quiet_NaN()},
          {QStringLiteral("n"), QStringLiteral("Report"), QString(), QStringLiteral("b"), at(10, 1, 1), 2.0},
          {QStringLiteral("m"), QStringLiteral("Parameter"), QStringLiteral("Region"), QStringLiteral("c"), at(11, 1, 0), 1e30},
          {QStringLiteral("e"), QString(), QString(), QStringLiteral("d"), at(9, 1, 0), 0.5}});
    auto viewer = openViewer();
    ASSERT_EQ(viewer->itemsTableView()->numberOfSections(), 3);
    std::unique_ptr<CollapsableHeaderView> parameter(header(*viewer, 0));
    EXPECT_EQ(parameter->mainLabel()->text(), QStringLiteral("Parameter")) << "only reports and actions name the element";
    // For the huge total the check asks for some text, not for a particular one.
    EXPECT_FALSE(parameter->secondaryLabel()->text().isEmpty());
    std::unique_ptr<CollapsableHeaderView> report(header(*viewer, 1));
    EXPECT_EQ(report->mainLabel()->text(), QStringLiteral("Report")) << "no element name";
    EXPECT_EQ(report->secondaryLabel()->text(), QStringLiteral("0.000 Sec"));
    std::unique_ptr<CollapsableHeaderView> none(header(*viewer, 2));
    // An execution without a category has an empty title, but it still gets its section.
    EXPECT_EQ(none->mainLabel()->text(), QString());
    // An empty group adds up to zero.
    EXPECT_EQ(Viewer::totalTime({}), 0.0);
}

TEST_F(PerformanceViewer, EmptyLog_NoSections_OnlyTheTitleAndDone_DoneDismisses)
{
    // The viewer is presented over a host here instead of being made the root as in openViewer(),
    // because Done needs a presenting controller to return to.
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    auto viewer = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)->instantiate<Viewer>(Viewer::Identifier);
    viewer->setIsPrimary(true);
    auto nav = std::make_shared<kit::NavigationController>(viewer);
    host->present(nav, false);
    harness.flush();
    EXPECT_EQ(viewer->itemsTableView()->numberOfSections(), 0);
    EXPECT_EQ(viewer->title(), QStringLiteral("Performance"));
    ASSERT_TRUE(viewer->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(harness.tap(*viewer->navigationItem().leftBarButtonItem()));
    harness.flush();
    // Checked after the flush, so that the dismissal started by the tap has been carried out.
    EXPECT_FALSE(host->presentedViewController());
}

// ---- The main screen's way in.

TEST_F(PerformanceViewer, LaunchPerformance_PresentsTheGroupedListInAnOpaqueBar)
{
    seedThree();
    auto main = std::make_shared<MainScreenViewController>();
    harness.setRootViewController(std::make_shared<kit::NavigationController>(main));
    harness.flush();
    // Started before the launch so that what the launch logs is captured; the check below looks
    // for lines containing "not wired in".
    platform::log::Capture capture;
    main->launchPerformance();
    harness.flush();
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("not wired in")).isEmpty());
    // launchPerformance() presents a navigation controller of its own, so the viewer is found as
    // the top of that stack and not as the presented controller itself.
    auto *nav = dynamic_cast<kit::NavigationController *>(main->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    auto *viewer = dynamic_cast<Viewer *>(nav->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isPrimary());
    EXPECT_EQ(viewer->itemsTableView()->numberOfSections(), 3);
}

// ---- Grabs.

class PerformanceGrabs : public PerformanceViewer, public ::testing::WithParamInterface<Profile>
{
protected:
    // GetParam() is static and googletest sets the parameter before it creates the fixture, so it
    // can be used here although the WithParamInterface base is constructed after
    // PerformanceViewer.
    PerformanceGrabs() : PerformanceViewer(GetParam().device) {}
};

TEST_P(PerformanceGrabs, ExpandedSectionAndDetails)
{
    seedThree();
    auto viewer = openViewer();
    viewer->toggleSection(1);
    harness.flush();
    // Each header's title sits over its date, each a whole line of its font, inside the header.
    int headers = 0;
    // The header class declares no meta-object of its own: told apart by its C++ type.
    for (QWidget *widget : viewer->view()->findChildren<QWidget *>()) {
        auto *header = dynamic_cast<CollapsableHeaderView *>(widget);
        // The search covers all widgets below the view, so other classes, hidden headers and
        // headers without both labels are passed over and not counted.
        if (!header || !header->isVisible() || !header->mainLabel() || !header->dateLabel())
            continue;
        ++headers;
        const QRect title = header->mainLabel()->geometry();
        const QRect date = header->dateLabel()->geometry();
        EXPECT_GE(title.height(), header->mainLabel()->fontMetrics().height());
        // The ascent is enough here because digits and dashes do not reach below the baseline,
        // while the title above needs the full font height.
        EXPECT_GE(date.height(), header->dateLabel()->fontMetrics().ascent()) << "the date's digits show whole";
        // QRect::bottom() is the last pixel row inside the rectangle, so title and date may share
        // at most one row.
        EXPECT_LE(title.bottom(), date.top()) << "the title runs into the date";
        EXPECT_GE(title.top(), 0);
        EXPECT_LE(date.bottom(), header->height());
    }
    // Without this count the loop would pass when it found no header at all. Three executions were
    // seeded, so at least three must have been measured.
    EXPECT_GE(headers, 3);
    // The profile's name is part of the grab's name, which keeps the grabs of different profiles
    // apart.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("performance-%1").arg(QLatin1String(GetParam().name))));
    viewer->didSelectRowAtIndexPath(viewer->itemsTableView(), kit::IndexPath::forRow(1, 1));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("performance-details-%1").arg(QLatin1String(GetParam().name))));
}

// A longer log, a few sections open and the list scrolled into the middle: headers pinned over
// the rows passing under them, execution rows, numbered events and collapsed headers together.
TEST_P(PerformanceGrabs, ManyExecutions_SomeExpanded_ScrolledIntoTheMiddle)
{
    std::vector<Seed> records;
    const char *categories[] = {"Report", "Action", "Parameter", "Login"};
    for (int execution = 0; execution < 40; ++execution) {
        // Between one and six events for an execution. Run 8 gets 1 + 8 % 6 = 3: category
        // "Report", element "Report 8", starting on the 9th at 08:00:08, 08:01:08 and 08:02:08,
        // with times 8.05, 8.175 and 8.3.
        for (int event = 0; event < 1 + execution % 6; ++event) {
            Seed s;
            s.execution = QStringLiteral("run-%1").arg(execution);
            s.category = QString::fromLatin1(categories[execution % 4]);
            // Every fifth execution has no element name, so titles with and without one appear in
            // the same list.
            s.element = execution % 5 == 0 ? QString() : QStringLiteral("Report %1").arg(execution);
            s.event = QStringLiteral("Event %1 of %2").arg(event).arg(execution);
            // The remainder by 28 keeps the day between 1 and 28. Runs 0 and 28 share the 1st but
            // differ in the hour, 0 against 4, so no two executions start at the same moment.
            s.start = at(1 + execution % 28, execution % 24, event, execution % 60);
            s.time = 0.05 + event * 0.125 + execution;
            records.push_back(s);
        }
    }
    seed(records);
    auto viewer = openViewer();
    kit::TableView *table = viewer->itemsTableView();
    ASSERT_EQ(table->numberOfSections(), 40);
    // Newest first, section 0 is run 27 of the 28th, and the others opened here are runs 25, 24,
    // 20 and 18. They have 4, 2, 1, 3 and 1 events, so long and short sections stand between
    // collapsed ones.
    for (int section : {0, 2, 3, 7, 9})
        viewer->toggleSection(section);
    harness.flush();
    // Section 0 is at least 40 + 4 * 44 = 216 high from its header and four events, so an offset
    // of 200 still falls inside it. The flush before this lets the table take in the opened
    // sections first.
    table->setContentOffset(QPoint(0, 200));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("performance-scrolled-%1").arg(QLatin1String(GetParam().name))));
    // The largest offset the table allows, which brings the oldest executions at the end of the
    // list into view.
    table->setContentOffset(QPoint(0, table->maximumOffset().y()));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("performance-bottom-%1").arg(QLatin1String(GetParam().name))));
}

// Runs both grab tests once for each profile. The profile's name becomes the suffix of the test
// name, so it must be unique and consist of characters googletest accepts there: letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, PerformanceGrabs, ::testing::ValuesIn(profiles()),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace settingstest

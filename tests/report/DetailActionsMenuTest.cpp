// The screens that show one row, as the report screen opens them (the row detail, the card
// detail, the person card), at both profiles: the menu button opens the template's out-grid
// actions for the row in a popover, a choice starts that action for the row on the report
// screen, and "Export" previews a picture of the screen. Then an in-grid date cell's picker:
// on a phone the compact one on its sheet, on a tablet the full one in a popover.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/ActionsRightMenuViewController.h"
#include "pickers/DatePickerViewController.h"
#include "pickers/PickersRegistration.h"
#include "templates/base/CellViewModel.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibViewController.h"
#include "templates/lists/DetailsViewController.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/directory/DirectoryRegistration.h"
#include "templates/lists/directory/ZLPersonDetailedViewController.h"
#include "ui/CustomModalPresentationAnimationController.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLModalViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLParameterCodes.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/TableView.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QFile>
#include <QLabel>
#include <QTimeZone>

namespace detailmenutest {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// The report screen, with the actions it was asked to start.
class MenuReportScreen : public RecordingReportScreen
{
public:
    // Filled in call order. The tests read its size as well as its entries: one entry after a
    // choice, and still one after "Export". Each openReport makes a new screen, so the list starts
    // empty for every case.
    std::vector<std::pair<Ref<ZLAction>, Ref<ZLDIRow>>> launched;
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row) override
    {
        // Recorded before the base class runs, so the entry is there whatever the base does next.
        // The base call has to stay: the test goes on to wait for the write-back and for the wait
        // screen to go.
        launched.emplace_back(action, row);
        RecordingReportScreen::launchActionViewControllerWithAction(action, row);
    }
};

// The tags 110 and 111 are what tie these labels to data: the mappings stored in SetUp name the
// same numbers, so a tag changed here has to change there too. The labels lie one above the other,
// at 16 to 46 and 56 to 86, inside the card's height of 160.
const char *const kDetailCard = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="ZLXibContainer" name="card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>160</height></rect></property>
  <property name="compactHorizontalScaledSize"><sizef><width>90</width><height>0</height></sizef></property>
  <property name="compactHorizontalFixedSize"><sizef><width>0</width><height>160</height></sizef></property>
  <property name="regularHorizontalScaledSize"><sizef><width>60</width><height>0</height></sizef></property>
  <property name="regularHorizontalFixedSize"><sizef><width>0</width><height>160</height></sizef></property>
  <property name="regularVerticalScaledSize"><sizef><width>60</width><height>0</height></sizef></property>
  <property name="regularVerticalFixedSize"><sizef><width>0</width><height>160</height></sizef></property>
  <widget class="QLabel" name="site">
   <property name="geometry"><rect><x>16</x><y>16</y><width>260</width><height>30</height></rect></property>
   <property name="tag" stdset="0"><number>110</number></property>
  </widget>
  <widget class="QLabel" name="region">
   <property name="geometry"><rect><x>16</x><y>56</y><width>260</width><height>30</height></rect></property>
   <property name="tag" stdset="0"><number>111</number></property>
  </widget>
 </widget>
</ui>)";

// Selects which view controller class the switch in the first test expects on top of the
// navigation stack.
enum class Screen { RowDetail, CardDetail, PersonCard };

// One data item with one row feeds three templates (a list, a card and a directory), so the same
// row and the same action names can be expected on each of the three screens.
class DetailActionsMenuTest : public ReportScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's one of the same name and the test framework calls
        // just the most derived, so the base's suite setup has to be called by hand.
        ReportScreenTest::SetUpTestSuite();
        registerListsPages();
        registerDirectoryPages();
        registerCardsPages();
        registerPickersInterfaceFiles();
    }

    void SetUp() override
    {
        ReportScreenTest::SetUp();
        // openReport gives the screen this same report ID.
        storeReport(QStringLiteral("R_SITES"), QStringLiteral("Sites"), {{QStringLiteral("Sites"), QStringLiteral("Grid")}});
        Ref<ZLDataItem> item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_SITES"));
        Ref<ZLDIRow> site = main()->insert<ZLDIRow>();
        site->setRowID(7);
        site->setDataItem(item);
        // C1 and C2 are the values that the action names refer to. C3 has no grid column from
        // addColumns; the date picker test adds one for it, and its text has the same form as the
        // value that test expects back.
        for (const auto &[id, value] : std::vector<std::pair<QString, QString>>{
                 {"C1", "Harbour Depot"}, {"C2", "North"}, {"C3", "Jan-01-2017 00:00:00"}}) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            column->setColumnID(id);
            column->setDataItem(item);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            // The column is named twice, by ID here and by object two lines on, and the two must
            // agree. The date test finds its cell by this ID.
            cell->setColumnID(id);
            cell->setValue(value);
            cell->setColumn(column);
            cell->setRow(site);
        }

        Ref<ZLGrid> rows = grid(QStringLiteral("T_ROWS"), QStringLiteral("ListCollection"), item);
        Ref<ZLGrid> cards = grid(QStringLiteral("T_CARDS"), QStringLiteral("Card"), item);
        // One card serves as both the main and the detailed layout. The text "DETAIL" is the link
        // between the grid, the xib and the mappings, so it has to be the same in all of them.
        cards->setMainXibID(QStringLiteral("DETAIL"));
        cards->setDetailedXibID(QStringLiteral("DETAIL"));
        Ref<ZLXib> xib = main()->insert<ZLXib>();
        xib->setXibID(QStringLiteral("DETAIL"));
        // QByteArray copies the literal up to its terminating null, so no length is needed.
        xib->setXibData(QByteArray(kDetailCard));
        cards->addXibsObject(xib.get());
        // These IDs repeat by hand what addColumns builds later from "GC_%1_%2": T_CARDS and C1
        // give GC_T_CARDS_C1. The link is by text, so the mappings can be stored before the
        // columns exist, but a change to that pattern must be made here as well.
        for (const auto &[tag, column] : std::vector<std::pair<qint64, QString>>{{110, "GC_T_CARDS_C1"}, {111, "GC_T_CARDS_C2"}}) {
            Ref<ZLXibMapping> mapping = main()->insert<ZLXibMapping>();
            mapping->setXibID(QStringLiteral("DETAIL"));
            mapping->setViewTag(tag);
            mapping->setGridColumnID(column);
            mapping->setShowsData(true);
            cards->addXibsMappingsObject(mapping.get());
        }
        // Not a ZLGrid, so addColumns attaches its columns through its second branch. The name and
        // job title settings below take data item column IDs (C1, C2), not the GC_ ones.
        Ref<ZLPersons> people = main()->insert<ZLPersons>();
        people->setTemplateID(QStringLiteral("T_PEOPLE"));
        people->setType(QStringLiteral("EmployeeDirectory"));
        people->setDataItem(item);
        people->setFirstNameColumnID(QStringLiteral("C1"));
        people->setJobTitleColumnID(QStringLiteral("C2"));
        people->setImageType(QStringLiteral("None"));
        for (const Ref<ZLTemplate> &owner : std::vector<Ref<ZLTemplate>>{rows, cards, people}) {
            addColumns(owner);
            // Shown by ordinal, out-grid ones only, each name's references filled from the row.
            action(owner, QStringLiteral("A_INSPECT"), QStringLiteral("Inspect [C1]"), QStringLiteral("OutGrid"), 2);
            // Ordinal 0 would put this one at the head of the menu if in-grid actions were let in,
            // so its absence from the expected rows is a real check.
            action(owner, QStringLiteral("A_EDIT"), QStringLiteral("Edit"), QStringLiteral("InGrid"), 0);
            // Stored after "Inspect" but with a lower ordinal. The order of insertion therefore
            // differs from the order of the menu, and a menu that skipped the sorting would fail
            // the test.
            action(owner, QStringLiteral("A_CLOSE"), QStringLiteral("Close the [C2] site"), QStringLiteral("OutGrid"), 1);
            action(owner, QStringLiteral("A_ACK"), QStringLiteral("Acknowledge"), QStringLiteral("OutGrid"), 3);
        }
        // Needed because the tests read the objects back from the store; what is not saved here
        // would not be there in a fresh context.
        save();
    }

    void TearDown() override
    {
        // This is a second owner of the report screen next to the base's screen. Released first,
        // it cannot keep that screen alive through the base's teardown.
        menuScreen.reset();
        ReportScreenTest::TearDown();
    }

    // Inserts without saving; the caller saves once its whole set of objects is linked.
    static Ref<ZLGrid> grid(const QString &templateID, const QString &type, const Ref<ZLDataItem> &item)
    {
        Ref<ZLGrid> made = main()->insert<ZLGrid>();
        made->setTemplateID(templateID);
        made->setType(type);
        made->setDataItem(item);
        return made;
    }

    // The owner must already have its template ID, which becomes part of each column ID, and must
    // be a ZLGrid or a ZLPersons: the second cast is used without a check.
    static void addColumns(const Ref<ZLTemplate> &owner)
    {
        int ordinal = 1;
        for (const char *id : {"C1", "C2"}) {
            Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
            // For T_ROWS this gives GC_T_ROWS_C1 and GC_T_ROWS_C2, so the three templates can
            // share the data columns without sharing grid column IDs.
            column->setColumnID(QStringLiteral("GC_%1_%2").arg(owner->templateID(), QLatin1String(id)));
            column->setDataItemColumnID(QLatin1String(id));
            column->setColumnType(QStringLiteral("Text"));
            column->setColumnFriendlyName(QLatin1String(id) == QLatin1String("C1") ? QStringLiteral("Site") : QStringLiteral("Region"));
            column->setOrdinal(ordinal++);
            // The cast doubles as the type test: a grid is set on the column, while for persons
            // the column is added to the owner.
            if (const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(owner))
                column->setGrid(grid);
            else
                platform::store::ref_cast<ZLPersons>(owner)->addColumnsObject(column.get());
        }
    }

    // Makes an action with no parameters, which the first test relies on: its chosen action is
    // written back without asking for any input. The name may hold references such as [C1].
    static void action(const Ref<ZLTemplate> &owner, const QString &id, const QString &name, const QString &location, int ordinal)
    {
        Ref<ZLAction> made = main()->insert<ZLAction>();
        made->setActionID(id);
        made->setName(name);
        made->setActionLocation(location);
        made->setOrdinal(ordinal);
        made->setTemplate_(owner);
    }

    // The report screen on show, as the main screen pushes it.
    void openReport(const kit::DeviceProfile &profile)
    {
        // The profile comes first, so that the screens below are built for the right device.
        harness.setProfile(profile);
        menuScreen = std::make_shared<MenuReportScreen>();
        // Both members point to one object: screen is what the base fixture works with, menuScreen
        // gives access to the recorded launches.
        screen = menuScreen;
        screen->setReportID(QStringLiteral("R_SITES"));
        navigation = std::make_shared<kit::NavigationController>(screen);
        // Styled as the main screen styles its bar.
        SkinColors &colors = SkinManager::defaultManager().colors();
        navigation->navigationBar()->setBarTintColor(colors.navigationBarBackgroundColor());
        navigation->navigationBar()->setTintColor(colors.navigationBarButtonColor());
        navigation->navigationBar()->setTitleColor(colors.navigationBarTitleColor());
        harness.setRootViewController(navigation);
        harness.flush();
    }

    // Read again: the report screen starts from a fresh main context.
    static Ref<ZLTemplate> storedTemplate(const QString &templateID)
    {
        // Fetches by the base type, so grids and persons are both found. An unknown ID gives null,
        // which the tests catch with ASSERT_TRUE before use.
        for (const Ref<ZLTemplate> &t : main()->fetch<ZLTemplate>())
            if (t->templateID() == templateID)
                return t;
        return nullptr;
    }
    static Ref<ZLDIRow> storedRow()
    {
        const Ref<ZLDataItem> item = ZLCoreData::dataItemByID(QStringLiteral("DI_SITES"));
        // Null when the item is missing or has no rows. SetUp stores a single row, so the first
        // one is the one meant.
        return item && !item->rowsArray().isEmpty() ? item->rowsArray().first() : nullptr;
    }

    // Looks just at the last controller presented. Null can therefore mean that nothing is
    // presented or that something else is on top, such as the wait screen. The pointer is borrowed
    // and must not be used after the menu has closed.
    ActionsRightMenuViewController *shownMenu() const
    {
        const auto chain = harness.presentedChain();
        return chain.empty() ? nullptr : dynamic_cast<ActionsRightMenuViewController *>(chain.back());
    }

    static QStringList menuRows(ActionsRightMenuViewController &menu)
    {
        QStringList rows;
        kit::TableView *table = menu.actionsTableView();
        // A menu without a table gives an empty list instead of a crash, and the comparison in the
        // test then fails with a readable message.
        for (int i = 0; table && i < table->numberOfRowsInSection(0); ++i) {
            kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, i});
            QString text = cell && cell->textLabel() ? cell->textLabel()->text() : QString();
            // A cell whose standard text label is empty or absent is searched for a label of its
            // own, and just the exact text "Export" is accepted. Any other such cell adds an empty
            // string, so the list keeps one entry for each table row.
            if (text.isEmpty() && cell)
                for (QLabel *label : cell->findChildren<QLabel *>())
                    if (label->text() == QLatin1String("Export"))
                        text = label->text();
            rows << text;
        }
        return rows;
    }

    void settle()
    {
        dispatch::runMainFor(50);
        harness.flush();
    }

    kit::Ref<MenuReportScreen> menuScreen;
};

// Makes six passes, three screens on two devices, each with its own report screen. The steps of a
// pass depend on each other: the menu has to close and the action has to finish before the button
// can be tapped again for the export.
TEST_F(DetailActionsMenuTest, EachRowScreen_ItsMenuOffersTheRowsActions_StartsTheChosenOne_AndExportsThePicture)
{
    // The name goes into the failure trace and the picture file names; templateID must be one that
    // SetUp stores.
    const struct Case
    {
        const char *name;
        Screen kind;
        const char *templateID;
        const char *segue;
    } cases[] = {
        {"row-detail", Screen::RowDetail, "T_ROWS", "ActionsRightMenu"},
        {"card-detail", Screen::CardDetail, "T_CARDS", "XibActionsRightMenu"},
        {"person-card", Screen::PersonCard, "T_PEOPLE", "PersonsActionsRightMenu"},
    };
    for (const Case &c : cases) {
        for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
            SCOPED_TRACE(std::string(c.name) + " " + profile.name.toStdString());
            openReport(profile);
            // Fetched after openReport and anew in each pass, because the row is compared by
            // pointer further down and must be the object the screen itself works with.
            const Ref<ZLTemplate> templ = storedTemplate(QLatin1String(c.templateID));
            const Ref<ZLDIRow> row = storedRow();
            ASSERT_TRUE(templ && row);
            // The same call is used for all three kinds of template; which detail screen it opens
            // is what the switch below checks.
            screen->moveToDetailedViewWithGrid(templ, row);
            harness.flush();
            // The report screen and the one detail screen on top of it.
            ASSERT_EQ(navigation->viewControllers().size(), 2u);
            kit::ViewController *detail = navigation->topViewController();
            switch (c.kind) {
            case Screen::RowDetail:
                EXPECT_TRUE(dynamic_cast<DetailsViewController *>(detail));
                break;
            case Screen::CardDetail:
                EXPECT_TRUE(dynamic_cast<ZLXibViewController *>(detail));
                break;
            case Screen::PersonCard:
                EXPECT_TRUE(dynamic_cast<ZLPersonDetailedViewController *>(detail));
                break;
            }
            const auto &items = detail->navigationItem().rightBarButtonItems();
            ASSERT_FALSE(items.empty());
            // The menu button is the last of the right-hand items. It is held by reference count
            // because it is tapped a second time for the export.
            const kit::Ref<kit::BarButtonItem> menuButton = items.back();

            // The menu: a popover at the button on either device, in ordinal order, then Export.
            ASSERT_TRUE(harness.tap(*menuButton));
            harness.flush();
            ActionsRightMenuViewController *menu = shownMenu();
            ASSERT_TRUE(menu);
            EXPECT_TRUE(harness.performedSegueIdentifiers().contains(QLatin1String(c.segue)))
                << qPrintable(harness.performedSegueIdentifiers().join(", "));
            kit::PopoverPresentationController *popover = harness.currentPopover();
            ASSERT_TRUE(popover) << "a popover, not a full screen, also on a phone";
            EXPECT_EQ(popover->barButtonItem(), menuButton);
            EXPECT_EQ(menu->row().get(), row.get());
            // Ordinals 1, 2 and 3 give Close, Inspect, Acknowledge; C2 fills in "North" and C1
            // "Harbour Depot". "Edit" is in-grid and left out, and "Export" follows the row's own
            // actions.
            EXPECT_EQ(menuRows(*menu), (QStringList{"Close the North site", "Inspect Harbour Depot", "Acknowledge", "Export"}));
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("detail-actions-menu-%1-%2").arg(QLatin1String(c.name), profile.name)));

            // A choice closes the menu, then the report screen starts that action for the row.
            ASSERT_TRUE(harness.tap(QStringLiteral("action-Inspect Harbour Depot")));
            // The start may come later than the tap, so the main queue and the harness are run
            // until it is recorded or the time limit is reached.
            ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return !menuScreen->launched.empty(); }, 5000));
            EXPECT_FALSE(shownMenu());
            // An ASSERT, since the lines below index the first entry.
            ASSERT_EQ(menuScreen->launched.size(), 1u);
            EXPECT_EQ(menuScreen->launched[0].first->actionID(), QStringLiteral("A_INSPECT"));
            EXPECT_EQ(menuScreen->launched[0].second.get(), row.get());
            // No parameters: written back at once, and the wait screen goes.
            ASSERT_TRUE(dispatch::runMainUntil(
                [&] { harness.flush(10); return menuScreen->writeBacks == 1 && !screen->indicationViewController()->presentingViewController(); },
                5000));

            // Export: the preview of a picture of the screen, kept privately while it shows.
            ASSERT_TRUE(harness.tap(*menuButton));
            harness.flush();
            // Looked up again: the menu pointer from before belonged to the popover that has
            // closed.
            ASSERT_TRUE(shownMenu());
            ASSERT_TRUE(harness.tap(QStringLiteral("menu-Export")));
            ASSERT_TRUE(dispatch::runMainUntil(
                [&] {
                    harness.flush(10);
                    auto *previewing = dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController());
                    // The path must be non-empty before it is compared; otherwise a preview with
                    // no path would match a capture that has not been made yet.
                    return !screen->screenCapturePath().isEmpty() && previewing && previewing->path() == screen->screenCapturePath();
                },
                20000));
            QFile capture(screen->screenCapturePath());
            ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
            const QByteArray png = capture.readAll();
            // The eight bytes with which every PNG file begins.
            EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
            // Data that cannot be decoded gives a null image of size 0 by 0, so the size check
            // below also catches a broken picture.
            const QImage picture = QImage::fromData(png, "PNG");
            // Compared with a grab of the navigation controller's view, not the detail's own, so a
            // picture without the navigation bar would come out too small.
            EXPECT_EQ(picture.size(), navigation->view()->grab().toImage().size()) << "the screen, bars and all";
            EXPECT_EQ(menuScreen->launched.size(), 1u) << "Export starts no action";
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("detail-actions-export-%1-%2").arg(QLatin1String(c.name), profile.name)));
            // An empty root takes the preview and the report screen off the harness before the
            // next pass sets its own profile.
            harness.setRootViewController(std::make_shared<kit::ViewController>());
            harness.flush();
        }
    }
}

// The page that writes a picked value back to its cell records it instead of sending it.
class WritingPage : public TestPage
{
public:
    using TestPage::TestPage;
    // The action is not kept, as the test asks just which cell was written and with what text.
    struct Written
    {
        Ref<ZLDICell> cell;
        QString value;
    };
    std::vector<Written> written;
    using TabContainerViewController::sendActionWriteBackRequestWithAction;
    // Does not call the base, so no request goes out. The using line above keeps the base's other
    // overloads callable, which a function of this name would otherwise hide.
    void sendActionWriteBackRequestWithAction(const Ref<ZLAction> &, const Ref<ZLDICell> &cell, const QString &newValue) override
    {
        written.push_back({cell, newValue});
    }
};

// Runs without the report screen: a plain page performs the cell's action directly. The path is
// from cell model to column, to action, to date parameter, to picker, and back to the page as the
// picker's delegate.
TEST_F(DetailActionsMenuTest, InGridDateCell_ThePhonesCompactPickerRisesOnItsSheet_TheTabletsStaysAPopover)
{
    const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(storedTemplate(QStringLiteral("T_ROWS")));
    const Ref<ZLDIRow> row = storedRow();
    ASSERT_TRUE(grid && row);
    Ref<ZLAction> due = main()->insert<ZLAction>();
    due->setActionID(QStringLiteral("A_DUE"));
    due->setName(QStringLiteral("Due"));
    due->setActionLocation(QStringLiteral("InGrid"));
    due->setTemplate_(grid);
    Ref<ZLActionParameter> date = main()->insert<ZLActionParameter>();
    date->setParameterID(QStringLiteral("P_DUE"));
    date->setName(QStringLiteral("Due"));
    date->setType(QStringLiteral("DateTimePicker"));
    date->setDataType(QStringLiteral("System.DateTime"));
    // Stored as a plain number, hence the cast from the enum.
    date->setDisclosureType(int(ParameterDisclosureType::date));
    date->setVisualization(QStringLiteral("DateAndTime"));
    date->setAction(due);
    Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
    column->setColumnID(QStringLiteral("GC_DUE"));
    // Points at C3, the cell that holds a date.
    column->setDataItemColumnID(QStringLiteral("C3"));
    column->setColumnType(QStringLiteral("Text"));
    // The column refers to its action by ID text, so this must match the ID set on the action
    // above.
    column->setActionID(QStringLiteral("A_DUE"));
    column->setGrid(grid);
    save();

    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        // Set before the page is built and the action performed, since the device decides which
        // picker is shown and how.
        harness.setProfile(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
        auto page = std::make_shared<WritingPage>();
        page->setTitle(QStringLiteral("Sites"));
        navigation = std::make_shared<kit::NavigationController>(page);
        harness.setRootViewController(navigation);
        harness.flush();
        auto model = std::make_shared<CellViewModel>();
        model->setMetaDataColumn(column);
        model->setDiRow(row);
        model->setDiCell(row->DIcellForDIcolumnID(QStringLiteral("C3")));
        // The label is the view the picker is anchored to; the tablet branch checks that the
        // popover has it as its source.
        page->performActionForCellModel(model, page->label, page->label->rect());
        ASSERT_TRUE(dispatch::runMainUntil(
            [&] {
                harness.flush(10);
                // Either the page or its navigation controller may be reported as the top one
                // while nothing is presented, so both are ruled out.
                return harness.topViewController() != page.get() && harness.topViewController() != navigation.get();
            },
            5000));
        // On both devices the picker comes as the first screen of a navigation controller; the
        // modal sheet is itself one, which is why this cast fits both branches.
        auto *presented = dynamic_cast<kit::NavigationController *>(harness.topViewController());
        ASSERT_TRUE(presented);
        ASSERT_FALSE(presented->viewControllers().empty());
        // A shared pointer, so the picker stays alive for the checks and for done(), even as its
        // presentation is taken down.
        auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(presented->viewControllers().front());
        ASSERT_TRUE(picker);
        // The page is cast to the delegate type first, so that two pointers of the same type are
        // compared. This link is how the picked value gets back to the page.
        EXPECT_EQ(picker->delegate(), static_cast<PickerBaseViewControllerDelegate *>(page.get()));
        if (phone) {
            auto *sheet = dynamic_cast<ZLModalViewController *>(presented);
            ASSERT_TRUE(sheet) << "the compact picker comes on the modal sheet";
            ASSERT_TRUE(dynamic_cast<CompactDatePickerViewController *>(picker.get()));
            EXPECT_EQ(sheet->modalPresentationStyle(), kit::ModalPresentationStyle::Custom);
            // The sheet's offset is checked against the picker's own height, the animator's
            // against a fixed number. If the picker's height changes on purpose, the fixed 236 may
            // have to change with it.
            EXPECT_DOUBLE_EQ(sheet->contentInitialOffset(), picker->datePickerHeight());
            EXPECT_DOUBLE_EQ(sheet->animatorForPresent()->contentInitialOffset(), 236.0) << "it slides up from the wheel's height";
            // The picker itself, not the page, answers the sheet's presentation callbacks.
            EXPECT_EQ(sheet->presentationController()->delegate(), static_cast<kit::AdaptivePresentationControllerDelegate *>(picker.get()));
            EXPECT_EQ(harness.currentPopover(), nullptr);
        } else {
            EXPECT_TRUE(dynamic_cast<DatePickerViewController *>(picker.get())) << "the full picker, as before";
            EXPECT_FALSE(dynamic_cast<ZLModalViewController *>(presented));
            EXPECT_EQ(presented->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
            kit::PopoverPresentationController *popover = harness.currentPopover();
            ASSERT_TRUE(popover);
            EXPECT_EQ(popover->sourceView(), page->label.data());
        }
        // Taken before done(), while the picker is still on the screen.
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("in-grid-date-picker-%1").arg(phone ? "phone" : "tablet")));

        // The picked date reaches the cell's write-back once the picker has gone.
        const QDateTime picked(QDate(2017, 3, 5), QTime(14, 7), QTimeZone::systemTimeZone());
        // The two picker classes are reached by separate casts, as each is asked for its own date
        // wheel.
        kit::DatePicker *wheel = phone ? std::dynamic_pointer_cast<CompactDatePickerViewController>(picker)->actionDatePicker()
                                       : std::dynamic_pointer_cast<DatePickerViewController>(picker)->actionDatePicker();
        ASSERT_TRUE(wheel);
        wheel->setDate(picked);
        // Called directly in place of a tap on a button; the value then travels through the
        // delegate to the page's write-back.
        picker->done();
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return !page->written.empty(); }, 5000));
        ASSERT_EQ(page->written.size(), 1u);
        EXPECT_EQ(page->written[0].cell.get(), row->DIcellForDIcolumnID(QStringLiteral("C3")).get());
        // QTime(14, 7) has no seconds, hence the ":00". The date was built in the system time zone
        // and must come out with the same clock time, so a conversion to UTC on the way would show
        // up here on a machine with an offset.
        EXPECT_EQ(page->written[0].value, QStringLiteral("Mar-05-2017 14:07:00"));
        // By the time the write-back has arrived, the picker must no longer be on top.
        EXPECT_EQ(harness.topViewController(), navigation.get());
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        // navigation is a fixture member and owns the page; released here, it does not carry this
        // pass's page into the next one or into the teardown.
        navigation.reset();
    }
}

} // namespace detailmenutest

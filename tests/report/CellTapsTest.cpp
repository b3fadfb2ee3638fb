// A page's one handler of cell taps in the kit harness: which branch a tap takes (navigation,
// the in-grid action and its picker, the column type's action), the phone and address sheets
// with their entries, the out-grid actions, the swipe-panel items and the pickers' answers;
// grabs of the sheets.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/ZLActionFormSource.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "Model/ZLLocationHandler.h"

#include <QTimeZone>

namespace celltapstest {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// Answers for navigation alone and keeps what it is handed, so a test can tell by the count
// whether a tap took the navigation branch.
class TapDelegate : public ZLTemplateDelegate
{
public:
    std::vector<QVariantMap> navigations;
    bool answers(Operation operation) const override { return operation == Operation::DidSelectNavigationItem; }
    void didSelectNavigationItem(const QVariantMap &navigation) override { navigations.push_back(navigation); }
};

// A page that records what a tap reached instead of opening it.
class TapPage : public TestPage
{
public:
    using TestPage::TestPage;
    // One list per outcome of a tap. A test clears them before the tap and compares the sizes
    // afterwards, which also shows that no second branch ran.
    QStringList browsed;
    QStringList moreTexts;
    QStringList forms;
    // What the page asked for when it wanted a picker. The fields are copied as text, so they stay
    // readable whatever happens to the records later.
    struct PickerAsk
    {
        QString parameterID;
        QString title;
        QString initialValue;
        // True when the callback holds the tapped cell's model, the one kind of callback the
        // picker answers act on.
        bool callbackIsModel = false;
    };
    std::vector<PickerAsk> pickers;
    struct WriteBack
    {
        QString cellValue;
        QString newValue;
    };
    std::vector<WriteBack> writeBacks;

    // Takes the address exactly as the page passes it, before any escaping.
    void openBrowserForurl(const QString &url) override { browsed << url; }
    using TabContainerViewController::sendActionWriteBackRequestWithAction;
    // The value and the parameter's selected value as the write-back goes out.
    std::vector<std::pair<QString, QString>> written;
    // The parameter whose selected value is read at each write-back. Left null by tests that look
    // at the sent text alone.
    Ref<ZLActionParameter> watched;
    void sendActionWriteBackRequestWithAction(const Ref<ZLAction> &, const Ref<ZLDICell> &, const QString &newValue) override
    {
        // Reads the selected value at the moment of the call. A page that set it after sending
        // would leave the previous value in the second half of the pair. Without a watched
        // parameter that half is a null string.
        written.emplace_back(newValue, watched ? watched->selectedValue() : QString());
    }
    // Reads the cell without a check, so a tap that takes this branch needs a model with a cell.
    void openMoreTextForCellModel(const CellViewModelRef &model) override { moreTexts << model->diCell()->value(); }
    // Makes the form a request hands back; none by default.
    std::function<kit::Ref<kit::ViewController>()> formMaker;
    // Whether the wait screen could be cancelled while each form's data loaded.
    std::vector<bool> cancelableWhileFormLoads;

protected:
    // Replaces the making of a picker. The request is noted and then completed with null, so no
    // picker appears and the test can go on to the next tap.
    void pickerForParameter(const Ref<ZLActionParameter> &parameter, const Ref<ZLDIRow> &, const QString &title,
                            const QString &initialValue, const std::any &callback, PickerCompletion completion) override
    {
        // Given a pointer, std::any_cast returns null for another type and does not throw, so a
        // foreign callback is recorded as false.
        pickers.push_back({parameter->parameterID(), title, initialValue, std::any_cast<CellViewModelRef>(&callback) != nullptr});
        completion(nullptr);
    }
    // Replaces the request for an action's form. It must call the completion in each case, because
    // the page waits for it behind its wait screen.
    void requestActionForm(const Ref<ZLAction> &action, const Ref<ZLDIRow> &, FormCompletion completion) override
    {
        forms << action->name();
        // Notes the setting only while the wait screen is really presented, so an empty list means
        // that no form was asked for behind one.
        if (const auto wait = indicationViewController(); wait && wait->presentingViewController())
            cancelableWhileFormLoads.push_back(wait->isCancelable());
        // Without a formMaker the page gets null and has no form to present; the name in forms is
        // then the trace of the request.
        completion(formMaker ? formMaker() : nullptr, {});
    }
};

// Shows a TapPage inside a navigation controller on a tablet, with a row that has one cell for
// each kind of content. A test makes a column with column(), joins it to the row's cell with
// model(), taps through performActionForCellModel and calls settle() before it looks at the
// result.
class CellTapsTest : public SharedStoreTest
{
protected:
    // Run once for the suite and not per test, because fonts and interface files are registered
    // for the whole process.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    // Declared ahead of the page and the navigation controller, so it is destroyed after them.
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    std::shared_ptr<TapPage> page;
    kit::Ref<kit::NavigationController> navigation;
    TapDelegate delegate;
    Ref<ZLDataItem> item;
    Ref<ZLGrid> grid;
    Ref<ZLDIRow> row;

    // The order matters: the store first, then the application's handlers, then the saved records,
    // and the page last, once its data is there.
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The application object is shared by the whole process, so handlers and opened addresses
        // left by an earlier test are cleared before the new handlers go in.
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // Each of these schemes gets a handler that accepts the address. The tests then read what
        // was opened from openedURLs().
        for (const char *scheme : {"http", "https", "tel", "skype", "geo", "comgooglemaps", "waze", "salesforce1"})
            kit::Application::shared().setSchemeHandler(QLatin1String(scheme), [](const QUrl &) { return true; });
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI1"));
        grid = main()->insert<ZLGrid>();
        grid->setDataItem(item);
        row = main()->insert<ZLDIRow>();
        row->setRowID(1);
        row->setDataItem(item);
        // C_EMPTY gets a cell with an empty string, so "no value" in these tests means an empty
        // cell, not an absent one. There is no C_KIND here; a model for that column has no cell.
        for (const auto &[id, value] : std::vector<std::pair<QString, QString>>{
                 {"C_NAME", "Ann"}, {"C_EMPTY", ""}, {"C_PHONE", "+1 555 0100"}, {"C_ADDR", "1 Main St, Springfield"},
                 {"C_URL", "https://example.com/a b.pdf"}, {"C_LONG", "A long text"}, {"C_DEEP", "salesforce1://sObject/001/view"},
                 {"C_DATE", "Jan-01-2017 00:00:00"}}) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            column->setColumnID(id);
            column->setDataItem(item);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(id);
            cell->setValue(value);
            cell->setColumn(column);
            cell->setRow(row);
        }
        save();
        page = std::make_shared<TapPage>();
        page->setTitle(QStringLiteral("Customers"));
        page->setTemplateDelegate(&delegate);
        // The page is wrapped before it becomes the root, so it can present sheets and forms, and
        // the flush brings it on screen before a test asks for its view.
        navigation = std::make_shared<kit::NavigationController>(page);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    // Undoes the setup from the outside in. Tests that have already released the page may run
    // through it too, since resetting an empty pointer does nothing.
    void TearDown() override
    {
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // Puts an empty controller in place of the page, so the harness no longer holds it when
        // the references below are dropped. Without this the page could outlive its records.
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        page.reset();
        row = nullptr;
        grid = nullptr;
        item = nullptr;
        SharedStoreTest::TearDown();
    }

    // Makes a grid column for one of the row's data item columns. The ID is derived, C_PHONE
    // giving GC_C_PHONE, so two columns for the same data share it. The name matters where a sheet
    // opens: it becomes the title.
    Ref<ZLGridColumn> column(const QString &type, const QString &dataItemColumnID, const QString &name = QStringLiteral("Column"))
    {
        Ref<ZLGridColumn> c = main()->insert<ZLGridColumn>();
        c->setColumnID(QStringLiteral("GC_") + dataItemColumnID);
        c->setColumnType(type);
        c->setDataItemColumnID(dataItemColumnID);
        c->setColumnFriendlyName(name);
        c->setGrid(grid);
        return c;
    }
    // Joins a column with the fixture's row as a rendered cell would. renderedType is the type the
    // cell was drawn as, which may differ from the column's own: a "Text" column drawn as
    // "OutGridActions" or "Long text" takes another branch.
    CellViewModelRef model(const Ref<ZLGridColumn> &c, const QString &renderedType = {})
    {
        auto m = std::make_shared<CellViewModel>();
        m->setMetaDataColumn(c);
        m->setDiRow(row);
        // The cell is looked up when the model is made, by the data item column and not by the
        // grid column's ID.
        m->setDiCell(row->DIcellForDIcolumnID(c->dataItemColumnID()));
        m->setColumnType(renderedType);
        return m;
    }
    // The owner is the template that knows the action. It is the grid in most tests and a card
    // template in one, which is how the lookup beyond the grid is reached. The ordinal decides the
    // place in a sheet.
    Ref<ZLAction> action(const QString &actionID, const QString &name, const QString &location, int ordinal,
                         const Ref<ZLTemplate> &owner)
    {
        Ref<ZLAction> a = main()->insert<ZLAction>();
        a->setActionID(actionID);
        a->setName(name);
        a->setActionLocation(location);
        a->setOrdinal(ordinal);
        a->setTemplate_(owner);
        return a;
    }
    // Attaches a text parameter to the action. The ordinal tells which parameter is last, and that
    // is the one an in-grid edit uses. The visualization matters for dates alone, where it decides
    // whether the time is kept.
    Ref<ZLActionParameter> parameter(const Ref<ZLAction> &a, const QString &parameterID, int ordinal,
                                     const QString &visualization = {})
    {
        Ref<ZLActionParameter> p = main()->insert<ZLActionParameter>();
        p->setParameterID(parameterID);
        p->setName(parameterID);
        p->setType(QStringLiteral("Text"));
        p->setOrdinal(ordinal);
        p->setVisualization(visualization);
        p->setAction(a);
        return p;
    }
    // Lets posted work run for a short while and then flushes the harness, so that alerts and
    // navigations started by that work are there to be checked. It is also used before checking
    // that nothing happened.
    void settle()
    {
        dispatch::runMainFor(50);
        harness.flush();
    }
    // Gives null both when no alert is shown and when the alert is not an action sheet, so a
    // confirmation does not pass for a sheet.
    kit::AlertController *sheet() const
    {
        kit::AlertController *alert = harness.currentAlert();
        return alert && alert->preferredStyle() == kit::AlertController::Style::ActionSheet ? alert : nullptr;
    }
    // May be called with nothing on screen, when it merely settles. An alert that is open must
    // have a "Cancel" entry.
    void closeSheet()
    {
        if (harness.currentAlert())
            harness.triggerAlertAction(QStringLiteral("Cancel"));
        settle();
    }
};

// Each case taps one cell and counts all five outcomes, so it fails when the wrong branch runs and
// also when two run. The order shown is navigation before the in-grid action, and that before the
// column type's own action.
TEST_F(CellTapsTest, Dispatch_TakesTheFirstBranchTheColumnOffers)
{
    // One record serves all navigating cases and is taken off the column at the end of each round.
    const Ref<ZLNavigation> navigationRecord = main()->insert<ZLNavigation>();
    navigationRecord->setOpenReportID(QStringLiteral("R2"));
    // The five numbers at the end of a case are the expected counts of navigations, browser calls,
    // long texts, pickers and opened addresses, in that order. At most one of them is 1.
    const struct Case
    {
        const char *name;
        const char *type;
        const char *column;
        const char *content;
        bool navigation;
        bool inGrid;
        const char *rendered;
        int navigations;
        int browsed;
        int moreTexts;
        int pickers;
        int opened;
    } cases[] = {
        {"navigation over a value", "Text", "C_NAME", "", true, false, "", 1, 0, 0, 0, 0},
        {"navigation without a value when the content is not true", "Text", "C_EMPTY", "false", true, false, "", 1, 0, 0, 0, 0},
        {"\"TRUE\" over an empty cell: no navigation", "Text", "C_EMPTY", "TRUE", true, false, "", 0, 0, 0, 0, 0},
        {"\"true\" over a value navigates", "Text", "C_NAME", "true", true, false, "", 1, 0, 0, 0, 0},
        {"navigation wins over an action", "Text", "C_NAME", "", true, true, "", 1, 0, 0, 0, 0},
        {"an in-grid action opens its picker", "Text", "C_NAME", "", false, true, "", 0, 0, 0, 1, 0},
        {"a link goes to the browser", "URL", "C_URL", "", false, false, "", 0, 1, 0, 0, 0},
        {"a link without a value does nothing", "URL", "C_EMPTY", "", false, false, "", 0, 0, 0, 0, 0},
        {"long text as rendered", "Text", "C_LONG", "", false, false, "Long text", 0, 0, 1, 0, 0},
        {"a Salesforce deep link", "DeepLink", "C_DEEP", "Salesforce", false, false, "", 0, 0, 0, 0, 1},
        {"\"salesforce\" in lower case does nothing", "DeepLink", "C_DEEP", "salesforce", false, false, "", 0, 0, 0, 0, 0},
        {"no type, no navigation, no action: nothing", "", "C_NAME", "", false, false, "", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // A new column for each case, so that content, navigation or action of one case cannot
        // leak into the next.
        const Ref<ZLGridColumn> col = column(QLatin1String(c.type), QLatin1String(c.column));
        col->setContent(QLatin1String(c.content));
        if (c.navigation)
            col->setNavigation(navigationRecord);
        if (c.inGrid) {
                    // The distance from the start of the array is the case's index: the fifth case
                    // makes A_EDIT_4 and the sixth A_EDIT_5. The actions stay in the grid, so with
                    // one fixed ID a lookup could find that of an earlier case.
                    const QString actionID = QStringLiteral("A_EDIT_%1").arg(&c - cases);
            parameter(action(actionID, QStringLiteral("Edit"), QStringLiteral("InGrid"), 1, grid), QStringLiteral("P_VALUE"), 1);
            col->setActionID(actionID);
        }
        save();
        delegate.navigations.clear();
        page->browsed.clear();
        page->moreTexts.clear();
        page->pickers.clear();
        kit::Application::shared().clearOpenedURLs();
        page->performActionForCellModel(model(col, QLatin1String(c.rendered)), page->view(), QRect());
        // A navigation is handed over on a later turn, so the counts are read after the queue has
        // run.
        settle();
        EXPECT_EQ(int(delegate.navigations.size()), c.navigations) << c.name;
        EXPECT_EQ(page->browsed.size(), c.browsed) << c.name;
        EXPECT_EQ(page->moreTexts.size(), c.moreTexts) << c.name;
        EXPECT_EQ(int(page->pickers.size()), c.pickers) << c.name;
        EXPECT_EQ(int(kit::Application::shared().openedURLs().size()), c.opened) << c.name;
        // None of the cases may show an alert, so a tap that does nothing also tells the user
        // nothing.
        EXPECT_EQ(harness.currentAlert(), nullptr) << c.name;
        closeSheet();
        // Leaves the shared record without a column again, as the next navigating case expects it.
        col->setNavigation(nullptr);
    }
    // The link reaches the browser as the cell holds it; escaping is the browser step's.
    const Ref<ZLGridColumn> link = column(QStringLiteral("URL"), QStringLiteral("C_URL"));
    page->browsed.clear();
    page->performActionForCellModel(model(link), page->view(), QRect());
    // Read without settling: the link branch calls the browser step before the tap returns. The
    // space in "a b.pdf" is still there.
    EXPECT_EQ(page->browsed, QStringList{"https://example.com/a b.pdf"});
}

TEST_F(CellTapsTest, InGridAction_OneLookupForTheActionAndItsPicker)
{
    // The grid does not know the action; the column's card template does. Both the edit and its
    // picker find it there, and the picker gets the last visible parameter.
    const Ref<ZLContacts> cards = main()->insert<ZLContacts>();
    // Owned by the card template, so a search in the grid alone would find no A_CARD and no picker
    // would be asked for.
    const Ref<ZLAction> a = action(QStringLiteral("A_CARD"), QStringLiteral("Set status"), QStringLiteral("InGrid"), 1, cards);
    parameter(a, QStringLiteral("P_FIRST"), 1);
    parameter(a, QStringLiteral("P_LAST"), 2);
    const Ref<ZLGridColumn> col = column(QStringLiteral("Text"), QStringLiteral("C_NAME"));
    col->setContactTemplate(cards);
    col->setActionID(QStringLiteral("A_CARD"));
    // The model's row and cell come from the grid's data even though the action comes from the
    // cards, so the picker starts with the cell's text, "Ann".
    page->performActionForCellModel(model(col), page->view(), QRect());
    settle();
    ASSERT_EQ(page->pickers.size(), 1u);
    EXPECT_EQ(page->pickers[0].parameterID, QStringLiteral("P_LAST"));
    EXPECT_EQ(page->pickers[0].title, QStringLiteral("Set status"));
    EXPECT_EQ(page->pickers[0].initialValue, QStringLiteral("Ann"));
    EXPECT_TRUE(page->pickers[0].callbackIsModel);

    // An action without visible parameters, or none found: nothing.
    const Ref<ZLGridColumn> bare = column(QStringLiteral("Text"), QStringLiteral("C_LONG"));
    // Found in the grid but without a parameter, so there is nothing a picker could ask for.
    action(QStringLiteral("A_BARE"), QStringLiteral("Bare"), QStringLiteral("InGrid"), 1, grid);
    bare->setActionID(QStringLiteral("A_BARE"));
    page->performActionForCellModel(model(bare), page->view(), QRect());
    // The same column now names an action that neither the grid nor a card template has. Both taps
    // are made before the single settle below.
    bare->setActionID(QStringLiteral("A_MISSING"));
    page->performActionForCellModel(model(bare), page->view(), QRect());
    settle();
    // Still the one picker from the first tap; the list was not cleared in between.
    EXPECT_EQ(page->pickers.size(), 1u);
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// A parameterized list needs a value from each of its source columns. When one is empty the tap
// ends in a message and the picker is never asked for.
TEST_F(CellTapsTest, InGridAction_ParameterizedSourceWithoutAValue_IsToldAndSendsNothing)
{
    const Ref<ZLAction> a = action(QStringLiteral("A_PL"), QStringLiteral("Pick"), QStringLiteral("InGrid"), 1, grid);
    const Ref<ZLActionParameterizedParameter> p = main()->insert<ZLActionParameterizedParameter>();
    p->setParameterID(QStringLiteral("P_PL"));
    p->setType(QStringLiteral("ParameterizedList"));
    p->setAction(a);
    // The first source gives "Ann", the second an empty string. One empty source is enough to stop
    // the action, even with the other filled.
    for (const char *sourceColumn : {"C_NAME", "C_EMPTY"}) {
        const Ref<ZLActionParameterizedSource> source = main()->insert<ZLActionParameterizedSource>();
        source->setSourceType(QStringLiteral("Column"));
        source->setSourceID(QLatin1String(sourceColumn));
        source->setParameter(p);
    }
    const Ref<ZLGridColumn> col = column(QStringLiteral("Text"), QStringLiteral("C_NAME"));
    col->setActionID(QStringLiteral("A_PL"));
    // Emptied first, so the entry looked for below can only come from this tap.
    harness.log().clear();
    page->performActionForCellModel(model(col), page->view(), QRect());
    settle();
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("No Values for source column.\nPlease try again or contact your administrator."));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
    EXPECT_TRUE(harness.log().contains(QStringLiteral("No dataSource for parameterized list")));
    EXPECT_TRUE(page->pickers.empty());
}

// Compares whole lists of titles, so an added, dropped or moved entry fails. "Cancel" is listed
// first in each of them.
TEST_F(CellTapsTest, PhoneAndAddressSheets_OfferTheirEntriesInOrder)
{
    // The phone type decides one entry: "Text" is offered for "mobile" in either case, and left
    // out for a landline and for a column without a phone type.
    const struct Case
    {
        const char *name;
        const char *type;
        const char *column;
        const char *phoneType;
        QStringList entries;
    } cases[] = {
        {"mobile", "Phone", "C_PHONE", "mobile", {"Cancel", "Call", "Text", "Skype", "Add contact"}},
        {"mobile in capitals", "Phone", "C_PHONE", "MOBILE", {"Cancel", "Call", "Text", "Skype", "Add contact"}},
        {"a landline", "Phone", "C_PHONE", "landline", {"Cancel", "Call", "Skype", "Add contact"}},
        {"no phone type", "Phone", "C_PHONE", "", {"Cancel", "Call", "Skype", "Add contact"}},
        {"an address", "Address", "C_ADDR", "", {"Cancel", "Apple Maps", "Google Maps", "Waze"}},
    };
    for (const Case &c : cases) {
        const Ref<ZLGridColumn> col = column(QLatin1String(c.type), QLatin1String(c.column), QStringLiteral("Main contact"));
        col->setPhoneType(QLatin1String(c.phoneType));
        page->performActionForCellModel(model(col), page->view(), QRect(0, 0, 40, 20));
        settle();
        ASSERT_NE(sheet(), nullptr) << c.name;
        EXPECT_EQ(harness.alertTitle(), QStringLiteral("Main contact")) << c.name;
        // The message is the cell's value as stored, with its spaces, and not a cleaned number.
        EXPECT_EQ(harness.alertMessage(), row->DIcellForDIcolumnID(QLatin1String(c.column))->value()) << c.name;
        EXPECT_EQ(harness.alertActionTitles(), c.entries) << c.name;
        closeSheet();
    }
    // The bare-value sheets of the map pages: the phone one always offers Text.
    page->launchAlertControllerForType(QStringLiteral("Phone"), QStringLiteral("555 0100"), page->view(), QRect());
    settle();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Phone"));
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{"Cancel", "Call", "Text", "Skype", "Add contact"}));
    closeSheet();
    // These calls have a bare value and no column, so the sheet takes the type as its title where
    // a cell's sheet takes the column's name.
    page->launchAlertControllerForType(QStringLiteral("Address"), QStringLiteral("Oslo"), page->view(), QRect());
    settle();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Address"));
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{"Cancel", "Apple Maps", "Google Maps", "Waze"}));
    closeSheet();
    // A type other than the two known ones opens nothing.
    page->launchAlertControllerForType(QStringLiteral("Email"), QStringLiteral("x"), page->view(), QRect());
    settle();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// A sheet shown as a popover closes at once when the device turns under it; a long text's
// popover stays and moves with its anchor.
TEST_F(CellTapsTest, ASheetClosesWhenTheDeviceTurns_ALongTextStays)
{
    // Sets a known starting orientation, so that the turn to landscape below is a real change.
    harness.setProfile(kit::DeviceProfile::tablet(), kit::Orientation::Portrait);
    settle();
    const Ref<ZLGridColumn> phone = column(QStringLiteral("Phone"), QStringLiteral("C_PHONE"), QStringLiteral("Main contact"));
    // The label is the anchor of the popover. On a tablet the sheet is attached to it and does not
    // stand alone.
    page->performActionForCellModel(model(phone), page->label, QRect(0, 0, 40, 20));
    settle();
    ASSERT_NE(sheet(), nullptr);
    ASSERT_NE(harness.currentPopover(), nullptr) << "on a tablet the sheet is a popover";
    harness.rotate(kit::Orientation::Landscape, false);
    // The condition flushes the harness on each pass, because closing the sheet takes work on the
    // queue and in the harness. The wait ends as soon as the alert is gone.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() == nullptr; }, 20000))
        << "the sheet closed as the device turned";
    EXPECT_EQ(harness.currentPopover(), nullptr);

    // Opened in landscape after the sheet has closed, so the turn back to portrait is again a real
    // change for this popover.
    page->presentLongText(QStringLiteral("A long note on the visit"), page->label, QRect());
    settle();
    ASSERT_NE(harness.currentPopover(), nullptr);
    harness.rotate(kit::Orientation::Portrait, false);
    // Gives the popover time to close, so that finding it afterwards means it stayed.
    settle();
    EXPECT_NE(harness.currentPopover(), nullptr) << "only sheets close";
}

// The address sheet's map entries look the address up with the location service's geocoder;
// Waze goes to where the device is when the address is not found and the app may know it.
TEST_F(CellTapsTest, AddressSheetMapEntries_FindTheAddressOrWazeTakesTheDevicePosition)
{
    using platform::location::Placemark;
    // found is what the geocoder answers, permitted and hasFix are what the app knows of the
    // device. The fourth case has no place but both of the others, so Waze gets
    // 47.500000,8.250000; take either away and nothing is opened. The maps app never falls back to
    // the device.
    const struct Case
    {
        const char *name;
        const char *entry;
        bool found;
        bool permitted;
        bool hasFix;
        QStringList opened;
    } cases[] = {
        {"the maps app to the place found", "Apple Maps", true, false, false, {"geo:39.799000,-89.644000?q=Main%20St"}},
        {"the maps app without a place", "Apple Maps", false, true, true, {}},
        {"waze to the place found", "Waze", true, true, true, {"waze://?ll=39.799000,-89.644000&navigate=yes"}},
        {"waze to the device when not found", "Waze", false, true, true, {"waze://?ll=47.500000,8.250000&navigate=yes"}},
        {"waze not found, no location access", "Waze", false, false, true, {}},
        {"waze not found, no fix yet", "Waze", false, true, false, {}},
    };
    const Ref<ZLGridColumn> address = column(QStringLiteral("Address"), QStringLiteral("C_ADDR"));
    QStringList asked;
    bool found = false;
    // The geocoder refers to the two locals above, so it is taken off the shared handler again at
    // the end of the test.
    ZLLocationHandler::defaultHandler().setGeocoderForTesting(
        [&asked, &found](const QString &text, platform::location::Geocoder::Completion completion) {
            asked << text;
            std::vector<Placemark> places;
            if (found)
                places.push_back(Placemark{{39.799, -89.644}, QStringLiteral("Main St"), {}});
            // Answers on a later turn, as a real lookup would. The completion and the places are
            // copied into the block because the call has returned by the time it runs.
            dispatch::Queue::main()->async([completion, places] { completion(places, {}); });
        },
        {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Application::shared().clearOpenedURLs();
        asked.clear();
        // Set before the tap, since the geocoder reads it when the address is looked up.
        found = c.found;
        ZLLocationHandler::setPermissionForTesting(c.permitted);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(c.hasFix ? std::optional<ZLLocation>(ZLLocation{47.5, 8.25})
                                                                                    : std::nullopt);
        page->performActionForCellModel(model(address), page->label, QRect(0, 0, 120, 40));
        settle();
        ASSERT_NE(sheet(), nullptr);
        harness.triggerAlertAction(QLatin1String(c.entry));
        // Waits for the lookup itself, which each entry must start, including those that open
        // nothing in the end.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return !asked.isEmpty(); }, 5000)) << "the address was looked up";
        EXPECT_EQ(asked, QStringList{QStringLiteral("1 Main St, Springfield")});
        // Waits for an address only where one is expected. For the other cases the settle that
        // follows gives a wrong one time to appear.
        if (!c.opened.isEmpty()) {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return !kit::Application::shared().openedURLs().isEmpty(); }, 5000));
        }
        settle();
        QStringList opened;
        // Compared in fully encoded form, so the space in the place's name reads as %20.
        for (const QUrl &url : kit::Application::shared().openedURLs())
            opened << url.toString(QUrl::FullyEncoded);
        EXPECT_EQ(opened, c.opened);
    }
    // The handler and the permission are shared by the process. They are cleared so that later
    // tests meet neither this geocoder nor the position 47.5, 8.25.
    ZLLocationHandler::defaultHandler().setGeocoderForTesting({}, {});
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
    ZLLocationHandler::setPermissionForTesting(false);
}

// Follows two entries to the address they open, then runs an entry's handler after its page has
// gone.
TEST_F(CellTapsTest, SheetEntries_ReachTheOutsideApps)
{
    const Ref<ZLGridColumn> address = column(QStringLiteral("Address"), QStringLiteral("C_ADDR"));
    page->performActionForCellModel(model(address), page->label, QRect(0, 0, 120, 40));
    settle();
    harness.triggerAlertAction(QStringLiteral("Google Maps"));
    settle();
    ASSERT_EQ(kit::Application::shared().openedURLs().size(), 1);
    // Only the scheme is checked, to show which app was chosen.
    EXPECT_EQ(kit::Application::shared().openedURLs().front().scheme(), QStringLiteral("comgooglemaps"));
    kit::Application::shared().clearOpenedURLs();
    const Ref<ZLGridColumn> phone = column(QStringLiteral("Phone"), QStringLiteral("C_PHONE"));
    page->performActionForCellModel(model(phone), page->label, QRect(0, 0, 120, 40));
    settle();
    harness.triggerAlertAction(QStringLiteral("Skype"));
    settle();
    ASSERT_EQ(kit::Application::shared().openedURLs().size(), 1);
    // The cell holds "+1 555 0100"; the spaces are removed for the address while the plus sign is
    // kept.
    EXPECT_EQ(kit::Application::shared().openedURLs().front().toString(), QStringLiteral("skype:+15550100"));
    // A page gone before its entry is tapped: nothing happens.
    page->performActionForCellModel(model(phone), page->view(), QRect());
    settle();
    // A shared reference to the alert, so its entries live on after the sheet is closed and the
    // page released. The raw pointer taken below points into this object.
    kit::Ref<kit::AlertController> held = harness.currentAlert() ? std::static_pointer_cast<kit::AlertController>(
                                                                       harness.currentAlert()->shared_from_this())
                                                                 : nullptr;
    ASSERT_NE(held, nullptr);
    kit::AlertAction *call = nullptr;
    for (const auto &entry : held->actions())
        if (entry->title() == QLatin1String("Call"))
            call = entry.get();
    ASSERT_NE(call, nullptr);
    closeSheet();
    // The harness, the navigation controller and the page member each hold on to the page, so all
    // three have to let go before it can be destroyed.
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    navigation.reset();
    page.reset();
    settle();
    kit::AlertAction &entry = *call;
    // Runs the handler as a late tap would. It must notice that the page is gone and not reach
    // into it; no confirmation alert may come up.
    entry.handler()(entry);
    settle();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// The number of out-grid actions decides what happens: none does nothing, one asks for its form
// directly, and two open a sheet to choose from.
TEST_F(CellTapsTest, OutGridActions_OneOpensItsFormTwoOfferASheetInOrdinalOrder)
{
    // The column itself is plain text. The rendered type "OutGridActions" passed to model() is
    // what sends the tap here.
    const Ref<ZLGridColumn> col = column(QStringLiteral("Text"), QStringLiteral("C_NAME"), QStringLiteral("Actions"));
    // None: nothing.
    page->performActionForCellModel(model(col, QStringLiteral("OutGridActions")), page->view(), QRect());
    settle();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_TRUE(page->forms.isEmpty());

    // Given ordinal 2 although it is made first, so that the order in the sheet later on cannot
    // come from the order of insertion.
    const Ref<ZLAction> complete = action(QStringLiteral("A_DONE"), QStringLiteral("Complete"), QStringLiteral("OutGrid"), 2, grid);
    parameter(complete, QStringLiteral("P_NOTE"), 1);
    save();
    page->performActionForCellModel(model(col, QStringLiteral("OutGridActions")), page->view(), QRect());
    settle();
    EXPECT_EQ(page->forms, QStringList{"Complete"});
    EXPECT_EQ(sheet(), nullptr);

    // Made second with ordinal 1, so the sheet must list "Assign" before "Complete".
    const Ref<ZLAction> assign = action(QStringLiteral("A_ASSIGN"), QStringLiteral("Assign"), QStringLiteral("OutGrid"), 1, grid);
    parameter(assign, QStringLiteral("P_WHO"), 1);
    save();
    // Drops the "Complete" of the single-action tap, so the final check sees the choice from the
    // sheet alone.
    page->forms.clear();
    // An out-grid cell acts even without a value.
    const Ref<ZLGridColumn> empty = column(QStringLiteral("Text"), QStringLiteral("C_EMPTY"), QStringLiteral("Actions"));
    page->performActionForCellModel(model(empty, QStringLiteral("OutGridActions")), page->label, QRect(0, 0, 120, 40));
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Actions"));
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{"Cancel", "Assign", "Complete"}));
    harness.triggerAlertAction(QStringLiteral("Assign"));
    settle();
    EXPECT_EQ(page->forms, QStringList{"Assign"});
}

// The report screen as a launched form sees it: the menu's "Refresh" and the mail copy.
class FormOpener : public ZLTemplateDelegate
{
public:
    // Keeps the names in order, so a test can tell no refresh from one and from several.
    QStringList menuActions;
    // Says yes to the two operations a form needs from its report screen; navigation is refused
    // here.
    bool answers(Operation operation) const override
    {
        return operation == Operation::TemplateRightMenuDidSelectAction || operation == Operation::LaunchEmail;
    }
    void templateRightMenuDidSelectAction(const QString &name) override { menuActions << name; }
};

// The page's own launcher hands the form what the report screen's does: the action and row, the
// report screen for the mail copy, and a refresh of the report after a synchronous write-back.
TEST_F(CellTapsTest, PageLauncher_GivesTheFormItsReportScreen_AndTheRefreshBlock)
{
    registerActionForms();
    // Only the hand-over is wanted here: the page makes its own form, and the other tests of this
    // process see no form builder.
    ZLActionFormSource::setProvider({});
    // Removes the linker set by the registration on each way out of the test, including the early
    // return of a failed assertion, so later tests do not run with it.
    struct Unlink
    {
        ~Unlink() { ZLActionFormSource::setLinker({}); }
    } unlink;
    FormOpener opener;
    page->setTemplateDelegate(&opener);
    // Makes a real form controller, since the page passes action, row and delegate to that type
    // and the test reads them back from it.
    page->formMaker = [] { return kit::Ref<kit::ViewController>(ActionViewController::createFromStoryboard()); };
    const Ref<ZLAction> complete = action(QStringLiteral("A_DONE"), QStringLiteral("Complete"), QStringLiteral("OutGrid"), 1, grid);
    parameter(complete, QStringLiteral("P_NOTE"), 1);
    save();
    page->launchActionViewControllerWithAction(complete, row);
    // The form is presented after the request has completed, so the test keeps flushing until the
    // page has something on top of it.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return page->presentedViewController() != nullptr; }, 20000));
    auto *shown = dynamic_cast<kit::NavigationController *>(page->presentedViewController());
    ASSERT_TRUE(shown && !shown->viewControllers().empty());
    // The form is not presented bare but as the first controller of a navigation controller, which
    // is why two casts are needed to reach it.
    auto *form = dynamic_cast<ActionViewController *>(shown->viewControllers().front().get());
    ASSERT_TRUE(form);
    EXPECT_EQ(page->forms, QStringList{"Complete"});
    EXPECT_EQ(form->action(), complete);
    EXPECT_EQ(form->row(), row);
    // The delegate must be the very object the page has. The cast brings both sides to the same
    // pointer type for the comparison.
    EXPECT_EQ(form->templateDelegate(), static_cast<ZLTemplateDelegate *>(&opener));
    ASSERT_TRUE(form->syncCompletionBlock());
    form->syncCompletionBlock()(false);
    EXPECT_TRUE(opener.menuActions.isEmpty()) << "called with NO the block does nothing";
    // Called with true the block asks the report screen for its menu action "Refresh", so the
    // report is loaded again after the write-back.
    form->syncCompletionBlock()(true);
    EXPECT_EQ(opener.menuActions, QStringList{"Refresh"});
    // Takes the form down, so that nothing is presented over the page when the fixture is torn
    // down.
    shown->dismiss(false);
    settle();
}

// The wait screen is one object reused by the page's requests, so a setting from one request would
// carry over to the next unless the launcher sets its own.
TEST_F(CellTapsTest, PageLauncher_TheFormsDataLoadsBehindAWaitScreenThatCannotBeCancelled)
{
    const Ref<ZLAction> complete = action(QStringLiteral("A_DONE"), QStringLiteral("Complete"), QStringLiteral("OutGrid"), 1, grid);
    parameter(complete, QStringLiteral("P_NOTE"), 1);
    save();
    // Left cancelable by an earlier request of the page.
    page->indicationViewController()->setIsCancelable(true);
    page->launchActionViewControllerWithAction(complete, row);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return !page->cancelableWhileFormLoads.empty(); }, 20000));
    // One entry, false: a single form was requested, the wait screen was up at that time, and the
    // earlier true had been replaced.
    EXPECT_EQ(page->cancelableWhileFormLoads, std::vector<bool>{false});
    settle();
}

// Calls the swipe panel's entry point with each item's raw number. Some items open a sheet, an app
// or an alert; the rest must leave no trace.
TEST_F(CellTapsTest, SwipeItems_EachKindReachesItsActionTheOthersNothing)
{
    const Ref<ZLGridColumn> phone = column(QStringLiteral("Phone"), QStringLiteral("C_PHONE"), QStringLiteral("Phone"));
    const Ref<ZLGridColumn> address = column(QStringLiteral("Address"), QStringLiteral("C_ADDR"));
    // onAddress picks the column the item is used on. An empty opened and an empty sheet together
    // mean that nothing is expected, apart from items 0 and 1, which show an alert.
    const struct Case
    {
        int item;
        bool onAddress;
        QString opened;
        QStringList sheet;
    } cases[] = {
        {0, false, "", {}}, // a confirmation alert first: no sheet, nothing opened
        {1, false, "", {}},
        {3, false, "", {}},
        {4, false, "", {}},
        {5, false, "", {"Cancel", "Skype", "Add contact"}},
        {6, true, "geo", {}},
        {7, true, "comgooglemaps", {}},
        {8, true, "waze", {}},
        {9, false, "", {}},
        {13, false, "", {}},
        {14, false, "", {}},
    };
    for (const Case &c : cases) {
        kit::Application::shared().clearOpenedURLs();
        // The conversion can fail for a number that is no item, so it is checked before it is
        // dereferenced.
        const auto type = panItemTypeFromRawValue(c.item);
        ASSERT_TRUE(type) << c.item;
        page->performActionForPanItemType(*type, model(c.onAddress ? address : phone), page->view(), QRect());
        settle();
        if (!c.sheet.isEmpty()) {
            ASSERT_NE(sheet(), nullptr) << c.item;
            // Item 5 opens a shorter phone sheet than a tap on the cell does: "Call" is not in it.
            EXPECT_EQ(harness.alertActionTitles(), c.sheet) << c.item;
        } else {
            EXPECT_EQ(sheet(), nullptr) << c.item;
        }
        // The maps app and Waze open after an address lookup, which this test does not control, so
        // for those two no opened address is demanded. Google Maps opens without one and can be
        // checked.
        if (!c.opened.isEmpty() && c.opened != QLatin1String("geo") && c.opened != QLatin1String("waze")) {
            ASSERT_EQ(kit::Application::shared().openedURLs().size(), 1) << c.item;
            EXPECT_EQ(kit::Application::shared().openedURLs().front().scheme(), c.opened) << c.item;
        }
        if (c.item == 0 || c.item == 1) {
            // The call is confirmed first, or the missing line told.
            EXPECT_NE(harness.currentAlert(), nullptr) << c.item;
        } else if (c.sheet.isEmpty() && c.opened.isEmpty()) {
            EXPECT_EQ(harness.currentAlert(), nullptr) << c.item;
            EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty()) << c.item;
        }
        // Closes whatever is left by its first entry, since these alerts do not all have the same
        // titles. An open alert would disturb the next item.
        if (harness.currentAlert())
            harness.triggerAlertAction(harness.alertActionTitles().front());
        settle();
    }
}

// The second argument says whether the time is kept. When it is not, the text keeps its full form
// with the time set to 00:00:00.
TEST_F(CellTapsTest, PickedDates_AreWrittenInTheServersForm)
{
    // Made in the system's time zone, so the text shows the same clock time, 14:07, with no shift
    // to another zone.
    const QDateTime picked(QDate(2017, 3, 5), QTime(14, 7), QTimeZone::systemTimeZone());
    EXPECT_EQ(TabContainerViewController::inGridDateValue(picked, true), QStringLiteral("Mar-05-2017 14:07:00"));
    EXPECT_EQ(TabContainerViewController::inGridDateValue(picked, false), QStringLiteral("Mar-05-2017 00:00:00"));
}

// Feeds the page's picker callbacks directly, without showing a picker, and follows each answer to
// the write-back.
TEST_F(CellTapsTest, PickerAnswers_ActOnlyForACellModel)
{
    const Ref<ZLAction> a = action(QStringLiteral("A_DATE"), QStringLiteral("Due"), QStringLiteral("InGrid"), 1, grid);
    const Ref<ZLActionParameter> p = parameter(a, QStringLiteral("P_DUE"), 1, QStringLiteral("DateAndTime"));
    const Ref<ZLGridColumn> col = column(QStringLiteral("Text"), QStringLiteral("C_DATE"));
    col->setActionID(QStringLiteral("A_DATE"));
    save();
    // From here on each write-back also records what this parameter holds at that moment.
    page->watched = p;
    const QDateTime picked(QDate(2017, 3, 5), QTime(14, 7), QTimeZone::systemTimeZone());
    // Another callback object: nothing happens.
    page->pickerViewControllerDidSelectDate(nullptr, picked, std::any(QStringLiteral("not a cell")));
    settle();
    EXPECT_TRUE(page->written.empty());
    // With "DateAndTime" the picked time is kept, giving 14:07:00. The visualization is then
    // changed, and the same moment is sent as midnight.
    page->pickerViewControllerDidSelectDate(nullptr, picked, std::any(model(col)));
    p->setVisualization(QStringLiteral("Date"));
    page->pickerViewControllerDidSelectDate(nullptr, picked, std::any(model(col)));
    page->pickerViewControllerDidSelectText(nullptr, QStringLiteral("Done"), std::any(model(col)));
    // A picked time is sent as the bare time, although the parameter is shown as "Date" by now.
    page->pickerViewControllerDidSelectTime(nullptr, picked, std::any(model(col)));
    settle();
    using Sent = std::pair<QString, QString>;
    // The two halves of each pair are equal because the page stores the answer in the parameter
    // before it sends it. The rejected answer has no entry here.
    const std::vector<Sent> expected{{"Mar-05-2017 14:07:00", "Mar-05-2017 14:07:00"},
                                     {"Mar-05-2017 00:00:00", "Mar-05-2017 00:00:00"},
                                     {"Done", "Done"},
                                     {"14:07:00", "14:07:00"}};
    EXPECT_EQ(page->written, expected);
}

// A table picker's positions choose the members of the action's last parameter; the write-back
// sends their display text.
TEST_F(CellTapsTest, PickedPositions_ChooseTheMembersAndSendTheirText)
{
    const Ref<ZLAction> a = action(QStringLiteral("A_KIND"), QStringLiteral("Kind"), QStringLiteral("InGrid"), 1, grid);
    // A list parameter is a record type of its own, so the parameter() helper, which makes plain
    // text parameters, is not used.
    Ref<ZLActionListParameter> list = main()->insert<ZLActionListParameter>();
    list->setParameterID(QStringLiteral("P_KIND"));
    list->setName(QStringLiteral("Kind"));
    list->setType(QStringLiteral("List"));
    list->setOrdinal(1);
    list->setAction(a);
    // IDs and texts differ on purpose, so that sending the IDs "1,3" could not pass for the texts.
    for (const auto &[id, value] : {std::pair{"1", "Depot"}, std::pair{"2", "Plant"}, std::pair{"3", "Yard"}}) {
        Ref<ZLActionAllowedMember> m = main()->insert<ZLActionAllowedMember>();
        m->setMemberID(QString::fromLatin1(id));
        m->setValue(QString::fromLatin1(value));
        m->setActionListParameter(list.get());
    }
    const Ref<ZLGridColumn> col = column(QStringLiteral("Text"), QStringLiteral("C_KIND"));
    col->setActionID(QStringLiteral("A_KIND"));
    save();
    // Positions count from 0, so 0 and 2 choose the first and third members, "Depot" and "Yard".
    // They are joined by a comma without a space. The row has no C_KIND cell, and the write-back
    // goes out all the same.
    page->pickerViewControllerDidSelectResultArray(nullptr, {0, 2}, std::any(model(col)));
    settle();
    ASSERT_EQ(page->written.size(), 1u);
    EXPECT_EQ(page->written.front().first, QStringLiteral("Depot,Yard"));
}

// Saves one picture of each sheet per device profile, four in all. Beyond that it checks that the
// sheet is up and the picture could be saved; how it looks is not compared.
TEST_F(CellTapsTest, Grabs_PhoneAndAddressSheets)
{
    const Ref<ZLGridColumn> phone = column(QStringLiteral("Phone"), QStringLiteral("C_PHONE"), QStringLiteral("Mobile"));
    phone->setPhoneType(QStringLiteral("Mobile"));
    const Ref<ZLGridColumn> address = column(QStringLiteral("Address"), QStringLiteral("C_ADDR"), QStringLiteral("Site address"));
    // Both profiles use the same page and harness, so each sheet is closed before the profile
    // changes.
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        settle();
        page->performActionForCellModel(model(phone), page->label, QRect(0, 0, 120, 40));
        settle();
        // Checked before the grab, so that a picture of the page without its sheet is never saved.
        ASSERT_NE(sheet(), nullptr);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("phone-sheet-%1").arg(profileName)));
        closeSheet();
        page->performActionForCellModel(model(address), page->label, QRect(0, 0, 120, 40));
        settle();
        ASSERT_NE(sheet(), nullptr);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("address-sheet-%1").arg(profileName)));
        closeSheet();
    }
}

} // namespace celltapstest

// What the parameter screen and the action form share through their parameter table, run against
// both over the sample report "Site visits" and its action "Log visit": a list row when the list
// cell is not registered, the value text of a multi-select list, and a list reply's rows shown
// while the store writes them, agreeing with the stored rows once it has, or the failure said.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "parameters/DataCellModel.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/ZLDataListTableViewCell.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/test/Harness.h"
#include "platform/store/Context.h"

#include <QJsonArray>
#include <QSemaphore>

namespace {

using namespace importtest;
const QString kTableReportID = QStringLiteral("PRM_SITE_VISITS");
using ListReplyHandler = std::function<void(const std::optional<QJsonObject> &, const platform::Error &)>;

// One of the two screens, as the shared cases see it.
struct Screen
{
    // The fixture owns its screen through a pointer to this base, so deleting it needs a virtual
    // destructor.
    virtual ~Screen() = default;
    // Returns nothing because the implementations use ASSERT, which needs a void function. A
    // caller therefore does not learn directly that opening failed.
    virtual void open(kit::test::Harness &harness) = 0;
    virtual kit::TableView *table() const = 0;
    virtual QList<Ref<ZLParameter>> parameters() const = 0;
    // The section is the parameter's index in parameters(); both screens give each parameter a
    // section of its own.
    virtual kit::Ref<DataCellModel> model(int section) const = 0;
    virtual Ref<ZLParameter> contact() const = 0;
    // The contact list asked for; the request's answer is kept in `answer`.
    virtual void requestContacts() = 0;
    // Can still be true after the parameter has stopped waiting: the reply's rows are shown first
    // and written afterwards. Tests wait on this before they read stored rows.
    virtual bool listsBeingStored() const = 0;
    // Empty until the screen asks for a list, which is how a test sees that the request was made.
    // Calling it plays the server's reply at a moment the test chooses; a later request replaces
    // it.
    ListReplyHandler answer;
    // Set by the fixture before open(). Only the action form reads it.
    Ref<ZLAction> action;
};

// Adapts the report's parameter screen; it finds its subject by report identifier and ignores
// `action`.
struct ParameterScreen : Screen
{
    kit::Ref<ParametrizedScreenViewController> screen;
    void open(kit::test::Harness &harness) override
    {
        screen = ParametrizedScreenViewController::createFromStoryboard();
        ASSERT_TRUE(screen);
        screen->setReportID(kTableReportID);
        screen->setClearParametersValues(true);
        // Takes the place of the network: the request body is ignored and the handler kept. The
        // lambda holds `this`, so this object has to outlive any request the screen can still
        // make.
        screen->setListRequester([this](const QJsonObject &, ListReplyHandler handler) { answer = std::move(handler); });
        harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
        harness.flush();
    }
    kit::TableView *table() const override { return screen->tableView(); }
    // A list of references to a derived type does not convert to a list of base references, so the
    // entries are copied one by one. The order is kept, because the index serves as the section.
    QList<Ref<ZLParameter>> parameters() const override
    {
        QList<Ref<ZLParameter>> all;
        for (const Ref<ZLReportParameter> &parameter : screen->parameters())
            all.append(parameter);
        return all;
    }
    // The cast would turn -1 into a huge index, so callers check the section first.
    kit::Ref<DataCellModel> model(int section) const override { return screen->dataCellModelForIndex(unsigned(section)); }
    // Read from the store and not from the screen's list. The report must already be imported,
    // since the result of the lookup is dereferenced unchecked.
    Ref<ZLParameter> contact() const override { return ZLCoreData::reportWithID(kTableReportID)->parameterWithID(QStringLiteral("P_PRM_CONTACT")); }
    void requestContacts() override
    {
        screen->requestDataItemForParameterizedParameter(platform::store::ref_cast<ZLReportParameterizedParameter>(contact()));
    }
    bool listsBeingStored() const override { return screen->listsBeingStored(); }
};

// Adapts the action form, which needs its action set before it is shown and takes the contact from
// its own parameters.
struct ActionForm : Screen
{
    kit::Ref<ActionViewController> form;
    void open(kit::test::Harness &harness) override
    {
        form = ActionViewController::createFromStoryboard();
        ASSERT_TRUE(form);
        form->setAction(action);
        form->setListRequester([this](const QJsonObject &, ListReplyHandler handler) { answer = std::move(handler); });
        harness.setRootViewController(std::make_shared<kit::NavigationController>(form));
        harness.flush();
    }
    kit::TableView *table() const override { return form->tableView(); }
    QList<Ref<ZLParameter>> parameters() const override
    {
        QList<Ref<ZLParameter>> all;
        for (const Ref<ZLActionParameter> &parameter : form->parameters())
            all.append(parameter);
        return all;
    }
    kit::Ref<DataCellModel> model(int section) const override { return form->dataCellModelForIndex(section); }
    // Gives an empty reference when the form has no such parameter; the tests assert on it before
    // use.
    Ref<ZLParameter> contact() const override
    {
        for (const Ref<ZLActionParameter> &parameter : form->parameters())
            if (parameter->parameterID() == QLatin1String("AP_PRM_CONTACT"))
                return parameter;
        return {};
    }
    void requestContacts() override
    {
        form->requestDataItemForParameterizedParameter(platform::store::ref_cast<ZLActionParameter>(contact()));
    }
    bool listsBeingStored() const override { return form->listsBeingStored(); }
};

// One value of the test parameter. `make` is a factory, so that each test gets a fresh screen, and
// `name` ends up in the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct Kind
{
    const char *name;
    std::function<std::unique_ptr<Screen>()> make;
};

// Test lines name a case by its name.
void PrintTo(const Kind &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Each TEST_P below runs once per Kind and speaks to the screen only through Screen, so a
// difference between the two tables shows as a failure of one kind. The usual path is
// requestContacts(), then a call of `answer` with contactsReply(), then a wait until
// listsBeingStored() is false.
class ParameterTableTest : public SampleParametersTest, public ::testing::WithParamInterface<Kind>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerParameterScreen();
        registerActionForms();
    }

    // The order matters: the action can be found only after the report is imported, and the form
    // needs it before open().
    void SetUp() override
    {
        SampleParametersTest::SetUp();
        importSampleCatalogue();
        importSampleReport();
        screen = GetParam().make();
        screen->action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
        screen->open(harness);
    }

    // The screen leaves the harness first, then any store write still running is waited for, and
    // only then is the wrapper destroyed, since the list requester points to it. `screen` is null
    // if set-up stopped before making it.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        harness.flush();
        if (screen)
            platform::dispatch::runMainUntil([&] { return !screen->listsBeingStored(); }, 20000);
        screen.reset();
        harness.flush();
        SampleParametersTest::TearDown();
    }

    // The first shown list of at least two values.
    int listSection() const
    {
        // Two values are the least that will do, because the multi-select case chooses indexes 0
        // and 1. The result is -1 when no list qualifies, which callers assert against.
        const QList<Ref<ZLParameter>> all = screen->parameters();
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->disclosureType() == 2 && ZLParametersHelper::allValuesCountForParameter(all[i]) >= 2)
                return i;
        return -1;
    }

    // indexOf gives -1 for a parameter that the screen does not show.
    int sectionOf(const Ref<ZLParameter> &parameter) const { return int(screen->parameters().indexOf(parameter)); }

    // A contact list of three rows, sent out of their identifiers' order.
    static QJsonObject contactsReply()
    {
        // Rows are keyed by column identifier, not by column name: "C2" carries the text that is
        // shown. The rows come as 3, 1, 2, so a screen that kept the reply's order would show
        // Carol Tan first and fail the comparison with Alice, Bob, Carol.
        const QJsonArray columns{QJsonObject{{"DataItemColumnID", "C1"}, {"DataItemColumnName", "ID"}, {"DataType", "System.String"}},
                                 QJsonObject{{"DataItemColumnID", "C2"}, {"DataItemColumnName", "Name"}, {"DataType", "System.String"}}};
        const QJsonArray rows{QJsonObject{{"ID", 3}, {"C1", "K3"}, {"C2", "Carol Tan"}},
                              QJsonObject{{"ID", 1}, {"C1", "K1"}, {"C2", "Alice Berg"}},
                              QJsonObject{{"ID", 2}, {"C1", "K2"}, {"C2", "Bob Ito"}}};
        return QJsonObject{{"Status", 1},
                           {"Data", QJsonObject{{"DataItemID", "DI_CONTACTS"}, {"StructureType", "Simple List"}, {"Columns", columns}, {"Rows", rows}}}};
    }

    // Declared before `screen`, so it is destroyed after it.
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    std::unique_ptr<Screen> screen;
};

// Calls the data source directly with a table of the test's own, so the screen's registered cells
// play no part.
TEST_P(ParameterTableTest, InlineList_WithoutItsListCellRegistered_GetsAPlainCell)
{
    const int section = listSection();
    ASSERT_GE(section, 0);
    screen->parameters()[section]->setInputType(0);
    // A table where nothing is registered: the list row must not take its cell for a list cell.
    kit::TableView bare;
    platform::log::Capture quiet;
    kit::TableViewCell *cell = screen->table()->dataSource()->cellForRowAtIndexPath(&bare, {section, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(dynamic_cast<ZLDataListTableViewCell *>(cell), nullptr);
    // The cell was never handed to a table for display, so the test frees it.
    delete cell;
}

// A multi-select list shows the count of its chosen values once it has more than one, and the
// value itself when one is chosen.
TEST_P(ParameterTableTest, MultiSelectList_TwoChosen_ShowsTheirCount_OneChosen_ShowsItsValue)
{
    const int section = listSection();
    ASSERT_GE(section, 0);
    const Ref<ZLParameter> list = screen->parameters()[section];
    list->setIsMultiSelect(true);
    const QStringList values = ZLParametersHelper::allValuesStringForParameter(list);
    // The numbers are indexes into the list's values. Choosing {0, 1} gives the subtitle "2"; the
    // later {1} replaces that choice rather than adding to it, so the subtitle becomes the second
    // value.
    ZLParametersHelper::fillValuesForParameter(list, {0, 1});
    // The helper changes only the parameter; the model has to be told before its subtitle is read.
    screen->model(section)->parameterValuesChanged();
    EXPECT_EQ(screen->model(section)->subTitle(), "2");
    ZLParametersHelper::fillValuesForParameter(list, {1});
    screen->model(section)->parameterValuesChanged();
    EXPECT_EQ(screen->model(section)->subTitle(), values.value(1));
}

// The same three names are checked twice, first from the reply and then from the store, so a
// difference in sorting between the two would be caught.
TEST_P(ParameterTableTest, ListReply_RowsShownAtOnce_AgreeWithTheStoredRowsOnceWritten)
{
    const Ref<ZLParameter> contact = screen->contact();
    ASSERT_TRUE(contact);
    const int section = sectionOf(contact);
    ASSERT_GE(section, 0);
    screen->requestContacts();
    ASSERT_TRUE(screen->answer);
    EXPECT_TRUE(contact->isWaiting());
    // The handler is called directly, with an empty error for success. The checks that follow come
    // before the main queue runs again, so they see what the call itself did.
    screen->answer(contactsReply(), platform::Error());
    const QStringList expected{QStringLiteral("Alice Berg"), QStringLiteral("Bob Ito"), QStringLiteral("Carol Tan")};
    // Shown from the reply, before the store has them.
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_EQ(screen->model(section)->allParameterStringsValues(), expected);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !screen->listsBeingStored(); }, 20000));
    harness.flush();
    EXPECT_FALSE(contact->isError());
    // Reads the parameter's stored values, while the next line reads the model; both must give the
    // sorted names.
    EXPECT_EQ(ZLParametersHelper::allValuesStringForParameter(contact), expected);
    EXPECT_EQ(screen->model(section)->allParameterStringsValues(), expected);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

// The reply is the same good one as in the previous case, so the only thing that can fail is the
// write.
TEST_P(ParameterTableTest, ListReply_ItsStoreWriteFails_TheListEndsFailedAndAnAlertSaysSo)
{
    const Ref<ZLParameter> contact = screen->contact();
    ASSERT_TRUE(contact);
    const int section = sectionOf(contact);
    ASSERT_GE(section, 0);
    // A list of another kind stored under the parameter's identifier: the new list cannot go there.
    const auto context = ZLCoreData::mainContext();
    const Ref<ZLDataItemSL> other = context->insert<ZLDataItemSL>();
    other->setDataItemID(contact->parameterID());
    // Saved before the list is requested, so that the conflicting list is already in the store
    // when the reply is written.
    ASSERT_TRUE(context->save(nullptr));
    platform::log::Capture quiet;
    screen->requestContacts();
    ASSERT_TRUE(screen->answer);
    screen->answer(contactsReply(), platform::Error());
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !screen->listsBeingStored(); }, 20000));
    // The end of the write and the appearance of the alert are separate events, so the alert is
    // polled for, with a flush on each pass to let the screen present it.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_TRUE(contact->isError());
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_TRUE(screen->model(section)->allParameterStringsValues().isEmpty()) << "nothing is shown that was not stored";
}

// A tap on a row shown ahead of the store, and a submit, wait for the store's write: the row is
// chosen among the stored rows once they are there.
TEST_P(ParameterTableTest, ListReply_ATapWhileItsRowsAreStored_LandsOnceTheyAre)
{
    const Ref<ZLParameter> shownContact = screen->contact();
    ASSERT_TRUE(shownContact);
    // A list of values shown in place (the sample's contacts are searched for in a picker),
    // opened again to show so.
    shownContact->setDisclosureType(2);
    shownContact->setInputType(0);
    // The first screen is taken off the harness before its wrapper is replaced, which destroys it.
    harness.setRootViewController(nullptr);
    harness.flush();
    screen = GetParam().make();
    screen->action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    screen->open(harness);
    // Fetched again because the action form takes its contact from the form now open.
    const Ref<ZLParameter> contact = screen->contact();
    const int section = sectionOf(contact);
    ASSERT_GE(section, 0);
    // Starts with no permits, so the first acquire blocks. It is shared with the background block,
    // which may outlive this scope.
    auto gate = std::make_shared<QSemaphore>(0);
    // Frees the background queue however the test ends. If an ASSERT returns before the normal
    // release, the blocked work would otherwise never finish and tear-down would hang waiting for
    // it. Extra permits do no harm once the block has passed.
    struct Release
    {
        std::shared_ptr<QSemaphore> gate;
        ~Release()
        {
            gate->release(4);
            ZLCoreData::stack().waitForBackgroundWork();
        }
    } release{gate};
    // Occupies the background context, so the list's write, queued behind this block, cannot start
    // until the gate opens. This makes the interval between showing and storing as long as the
    // test needs.
    ZLCoreData::backgroundContext()->perform([gate] { gate->acquire(); });
    screen->requestContacts();
    ASSERT_TRUE(screen->answer);
    screen->answer(contactsReply(), platform::Error());
    // The rows are already on show although the write is held back, which is the state the tap has
    // to meet.
    ASSERT_FALSE(contact->isWaiting());
    kit::TableView *table = screen->table();
    // Row 1 of the sorted rows is Bob Ito, with ID 2. In the reply's own order it would have been
    // Alice Berg.
    table->tableDelegate()->didSelectRowAtIndexPath(table, {section, 1});
    EXPECT_TRUE(contact->selectedValue().isEmpty()) << "nothing is chosen before the store has the rows";
    // One permit lets the block finish and the write follow. The remembered tap is then applied,
    // giving "Bob Ito" at index 1.
    gate->release();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !screen->listsBeingStored(); }, 20000));
    harness.flush();
    EXPECT_EQ(contact->selectedValue(), QStringLiteral("Bob Ito"));
    EXPECT_EQ(screen->model(section)->selectedParameterIndexes(), QList<qint64>{1});
}

// The factories run in each test's SetUp, not here. The last argument ends every test name with
// the kind, so a failure tells which screen it came from.
INSTANTIATE_TEST_SUITE_P(BothScreens, ParameterTableTest,
                         ::testing::Values(Kind{"ParameterScreen", [] { return std::unique_ptr<Screen>(new ParameterScreen()); }},
                                           Kind{"ActionForm", [] { return std::unique_ptr<Screen>(new ActionForm()); }}),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

} // namespace

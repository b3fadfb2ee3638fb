// The picker base: the kind chosen per disclosure code, profile and camera; the factory's order
// of filling; Done, Cancel and a tap outside a popover; the adaptive styles and the popover's
// colour; the validation texts.

#include "tests/pickers/ParameterPickersTestSupport.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/camera/Camera.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/privacy/Privacy.h"

#include <QLineEdit>

namespace pickerstest::pickerbase {

using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

// A picker that writes down what the base asks of it, in order.
class StandInPicker : public PickerBaseViewController
{
public:
    // The log of hook calls in order. Tests compare the whole list, so an extra, missing or
    // swapped call fails them as well as a wrong one.
    QStringList calls;
    // What validateData() answers. Setting it to false lets a test follow the refused branch of
    // Done without real input.
    bool valid = true;
    QString field;

    // The entry is composed at the moment the hook runs, so it records what was already filled in
    // by then. "initial=abc callback=yes title=-" means the initial value and callback object were
    // there and the title was not. The dash stands for an absent initial value and for an empty
    // title.
    void dataSourceParameterDidSet() override
    {
        calls << QStringLiteral("didSet initial=%1 callback=%2 title=%3")
                     .arg(initialValue().value_or(QStringLiteral("-")), callbackObject().has_value() ? QStringLiteral("yes") : QStringLiteral("no"),
                          title().isEmpty() ? QStringLiteral("-") : title());
    }
    // Forwards to the base before logging. Without that call title() would not return the new
    // text, and the hook above would go on reporting a dash.
    void setTitle(const QString &title) override
    {
        PickerBaseViewController::setTitle(title);
        calls << QStringLiteral("title %1").arg(title);
    }
    bool validateData() override
    {
        calls << QStringLiteral("validate");
        return valid;
    }
    // Both closing hooks only log and do not call their base versions, so an entry shows that the
    // hook was reached and nothing more.
    void didEndSelecting() override { calls << QStringLiteral("didEnd"); }
    void didCancel() override { calls << QStringLiteral("didCancel"); }
};

// A scope guard for camera presence and camera permission, which are global settings and not part
// of a fixture. Make one as a named local: it has to live until the last call that asks about the
// camera.
class Camera
{
public:
    // An empty `present` sets no override, while true or false forces the answer.
    Camera(std::optional<bool> present, AuthorizationStatus status)
    {
        platform::camera::setCameraAvailableOverride(present);
        (void)Privacy::setAuthorizationStatus(Resource::Camera, status);
    }
    // Puts back fixed starting values, not the ones found at construction, so guards do not nest:
    // the end of an inner one also clears what an outer one had set.
    ~Camera()
    {
        platform::camera::setCameraAvailableOverride(std::nullopt);
        (void)Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::NotDetermined);
        // The constructor installs no prompt, but a test may add one that captures its own local
        // counter by reference. Left installed, it would be called by a later test after that
        // counter is gone.
        Privacy::setPrompt({});
    }
};

class PickerBaseTest : public ParameterPickerTest
{
protected:
    void SetUp() override
    {
        ParameterPickerTest::SetUp();
        // The text kind's scene, for the factory's order of filling.
        kit::SceneSpec scene;
        scene.identifier = QStringLiteral("StandInPicker");
        scene.create = [] { return std::make_shared<StandInPicker>(); };
        // The view is built apart from the controller, which is how a test can hold a picker whose
        // view has not been loaded yet. The field's object name is what the Cancel test searches
        // for.
        scene.buildView = [](kit::ViewController &controller) {
            auto *root = new QWidget;
            root->resize(320, 200);
            auto *field = new QLineEdit(root);
            field->setObjectName(QStringLiteral("standIn.field"));
            controller.setView(root);
        };
        kit::Storyboard::registerScene(PickerBaseViewController::StoryboardName, scene);
        kit::Storyboard::registerNavigationScene(PickerBaseViewController::StoryboardName,
                                                 PickerViewType(PickerViewType::text).sceneIdentifier(), QStringLiteral("StandInPicker"));
    }

    // Inserts a new parameter on each call and derives its ID and name from the code, so code 4
    // gives "P_4" and "Code 4". Two calls with one code give two objects with equal IDs.
    static Ref<ZLReportParameter> parameterWithCode(int code)
    {
        Ref<ZLReportParameter> parameter = main()->insert<ZLReportParameter>();
        parameter->setParameterID(QStringLiteral("P_%1").arg(code));
        parameter->setName(QStringLiteral("Code %1").arg(code));
        parameter->setDisclosureType(code);
        return parameter;
    }

    // The two optional levels keep two outcomes apart: an empty outer value means the callback has
    // not run, an empty inner one means it ran and there is no picker. The callback writes to a
    // local variable, so use this only where the answer comes before the call returns. The test
    // with a permission not yet asked calls typeForParameter itself for that reason.
    static std::optional<std::optional<PickerViewType>> typeNow(const Ref<ZLParameter> &parameter)
    {
        std::optional<std::optional<PickerViewType>> answer;
        PickerViewType::typeForParameter(parameter, [&answer](std::optional<PickerViewType> type) { answer = type; });
        return answer;
    }
};

// One row of the choice table: the parameter's code, the device and camera state it is asked
// under, and the kind that must come out.
struct ChoiceCase
{
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // made of letters and digits.
    const char *name;
    int code;
    bool tablet;
    std::optional<bool> camera;
    AuthorizationStatus permission;
    std::optional<PickerViewType::Case> expected; // nothing: no picker
};

// Test lines name a case by its name.
void PrintTo(const ChoiceCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PickerChoiceTest : public PickerBaseTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(PickerChoiceTest, TypeForParameter_ChoosesByCodeProfileAndCamera_AtOnce)
{
    const ChoiceCase &c = GetParam();
    // The profile has to be in force before the kind is asked for, because it takes part in the
    // choice: code 0 gives date on the tablet and compactDate on the phone.
    kit::test::Harness harness(c.tablet ? kit::DeviceProfile::tablet() : kit::DeviceProfile::phone());
    Camera camera(c.camera, c.permission);
    const auto answer = typeNow(parameterWithCode(c.code));
    // Fatal on purpose, since the lines below dereference the outer optional, and that is
    // undefined when the callback has not run.
    ASSERT_TRUE(answer) << "answered at once";
    if (c.expected) {
        ASSERT_TRUE(*answer);
        EXPECT_EQ((*answer)->value(), *c.expected);
    } else {
        EXPECT_FALSE(*answer);
    }
}

// The camera columns are chosen to rule out other explanations. Dates, times, lists and search run
// with no camera and a denied permission, so they cannot depend on either. The codes without a
// picker run with a camera present and authorized, so its absence is not the cause. Code 4 gives
// qr only when both conditions hold and otherwise falls back to text.
INSTANTIATE_TEST_SUITE_P(
    Codes, PickerChoiceTest,
    ::testing::Values(ChoiceCase{"DateTablet", 0, true, false, AuthorizationStatus::Denied, PickerViewType::date},
                      ChoiceCase{"DatePhone", 0, false, false, AuthorizationStatus::Denied, PickerViewType::compactDate},
                      ChoiceCase{"TimeTablet", 1, true, false, AuthorizationStatus::Denied, PickerViewType::time},
                      ChoiceCase{"TimePhone", 1, false, false, AuthorizationStatus::Denied, PickerViewType::compactTime},
                      ChoiceCase{"ListPhone", 2, false, false, AuthorizationStatus::Denied, PickerViewType::table},
                      ChoiceCase{"ListTablet", 2, true, false, AuthorizationStatus::Denied, PickerViewType::table},
                      ChoiceCase{"Text", 3, true, true, AuthorizationStatus::Authorized, PickerViewType::text},
                      ChoiceCase{"ScanNoCamera", 4, true, false, AuthorizationStatus::Authorized, PickerViewType::text},
                      ChoiceCase{"ScanAuthorized", 4, true, true, AuthorizationStatus::Authorized, PickerViewType::qr},
                      ChoiceCase{"ScanAuthorizedPhone", 4, false, true, AuthorizationStatus::Authorized, PickerViewType::qr},
                      ChoiceCase{"ScanDenied", 4, true, true, AuthorizationStatus::Denied, PickerViewType::text},
                      ChoiceCase{"ScanRestricted", 4, false, true, AuthorizationStatus::Restricted, PickerViewType::text},
                      ChoiceCase{"Search", 8, false, false, AuthorizationStatus::Denied, PickerViewType::search},
                      ChoiceCase{"TableCompose", 5, true, true, AuthorizationStatus::Authorized, std::nullopt},
                      ChoiceCase{"Signature", 6, true, true, AuthorizationStatus::Authorized, std::nullopt},
                      ChoiceCase{"Image", 7, false, true, AuthorizationStatus::Authorized, std::nullopt},
                      ChoiceCase{"FortyTwo", 42, true, true, AuthorizationStatus::Authorized, std::nullopt},
                      ChoiceCase{"Negative", -1, true, true, AuthorizationStatus::Authorized, std::nullopt}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

// A permission not yet asked: the user's answer comes later, on the main queue, and decides.
TEST_F(PickerBaseTest, ScanWithPermissionNotAsked_AnswersAfterTheUser_GrantedQr_RefusedText)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    for (const bool granted : {true, false}) {
        // Made anew in each turn, so the permission is back to not determined and the second turn
        // has to ask again instead of reusing the first answer.
        Camera camera(true, AuthorizationStatus::NotDetermined);
        int asked = 0;
        Privacy::setPrompt([&asked, granted](Resource, Privacy::Answer answer) {
            ++asked;
            // The reply is queued instead of given inside the prompt, so it cannot arrive before
            // typeForParameter returns. The queued block copies `answer` and `granted`, because
            // the prompt's own call has ended when it runs.
            platform::dispatch::Queue::main()->async([answer, granted] { answer(granted); });
        });
        std::optional<std::optional<PickerViewType>> answer;
        int answers = 0;
        PickerViewType::typeForParameter(parameterWithCode(4), [&](std::optional<PickerViewType> type) {
            answer = type;
            ++answers;
        });
        EXPECT_FALSE(answer) << "not before the user has answered";
        // Runs the queued reply. Before this the callback must not have fired, and after it
        // exactly once, with qr for a granted permission and text for a refused one.
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(answers, 1);
        ASSERT_TRUE(answer && *answer);
        EXPECT_EQ((*answer)->value(), granted ? PickerViewType::qr : PickerViewType::text);
    }
}

TEST_F(PickerBaseTest, ViewTypes_NameTheirClassesAndScenes)
{
    EXPECT_EQ(PickerViewType(PickerViewType::compactDate).sceneIdentifier(), "CompactDatePickerViewControllerNAV");
    EXPECT_EQ(PickerViewType(PickerViewType::date).classType(), "DatePickerViewController");
    EXPECT_EQ(PickerViewType(PickerViewType::compactTime).classType(), "CompactTimePickerViewController");
    EXPECT_EQ(PickerViewType(PickerViewType::time).classType(), "TimePickerViewController");
    EXPECT_EQ(PickerViewType(PickerViewType::qr).sceneIdentifier(), "QRPickerViewControllerNAV");
    EXPECT_EQ(PickerViewType(PickerViewType::text).classType(), "TextPickerViewController");
    EXPECT_EQ(PickerViewType(PickerViewType::table).sceneIdentifier(), "TablePickerViewControllerNAV");
    EXPECT_EQ(PickerViewType(PickerViewType::search).classType(), "SearchPickerViewController");
    EXPECT_EQ(PickerViewType(PickerViewType::table), PickerViewType(PickerViewType::table));
    // Different values may share a hash in general, so this holds for these two kinds and is no
    // rule to extend to others without checking.
    EXPECT_NE(qHash(PickerViewType(PickerViewType::table)), qHash(PickerViewType(PickerViewType::search)));
}

// Validation texts: each names the check that failed, whatever the constant is called.
TEST_F(PickerBaseTest, ValidationTexts_NameTheCheckThatFailed)
{
    EXPECT_EQ(PickerBaseViewController::DataValidationAlert::noValue, "No value typed.");
    EXPECT_EQ(PickerBaseViewController::DataValidationAlert::mustInt, "Value must be numeric");
    EXPECT_EQ(PickerBaseViewController::DataValidationAlert::mustDec, "Value must be integer");
    EXPECT_EQ(PickerBaseViewController::DataValidationAlert::qrMustInt, "Scanned value is not numeric:\n");
    EXPECT_EQ(PickerBaseViewController::DataValidationAlert::qrMustDec, "Scanned value is not integer:\n");
    // Built directly, not through the factory, so these are the values a picker has before anyone
    // configures it.
    StandInPicker picker;
    EXPECT_DOUBLE_EQ(picker.datePickerHeight(), 236.0);
    EXPECT_TRUE(picker.preventsOldValueSelection());
    EXPECT_TRUE(picker.pickerTitle().isEmpty());
    EXPECT_FALSE(picker.delegate());
}

TEST_F(PickerBaseTest, Factory_FillsInitialValueAndCallbackBeforeTheParameter_ThenTheTitle_NeverDelegateOrPrevents)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    const Ref<ZLReportParameter> parameter = parameterWithCode(3);
    kit::Ref<kit::NavigationController> navigation;
    int completions = 0;
    // The empty second argument means no row. The callback object is converted to the base type
    // Ref<ZLParameter> before it is stored, and the cast further down depends on that.
    PickerBaseViewController::pickerForParameter(parameter, {}, QStringLiteral("Keyword"), QStringLiteral("abc"),
                                                 PickerCallbackObject(Ref<ZLParameter>(parameter)),
                                                 [&](kit::Ref<kit::NavigationController> made) {
                                                     navigation = made;
                                                     ++completions;
                                                 });
    ASSERT_EQ(completions, 1) << "before the call returns";
    ASSERT_TRUE(navigation);
    auto *picker = dynamic_cast<StandInPicker *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(picker);
    // The whole order in two entries. The hook already sees "abc" and the callback object but a
    // dash for the title, and the title follows as a separate call. A picker may therefore read
    // the first two in its hook, but not the title.
    EXPECT_EQ(picker->calls, QStringList({"didSet initial=abc callback=yes title=-", "title Keyword"}));
    // Filling a picker must not load its view. A picker that touched its widgets in the hook or in
    // setTitle would break this.
    EXPECT_FALSE(picker->isViewLoaded());
    EXPECT_FALSE(picker->delegate());
    EXPECT_TRUE(picker->preventsOldValueSelection());
    EXPECT_TRUE(picker->pickerTitle().isEmpty());
    ASSERT_TRUE(picker->pickerType());
    EXPECT_EQ(picker->pickerType()->value(), PickerViewType::text);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. It matches
    // the exact stored type only, so a stored Ref<ZLReportParameter> would not be found here.
    const auto *object = std::any_cast<Ref<ZLParameter>>(&picker->callbackObject());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->get(), parameter.get());
    // The hook runs again on every assignment, also of the same parameter.
    picker->setDataSourceParameter(parameter);
    // Two entries from the factory and one from this assignment.
    EXPECT_EQ(picker->calls.size(), 3);
}

TEST_F(PickerBaseTest, Factory_NoPickerForItsKindOrCode_CompletesWithNothingOnce)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    // Code 8 has the search picker (SearchPickerTest opens it through this factory).
    for (const int code : {5, 6, 7, 42, -3}) {
        int completions = 0;
        bool got = false;
        PickerBaseViewController::pickerForParameter(parameterWithCode(code), {}, QStringLiteral("T"), std::nullopt, {},
                                                     [&](kit::Ref<kit::NavigationController> made) {
                                                         // Counted apart from the result, because `got` stays
                                                         // false both when the completion brings null and
                                                         // when it never comes.
                                                         ++completions;
                                                         got = bool(made);
                                                     });
        EXPECT_EQ(completions, 1) << code;
        EXPECT_FALSE(got) << code;
    }
    // The date, time and text kinds have their pickers.
    for (const int code : {0, 1, 3}) {
        int completions = 0;
        bool got = false;
        PickerBaseViewController::pickerForParameter(parameterWithCode(code), {}, QStringLiteral("T"), std::nullopt, {},
                                                     [&](kit::Ref<kit::NavigationController> made) {
                                                         ++completions;
                                                         got = bool(made);
                                                     });
        EXPECT_EQ(completions, 1) << code;
        EXPECT_TRUE(got) << code;
    }
}

// With a row, the parameter's default comes from the row before the picker reads it.
TEST_F(PickerBaseTest, Factory_WithARow_FillsTheDefaultFromTheRowFirst)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    const Ref<ZLReportListParameter> list = listParameter({"North", "South"}, false);
    list->firstMemberWithValue(QStringLiteral("South"))->setIsDefault(true);
    const Ref<ZLDIRow> row = main()->insert<ZLDIRow>();
    // The control case, opened before the row is used: marking South as the default does not by
    // itself select it.
    kit::Ref<kit::NavigationController> withRow = tablePickerFor(list);
    ASSERT_TRUE(withRow);
    EXPECT_TRUE(tablePickerIn(withRow)->selectedIndexesArray().isEmpty()) << "no row, no default";
    kit::Ref<kit::NavigationController> made;
    PickerBaseViewController::pickerForParameter(list, row, QStringLiteral("Region"), std::nullopt, {},
                                                 [&made](kit::Ref<kit::NavigationController> m) { made = m; });
    ASSERT_TRUE(made);
    // Checked before the view is loaded, so the value was put on the parameter by the factory call
    // and not by the picker's view.
    EXPECT_EQ(list->selectedValue(), "South");
    TablePickerViewController *picker = tablePickerIn(made);
    // Nothing presents this picker, so its view has to be loaded by hand before its selection is
    // read. South is the second of the two members, hence index 1.
    picker->loadViewIfNeeded();
    EXPECT_EQ(picker->selectedIndexesArray(), QList<qint64>({1}));
}

class PresentedStandIn : public PickerBaseTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // The harness is built in the constructor so that the device profile is in force before SetUp
    // creates any controller or widget.
    PresentedStandIn() : harness(GetParam().device) {}

    void SetUp() override
    {
        PickerBaseTest::SetUp();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        anchor = new QWidget(root->view());
        // The anchor spans 100 to 144 from the top, which leaves the room below it. On the tablet
        // the popover opens there and its arrow points up.
        anchor->setGeometry(20, 100, 200, 44);
        anchor->show();
        PickerBaseViewController::pickerForParameter(parameterWithCode(3), {}, QStringLiteral("Keyword"), std::nullopt, {},
                                                     [this](kit::Ref<kit::NavigationController> made) { navigation = made; });
        ASSERT_TRUE(navigation);
        picker = std::dynamic_pointer_cast<StandInPicker>(navigation->viewControllers().front());
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        kit::PopoverPresentationController *popover = navigation->popoverPresentationController();
        popover->setSourceView(anchor);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
        // White is a marker. The tablet test expects the navigation bar colour afterwards, which
        // shows that this value gets replaced.
        popover->setBackgroundColor(Qt::white);
        // Set before presenting, because the tests read the resulting style, colour and Cancel
        // button as soon as the presentation has settled.
        popover->setPopoverDelegate(picker);
        // Drops the entries the factory caused, so the tests compare only what happens from the
        // presentation on.
        picker->calls.clear();
        root->present(navigation, true);
        ASSERT_TRUE(harness.flush());
    }

    void TearDown() override
    {
        // The root leaves the window first, and the flush then runs what that has queued while the
        // fixture's members are still alive.
        harness.setRootViewController(nullptr);
        harness.flush();
        PickerBaseTest::TearDown();
    }

    bool tablet() const { return GetParam().device.idiom == kit::UserInterfaceIdiom::Pad; }

    // Declared before the controllers, so it is destroyed after them.
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root;
    // The root's view owns the anchor as its parent widget. The QPointer turns null if that view
    // is deleted, where a plain pointer would dangle.
    QPointer<QWidget> anchor;
    kit::Ref<kit::NavigationController> navigation;
    std::shared_ptr<StandInPicker> picker;
};

TEST_P(PresentedStandIn, Popover_TabletKeepsItWithoutLeftButton_PhoneFullScreenWithCancel)
{
    ASSERT_EQ(root->presentedViewController(), navigation.get());
    if (tablet()) {
        EXPECT_TRUE(harness.currentPopover());
        EXPECT_FALSE(picker->navigationItem().leftBarButtonItem());
        // The anchor is near the top: the arrow points up and meets the bar.
        ASSERT_TRUE(harness.currentPopover());
        EXPECT_EQ(harness.currentPopover()->arrowDirection(), unsigned(kit::PopoverArrowDirectionUp));
        EXPECT_EQ(harness.currentPopover()->backgroundColor(), SkinManager::defaultManager().colors().navBarBackgrounColor());
    } else {
        EXPECT_FALSE(harness.currentPopover());
        ASSERT_TRUE(picker->navigationItem().leftBarButtonItem());
        EXPECT_EQ(picker->navigationItem().leftBarButtonItem()->systemItem(), kit::BarButtonItem::SystemItem::Cancel);
    }
}

TEST_P(PresentedStandIn, Cancel_RunsDidCancel_EndsEditing_Dismisses_TellsNobody)
{
    RecordingPickerReceiver receiver;
    picker->setDelegate(&receiver);
    auto *field = static_cast<QLineEdit *>(harness.find(QStringLiteral("standIn.field")));
    ASSERT_TRUE(field);
    // Gives the picker a field in the middle of editing, so Cancel runs in the state a user would
    // leave behind.
    field->setFocus();
    picker->cancel();
    ASSERT_TRUE(harness.flush());
    // The exact list also shows that Cancel does not validate: there is no "validate" entry.
    EXPECT_EQ(picker->calls, QStringList({"didCancel"}));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(receiver.callbackObjects.empty());
}

TEST_P(PresentedStandIn, SystemCancelOnThePhone_IsTheBaseCancel)
{
    if (tablet())
        GTEST_SKIP() << "the popover has no left button";
    // Goes through the bar button itself, where the test above calls cancel() directly. Equal logs
    // show that the button is wired to that same method.
    ASSERT_TRUE(harness.tap(*picker->navigationItem().leftBarButtonItem()));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(picker->calls, QStringList({"didCancel"}));
    EXPECT_FALSE(root->presentedViewController());
}

TEST_P(PresentedStandIn, TapOutsideThePopover_ClosesWithoutDidCancel)
{
    if (!tablet())
        GTEST_SKIP() << "full screen has no outside";
    // A point far to the right of and below the anchor, which ends at 220 across and 144 down, so
    // the tap lands beside the popover.
    ASSERT_TRUE(harness.tapAt(QPoint(700, 1000)));
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(root->presentedViewController());
    // The picker closes with no hook called at all. Work that must happen on every way of closing
    // can therefore not rest on didCancel() alone.
    EXPECT_TRUE(picker->calls.isEmpty()) << picker->calls.join(QStringLiteral("; ")).toStdString();
}

TEST_P(PresentedStandIn, Done_ValidatesFirst_InvalidStaysOpen_ValidEndsSelecting)
{
    picker->valid = false;
    // With `valid` false the log stops at "validate": didEndSelecting() is not reached and the
    // picker stays presented, so the user can correct the value.
    picker->done();
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(picker->calls, QStringList({"validate"}));
    EXPECT_EQ(root->presentedViewController(), navigation.get());
    picker->valid = true;
    picker->calls.clear();
    // The accepted half enters through finishSelection(), which validates for itself too. The log
    // is compared before any flush, so both hooks must have run by the time the call returns.
    picker->finishSelection();
    EXPECT_EQ(picker->calls, QStringList({"validate", "didEnd"}));
    // The picker does not dismiss itself after reporting.
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(root->presentedViewController(), navigation.get());
}

// Applies to the whole fixture, including the parameterized test that follows below. GoogleTest
// joins tests and values when it starts, so their order in the source does not matter.
INSTANTIATE_TEST_SUITE_P(Profiles, PresentedStandIn,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

// Every way a picker closes, for the two ways pickers are shown (a popover from its row; the
// search picker's form sheet) at both profiles: its Cancel button where it has one, Escape, and
// a tap outside where it is a popover. None sends a value.
TEST_P(PresentedStandIn, EveryWayOfClosing_ClosesIt_AsAPopoverAndAsASheet)
{
    enum class Way { CancelButton, Escape, TapOutside };
    struct Case
    {
        const char *name;
        kit::ModalPresentationStyle style;
        Way way;
    };
    const Case cases[] = {
        {"popover, Cancel", kit::ModalPresentationStyle::Popover, Way::CancelButton},
        {"popover, Escape", kit::ModalPresentationStyle::Popover, Way::Escape},
        {"popover, tap outside", kit::ModalPresentationStyle::Popover, Way::TapOutside},
        {"sheet, Cancel", kit::ModalPresentationStyle::FormSheet, Way::CancelButton},
        {"sheet, Escape", kit::ModalPresentationStyle::FormSheet, Way::Escape},
    };
    // SetUp has already presented a picker. It has to go first, since each case checks that its
    // own picker is the one the root presents.
    root->dismiss(false);
    ASSERT_TRUE(harness.flush());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Ref<kit::NavigationController> shown;
        PickerBaseViewController::pickerForParameter(parameterWithCode(3), {}, QStringLiteral("Keyword"), std::nullopt, {},
                                                     [&](kit::Ref<kit::NavigationController> made) { shown = made; });
        ASSERT_TRUE(shown);
        auto standIn = std::dynamic_pointer_cast<StandInPicker>(shown->viewControllers().front());
        RecordingPickerReceiver receiver;
        standIn->setDelegate(&receiver);
        shown->setModalPresentationStyle(c.style);
        // A form sheet may have no popover controller, so the anchor and delegate are set only
        // where there is one.
        if (kit::PopoverPresentationController *popover = shown->popoverPresentationController()) {
            popover->setSourceView(anchor);
            popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
            popover->setPopoverDelegate(standIn);
        }
        root->present(shown, true);
        ASSERT_TRUE(harness.flush());
        ASSERT_EQ(root->presentedViewController(), shown.get());
        // Style alone does not make a popover. On the phone a picker asked for as a popover fills
        // the screen, so it has a Cancel button and nothing outside it to tap.
        const bool popover = tablet() && c.style == kit::ModalPresentationStyle::Popover;
        const kit::Ref<kit::BarButtonItem> cancel = standIn->navigationItem().leftBarButtonItem();
        EXPECT_EQ(cancel != nullptr, !popover) << "a Cancel button wherever nothing outside closes it";
        switch (c.way) {
        case Way::CancelButton:
            // On the tablet "popover, Cancel" ends here, because a popover has no such button. The
            // picker is still dismissed, or the next case could not present its own.
            if (!cancel) {
                shown->dismiss(false);
                ASSERT_TRUE(harness.flush());
                continue;
            }
            ASSERT_TRUE(harness.tap(*cancel));
            break;
        case Way::Escape:
            harness.pressKey(Qt::Key_Escape);
            break;
        case Way::TapOutside:
            // The phone's turn of the tap case: no outside exists, so the picker is put away and
            // the closing check is skipped.
            if (!popover) {
                shown->dismiss(false);
                ASSERT_TRUE(harness.flush());
                continue;
            }
            ASSERT_TRUE(harness.tapAt(QPoint(700, 1000)));
            break;
        }
        // Closing may need several passes of the event loop, so this polls up to a limit. Running
        // into the limit fails the test instead of letting the next case start over an open
        // picker.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return !root->presentedViewController(); }, 5000));
        EXPECT_TRUE(receiver.callbackObjects.empty()) << "nothing sent";
    }
}

// A popover whose arrow points down (the anchor near the bottom) takes the cell colour.
TEST_F(PickerBaseTest, PopoverPointingDown_TakesTheCellBackground)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    auto *anchor = new QWidget(root->view());
    // The anchor spans 940 to 984, near the lower edge, so the popover opens above it and the
    // arrow points down. Compare the fixture's anchor at 100 to 144, which gives the upward arrow
    // and the bar colour.
    anchor->setGeometry(20, 940, 200, 44);
    anchor->show();
    kit::Ref<kit::NavigationController> navigation;
    PickerBaseViewController::pickerForParameter(parameterWithCode(3), {}, QStringLiteral("Keyword"), std::nullopt, {},
                                                 [&navigation](kit::Ref<kit::NavigationController> made) { navigation = made; });
    ASSERT_TRUE(navigation);
    auto picker = std::dynamic_pointer_cast<StandInPicker>(navigation->viewControllers().front());
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    kit::PopoverPresentationController *popover = navigation->popoverPresentationController();
    popover->setSourceView(anchor);
    popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
    popover->setPopoverDelegate(picker);
    root->present(navigation, true);
    ASSERT_TRUE(harness.flush());
    ASSERT_TRUE(harness.currentPopover());
    EXPECT_EQ(harness.currentPopover()->arrowDirection(), unsigned(kit::PopoverArrowDirectionDown));
    EXPECT_EQ(harness.currentPopover()->backgroundColor(), SkinManager::defaultManager().colors().cellBackgroundColor());
    // The root and the picker are locals of this test, so the window lets go of them before they
    // are destroyed.
    harness.setRootViewController(nullptr);
    harness.flush();
}

TEST_F(PickerBaseTest, CameraOverride_AnswersInsteadOfTheDevices)
{
    platform::camera::setCameraAvailableOverride(true);
    EXPECT_TRUE(PickerBaseViewController::isCameraAvailable());
    platform::camera::setCameraAvailableOverride(false);
    EXPECT_FALSE(PickerBaseViewController::isCameraAvailable());
    platform::camera::setCameraAvailableOverride(std::nullopt);
    // Reads the override itself and not isCameraAvailable(), whose answer without an override
    // would depend on the machine the test runs on. Clearing it last also keeps the forced value
    // out of later tests.
    EXPECT_FALSE(platform::camera::cameraAvailableOverride());
}

} // namespace pickerstest::pickerbase

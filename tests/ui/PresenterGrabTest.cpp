// Presenters for people to look at, at the tablet and phone profiles: the tab list under a
// title, a popover-segue panel and the modal sheet. They check only that each grab was written.

#include "ui/PopoverSegue.h"
#include "ui/UiRegistration.h"
#include "ui/ZLModalViewController.h"
#include "ui/ZLSimpleTableViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// One device to draw on; its name also ends the file name of each grab.
struct GrabProfile
{
    const char *name;
    DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PresenterGrabs : public ::testing::TestWithParam<GrabProfile>
{
protected:
    // Runs once, before the first test of the suite. The fonts and interface files have to be
    // registered before a test builds its controllers from them.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    void SetUp() override
    {
        harness.setRootViewController(root);
        QWidget *page = root->view();
        SkinColors &colors = SkinManager::defaultManager().colors();
        view::setBackgroundColor(page, colors.containerBackgroundColor());
        title = new Label(QStringLiteral("Task board ▾"), page);
        title->setGeometry(0, 0, page->width(), 64);
        view::setBackgroundColor(title, colors.navigationBarBackgroundColor());
        title->setTextColor(colors.navigationBarTitleColor());
        title->setTextAlignment(Qt::AlignCenter);
        title->show();
        for (int i = 0; i < 12; ++i) {
            auto *row = new Label(QStringLiteral("Task %1  ·  Site %2").arg(i + 1).arg(100 + i * 7), page);
            // Rows are 60 high on a pitch of 61, which leaves a one-unit line of the page's colour
            // between them. The first starts at 65, one unit below the 64 high title.
            row->setGeometry(0, 65 + i * 61, page->width(), 60);
            row->setTextInsets(QMargins(16, 0, 16, 0));
            view::setBackgroundColor(row, Qt::white);
            row->show();
        }
        harness.flush();
    }
    // Settles pending layout, then grabs the screen. The name joins subject and profile:
    // "tab-list" on the phone gives "tab-list-phone".
    void save(const char *what)
    {
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("%1-%2").arg(QLatin1String(what), QLatin1String(GetParam().name))));
    }

    // GetParam can be used in a member initialiser because gtest sets the parameter before it
    // constructs the fixture.
    test::Harness harness{GetParam().device};
    Ref<ViewController> root = std::make_shared<ViewController>();
    // Owned by the root's view through Qt parenting, and set in SetUp. The tab list test anchors
    // its popover to it.
    Label *title = nullptr;
};

// A picker-like sheet: a white panel along the bottom, the top left open over the dimming.
class SheetPanelView : public QWidget
{
public:
    SheetPanelView()
    {
        panel = new Label(QStringLiteral("Pick a date"), this);
        panel->setTextAlignment(Qt::AlignCenter);
        view::setBackgroundColor(panel, Qt::white);
    }
    Label *panel = nullptr;

protected:
    // Keeps the panel 260 high along the bottom at any size: in a view 568 high it starts at 308.
    // The sheet test passes the same 260 as its initial offset, so change both together.
    void resizeEvent(QResizeEvent *) override { panel->setGeometry(0, height() - 260, width(), 260); }
};

class SheetContent : public ViewController
{
public:
    void loadView() override { setView(new SheetPanelView); }
};

} // namespace

TEST_P(PresenterGrabs, TabList)
{
    auto list = ZLSimpleTableViewController::createFromStroyboard();
    ASSERT_NE(list, nullptr);
    list->setSelectedIndex(2);
    // The last title carries tags, so the grab shows how the list draws markup in a title.
    list->setDataArray({QStringLiteral("Overview"), QStringLiteral("Cards"), QStringLiteral("Flow"), QStringLiteral("Simple"),
                        QStringLiteral("Grid"), QStringLiteral("<b>Actions</b>")});
    // The popover is set up before the list is presented, so that its anchor and arrow are known
    // when it is placed.
    PopoverPresentationController *popover = list->popoverPresentationController();
    popover->setBackgroundColor(SkinManager::defaultManager().colors().cellBackgroundColor());
    popover->setSourceView(title);
    // A 100 wide anchor in the middle of the title: on a 768 wide page it starts at 384 - 50 =
    // 334.
    popover->setSourceRect(QRect(title->width() / 2 - 50, 10, 100, 44));
    popover->setPermittedArrowDirections(PopoverArrowDirectionUp);
    root->present(list, true);
    save("tab-list");
}

TEST_P(PresenterGrabs, PopoverSeguePanel)
{
    auto destination = std::make_shared<ViewController>();
    auto *panel = new Label(QStringLiteral("Site 104 · 3 open tasks"));
    panel->setTextAlignment(Qt::AlignCenter);
    view::setBackgroundColor(panel, Qt::white);
    destination->setView(panel);
    destination->setPreferredContentSize(QSize(300, 200));
    // The segue is a temporary and the test keeps no reference to it after this statement; the
    // panel has to stay up for the grab without one.
    std::make_shared<PopoverSegue>(QStringLiteral("panel"), root, destination)->perform();
    save("popover-segue");
}

TEST_P(PresenterGrabs, ModalSheet)
{
    auto sheet = std::make_shared<ZLModalViewController>();
    auto content = std::make_shared<SheetContent>();
    sheet->setViewControllers({content});
    sheet->setNavigationBarHidden(true, false);
    // Equals the height of the panel drawn by the content view.
    sheet->setContentInitialOffset(260);
    // The sheet fills the container; only its panel is drawn.
    sheet->view()->setAutoFillBackground(false);
    root->present(sheet, true);
    save("modal-sheet");
}

// The names end up both in the test names and in the grab file names, so they must differ, or one
// profile's picture would overwrite the other's.
INSTANTIATE_TEST_SUITE_P(Profiles, PresenterGrabs,
                         ::testing::Values(GrabProfile{"tablet", DeviceProfile::tablet()}, GrabProfile{"phone", DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

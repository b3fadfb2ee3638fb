// Screens for people to look at: each test writes PNG grabs to the test grab folder at the tablet and
// phone profiles. They check only that the grab was written.

#include "UiTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "ui/EmptyDataView.h"
#include "ui/IconPanItemView.h"
#include "ui/KOVPanContainer.h"
#include "ui/KOVPanItemType.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/SmartPanItemView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// The name goes into both the grab's file name and the test's own name, so it must be unique and,
// as GoogleTest asks of parameter names, made of letters, digits and underscores.
struct Profile
{
    const char *name;
    DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Gives each test and profile a fresh root controller in a harness made for the profile's device.
// Tests put their views on the root view and call save for each picture.
class Grabs : public ::testing::TestWithParam<Profile>
{
protected:
    // Runs once before the first test of the suite, so fonts and interface files are registered by
    // the time a test loads a view.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    // GoogleTest sets the parameter before it builds the fixture, so GetParam works in a member
    // initialiser. Members go in reverse order, so the fixture's hold on root is released before
    // the harness is destroyed.
    test::Harness harness{GetParam().device};
    Ref<ViewController> root = std::make_shared<ViewController>();

    void SetUp() override
    {
        harness.setRootViewController(root);
        view::setBackgroundColor(root->view(), SkinManager::defaultManager().colors().containerBackgroundColor());
    }
    // Pass a different name for each picture, since just the profile is added to it: wait-progress
    // becomes wait-progress-tablet or wait-progress-phone. The flush lets pending changes take
    // effect before the grab.
    void save(const char *what)
    {
        const QString name = QStringLiteral("%1-%2").arg(QLatin1String(what), QLatin1String(GetParam().name));
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), name));
    }
    // A report page behind the panels: a header and a few rows of text.
    void fillWithRows()
    {
        QWidget *page = root->view();
        auto *header = new Label(QStringLiteral("Regional sales"), page);
        header->setGeometry(0, 0, page->width(), 64);
        view::setBackgroundColor(header, SkinManager::defaultManager().colors().navigationBarBackgroundColor());
        header->setTextColor(SkinManager::defaultManager().colors().navigationBarTitleColor());
        header->setTextAlignment(Qt::AlignCenter);
        header->show();
        // Rows start every 70 points but are 69 high, which leaves a one-point line of background
        // between them. The last, i = 9, starts at 64 + 630 = 694 and reads 1200 - 783 = 417
        // units.
        for (int i = 0; i < 10; ++i) {
            auto *row = new Label(QStringLiteral("Store %1  ·  %2 units").arg(i + 1).arg(1200 - i * 87), page);
            row->setGeometry(0, 64 + i * 70, page->width(), 69);
            row->setTextInsets(QMargins(16, 0, 16, 0));
            view::setBackgroundColor(row, Qt::white);
            row->show();
        }
    }
};

std::string profileName(const ::testing::TestParamInfo<Profile> &info)
{
    return info.param.name;
}

// Builds the item views for the swipe panels. containerItems returns nothing because each panel is
// handed its items in its constructor.
class Rows : public KOVPanContainerViewDataSource
{
public:
    KOVPanContainerItemView *viewForItem(const KOVPanContainerItem &item) override
    {
        const KOVPanItemIconAndTitle look = iconAndTitle(item.itemType);
        // An info item is an icon alone, in white; the others show icon and title in the colour
        // from iconAndTitle. Either way the character needs the font that comes with it.
        if (item.itemType == KOVPanItemType::info) {
            auto *view = Nib::loadFirst<IconPanItemView>(QStringLiteral("IconPanItemView"));
            view->setPanContainerItem(item);
            view->iconLabel()->setFont(look.charFont);
            view->iconLabel()->setText(look.character);
            view->iconLabel()->setTextColor(Qt::white);
            return view;
        }
        auto *view = Nib::loadFirst<SmartPanItemView>(QStringLiteral("SmartPanItemView"));
        view->setPanContainerItem(item);
        view->iconLabel()->setFont(look.charFont);
        view->iconLabel()->setText(look.character);
        view->iconLabel()->setTextColor(look.color);
        view->titleLabel()->setTextColor(look.color);
        view->titleLabel()->setText(look.title);
        return view;
    }
    std::vector<KOVPanContainerItem> containerItems(KOVPanContainer *) override { return {}; }
};

} // namespace

TEST_P(Grabs, WaitScreen)
{
    fillWithRows();
    auto wait = ZLActivityIndicatorViewController::createFromStoryBoard();
    ASSERT_NE(wait, nullptr);
    wait->presentFrom(root.get(), true);
    harness.flush();
    save("wait-cancelable");
    wait->setIsCancelable(false);
    // Goes to zero without animation, so that the animated step to 0.6 starts from a known value.
    wait->setProgress(0, false);
    wait->setProgress(0.6f, true);
    save("wait-progress");
}

TEST_P(Grabs, EmptyStates)
{
    QWidget *page = root->view();
    auto *noData = new EmptyDataView(page->rect().adjusted(40, 50, -40, -50), page);
    view::setAutoresizingMask(noData, view::FlexibleWidth | view::FlexibleHeight);
    noData->show();
    save("empty-no-data");
    noData->setText(QStringLiteral("Please select a measure"));
    save("empty-select-measure");
    // The next views share this page, and noData would show up in their grabs if it stayed.
    delete noData;

    struct State
    {
        const char *name;
        QString message;
        QMargins insets;
    };
    for (const State &state : {State{"empty-search", QStringLiteral("No Matching Found\nPlease try to modify the search"), QMargins(0, 44, 0, 0)},
                               State{"empty-directory", QStringLiteral("No Data"), QMargins(0, 44, 0, 0)},
                               State{"empty-web-page", QStringLiteral("Page is unavailable"), QMargins(0, 0, 0, 45)}}) {
        ZLEmptyStateView *view = Nib::loadFirst<ZLEmptyStateView>(QStringLiteral("ZLEmptyStateView"), root.get());
        ASSERT_NE(view, nullptr);
        // The load was given the controller, not the page, so the view still has to be placed on
        // the page. setParent hides a widget, which is why show() comes after it.
        view->setParent(page);
        view->msgLabel()->setText(state.message);
        view::setFrame(view, page->rect().marginsRemoved(state.insets));
        view->show();
        save(state.name);
        delete view;
    }
}

TEST_P(Grabs, OpenSwipePanels)
{
    QWidget *page = root->view();
    Rows rows;
    struct Row
    {
        QString text;
        std::vector<KOVPanContainerItem> items;
        double itemWidth;
        bool open;
    };
    const std::vector<Row> list = {
        {QStringLiteral("Jane Appleseed\nmobile  +1 555 0100"),
         {panItem(KOVPanItemType::more), panItem(KOVPanItemType::text), panItem(KOVPanItemType::callCellular)}, 80, true},
        {QStringLiteral("Head office\nwork  +1 555 0199"), {panItem(KOVPanItemType::more), panItem(KOVPanItemType::callLandline)}, 80, false},
        {QStringLiteral("1 Infinite Loop, Cupertino"),
         {panItem(KOVPanItemType::waze), panItem(KOVPanItemType::googleMaps), panItem(KOVPanItemType::appleMaps)}, 80, true},
        {QStringLiteral("Server: demo.zenlark.org"), {panItem(KOVPanItemType::info)}, 50, true},
    };
    std::vector<KOVPanContainer *> panels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto *outer = new QWidget(page);
        // Rows 70 points high are placed 71 apart, at y = 20, 91, 162 and 233, so a one-point gap
        // separates them.
        outer->setGeometry(0, 20 + int(i) * 71, page->width(), 70);
        outer->show();
        auto *inner = new QWidget(outer);
        inner->setGeometry(outer->rect());
        view::setBackgroundColor(inner, Qt::white);
        auto *text = new Label(list[i].text, inner);
        text->setNumberOfLines(0);
        text->setGeometry(16, 0, page->width() - 32, 70);
        auto *panel = new KOVPanContainer(outer->rect(), inner, list[i].items, &rows, list[i].itemWidth, outer);
        panel->show();
        panels.push_back(panel);
    }
    // Open one at a time, as the panels themselves allow; then the rest without the close post.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].open)
            panels[i]->animateOpen(1.0);
    harness.flush();
    save("swipe-open");

    // Dragged half way.
    panels[2]->animateClose(0.0);
    // The close has to finish before the finger goes down, or the drag would not start from a
    // closed panel.
    harness.flush();
    uitest::Finger finger;
    finger.press(panels[2]->mapTo(page->window(), QPoint(20, 35)));
    // The finger travels 140 - 20 = 120 points to the right, half of the 3 * 80 = 240 that this
    // panel's items take up. The y of 35 is the middle of the 70-point row, and mapTo turns panel
    // points into window points.
    finger.moveTo(panels[2]->mapTo(page->window(), QPoint(140, 35)));
    save("swipe-dragging");
    // The grab above needs the finger still down. Lifting it in place ends the drag, and the flush
    // lets the panel settle.
    finger.releaseAt(finger.position());
    harness.flush();
}

TEST_P(Grabs, ReportTitle)
{
    QWidget *page = root->view();
    auto *bar = new QWidget(page);
    bar->setGeometry(0, 0, page->width(), 64);
    view::setBackgroundColor(bar, SkinManager::defaultManager().colors().navigationBarBackgroundColor());
    bar->show();
    auto *title = new NavigationBarTitleView(bar);
    view::setAutoresizingMask(title, view::FlexibleWidth | view::FlexibleHeight);
    // Leaves 80 points free on each side, and 20 + 44 = 64 puts the lower edge of the title on
    // that of the bar.
    view::setFrame(title, QRect(80, 20, page->width() - 160, 44));
    title->show();
    title->pageControl()->setNumberOfPages(4);
    title->pageControl()->sizeToFit();
    // Chosen after the number of pages is set, so that page 1 exists.
    title->pageControl()->setCurrentPage(1);
    title->label()->setText(QStringLiteral("Regional sales"));
    title->pageControl()->sizeToFit();
    harness.flush();
    save("report-title");
}

// Runs each test once per profile, under names such as Profiles/Grabs.WaitScreen/tablet.
INSTANTIATE_TEST_SUITE_P(Profiles, Grabs,
                         ::testing::Values(Profile{"tablet", DeviceProfile::tablet()}, Profile{"phone", DeviceProfile::phone()}),
                         profileName);

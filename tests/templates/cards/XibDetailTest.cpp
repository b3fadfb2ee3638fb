/*
 * Tests the card detail screen from the dispatch that makes it, through layout and data binding,
 * to taps, updates and teardown. SetUp stores two layouts, an action, tag mappings and two rows on
 * one grid; detail() then asks the dispatch for a screen and hands it the recording host. Tests
 * that swap the layout do so before calling detail(), so the screen is built from the new one.
 * Sizes are checked either by calling the size calculation directly or by running the screen in a
 * harness, where a flush comes before results are read.
 */
#include "../TemplatesTestSupport.h"

#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibView.h"
#include "templates/cards/ZLXibViewController.h"

#include "templates/base/MoreTextViewController.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinFonts.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/ModuleFolder.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {

using platform::store::Ref;

// A card with a scaled size, in percent of the available width, and a fixed size in points for
// each size class. With width scaled 90 and height fixed 400, a 375 wide screen gives 337.5 by
// 400. The zero in each pair leaves that dimension to the other size. Tags 100 to 103 are the keys
// by which the mappings find the child views.
const char *const Detail = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="ZLXibContainer" name="card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>400</height></rect></property>
  <property name="hasShadow"><bool>true</bool></property>
  <property name="compactHorizontalScaledSize"><sizef><width>90</width><height>0</height></sizef></property>
  <property name="compactHorizontalFixedSize"><sizef><width>0</width><height>400</height></sizef></property>
  <property name="compactVerticalScaledSize"><sizef><width>50</width><height>0</height></sizef></property>
  <property name="compactVerticalFixedSize"><sizef><width>0</width><height>300</height></sizef></property>
  <property name="regularHorizontalScaledSize"><sizef><width>60</width><height>0</height></sizef></property>
  <property name="regularHorizontalFixedSize"><sizef><width>0</width><height>1500</height></sizef></property>
  <property name="regularVerticalScaledSize"><sizef><width>60</width><height>0</height></sizef></property>
  <property name="regularVerticalFixedSize"><sizef><width>0</width><height>1500</height></sizef></property>
  <widget class="QLabel" name="description">
   <property name="geometry"><rect><x>10</x><y>10</y><width>120</width><height>20</height></rect></property>
   <property name="tag" stdset="0"><number>100</number></property>
  </widget>
  <widget class="QLabel" name="note">
   <property name="geometry"><rect><x>10</x><y>40</y><width>120</width><height>20</height></rect></property>
   <property name="tag" stdset="0"><number>101</number></property>
  </widget>
  <widget class="QLabel" name="missing">
   <property name="geometry"><rect><x>10</x><y>70</y><width>120</width><height>20</height></rect></property>
   <property name="tag" stdset="0"><number>102</number></property>
  </widget>
  <widget class="QFrame" name="picture">
   <property name="geometry"><rect><x>10</x><y>100</y><width>120</width><height>20</height></rect></property>
   <property name="tag" stdset="0"><number>103</number></property>
  </widget>
 </widget>
</ui>)";

// The root is a plain widget, so the sizes that a card container carries are absent, while tag 100
// is still there to be mapped.
const char *const NoContainer = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="plain">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>150</height></rect></property>
  <widget class="QLabel" name="description">
   <property name="geometry"><rect><x>10</x><y>10</y><width>120</width><height>20</height></rect></property>
   <property name="tag" stdset="0"><number>100</number></property>
  </widget>
 </widget>
</ui>)";

// Answers yes to each operation and records the calls as text, so a test can compare their order
// and number, as in "action A1 row 7".
class DetailHost : public ZLTemplateDelegate
{
public:
    QStringList calls;
    bool answers(Operation) const override { return true; }
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row) override
    {
        calls << QStringLiteral("action %1 row %2").arg(action->actionID()).arg(row->rowID());
    }
    void screenCaptureButtonAction() override { calls << QStringLiteral("capture"); }
};

class XibDetailTest : public templatestest::SampleDataItemTest
{
protected:
    // The screens get a bare pointer to this host. As a fixture member it outlives the screens,
    // which are locals of the tests.
    DetailHost host;
    Ref<ZLDIRow> shown;

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        gridColumn("GC1", "C1", "Text", 1, "Description");
        grid->setType(QStringLiteral("Card"));
        grid->setMainXibID(QStringLiteral("MAIN"));
        grid->setDetailedXibID(QStringLiteral("DETAIL"));
        layout("DETAIL", Detail);
        layout("PLAIN", NoContainer);
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QStringLiteral("A1"));
        action->setName(QStringLiteral("Add note"));
        grid->addActionsObject(action.get());
        map("DETAIL", 100, "GC1");
        map("DETAIL", 101, "", "A1");
        // No action NOPE is on the grid, which gives tag 102 a mapping that leads nowhere.
        map("DETAIL", 102, "", "NOPE");
        map("DETAIL", 103, "GC1");
        map("PLAIN", 100, "GC1");
        shown = row(7, {{"C1", "Replace the filter unit on the second floor and log the reading"}});
        row(8, {{"C1", "Short"}});
        registerCardsPages();
    }

    void layout(const char *id, const char *document)
    {
        Ref<ZLXib> xib = main()->insert<ZLXib>();
        xib->setXibID(QString::fromLatin1(id));
        xib->setXibData(QByteArray(document));
        grid->addXibsObject(xib.get());
    }

    void map(const char *xib, qint64 tag, const char *column, const char *action = "")
    {
        Ref<ZLXibMapping> mapping = main()->insert<ZLXibMapping>();
        mapping->setXibID(QString::fromLatin1(xib));
        mapping->setViewTag(tag);
        mapping->setGridColumnID(QString::fromLatin1(column));
        mapping->setActionID(QString::fromLatin1(action));
        mapping->setShowsData(true);
        grid->addXibsMappingsObject(mapping.get());
    }

    // Goes through the dispatch rather than a constructor, so the registration done in SetUp is
    // exercised as well. The result is null when the dispatch gives nothing or a different kind of
    // screen.
    std::shared_ptr<ZLXibViewController> detail(const Ref<ZLDIRow> &r)
    {
        kit::Ref<TabContainerViewController> made = ZLTemplateDispatch::xibDetailForGridAndRow(grid, r);
        auto screen = std::dynamic_pointer_cast<ZLXibViewController>(made);
        if (screen)
            screen->setTemplateDelegate(&host);
        return screen;
    }

    // Null for a view that is not a label, such as tag 103. The search starts at the card view, so
    // the screen must be loaded first.
    QLabel *label(ZLXibViewController &screen, int tag)
    {
        return qobject_cast<QLabel *>(kit::view::viewWithTag(screen.xibView(), tag));
    }
};

// Compact width with regular height picks the compact horizontal pair of the layout: 90 percent
// wide and 400 high.
kit::TraitCollection phonePortrait()
{
    kit::TraitCollection traits;
    traits.horizontalSizeClass = kit::SizeClass::Compact;
    traits.verticalSizeClass = kit::SizeClass::Regular;
    return traits;
}

TEST_F(XibDetailTest, TheCardsLibraryRegistersTheDetailForRowsOfAGrid)
{
    auto screen = detail(shown);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->modelManagedObject(), grid);
    EXPECT_EQ(screen->row(), shown);
}

TEST_F(XibDetailTest, APhoneCardIsCentredAtTheTopAtItsScaledWidth)
{
    auto screen = detail(shown);
    screen->view()->resize(375, 667);
    screen->loadViewIfNeeded();
    ASSERT_TRUE(screen->viewSizeModel());
    screen->calculateContentSizeForTraitCollection(phonePortrait(), QSizeF(375, 667));
    // 375 x 0.9 is 337.5, and half of the remaining 37.5 puts the left edge at 18.75. The top
    // stays at 0 even though 667 leaves free height below the card.
    EXPECT_EQ(screen->cardFrame(), QRectF(18.75, 0, 337.5, 400));
    // The card itself, in whole points, does not follow the wider content view of the scroll view.
    EXPECT_EQ(screen->xibView()->geometry(), QRect(19, 0, 338, 400));
    // The content size is in whole points, so 337.5 becomes 338.
    EXPECT_EQ(screen->containerSV()->contentSize(), QSize(338, 400));
    EXPECT_EQ(screen->xibView()->parentWidget(), screen->containerSV()->contentView());
    EXPECT_TRUE(qobject_cast<QGraphicsDropShadowEffect *>(screen->xibView()->graphicsEffect()));
    // Loading and then sizing the card bind the row once between them.
    EXPECT_EQ(screen->bindCount(), 1);
    EXPECT_EQ(label(*screen, 100)->text(), shown->DIcellForDIcolumnID(QStringLiteral("C1"))->value());
}

TEST_F(XibDetailTest, AnUnspecifiedSizeClassTakesTheScreensTraits)
{
    // The phone harness supplies the screen whose traits replace the unspecified ones, which makes
    // the expected frame the same as in the portrait test.
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = detail(shown);
    screen->view()->resize(375, 667);
    screen->loadViewIfNeeded();
    screen->calculateContentSizeForTraitCollection(kit::TraitCollection(), QSizeF(375, 667));
    EXPECT_EQ(screen->cardFrame(), QRectF(18.75, 0, 337.5, 400));
}

TEST_F(XibDetailTest, RotatingRefitsWithTheOtherSizeSetAndATallCardScrolls)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = detail(shown);
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    harness.setRootViewController(navigation);
    harness.flush();
    const double width = screen->view()->width();
    EXPECT_DOUBLE_EQ(screen->cardFrame().width(), width * 0.9);
    EXPECT_DOUBLE_EQ(screen->cardFrame().x(), width * 0.05);
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    const double landscape = screen->view()->width();
    EXPECT_GT(landscape, width);
    // Landscape uses the compact vertical pair, 50 percent wide and 300 high.
    EXPECT_DOUBLE_EQ(screen->cardFrame().width(), landscape * 0.5);
    EXPECT_DOUBLE_EQ(screen->cardFrame().height(), 300);
    EXPECT_DOUBLE_EQ(screen->cardFrame().y(), 0);
    EXPECT_EQ(screen->xibView()->geometry().height(), 300);
    // The view sits on whole points while the frame can be fractional, hence the tolerance of one
    // point.
    EXPECT_NEAR(screen->xibView()->geometry().width(), landscape * 0.5, 1.0);
    EXPECT_NEAR(screen->xibView()->geometry().center().x(), landscape / 2.0, 1.0);
    EXPECT_GT(screen->containerSV()->contentSize().height(), 0);
}

TEST_F(XibDetailTest, ARootThatIsNoCardContainerLeavesTheCardAreaEmpty)
{
    grid->setDetailedXibID(QStringLiteral("PLAIN"));
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = detail(shown);
    screen->view()->resize(375, 667);
    screen->loadViewIfNeeded();
    EXPECT_FALSE(screen->viewSizeModel());
    EXPECT_FALSE(screen->containerXibView());
    screen->calculateContentSizeForTraitCollection(phonePortrait(), QSizeF(375, 667));
    // Without sizes the card is 0 by 0, and centring that in 375 gives x 187.5.
    EXPECT_EQ(screen->cardFrame(), QRectF(187.5, 0, 0, 0));
    EXPECT_EQ(screen->containerSV()->contentSize(), QSize(0, 0));
    EXPECT_FALSE(screen->xibView()->graphicsEffect());
    EXPECT_TRUE(harness.warnings().join(QLatin1Char('\n')).contains(QStringLiteral("no card container")));
}

TEST_F(XibDetailTest, ACutOffTextOpensTheFullTextAndOneWithRoomDoesNothing)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    for (const Ref<ZLDIRow> &r : {shown, row(9, {{"C1", "Short"}})}) {
        const bool cut = r == shown;
        SCOPED_TRACE(cut ? "cut" : "short");
        auto screen = detail(r);
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        harness.setRootViewController(navigation);
        // Whether a text is cut off depends on the label's size, so the screen is shown and laid
        // out before the tap.
        harness.flush();
        QLabel *description = label(*screen, 100);
        ASSERT_TRUE(description);
        screen->xibViewDidselectTagForSubView(screen->xibView(), 100, description);
        harness.flush();
        auto *more = dynamic_cast<MoreTextViewController *>(navigation->topViewController());
        EXPECT_EQ(more != nullptr, cut);
        if (more) {
            EXPECT_EQ(more->displayText(), r->DIcellForDIcolumnID(QStringLiteral("C1"))->value());
            EXPECT_EQ(more->title(), QStringLiteral("Description"));
        }
        // A view that is not a label does nothing.
        navigation->popToRootViewControllerAnimated(false);
        harness.flush();
        // Tag 103 is mapped to the same column, long text included, so it is the type of the view
        // that stops the full text from opening.
        screen->xibViewDidselectTagForSubView(screen->xibView(), 103, kit::view::viewWithTag(screen->xibView(), 103));
        harness.flush();
        EXPECT_EQ(navigation->topViewController(), screen.get());
    }
}

TEST_F(XibDetailTest, ActionMappingsStartTheActionForTheRowOnlyWhenTheGridHasIt)
{
    auto screen = detail(shown);
    screen->loadViewIfNeeded();
    screen->xibViewDidselectTagForSubView(screen->xibView(), 101, label(*screen, 101));
    screen->xibViewDidselectTagForSubView(screen->xibView(), 102, label(*screen, 102));
    screen->xibViewDidselectTagForSubView(screen->xibView(), 555, nullptr);
    // Of the three taps, tag 101 alone reaches the host: tag 102 names an action the grid lacks
    // and tag 555 has no mapping. The row in the text is the one the screen was made for.
    EXPECT_EQ(host.calls, (QStringList{"action A1 row 7"}));
    screen->actionsRightMenuDidSelectAction(grid->actionWithID(QStringLiteral("A1")));
    screen->screenCaptureButtonAction();
    EXPECT_EQ(host.calls, (QStringList{"action A1 row 7", "action A1 row 7", "capture"}));
}

TEST_F(XibDetailTest, AnUpdateOfTheRowsDataItemBindsTheRowAgainOnce)
{
    auto screen = detail(shown);
    screen->loadViewIfNeeded();
    // Builds count the making of the views and binds the filling with data. The update must raise
    // the second count and leave the first as it is.
    const int builds = screen->xibView()->buildCount();
    shown->DIcellForDIcolumnID(QStringLiteral("C1"))->setValue(QStringLiteral("Written back"));
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("OTHER"));
    // Neither changing the cell nor an update for a different data item binds the row again.
    EXPECT_EQ(screen->bindCount(), 1);
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("DI1"));
    EXPECT_EQ(screen->bindCount(), 2);
    EXPECT_EQ(label(*screen, 100)->text(), QStringLiteral("Written back"));
    EXPECT_EQ(screen->xibView()->buildCount(), builds);
}

TEST_F(XibDetailTest, TheMenuButtonSitsRightAfterANegativeSpace)
{
    auto screen = detail(shown);
    screen->loadViewIfNeeded();
    ASSERT_TRUE(screen->menuButton());
    const auto items = screen->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at(1), screen->menuButton());
}

TEST_F(XibDetailTest, PopoversStayPopoversAndATapOutsideClosesThem)
{
    auto screen = detail(shown);
    kit::TraitCollection compact;
    compact.horizontalSizeClass = kit::SizeClass::Compact;
    // None keeps a popover as it is; on compact width it would otherwise be adapted to cover the
    // screen.
    EXPECT_EQ(screen->adaptivePresentationStyle(nullptr, compact), kit::ModalPresentationStyle::None);
    EXPECT_TRUE(screen->popoverPresentationControllerShouldDismissPopover(nullptr));
}

TEST_F(XibDetailTest, TheScreensTeardownCancelsItsWork)
{
    auto screen = detail(shown);
    screen->loadViewIfNeeded();
    // This reference keeps the model alive past the screen, so its flags can still be read after
    // the reset.
    const ZLXibViewModelRef model = screen->xibView()->viewModel();
    ASSERT_TRUE(model);
    EXPECT_FALSE(isCancelled(model->imageTaskQCancelled));
    // No navigation controller shares the screen here, so letting go of this pointer is what tears
    // it down.
    screen.reset();
    EXPECT_TRUE(isCancelled(model->imageTaskQCancelled));
    EXPECT_TRUE(isCancelled(model->mapTaskQCancelled));
}

struct DetailGrabCase
{
    const char *name;
    // A function rather than a value, so the profile is made when the test runs and not while the
    // tests are being registered.
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const DetailGrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class XibDetailGrab : public XibDetailTest, public ::testing::WithParamInterface<DetailGrabCase>
{
};

TEST_P(XibDetailGrab, TheSampleTaskDetail)
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/cards/CRD_TaskDetailCard.ui")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The temporary byte array lives until the statement ends, and layout copies the text into an
    // array of its own before then.
    layout("CRD_TaskDetailCard", file.readAll().constData());
    grid->setDetailedXibID(QStringLiteral("CRD_TaskDetailCard"));
    map("CRD_TaskDetailCard", 111, "GC1");
    SkinFonts::registerFonts();
    kit::test::Harness harness(GetParam().profile());
    auto screen = detail(shown);
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    harness.setRootViewController(navigation);
    harness.flush();
    EXPECT_TRUE(screen->viewSizeModel());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("card_detail_%1").arg(QLatin1String(GetParam().name))));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, XibDetailGrab,
                         ::testing::Values(DetailGrabCase{"tablet", &kit::DeviceProfile::tablet},
                                           DetailGrabCase{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<DetailGrabCase> &info) { return std::string(info.param.name); });

} // namespace

// Needs a process in which the module has not been loaded yet. If an earlier test loaded it, this
// one is skipped; if it runs alone, an already loaded module is a failure, because something
// loaded it without being asked.
TEST_F(XibDetailTest, WithoutTheDocumentsModule_TheDetailAlertsNamingIt)
{
    if (tests::WithoutModules::isLoaded("zenlark-interface-documents.so")) {
        ASSERT_FALSE(tests::WithoutModules::runsAlone()) << "the module is loaded before anything asked for it";
        GTEST_SKIP() << "the module was loaded by an earlier test of this process";
    }
    // Made before the harness and the screen, so the module is out of reach when the layout is
    // loaded, and destroyed after both of them.
    tests::WithoutModules without;
    ASSERT_TRUE(without.isValid());
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = detail(shown);
    harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
    harness.flush();
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The interface document loader could not be loaded."));
    EXPECT_FALSE(screen->viewSizeModel());
}

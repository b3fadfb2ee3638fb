/*
 * Registers a small storyboard in code, performs its segues and checks the resulting navigation
 * stack, presentation or popover. The fixture registers scenes and segues before each test;
 * showMenu() then instantiates the initial entry and puts it on screen, and performSegue() on the
 * menu leads through prepareForSegue(), which records what it was given. Storyboards and nibs are
 * registered through static calls, outside any one test, so they are unregistered at the end. The
 * last test does the same for a nib and its outlets.
 */
#include "Recorder.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

namespace storyboard_test {

const QString Board = QStringLiteral("Main");

// The screen that segues start from; it records what prepareForSegue saw.
class MenuScreen : public ViewController
{
public:
    QStringList prepared;
    // Starts as true, so a false value can only come from prepareForSegue having run. Each segue
    // overwrites it and `lastSender`, while `prepared` keeps growing.
    bool destinationViewLoadedWhenPrepared = true;
    QVariant lastSender;
    QPointer<QWidget> container;

    // A recording destination takes its title from the sender's "reportID", which replaces the
    // name set in its constructor. A sender of {"reportID": "R-7"} gives "R-7"; a sender without
    // that key gives an empty title.
    void prepareForSegue(StoryboardSegue &segue, const QVariant &sender) override
    {
        prepared << segue.identifier();
        destinationViewLoadedWhenPrepared = segue.destination()->isViewLoaded();
        lastSender = sender;
        if (auto *report = dynamic_cast<RecordingController *>(segue.destination()))
            report->setTitle(sender.toMap().value(QStringLiteral("reportID")).toString());
    }
};

class NoAnimationPush : public StoryboardSegue
{
public:
    using StoryboardSegue::StoryboardSegue;
    // The source must already be inside a navigation controller, since the pointer is used
    // unchecked.
    void perform() override { source()->navigationController()->pushViewController(destinationRef(), false); }
};

class StoryboardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneSpec menu;
        menu.identifier = QStringLiteral("Menu");
        menu.create = [] { return std::make_shared<MenuScreen>(); };
        // The builder receives the controller and must call setView() itself. The object names set
        // here are what the popover and embed segues refer to further down, so the strings have to
        // stay the same in both places.
        menu.buildView = [](ViewController &controller) {
            auto *root = new QWidget;
            auto *container = new QWidget(root);
            container->setObjectName(QStringLiteral("menuContainer"));
            container->setGeometry(0, 100, 200, 300);
            auto *anchor = new QPushButton(QStringLiteral("Filter"), root);
            anchor->setObjectName(QStringLiteral("filterButton"));
            anchor->setGeometry(20, 20, 80, 30);
            controller.setView(root);
            // The static_cast relies on `create` above making a MenuScreen. Change the two
            // together.
            static_cast<MenuScreen &>(controller).container = container;
        };
        Storyboard::registerScene(Board, menu);
        // The lambdas capture the fixture and read `log` when a scene is created, so screens made
        // in one test write to the same list. They must not run after the fixture is gone;
        // TearDown removes the registration first.
        Storyboard::registerScene(Board, {QStringLiteral("Report"), [this] { return recording(QStringLiteral("report"), log); }, {}, {}});
        Storyboard::registerScene(Board, {QStringLiteral("Embedded"), [this] { return recording(QStringLiteral("embedded"), log); }, {}, {}});
        // "MenuNAV" is a second entry that refers to the "Menu" scene by identifier, and
        // instantiating it gives a navigation controller with the menu inside.
        Storyboard::registerNavigationScene(Board, QStringLiteral("MenuNAV"), QStringLiteral("Menu"));
        Storyboard::setInitialScene(Board, QStringLiteral("MenuNAV"));

        // Gives the fields the segues have in common, with "Report" as the destination. The caller
        // adds what its kind needs before registering; the embed segue also replaces the
        // destination.
        auto segue = [](const QString &id, SegueKind kind) {
            SegueSpec s;
            s.identifier = id;
            s.destination = QStringLiteral("Report");
            s.kind = kind;
            return s;
        };
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), segue(QStringLiteral("SegueToTemplateView"), SegueKind::Show));
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), segue(QStringLiteral("PushFlat"), SegueKind::ShowWithoutAnimation));
        SegueSpec modal = segue(QStringLiteral("Modal"), SegueKind::Modal);
        modal.presentationStyle = ModalPresentationStyle::FormSheet;
        modal.transitionStyle = ModalTransitionStyle::CrossDissolve;
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), modal);
        SegueSpec popover = segue(QStringLiteral("Popover"), SegueKind::Popover);
        popover.anchorView = QStringLiteral("filterButton");
        popover.permittedArrowDirections = PopoverArrowDirectionUp;
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), popover);
        SegueSpec custom = segue(QStringLiteral("Custom"), SegueKind::Custom);
        // A custom segue supplies a factory, and the perform() of the object it returns does the
        // transition.
        custom.segueClass = [](const QString &id, const Ref<ViewController> &source, const Ref<ViewController> &destination) {
            return std::make_shared<NoAnimationPush>(id, source, destination);
        };
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), custom);
        SegueSpec embed = segue(QStringLiteral("ReportMainMenu"), SegueKind::Embed);
        embed.destination = QStringLiteral("Embedded");
        embed.containerView = QStringLiteral("menuContainer");
        Storyboard::registerSegue(Board, QStringLiteral("Menu"), embed);
    }
    void TearDown() override { Storyboard::unregisterStoryboard(Board); }

    // The initial "…NAV" entry: a navigation controller around the menu, on screen.
    MenuScreen *showMenu()
    {
        // Each call builds a new navigation controller and menu and replaces the root. The
        // returned pointer does not own the menu, so use it only while that navigation controller
        // keeps it.
        navigation = std::dynamic_pointer_cast<NavigationController>(Storyboard::storyboardWithName(Board)->instantiateInitialViewController());
        harness.setRootViewController(navigation);
        return dynamic_cast<MenuScreen *>(navigation->topViewController());
    }

    test::Harness harness{DeviceProfile::tablet()};
    std::shared_ptr<QStringList> log = newLog();
    Ref<NavigationController> navigation;
};

} // namespace storyboard_test

using namespace storyboard_test;

// No test code performs the embed segue here: showing the menu is enough to run it, which is why
// `prepared` and the harness both list "ReportMainMenu" alone.
TEST_F(StoryboardFixture, NavEntry_AnswersANavigationControllerAroundTheScreenWithItsEmbedSeguePerformed)
{
    MenuScreen *menu = showMenu();
    ASSERT_NE(navigation, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->storyboardIdentifier(), QStringLiteral("Menu"));
    EXPECT_EQ(menu->storyboard()->name(), Board);
    EXPECT_EQ(menu->prepared, QStringList{QStringLiteral("ReportMainMenu")});
    ASSERT_EQ(menu->childViewControllers().size(), 1u);
    // Asks for the view only if it is loaded, so that the check does not itself cause the loading
    // it is meant to prove.
    QWidget *embedded = menu->childViewControllers().front()->viewIfLoaded();
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->parentWidget(), menu->container.data());
    // Geometry is relative to the parent: the container sits at (0, 100) in the menu, but a child
    // that fills it starts at (0, 0) with the container's size, 200 by 300.
    EXPECT_EQ(embedded->geometry(), QRect(0, 0, 200, 300));
    EXPECT_TRUE(log->contains(QStringLiteral("embedded:didAppear")));
    EXPECT_EQ(harness.performedSegueIdentifiers(), QStringList{QStringLiteral("ReportMainMenu")});
}

TEST_F(StoryboardFixture, ShowSegue_PreparesBeforeTheDestinationLoadsAndPushes)
{
    MenuScreen *menu = showMenu();
    menu->performSegue(QStringLiteral("SegueToTemplateView"), QVariantMap{{QStringLiteral("reportID"), QStringLiteral("R-7")}});
    harness.flush();
    EXPECT_FALSE(menu->destinationViewLoadedWhenPrepared);
    EXPECT_EQ(menu->lastSender.toMap().value(QStringLiteral("reportID")).toString(), QStringLiteral("R-7"));
    // The menu has no title, hence the empty first entry. The second is the title given in
    // prepareForSegue, not the "report" from the constructor.
    EXPECT_EQ(harness.navigationTitles(), (QStringList{QString(), QStringLiteral("R-7")}));
    ASSERT_FALSE(harness.performedSegues().empty());
    // The embed segue was performed when the menu appeared, so the one under test is the last in
    // the list.
    EXPECT_EQ(harness.performedSegues().back().source, QStringLiteral("Menu"));
    EXPECT_EQ(harness.performedSegues().back().destination, QStringLiteral("Report"));
}

// Each round calls showMenu() again for a fresh stack, so a size of 2 means the menu plus the one
// screen just pushed. The checks come before flush(), because a push that waited for the queue
// would otherwise pass too.
TEST_F(StoryboardFixture, PushWithoutAnimationAndCustomSegue_PushAtOnce)
{
    for (const QString &id : {QStringLiteral("PushFlat"), QStringLiteral("Custom")}) {
        MenuScreen *menu = showMenu();
        harness.log().clear();
        menu->performSegue(id);
        // No animation: on the stack before any turn of the main queue.
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << id.toStdString();
        EXPECT_FALSE(navigation->isTransitioning());
        harness.flush();
    }
}

TEST_F(StoryboardFixture, ModalSegue_PresentsWithTheSeguesStyles)
{
    MenuScreen *menu = showMenu();
    menu->performSegue(QStringLiteral("Modal"));
    harness.flush();
    // The menu performs the segue, but the presented screen is looked up on the navigation
    // controller that contains it.
    ViewController *presented = navigation->presentedViewController();
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->modalPresentationStyle(), ModalPresentationStyle::FormSheet);
    EXPECT_EQ(presented->modalTransitionStyle(), ModalTransitionStyle::CrossDissolve);
}

TEST_F(StoryboardFixture, PopoverSegue_AnchorsAtTheNamedView)
{
    MenuScreen *menu = showMenu();
    menu->performSegue(QStringLiteral("Popover"));
    harness.flush();
    PopoverPresentationController *popover = harness.currentPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->sourceView(), view::viewWithAccessibilityIdentifier(menu->view(), QStringLiteral("filterButton")));
    // The permitted directions are a set of flags, while arrowDirection() is the one in use. With
    // only "up" permitted, both checks must give that value.
    EXPECT_EQ(popover->permittedArrowDirections(), unsigned(PopoverArrowDirectionUp));
    EXPECT_EQ(popover->arrowDirection(), PopoverArrowDirectionUp);
}

TEST_F(StoryboardFixture, UnknownNames_AnswerNothingWithAWarning)
{
    MenuScreen *menu = showMenu();
    EXPECT_EQ(Storyboard::storyboardWithName(QStringLiteral("Nope")), nullptr);
    EXPECT_EQ(Storyboard::storyboardWithName(Board)->instantiateViewControllerWithIdentifier(QStringLiteral("Nope")), nullptr);
    menu->performSegue(QStringLiteral("Nope"));
    harness.flush();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // One warning each for the unknown storyboard, the unknown scene and the unknown segue. The
    // wrong-type request below comes after this count, so it cannot affect it.
    EXPECT_EQ(harness.warnings().size(), 3);
    // "Menu" exists but creates a MenuScreen, so asking for it as a NavigationController gives
    // null.
    EXPECT_EQ(Storyboard::storyboardWithName(Board)->instantiate<NavigationController>(QStringLiteral("Menu")), nullptr);
}

namespace storyboard_test {

class CardView : public QWidget, public Awakable
{
public:
    QPointer<QLabel> titleLabel; // outlet
    QStringList awokenWith;
    void awakeFromNib() override { awokenWith << (titleLabel ? titleLabel->text() : QStringLiteral("<none>")); }
};

class CardOwner : public ViewController
{
public:
    QPointer<CardView> card; // outlet of the owner
};

} // namespace storyboard_test

using namespace storyboard_test;

// A single "Sales" entry shows that awakeFromNib ran once, and only after the builder had
// connected the label.
TEST(Nib, LoadNamed_BuildsViewsConnectsOwnerOutletsThenAwakes)
{
    Nib::registerNib(QStringLiteral("CardView"), [](const NibOwner &owner) {
        auto *card = new CardView;
        card->titleLabel = new QLabel(QStringLiteral("Sales"), card);
        // The cast gives null when the nib is loaded without an owner or with another type, and
        // the card is then built without being connected.
        if (auto *controller = owner.as<CardOwner>())
            controller->card = card;
        return QList<QWidget *>{card};
    });
    auto owner = std::make_shared<CardOwner>();
    auto views = Nib::loadNamed(QStringLiteral("CardView"), NibOwner(owner.get()));
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(owner->card.data(), views.front());
    EXPECT_EQ(owner->card->awokenWith, QStringList{QStringLiteral("Sales")});
    // The builder gives the card no parent, so the test deletes it. The owner's QPointer then
    // becomes null by itself.
    delete views.front();

    // A controller with a nib name loads its view from it.
    auto byName = std::make_shared<CardOwner>();
    byName->setNibName(QStringLiteral("CardView"));
    // The controller acts as the nib's owner here, so its own view and its `card` outlet are the
    // same widget.
    QWidget *loaded = byName->view();
    EXPECT_EQ(loaded, byName->card.data());

    // The top-level view is a CardView. The QLabel is only a child of it and does not count as a
    // match.
    EXPECT_EQ(Nib::loadFirst<QLabel>(QStringLiteral("CardView")), nullptr);
    platform::log::Capture capture;
    EXPECT_TRUE(Nib::loadNamed(QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("Missing")));
    Nib::unregisterNib(QStringLiteral("CardView"));
}

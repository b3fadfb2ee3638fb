// The actions bar: which titles get a button, where the overflow button goes, what a tap tells
// the delegate, and what a configurator changes; and the pressed shade of PressButton.

#include "actions/ActionsBarView.h"
#include "actions/PressButton.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Plays the bar's delegate: the public fields decide what it answers and how its configurator
// looks, and the vectors and the counter record what the bar asked and told it.
class RecordingBarDelegate : public ActionsBarViewDelegate
{
public:
    // The three flags feed answers(), through which a delegate can declare that it does not handle
    // an operation. With a flag off, the matching call must not arrive.
    bool answersSelect = true;
    bool answersMore = true;
    bool answersConfigurator = true;
    // Left unset, the look carries no attributes, which differs from an empty map. The two colours
    // below work the same way.
    std::optional<QVariantMap> attributes;
    std::optional<QColor> background;
    std::optional<QColor> separator;
    // Counts the configurators handed out, from which the tests tell how often a layout asks for
    // one.
    int configuratorRequests = 0;
    std::vector<qint64> selected;
    // The start index of the titles that did not fit, together with the widget that was tapped.
    std::vector<std::pair<qint64, QWidget *>> more;

    bool answers(Operation operation) const override
    {
        switch (operation) {
        case Operation::ActionBarDidSelectIndex:
            return answersSelect;
        case Operation::ActionBarDidSelectMoreWithStartIndex:
            return answersMore;
        case Operation::ConfiguratorForActionBar:
            return answersConfigurator;
        }
        return false;
    }
    void actionBarDidSelectIndex(ActionsBarView *, qint64 index) override { selected.push_back(index); }
    void actionBarDidSelectMoreWithStartIndex(ActionsBarView *, qint64 start, QWidget *source) override
    {
        more.emplace_back(start, source);
    }
    ActionBarConfiguratorRef configuratorForActionBar() override
    {
        ++configuratorRequests;
        // A new object per request, filled from the fields as they are at that moment. A test can
        // therefore change a field and see it take effect at the next request.
        auto look = std::make_shared<ActionBarConfigurator>();
        look->setBackgroundColor(background);
        look->setSeparatorColor(separator);
        look->setButtonsAttributes(attributes);
        return look;
    }
};

// Gives each test a visible bar of 300 x 70 points without titles or delegate. Tests that need
// answers attach the recording delegate themselves.
class ActionsBarViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The animation clock is shared by the whole process, so its mode is remembered here and
        // restored in TearDown(). Instant mode lets end states be checked right away.
        m_clock = kit::AnimationClock::shared().mode();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        bar = std::make_unique<ActionsBarView>();
        // Shown, as in a row: a resize then reaches the bar as a layout pass.
        bar->show();
        kit::view::setFrame(bar.get(), QRect(0, 0, 300, 70));
    }
    void TearDown() override
    {
        // The bar is destroyed explicitly and first. As members are destroyed in reverse order,
        // the delegate, declared after the bar, would otherwise go while the bar still points to
        // it.
        bar.reset();
        // One test changes the scale of the shared screen; this undoes it for the tests that
        // follow.
        kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
        kit::AnimationClock::shared().setMode(m_clock);
    }
    // The fitted width of a title in the bar's default font, plus the padding.
    double widthOf(const QString &title) const
    {
        // Measured with a real button, so the expected numbers follow the font of the machine. A
        // title fitted at 30 points gives 30 + 20 = 50.
        ActionsBarButton probe;
        probe.setPlainTitle(title);
        return probe.fittedWidth() + ActionsBarView::buttonsPedding;
    }
    // Includes the overflow button's title when there is one, in the order of the buttons.
    QStringList titles() const
    {
        QStringList shown;
        for (ActionsBarButton *button : bar->buttons())
            shown << button->text();
        return shown;
    }

    std::unique_ptr<ActionsBarView> bar;
    RecordingBarDelegate delegate;
    kit::AnimationClock::Mode m_clock = kit::AnimationClock::Mode::Instant;
};

TEST_F(ActionsBarViewTest, Constants_AreTheBarsOwn)
{
    // The largest qint64. Ordinary buttons carry their title's index as tag, so this value cannot
    // be mistaken for one.
    EXPECT_EQ(ActionsBarView::moreButtonTag, qint64(9223372036854775807LL));
    EXPECT_DOUBLE_EQ(ActionsBarView::moreButtonWidth, 45.0);
    EXPECT_DOUBLE_EQ(ActionsBarView::buttonsPedding, 20.0);
    EXPECT_EQ(ActionsBarView::moreTitle, QString(3, QChar(0x2022)));
    EXPECT_FALSE(bar->moreButtonIndex());
    EXPECT_TRUE(bar->drawStringArray().isEmpty());
}

TEST_F(ActionsBarViewTest, TitlesThatFit_EachGetAButton_SpanningTheBar)
{
    bar->setDrawStringArray(QStringList{QStringLiteral("Ack"), QStringLiteral("Done")});
    ASSERT_EQ(titles(), (QStringList{QStringLiteral("Ack"), QStringLiteral("Done")}));
    EXPECT_FALSE(bar->moreButtonIndex());
    const QList<ActionsBarButton *> buttons = bar->buttons();
    // The width left over is split evenly between the buttons. With fitted widths of 60 and 80 it
    // is (300 - 140) / 2 = 80 each, giving buttons of 140 and 160 that fill the 300 exactly.
    const double spacing = (300 - widthOf(QStringLiteral("Ack")) - widthOf(QStringLiteral("Done"))) / 2;
    EXPECT_NEAR(buttons[0]->exactFrame().x(), 0, 1e-9);
    EXPECT_NEAR(buttons[0]->exactFrame().width(), widthOf(QStringLiteral("Ack")) + spacing, 1e-9);
    EXPECT_NEAR(buttons[1]->exactFrame().x(), buttons[0]->exactFrame().right(), 1e-9);
    EXPECT_NEAR(buttons[1]->exactFrame().right(), 300, 1e-9);
    EXPECT_EQ(buttons[0]->tag(), 0);
    EXPECT_EQ(buttons[1]->tag(), 1);
    EXPECT_EQ(buttons[0]->exactFrame().height(), 70);
}

// Where the overflow falls: a table of bar widths around the point where the first button ends
// at width - 45 exactly.
TEST_F(ActionsBarViewTest, OverflowTest_IsStrictlyLessThanTheOffset)
{
    const double first = widthOf(QStringLiteral("Acknowledge"));
    struct Case
    {
        double width;
        std::optional<qint64> moreIndex;
        int buttonCount;
    };
    // The 45 points of the overflow button are kept free even for a single title. When that title
    // does not fit, the overflow button takes its place, so the count is 1 in both outcomes.
    const Case cases[] = {
        {first + 45, std::nullopt, 1},     // ends exactly at width - 45: ordinary
        {first + 44, qint64(0), 1},        // a point beyond: overflow, start index 0
        {first + 45 + 1000, std::nullopt, 1},
        {0, qint64(0), 1},                 // a bar 0 wide
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // int() loses nothing here: the fitted width is rounded up to a whole number, and the
        // padding and the 45 are whole as well.
        kit::view::setFrame(bar.get(), QRect(0, 0, int(c.width), 70));
        bar->setDrawStringArray(QStringList{QStringLiteral("Acknowledge")});
        EXPECT_EQ(bar->moreButtonIndex(), c.moreIndex);
        EXPECT_EQ(bar->buttons().size(), c.buttonCount);
        // Tests whether an index is present, not its value, so an overflow starting at 0 enters
        // the branch too.
        if (c.moreIndex) {
            ASSERT_TRUE(bar->moreButton());
            EXPECT_EQ(bar->moreButton()->text(), ActionsBarView::moreTitle);
            EXPECT_NEAR(bar->moreButton()->exactFrame().right(), c.width, 1e-9);
        }
    }
}

TEST_F(ActionsBarViewTest, BarZeroWide_FirstTitleOverflows_WithWidthZero_ThenRelayoutsAtItsWidth)
{
    // A bar may get its titles before it has a size. The overflow button is then squeezed to
    // nothing, but the titles are kept, so the later resize can lay them out without being given
    // them again.
    kit::view::setFrame(bar.get(), QRect(0, 0, 0, 70));
    bar->setDrawStringArray(QStringList{QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(bar->moreButtonIndex(), qint64(0));
    ASSERT_EQ(bar->buttons().size(), 1);
    EXPECT_NEAR(bar->buttons().first()->exactFrame().width(), 0, 1e-9);
    kit::view::setFrame(bar.get(), QRect(0, 0, 400, 70));
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->moreButtonIndex());
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(ActionsBarViewTest, SecondOfThreeOverflows_TwoButtons_StartIndexOne)
{
    const double first = widthOf(QStringLiteral("Acknowledge"));
    // The first title ends at its own width and the limit is 60 - 45 = 15 points beyond that. It
    // fits, while "Complete" would need more than those 15 points, so the overflow begins at index
    // 1.
    kit::view::setFrame(bar.get(), QRect(0, 0, int(first + 60), 70));
    bar->setDelegate(&delegate);
    bar->setDrawStringArray(QStringList{QStringLiteral("Acknowledge"), QStringLiteral("Complete"), QStringLiteral("Log")});
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Acknowledge"), ActionsBarView::moreTitle}));
    EXPECT_EQ(bar->moreButtonIndex(), qint64(1));
    const QList<ActionsBarButton *> buttons = bar->buttons();
    EXPECT_NEAR(buttons[0]->exactFrame().x(), 0, 1e-9);
    EXPECT_NEAR(buttons[1]->exactFrame().right(), first + 60, 1e-9);
    bar->actionSelected(bar->moreButton());
    ASSERT_EQ(delegate.more.size(), 1u);
    EXPECT_EQ(delegate.more[0].first, 1);
    EXPECT_EQ(delegate.more[0].second, bar->moreButton());
    // The tapped widget is still a child of the bar when the delegate receives it.
    EXPECT_EQ(delegate.more[0].second->parentWidget(), bar.get());
}

TEST_F(ActionsBarViewTest, ThirtyActions_OverflowAfterWhatFits_AndEveryTapIsItsOwnIndex)
{
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("Action %1").arg(i);
    bar->setDelegate(&delegate);
    bar->setDrawStringArray(thirty);
    ASSERT_TRUE(bar->moreButtonIndex());
    const qint64 start = *bar->moreButtonIndex();
    EXPECT_GT(start, 0);
    EXPECT_LT(start, 30);
    // The start index equals the number of titles that fit; the overflow button is the one more.
    // With 3 titles fitting there are 4 buttons, and a tap on the last reports start index 3.
    EXPECT_EQ(bar->buttons().size(), start + 1);
    // Taps the overflow button as well, so the delegate should hear one selection per fitting
    // title and a single overflow call.
    for (ActionsBarButton *button : bar->buttons())
        bar->actionSelected(button);
    ASSERT_EQ(delegate.selected.size(), size_t(start));
    for (qint64 i = 0; i < start; ++i)
        EXPECT_EQ(delegate.selected[size_t(i)], i);
    ASSERT_EQ(delegate.more.size(), 1u);
    EXPECT_EQ(delegate.more[0].first, start);
}

TEST_F(ActionsBarViewTest, OnlyTheLastOverflows_StartIndexIsTheLast)
{
    const double a = widthOf(QStringLiteral("Ack"));
    const double b = widthOf(QStringLiteral("Complete"));
    kit::view::setFrame(bar.get(), QRect(0, 0, int(std::ceil(a + 45)) + 1, 70));
    // Checks the set-up itself, since the widths depend on the font. With a = 50 the bar is 96
    // wide and the limit 51, so the second title, ending at 50 + b, has to overflow.
    ASSERT_LT(std::ceil(a + 45) + 1 - 45, a + b);
    bar->setDrawStringArray(QStringList{QStringLiteral("Ack"), QStringLiteral("Complete")});
    EXPECT_EQ(bar->moreButtonIndex(), qint64(1));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Ack"), ActionsBarView::moreTitle}));
}

TEST_F(ActionsBarViewTest, EmptyAbsentOrNonTextTitles_AreIgnored)
{
    bar->setDrawStringArray(QStringList{QStringLiteral("One")});
    bar->setDrawStringArray(QStringList());
    bar->setDrawStringArray(std::optional<QVariantList>());
    bar->setDrawStringArray(std::optional<QVariantList>(QVariantList()));
    // One entry that is not text rejects the whole list: "Two" is not taken over either, and the
    // earlier title stays.
    bar->setDrawStringArray(std::optional<QVariantList>(QVariantList{QStringLiteral("Two"), 3}));
    EXPECT_EQ(bar->drawStringArray(), QStringList{QStringLiteral("One")});
    EXPECT_EQ(titles(), QStringList{QStringLiteral("One")});
    bar->setDrawStringArray(std::optional<QVariantList>(QVariantList{QStringLiteral("Two"), QStringLiteral("Three")}));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Two"), QStringLiteral("Three")}));
}

TEST_F(ActionsBarViewTest, MarkupInATitle_IsShownAsItsText)
{
    bar->setDrawStringArray(QStringList{QStringLiteral("<b>Bold</b>")});
    EXPECT_EQ(titles(), QStringList{QStringLiteral("<b>Bold</b>")});
    // The width is that of the raw characters, tags included, rounded up. A title read as rich
    // text would measure shorter.
    EXPECT_NEAR(bar->buttons().first()->fittedWidth(),
                std::ceil(QFontMetricsF(bar->buttons().first()->font()).horizontalAdvance(QStringLiteral("<b>Bold</b>"))), 1e-9);
}

TEST_F(ActionsBarViewTest, NoDelegateOrNoConfigurator_PlainTitles_BlackHairline_WhiteBackground)
{
    bar->setDrawStringArray(QStringList{QStringLiteral("One")});
    EXPECT_FALSE(bar->buttons().first()->titleColor());
    EXPECT_FALSE(bar->buttons().first()->titleFont());
    EXPECT_EQ(bar->hairlineColor(), QColor(Qt::black));
    // From here on a delegate exists but declines to give a configurator. The bar must then fall
    // back to its own look without asking, which the zero requests below show, while taps still
    // reach the delegate.
    delegate.answersConfigurator = false;
    bar->setDelegate(&delegate);
    EXPECT_EQ(kit::view::backgroundColor(bar.get()), QColor(Qt::white));
    EXPECT_EQ(delegate.configuratorRequests, 0);
    bar->actionSelected(bar->buttons().first());
    EXPECT_EQ(delegate.selected, std::vector<qint64>{0});
}

TEST_F(ActionsBarViewTest, Attributes_FontAndColourOnTitles_ColourAloneOnTheOverflow)
{
    QFont font(QApplication::font());
    kit::setFontSize(font, 21);
    font.setBold(true);
    delegate.attributes = QVariantMap{{ActionBarConfigurator::FontAttributeName, QVariant::fromValue(font)},
                                      {ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(QColor(255, 71, 71))}};
    delegate.background = QColor(10, 20, 30);
    bar->setDelegate(&delegate);
    EXPECT_EQ(kit::view::backgroundColor(bar.get()), QColor(10, 20, 30));
    QStringList many;
    // Twelve titles are too many for 300 points, so this layout has both ordinary buttons and an
    // overflow button to compare.
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Request parts");
    bar->setDrawStringArray(many);
    ActionsBarButton *first = bar->buttons().first();
    ASSERT_TRUE(first->titleFont());
    EXPECT_EQ(*first->titleFont(), font);
    EXPECT_EQ(first->titleColor(), QColor(255, 71, 71));
    ASSERT_TRUE(bar->moreButton());
    // The overflow title takes the colour but keeps the bar's own font.
    EXPECT_FALSE(bar->moreButton()->titleFont());
    EXPECT_EQ(bar->moreButton()->titleColor(), QColor(255, 71, 71));
    // Once per title laid out, once for the overflow title, once for the hairline.
    const int perLayout = int(*bar->moreButtonIndex()) + 1 + 1 + 1;
    const int before = delegate.configuratorRequests;
    // Setting the same titles again still runs one full layout, so the difference in requests is
    // the cost of exactly one.
    bar->setDrawStringArray(many);
    EXPECT_EQ(delegate.configuratorRequests - before, perLayout);
}

TEST_F(ActionsBarViewTest, EachLayout_RebuildsFromAFreshConfigurator_BackgroundOnlyOnDelegateAssignment)
{
    delegate.background = QColor(1, 2, 3);
    delegate.separator = QColor(4, 5, 6);
    bar->setDelegate(&delegate);
    bar->setDrawStringArray(QStringList{QStringLiteral("One")});
    EXPECT_EQ(bar->hairlineColor(), QColor(4, 5, 6));
    // Used only before the next layout; afterwards the buttons are asked for anew.
    ActionsBarButton *before = bar->buttons().first();
    EXPECT_FALSE(before->titleColor());
    // Both fields change after the delegate was assigned. The wider frame then causes a layout,
    // which picks up the title colour, while the background keeps the value read at the
    // assignment.
    delegate.attributes = QVariantMap{{ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(QColor(0, 128, 0))}};
    delegate.background = QColor(9, 9, 9);
    kit::view::setFrame(bar.get(), QRect(0, 0, 320, 70));
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->buttons().size(), 1);
    EXPECT_EQ(bar->buttons().first()->titleColor(), QColor(0, 128, 0));
    EXPECT_EQ(kit::view::backgroundColor(bar.get()), QColor(1, 2, 3));
}

TEST_F(ActionsBarViewTest, Hairline_IsOneDevicePixel_AtEachScale)
{
    for (const double scale : {2.0, 3.0}) {
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.scale = scale;
        kit::Screen::main().setProfile(profile);
        // The titles are set again after each change of the screen, as the thickness is worked out
        // in a layout: 1 / 2 = 0.5 points at scale 2, a third of a point at scale 3.
        bar->setDrawStringArray(QStringList{QStringLiteral("One")});
        EXPECT_DOUBLE_EQ(bar->hairlineThickness(), 1.0 / scale);
        EXPECT_EQ(kit::view::frame(bar->hairline()).width(), 300);
        EXPECT_EQ(kit::view::autoresizingMask(bar->hairline()), int(kit::view::FlexibleWidth));
    }
}

TEST_F(ActionsBarViewTest, DelegateThatAnswersNeither_HearsNothing)
{
    delegate.answersSelect = false;
    delegate.answersMore = false;
    bar->setDelegate(&delegate);
    // With no width the single title overflows, which provides an overflow button to tap although
    // there is only one title.
    kit::view::setFrame(bar.get(), QRect(0, 0, 0, 70));
    bar->setDrawStringArray(QStringList{QStringLiteral("One")});
    bar->actionSelected(bar->moreButton());
    // A tap without a button must be ignored without a crash.
    bar->actionSelected(nullptr);
    EXPECT_TRUE(delegate.selected.empty());
    EXPECT_TRUE(delegate.more.empty());
}

TEST_F(ActionsBarViewTest, Layout_RemovesEverySubview_AlsoOnesTheBarDidNotMake)
{
    auto *stranger = new QWidget(bar.get());
    // A QPointer turns null when its widget is destroyed, so it can be asked after the deletion,
    // when the plain pointer may no longer be used.
    QPointer<QWidget> watch = stranger;
    bar->setDrawStringArray(QStringList{QStringLiteral("One")});
    EXPECT_EQ(stranger->parentWidget(), nullptr);
    // The layout detaches the widget at once but destroys it later, through a deferred delete
    // event. Sending these events here makes the destruction happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// A bar set again and again, as a list's row is for each row it shows, shows and answers what a
// bar made for its last titles shows and answers: the same buttons at the same places with the
// same titles, looks and names, the line over them, the same pixels, and a click on a button
// tells its own index; a press on a button of the titles before is not carried over.
TEST_F(ActionsBarViewTest, SetAgain_ShowsAndAnswersAsABarMadeForItsLastTitles)
{
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Request parts %1").arg(i);
    const QVariantMap red{{ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(QColor(255, 71, 71))}};
    struct Step
    {
        QStringList titles;
        std::optional<QVariantMap> attributes;
        int width;
    };
    // Neighbouring steps differ in what a reused bar could wrongly keep: with and without
    // overflow, with and without a colour, many buttons and few, and three widths.
    const std::vector<Step> steps = {
        {{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, std::nullopt, 300},
        {many, red, 300},
        {{QStringLiteral("Only")}, std::nullopt, 300},
        {many, std::nullopt, 500},
        {{QStringLiteral("Approve"), QStringLiteral("Reject")}, red, 260},
    };
    delegate.separator = QColor(4, 5, 6);
    bar->setDelegate(&delegate);
    // Draws the bar into an image of its size. The transparent fill gives both pictures the same
    // starting pixels, as a new QImage is uninitialised.
    auto shot = [](ActionsBarView &view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image);
        return image;
    };
    for (size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE(n);
        const Step &step = steps[n];
        // Leaves a button pressed before the titles change; after the layout no button may still
        // be down. The first step has no buttons yet.
        if (!bar->buttons().isEmpty())
            bar->buttons().first()->setDown(true);
        // Attributes and width are set before the titles, so that the layout they trigger already
        // sees this step's values.
        delegate.attributes = step.attributes;
        kit::view::setFrame(bar.get(), QRect(0, 0, step.width, 70));
        bar->setDrawStringArray(step.titles);

        // The comparison bar has its own delegate with the same look, so its requests and taps do
        // not mix with those being recorded. Declared before the bar, it also outlives it.
        RecordingBarDelegate freshDelegate;
        freshDelegate.separator = delegate.separator;
        freshDelegate.attributes = step.attributes;
        ActionsBarView fresh;
        fresh.show();
        kit::view::setFrame(&fresh, QRect(0, 0, step.width, 70));
        fresh.setDelegate(&freshDelegate);
        fresh.setDrawStringArray(step.titles);

        EXPECT_EQ(bar->moreButtonIndex(), fresh.moreButtonIndex());
        const QList<ActionsBarButton *> shown = bar->buttons();
        const QList<ActionsBarButton *> made = fresh.buttons();
        ASSERT_EQ(shown.size(), made.size());
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i]->text(), made[i]->text());
            EXPECT_EQ(shown[i]->tag(), made[i]->tag());
            EXPECT_EQ(shown[i]->geometry(), made[i]->geometry());
            // The exact frame keeps fractions that the whole-number geometry rounds away, so both
            // are compared.
            EXPECT_EQ(shown[i]->exactFrame(), made[i]->exactFrame());
            EXPECT_EQ(shown[i]->titleFont(), made[i]->titleFont());
            EXPECT_EQ(shown[i]->titleColor(), made[i]->titleColor());
            EXPECT_EQ(kit::view::accessibilityIdentifier(shown[i]), kit::view::accessibilityIdentifier(made[i]));
            EXPECT_TRUE(shown[i]->isVisible());
            EXPECT_FALSE(shown[i]->isDown());
        }
        // The one other subview is the line, on top of the buttons.
        EXPECT_EQ(bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), shown.size() + 1);
        // Qt paints siblings in the order of the child list, so being last puts the line above the
        // buttons.
        EXPECT_EQ(bar->children().constLast(), bar->hairline());
        EXPECT_EQ(bar->hairlineColor(), QColor(4, 5, 6));
        EXPECT_EQ(kit::view::frame(bar->hairline()), kit::view::frame(fresh.hairline()));
        EXPECT_EQ(shot(*bar), shot(fresh));

        // Drops what earlier steps recorded, so that only this step's clicks are counted.
        delegate.selected.clear();
        delegate.more.clear();
        for (ActionsBarButton *button : shown)
            button->click();
        // Without overflow every button shown is an ordinary one. With it, the start index is
        // their number: at index 2 there are three buttons, giving two selections and one overflow
        // call.
        const qint64 tapped = bar->moreButtonIndex().value_or(shown.size());
        ASSERT_EQ(delegate.selected.size(), size_t(tapped));
        for (qint64 i = 0; i < tapped; ++i)
            EXPECT_EQ(delegate.selected[size_t(i)], i);
        EXPECT_EQ(delegate.more.size(), bar->moreButtonIndex() ? 1u : 0u);
    }
}

TEST(PressButtonTest, Press_ShadesBlackAtFivePercent_Release_ReturnsToItsBackground)
{
    // This test has no fixture, so it saves the shared clock's mode and restores it at its end by
    // itself.
    const kit::AnimationClock::Mode mode = kit::AnimationClock::shared().mode();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    PressButton button;
    EXPECT_FALSE(button.lastBackgroundColor().isValid());
    kit::view::setBackgroundColor(&button, QColor(200, 210, 220));
    button.pressed();
    // The press stores the colour it covers, which is where the release gets it back from.
    EXPECT_EQ(button.lastBackgroundColor(), QColor(200, 210, 220));
    EXPECT_EQ(kit::view::backgroundColor(&button), QColor::fromRgbF(0, 0, 0, 0.05f));
    button.released();
    EXPECT_EQ(kit::view::backgroundColor(&button), QColor(200, 210, 220));
    kit::AnimationClock::shared().setMode(mode);
}

// A button draws its title as drawText draws it: whole where it fits, cut with an ellipsis where
// it does not, the same on every paint.
TEST(ActionsBarButtonDrawing, TheTitleIsDrawnWholeOrCut_AsDrawTextDrawsIt)
{
    // A title that fits, a long one that must be cut, and a short one in a button too narrow even
    // for it.
    const struct
    {
        const char *title;
        int width;
    } cases[] = {{"Approve", 120}, {"Approve the whole request at once", 90}, {"Approve", 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QWidget ground;
        ground.resize(c.width, 44);
        ActionsBarButton button(&ground);
        button.setPlainTitle(QString::fromUtf8(c.title));
        button.setGeometry(0, 0, c.width, 44);
        kit::view::setBackgroundColor(&button, Qt::white);
        QImage expected(button.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // The block ends the painter before the image is compared; an image should not be read
            // while a painter is still active on it.
            QPainter painter(&expected);
            // The button's own title font counts if it has one, otherwise the widget's font, as
            // the measuring and the drawing must use the same.
            const QFont font = button.titleFont().value_or(button.font());
            painter.setFont(font);
            painter.setPen(button.palette().color(QPalette::ButtonText));
            painter.drawText(button.rect(), Qt::AlignCenter | Qt::TextSingleLine,
                             QFontMetricsF(font).elidedText(button.text(), Qt::ElideRight, button.width()));
        }
        // Painting three times catches a button that keeps something from its first paint and
        // draws it differently later.
        for (int round = 0; round < 3; ++round) {
            QImage drawn(button.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            // Empty render flags leave out the window background and child widgets, so the image
            // holds what the button itself paints on the white fill.
            button.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
            EXPECT_TRUE(drawn == expected) << "round " << round;
        }
    }
}

} // namespace

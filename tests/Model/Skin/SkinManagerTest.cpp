/*
 * Follows the skin from its sources to the widgets. SkinManager hands out the shared colours,
 * fonts and sizes, barAppearance() combines colours and fonts into one SkinBarAppearance without
 * applying it, and updateUIAppearance() applies the shared skin to the kit's bars. The tests of
 * barAppearance() use fixture bundles, whereas those of updateUIAppearance() use the shared skin.
 * What is applied stays in the kit for the whole process, so the tests that create bars reset it
 * at their end.
 */
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinImages.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/ZLMDMManager.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/Toolbar.h"
#include "tests/Model/Skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>

using skintest::TestBundle;

// Addresses are compared, not values: a second SkinColors or SkinFonts with equal contents would
// still be wrong, because a change made through one object would not be seen through the other.
TEST(SkinManager, HandsOutTheSharedSubObjects)
{
    SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(&skin, &SkinManager::defaultManager());
    EXPECT_EQ(&skin.colors(), &SkinColors::defaultHandler());
    EXPECT_EQ(&skin.fonts(), &SkinFonts::defaultHandler());
    EXPECT_EQ(&skin.dimensions(), &SkinDimensions::defaultHandler());
    EXPECT_EQ(&skin.images(), &SkinImages::defaultHandler());
    EXPECT_EQ(&skin.urls(), &SkinUrls::defaultHandler());
    EXPECT_EQ(skin.images().galleryPlaceHolderImageName(), QStringLiteral("picker_camera"));
}

TEST(SkinDimensions, FixedLengths)
{
    const SkinDimensions &d = SkinDimensions::defaultHandler();
    // Each pair holds the actual length and then the expected one. Exact comparison of
    // floating-point values is fine here, as these whole numbers are represented exactly.
    const std::pair<qreal, qreal> cases[] = {
        {d.standardRowHeight(), 45.0},   {d.generalRowHeight(), 70.0},      {d.standardHeaderHeight(), 35.0},
        {d.parameterImageRowHeight(), 118.0}, {d.applicationsRowHeight(), 41.0}, {d.listHeaderHeight(), 27.0},
        {d.listCornerRadius(), 2.0},     {d.listPickerRowHeight(), 50.0},   {d.dashboardHeaderHeight(), 45.0},
        {d.gridPadding(), 6.0},          {d.gridRowViewHeight(), 56.0},     {d.gridHeaderViewHeight(), 56.0},
        {d.coverflowRowHeight(), 67.0},  {d.mapRowHeight(), 83.0},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

// With the separator hidden, the bar gets a background image filled with its own colour. The test
// also records which skin colour goes to which bar, so a change of that mapping in barAppearance()
// has to be repeated here.
TEST(SkinManager, SeparatorHidden_NavigationBarsGetABackgroundInTheirColour)
{
    // SkinColors is also given the shared manager, so a configuration left by an earlier test must
    // be gone before the fixture's colours are read.
    skintest::clearManagedState();
    const TestBundle package = TestBundle(QStringLiteral("Chosen"))
                                   .withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen"))
                                   .withDefaultFixture();
    AppearancePlistHandler appearanceList(package.bundle());
    SkinColors colors(appearanceList, ZLMDMManager::defaultManager());
    SkinFonts fonts(appearanceList);
    // Makes sure that the fixture really selects the branch under test; otherwise the missing
    // image further down would be blamed on barAppearance().
    ASSERT_FALSE(colors.showsNavSeparator());

    const SkinBarAppearance appearance = SkinManager::barAppearance(colors, fonts);

    ASSERT_FALSE(appearance.navigationBarBackgroundImage.isNull());
    // Comparing rgba() values leaves out how each QColor is stored internally, which operator==
    // would take into account.
    EXPECT_EQ(appearance.navigationBarBackgroundImage.pixelColor(0, 0).rgba(), QColor(0, 0, 255).rgba());
    EXPECT_TRUE(appearance.navigationBarShadowImage.isNull());
    EXPECT_FALSE(appearance.navigationBarTranslucent);
    EXPECT_EQ(appearance.navigationBarBarTintColor, colors.navigationBarBackgroundColor());
    EXPECT_EQ(appearance.navigationBarTintColor, colors.navigationBarButtonColor());
    EXPECT_EQ(appearance.barButtonTitleTextAttributes.foregroundColor, colors.navigationBarButtonColor());
    EXPECT_EQ(appearance.tabBarTintColor, colors.cellSelectedColor());
    EXPECT_EQ(appearance.toolBarTintColor, colors.cellSelectedColor());
    EXPECT_EQ(appearance.toolBarBarTintColor, colors.containerBackgroundColor());
    EXPECT_EQ(appearance.searchBarButtonTintColor, colors.cellSelectedColor());
    // The search bar in the top bar departs from the others: its button takes the top bar's text
    // colour, while the ordinary one takes cellSelectedColor().
    EXPECT_EQ(appearance.topBarSearchBarButtonTintColor, colors.topBarTextColor());
    ASSERT_TRUE(appearance.topBarSearchFieldTextAttributes.font.has_value());
    EXPECT_EQ(kit::fontSize(*appearance.topBarSearchFieldTextAttributes.font), 15);
}

// The opposite branch: a null image means that the bar keeps its ordinary background, and with it
// the separator.
TEST(SkinManager, SeparatorShown_NoBackgroundImageIsSet)
{
    const TestBundle package = TestBundle().withDefaultFixture();
    AppearancePlistHandler appearanceList(package.bundle());
    SkinColors colors(appearanceList, ZLMDMManager::defaultManager());
    SkinFonts fonts(appearanceList);
    ASSERT_TRUE(colors.showsNavSeparator());

    EXPECT_TRUE(SkinManager::barAppearance(colors, fonts).navigationBarBackgroundImage.isNull());
}

// appearance() returns the values that updateUIAppearance() last applied, so the update has to
// come first. The checks then compare them with the shared skin and with what the kit received.
TEST(SkinManager, UpdateUIAppearance_AppliesTheSharedSkin)
{
    SkinManager::updateUIAppearance();
    SkinColors &colors = SkinManager::defaultManager().colors();

    const SkinBarAppearance appearance = SkinManager::appearance();
    EXPECT_EQ(appearance.navigationBarBarTintColor, colors.navigationBarBackgroundColor());
    EXPECT_EQ(appearance.navigationBarTitleTextAttributes.foregroundColor, colors.navigationBarTitleColor());
    EXPECT_TRUE(appearance.navigationBarTitleTextAttributes.font.has_value());

    EXPECT_FALSE(appearance.backIndicatorImage.isNull()) << "the package's back_nav";
    // Looks at the kit's own copy, since a correct value in SkinManager would not help if it were
    // never passed on.
    EXPECT_EQ(kit::NavigationBar::appearance().backIndicatorImage, appearance.backIndicatorImage)
        << "the kit's back buttons draw it";

    const SkinTextAttributes button = SkinManager::textBarButtonAppearance();
    EXPECT_EQ(button.foregroundColor, colors.navigationBarButtonColor());
    // Both sides are optionals, so this also holds if neither has a font; the foreground colour is
    // checked separately.
    EXPECT_EQ(button.font, SkinManager::defaultManager().fonts().navigationBarButton());
}

TEST(SkinManager, UpdateUIAppearance_ColoursEveryNavigationBar)
{
    // One made before the skin is applied and one made after: both take the skin's look.
    kit::NavigationBar before;
    SkinManager::updateUIAppearance();
    kit::NavigationBar after;
    SkinColors &colors = SkinManager::defaultManager().colors();
    // `before` already existed when the skin was applied, so it shows that the update reaches
    // living bars and not only the defaults for new ones.
    for (const kit::NavigationBar *bar : {&before, &after}) {
        EXPECT_EQ(bar->barTintColor(), colors.navigationBarBackgroundColor());
        EXPECT_EQ(bar->tintColor(), colors.navigationBarButtonColor());
        EXPECT_EQ(bar->titleColor(), colors.navigationBarTitleColor());
        EXPECT_FALSE(bar->isTranslucent());
        EXPECT_EQ(bar->showsSeparator(), colors.showsNavSeparator());
    }
    // The getters above only report stored values; rendering the bar shows that the colour is
    // really painted. The sample is taken near the top edge, and rgb() leaves alpha out of the
    // comparison.
    const QImage grab = after.grab().toImage();
    EXPECT_EQ(grab.pixelColor(grab.width() / 2, 2).rgb(), colors.navigationBarBackgroundColor().rgb());
    // An empty appearance takes the skin off again, so that bars created by later tests start with
    // the kit's own look.
    kit::NavigationBar::setAppearance({});
}

namespace {

// Reads the Active group only. A disabled button draws from the Disabled group, which the toolbar
// test therefore queries directly.
QColor buttonTitleColour(const QAbstractButton *button)
{
    return button->palette().color(QPalette::Active, QPalette::ButtonText);
}

} // namespace

TEST(SkinManager, UpdateUIAppearance_TintsTheTabBarsToolbarsAndSearchBarsMadeAfterIt)
{
    SkinManager::updateUIAppearance();
    SkinColors &colors = SkinManager::defaultManager().colors();
    // If the skin's colour were equal to the kit's default tint, the checks below would pass even
    // when nothing had been applied.
    ASSERT_NE(colors.cellSelectedColor().rgb(), QColor(0, 122, 255).rgb()) << "the fixture's colour must differ from the kit's";

    kit::TabBar tabs;
    EXPECT_EQ(tabs.tintColor(), colors.cellSelectedColor());

    kit::SearchBar search;
    EXPECT_EQ(buttonTitleColour(search.cancelButton()), colors.cellSelectedColor());

    // A plain QWidget stands in for the toolbar and owns both buttons, so they are deleted
    // together with it.
    QWidget toolbar;
    auto *enabled = new QPushButton(QStringLiteral("Share"), &toolbar);
    auto *disabled = new QPushButton(QStringLiteral("Back"), &toolbar);
    disabled->setEnabled(false);
    // Must be read before applyAppearance(), as it is the value that the call has to leave
    // untouched.
    const QColor greyed = disabled->palette().color(QPalette::Disabled, QPalette::ButtonText);
    kit::toolbar::applyAppearance(&toolbar);
    EXPECT_EQ(toolbar.palette().color(QPalette::Window), colors.containerBackgroundColor());
    // A child QWidget does not paint its Window colour unless this flag is set, so the palette
    // entry alone would have no visible effect.
    EXPECT_TRUE(toolbar.autoFillBackground());
    EXPECT_EQ(buttonTitleColour(enabled), colors.cellSelectedColor());
    EXPECT_EQ(disabled->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed)
        << "a disabled button keeps its greyed title";

    // A bar given its own tint keeps it.
    kit::TabBar own;
    // Set after construction, when the bar already carries the skin's tint, so the explicit colour
    // has to win over the applied one.
    own.setTintColor(Qt::red);
    EXPECT_EQ(own.tintColor(), QColor(Qt::red));

    // Four separate appearances were set by the one update, so each has to be reset on its own.
    kit::TabBar::setAppearance({});
    kit::SearchBar::setAppearance({});
    kit::toolbar::setAppearance({});
    kit::NavigationBar::setAppearance({});
}

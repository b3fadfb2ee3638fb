/*
 * Drives a navigation bar inside a simulated device and checks where its items and title land,
 * which colours it takes, and what it paints. A fixture puts a navigation controller with one
 * screen on the harness and can push a second screen; flushing the harness lets pending layout
 * settle before geometry is read. Colour tests go through one static appearance that bars share,
 * set before or after the bars exist. Checks work at two levels: widget state such as geometry and
 * palettes, and pixels grabbed from the bar. Expected positions are computed from the bar's own
 * constants, so a changed margin moves the expectation with it.
 */
#include "Recorder.h"
#include "tests/support/TestEnvironment.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

namespace {

// A glyph button as screens make them: a fixed square with a symbol font too tall for it.
QPushButton *tallGlyphButton(const QString &name)
{
    // The button is returned without a parent; the tests hand it straight to a bar item as its
    // custom view.
    auto *button = new QPushButton(QStringLiteral("\u2261"));
    button->setObjectName(name);
    button->setFlat(true);
    // The fixed size must win over the size the font asks for. The layout test relies on this when
    // it expects each glyph item to be exactly 35 by 35.
    button->setFixedSize(35, 35);
    QFont font = button->font();
    kit::setFontSize(font, 35);
    button->setFont(font);
    return button;
}

// Members are initialised in declaration order and feed each other: the log goes into both
// controllers, and the first controller goes into the navigation controller. Moving a member above
// one it reads would use it before it is constructed.
struct BarFixture
{
    // The body runs once the members below are built, so the navigation controller already holds
    // its first screen when it becomes the harness root.
    explicit BarFixture(const DeviceProfile &profile) : harness(profile)
    {
        harness.setRootViewController(navigation);
        harness.flush();
    }
    // A second screen with a back button, a title and a glyph on the right behind `space`.
    void pushDetail(const QString &title, int space)
    {
        detail->setTitle(title);
        menu = BarButtonItem::withCustomView(tallGlyphButton(QStringLiteral("menu")));
        // Right items are listed from the outer edge inwards, so the space sits between the bar's
        // edge and the menu, and its width shifts the menu.
        detail->navigationItem().setRightBarButtonItems({BarButtonItem::fixedSpace(space), menu});
        // Pushed without animation, so a single flush is enough to read final positions.
        navigation->pushViewController(detail, false);
        harness.flush();
    }
    NavigationBar *bar() { return navigation->navigationBar(); }

    test::Harness harness;
    // Both recording controllers write to this one list.
    std::shared_ptr<QStringList> log = newLog();
    Ref<RecordingController> first = recording(QStringLiteral("Customers"), log);
    Ref<RecordingController> detail = recording(QStringLiteral("detail"), log);
    Ref<NavigationController> navigation = std::make_shared<NavigationController>(first);
    // Null until pushDetail creates it, so tests may read its view only after that call.
    Ref<BarButtonItem> menu;
};

// One row of the title test: which device and title to use, how wide the space before the menu is,
// and what should become of the title.
struct TitleCase
{
    const char *name;
    DeviceProfile profile;
    const char *title;
    // Width of the fixed space outside the menu. A negative value pulls the menu towards the edge
    // and leaves the title more room.
    int space;
    // True demands a centred title. False demands nothing about centring, only that the title
    // keeps clear of its neighbours.
    bool centred;
    // Checked both ways: true requires a label narrower than its text wants, false requires one at
    // least as wide.
    bool elided;
};

// Test lines name a case by its name.
void PrintTo(const TitleCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Gives the parameterised test its own suite name, which the instantiation below refers to.
class NavigationBarTitle : public ::testing::TestWithParam<TitleCase>
{
};

} // namespace

// Runs once for each TitleCase. The gaps to both neighbours are checked in every case, since the
// title has to give up its centre, and then its width, before it may touch an item.
TEST_P(NavigationBarTitle, NeverOverlapsTheItems_CentredWhenItFits)
{
    const TitleCase &c = GetParam();
    BarFixture f(c.profile);
    f.pushDetail(QString::fromUtf8(c.title), c.space);
    NavigationBar *bar = f.bar();
    // Stops here if a widget is missing, because the lines below dereference both pointers.
    ASSERT_NE(bar->backButton(), nullptr);
    ASSERT_NE(bar->titleLabel(), nullptr);
    const QRect title = bar->titleLabel()->geometry();
    const QRect back = bar->backButton()->geometry();
    const QRect menu = f.menu->view()->geometry();
    EXPECT_FALSE(title.intersects(back)) << title.x() << " " << back.right();
    EXPECT_FALSE(title.intersects(menu)) << title.right() << " " << menu.x();
    // QRect::right() is the last column inside the rectangle, not the one after it, so these two
    // limits are one pixel looser than a strict gap of Spacing.
    EXPECT_GE(title.x(), back.right() + NavigationBar::Spacing);
    EXPECT_LE(title.right(), menu.x() - NavigationBar::Spacing);
    if (c.centred) {
        // The tolerance of one pixel absorbs integer rounding: a title 100 wide at x 0 has its
        // centre at 49, while half of a 100 wide bar is 50.
        EXPECT_LE(std::abs(title.center().x() - bar->width() / 2), 1);
    }
    // The text stays whole; only the drawing elides.
    EXPECT_EQ(bar->titleLabel()->text(), QString::fromUtf8(c.title));
    // The size hint is the width the whole text asks for. A label laid out narrower than that has
    // to elide when it draws.
    EXPECT_EQ(title.width() < bar->titleLabel()->sizeHint().width(), c.elided);
    ASSERT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("title-%1").arg(QLatin1String(c.name))));
}

// The short title fits centred on the tablet. On the phone it still fits whole but may sit off
// centre, and the long titles must elide. The names become part of the test names, where
// GoogleTest accepts only letters, digits and underscores, hence phone_long rather than a dash.
INSTANTIATE_TEST_SUITE_P(
    Bars, NavigationBarTitle,
    ::testing::Values(TitleCase{"tablet", DeviceProfile::tablet(), "Tailspin Toys", -11, true, false},
                      TitleCase{"phone", DeviceProfile::phone(), "Tailspin Toys", -11, false, false},
                      TitleCase{"phone_long", DeviceProfile::phone(), "Tailspin Toys and Model Trains of Atlanta", 0, false, true},
                      TitleCase{"tablet_long", DeviceProfile::tablet(),
                                "Tailspin Toys and Model Trains of Atlanta, Georgia, with a Branch in Savannah and Another One", 0,
                                false, true}),
    [](const ::testing::TestParamInfo<TitleCase> &info) { return std::string(info.param.name); });

// Tries each space on both devices, with one item on the left and two on the right, so that the
// same width acts both as an outer space and as a space between items.
TEST(NavigationBar, NegativeSpacesBringTheOutermostItemsNearerTheEdge_NeverPastIt)
{
    const std::pair<DeviceProfile, const char *> profiles[] = {{DeviceProfile::phone(), "phone"}, {DeviceProfile::tablet(), "tablet"}};
    for (const auto &[profile, name] : profiles) {
        for (int space : {-11, -40, 0, 12}) {
            // Adds the device and the space to any failure inside the loop, which would otherwise
            // not tell which of the eight combinations broke.
            SCOPED_TRACE(std::string(name) + " space " + std::to_string(space));
            BarFixture f(profile);
            auto left = BarButtonItem::withCustomView(tallGlyphButton(QStringLiteral("left")));
            auto slicer = BarButtonItem::withCustomView(tallGlyphButton(QStringLiteral("slicer")));
            f.detail->navigationItem().setLeftBarButtonItems({BarButtonItem::fixedSpace(space), left});
            // Without a back button the left item is the outermost one, so its position depends on
            // the margin and the space alone.
            f.detail->navigationItem().setHidesBackButton(true);
            f.pushDetail(QStringLiteral("Monthly"), space);
            // Set after pushDetail for two reasons: the menu item does not exist before it, and
            // pushDetail sets right items of its own, which this list replaces.
            f.detail->navigationItem().setRightBarButtonItems(
                {BarButtonItem::fixedSpace(space), f.menu, BarButtonItem::fixedSpace(space), slicer});
            f.harness.flush();
            const QRect inside = f.bar()->rect();
            const QRect menu = f.menu->view()->geometry();
            const QRect leftRect = left->view()->geometry();
            const QRect slicerRect = slicer->view()->geometry();
            for (const QRect &item : {menu, leftRect, slicerRect}) {
                // Containment covers both directions, so an item pushed past the edge by a space
                // of -40 fails here even if its size is right.
                EXPECT_TRUE(inside.contains(item)) << item.x() << "," << item.y() << " " << item.width() << "x" << item.height();
                // Centred on the bar's height with the size it really has.
                EXPECT_EQ(item.size(), QSize(35, 35));
                // Integer division, so when the spare height is odd the extra pixel goes below the
                // item.
                EXPECT_EQ(item.y(), (NavigationBar::Height - 35) / 2);
            }
            EXPECT_FALSE(menu.intersects(slicerRect));
            // The space before the outermost item moves it from the margin, down to the edge
            // and never past it; the space between the menu and the slicer never overlaps them.
            const int outer = std::max(0, NavigationBar::Margin + space);
            // The final minus one turns a distance into QRect's inclusive right edge. On a bar 375
            // wide with an outer gap of 5, the menu's last column is 369; with a gap of 0 it is
            // 374.
            EXPECT_EQ(menu.right(), f.bar()->width() - outer - 1);
            EXPECT_EQ(leftRect.x(), outer);
            // Between two items the space adds to the usual Spacing and the sum stops at 0. At 0
            // the slicer's last column is the one just left of the menu, so they touch without
            // sharing a pixel.
            EXPECT_EQ(slicerRect.right(), menu.left() - std::max(0, space + NavigationBar::Spacing) - 1);
        }
    }
}

// A titled item's padding brings its text about the margin in, so its frame sits nearer the
// edge than a custom view's; the back button's too.
TEST(NavigationBar, TitledItemsAndTheBackButton_SitNearerTheEdgeThanCustomViews)
{
    BarFixture f(DeviceProfile::phone());
    auto cancel = BarButtonItem::withTitle(QStringLiteral("Cancel"));
    auto done = BarButtonItem::withTitle(QStringLiteral("Done"), BarButtonItem::Style::Done);
    // The first screen is the root and shows no back button, so Cancel is the leftmost thing in
    // the bar.
    f.first->navigationItem().setLeftBarButtonItems({cancel});
    f.first->navigationItem().setRightBarButtonItems({done});
    f.harness.flush();
    ASSERT_TRUE(cancel->view() && done->view());
    EXPECT_EQ(cancel->view()->geometry().x(), NavigationBar::TitledItemInset);
    EXPECT_EQ(done->view()->geometry().right(), f.bar()->width() - NavigationBar::TitledItemInset - 1);

    // Pushing makes the bar show the second screen's items. The space of 0 leaves the menu exactly
    // at the margin, which gives a custom view to compare with the titled items.
    f.pushDetail(QStringLiteral("Monthly"), 0);
    ASSERT_TRUE(f.bar()->backButton() && f.menu->view());
    EXPECT_EQ(f.bar()->backButton()->geometry().x(), NavigationBar::TitledItemInset);
    EXPECT_EQ(f.menu->view()->geometry().right(), f.bar()->width() - NavigationBar::Margin - 1);
}

namespace {

// Base for tests that change the shared appearance.
class NavigationBarAppearanceTest : public ::testing::Test
{
protected:
    // The appearance is static and would outlive the test, so it goes back to the default here.
    // TearDown also runs after a failed ASSERT has left the test body early.
    void TearDown() override { NavigationBar::setAppearance({}); }
};

} // namespace

// Builds one bar before the appearance is set and one after it, then holds both to the same
// expectations. The Done item, made earlier too, shows that item views are recoloured along with
// the bar.
TEST_F(NavigationBarAppearanceTest, ReachesBarsShownBeforeAndAfter_AndTheirItems)
{
    BarFixture before(DeviceProfile::tablet());
    before.pushDetail(QStringLiteral("Tailspin Toys"), 0);
    auto done = BarButtonItem::withTitle(QStringLiteral("Done"));
    // Keeps the back button visible beside the left items; the loop below needs both.
    before.detail->navigationItem().setLeftItemsSupplementBackButton(true);
    before.detail->navigationItem().setLeftBarButtonItems({done});
    before.harness.flush();

    NavigationBarAppearance look;
    look.barTintColor = QColor(0x2b, 0x5a, 0x8c);
    look.tintColor = Qt::white;
    look.buttonTitleColor = QColor(250, 250, 250);
    // One step away from white on purpose of the check: the title, the tint and the button titles
    // each have a different colour, so using one in place of another fails.
    look.titleColor = QColor(255, 255, 254);
    // The pixel check below compares colours exactly, so nothing behind the bar may mix into its
    // tint.
    look.translucent = false;
    NavigationBar::setAppearance(look);
    before.harness.flush();

    BarFixture after(DeviceProfile::tablet());
    after.pushDetail(QStringLiteral("Tailspin Toys"), 0);
    for (BarFixture *f : {&before, &after}) {
        NavigationBar *bar = f->bar();
        EXPECT_EQ(bar->barTintColor(), look.barTintColor);
        EXPECT_EQ(bar->tintColor(), look.tintColor);
        EXPECT_FALSE(bar->isTranslucent());
        ASSERT_NE(bar->titleLabel(), nullptr);
        EXPECT_EQ(bar->titleLabel()->palette().color(QPalette::WindowText), look.titleColor);
        ASSERT_NE(bar->backButton(), nullptr);
        EXPECT_EQ(bar->backButton()->palette().color(QPalette::ButtonText), look.buttonTitleColor);
        // What is drawn: the middle of the bar, away from the title, in the bar tint.
        const QImage grab = bar->grab().toImage();
        // The grab is in device pixels while the point is in widget coordinates. At a ratio of 2,
        // the point (512, 2) is read at (1024, 4).
        EXPECT_EQ(grab.pixelColor(QPoint(bar->width() / 2, 2) * grab.devicePixelRatio()).rgb(), look.barTintColor.rgb());
    }
    ASSERT_NE(done->view(), nullptr);
    EXPECT_EQ(done->view()->palette().color(QPalette::ButtonText), look.buttonTitleColor);
    ASSERT_TRUE(tests::saveGrab(after.harness.grab(), QStringLiteral("appearance-tablet")));
}

// Dimming is expected as transparency: the disabled colour keeps the red, green and blue of the
// button title colour and lowers only its alpha.
TEST_F(NavigationBarAppearanceTest, ADisabledTitleItem_ReadsDimmed_InItsOwnColour)
{
    NavigationBarAppearance look;
    look.buttonTitleColor = QColor(0, 122, 255);
    NavigationBar::setAppearance(look);
    BarFixture bar(DeviceProfile::tablet());
    bar.pushDetail(QStringLiteral("Site visits"), 0);
    auto submit = BarButtonItem::withTitle(QStringLiteral("Submit"));
    // Replaces the space and the menu that pushDetail put on the right.
    bar.detail->navigationItem().setRightBarButtonItems({submit});
    bar.harness.flush();
    // Goes through disabled, enabled and disabled again, so that both the initial state and each
    // change are seen to reach the view.
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        submit->setEnabled(enabled);
        bar.harness.flush();
        ASSERT_NE(submit->view(), nullptr);
        EXPECT_EQ(submit->view()->isEnabled(), enabled);
        const QPalette palette = submit->view()->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), look.buttonTitleColor);
        const QColor dimmed = palette.color(QPalette::Disabled, QPalette::ButtonText);
        // QColor::rgb() reports the colour as opaque, so this compares the hue without the alpha.
        // The next line checks the alpha by itself.
        EXPECT_EQ(dimmed.rgb(), look.buttonTitleColor.rgb());
        EXPECT_LT(dimmed.alphaF(), 0.5f);
    }
}

// An item's own disabled colour replaces the dimmed one. The palette is checked first, then the
// painted strokes, since a style could still draw something other than what the palette says.
TEST_F(NavigationBarAppearanceTest, ADisabledTitleItem_WithADisabledColour_DrawsItsTitleInIt)
{
    NavigationBarAppearance look;
    look.buttonTitleColor = QColor(0, 122, 255);
    NavigationBar::setAppearance(look);
    BarFixture bar(DeviceProfile::tablet());
    bar.pushDetail(QStringLiteral("Site visits"), 0);
    const QColor grey(182, 182, 182);
    auto resend = BarButtonItem::withTitle(QStringLiteral("Resend All"));
    resend->setDisabledTitleColor(grey);
    bar.detail->navigationItem().setRightBarButtonItems({resend});
    bar.harness.flush();
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        resend->setEnabled(enabled);
        bar.harness.flush();
        ASSERT_NE(resend->view(), nullptr);
        EXPECT_EQ(resend->view()->isEnabled(), enabled);
        const QPalette palette = resend->view()->palette();
        // The HexArgb name includes the alpha, so a dimmed version of the right colour does not
        // pass. The grey, for example, reads #ffb6b6b6.
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText).name(QColor::HexArgb), look.buttonTitleColor.name(QColor::HexArgb));
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText).name(QColor::HexArgb), grey.name(QColor::HexArgb));
    }
    // What is drawn while disabled: the title's strokes in the grey, not in a dimmed blue.
    resend->setEnabled(false);
    bar.harness.flush();
    const QImage grab = resend->view()->grab().toImage();
    bool greyStroke = false;
    bool blueStroke = false;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QColor pixel = grab.pixelColor(x, y);
            // Needs at least one pixel fully covered by a stroke, because antialiased edges blend
            // with the bar and no longer equal the grey.
            greyStroke = greyStroke || pixel.rgb() == grey.rgb();
            // Grey and neutral backgrounds have equal red and blue, so their difference is 0. The
            // blue title has a difference of 255, and dimmed to an alpha of 0.3 over a neutral
            // ground it still shows about 76, well over 40.
            blueStroke = blueStroke || (pixel.blue() - pixel.red() > 40);
        }
    EXPECT_TRUE(greyStroke);
    EXPECT_FALSE(blueStroke);
}

// Covers two kinds of image in one bar: an item's image keeps its own colours and gets no frame,
// while the back image serves as a shape filled with the button title colour.
TEST_F(NavigationBarAppearanceTest, ImageItemsDrawNoFrame_AndTheBackButtonDrawsTheAppearancesBackImage)
{
    NavigationBarAppearance look;
    look.barTintColor = QColor(250, 250, 250);
    look.buttonTitleColor = QColor(0, 0, 255);
    look.translucent = false;
    look.backIndicatorImage = QImage(12, 20, QImage::Format_ARGB32);
    // Black differs from the blue button title colour, so the check at the end can tell a
    // recoloured image from one drawn as it is.
    look.backIndicatorImage.fill(Qt::black);
    NavigationBar::setAppearance(look);

    BarFixture f(DeviceProfile::phone());
    QImage square(20, 20, QImage::Format_ARGB32);
    square.fill(Qt::red);
    auto item = BarButtonItem::withImage(square);
    // Pushes by hand instead of through pushDetail, because the only right item here is the image.
    f.detail->setTitle(QStringLiteral("Detail"));
    f.detail->navigationItem().setRightBarButtonItems({item});
    f.navigation->pushViewController(f.detail, false);
    f.harness.flush();

    auto *button = qobject_cast<QToolButton *>(item->view());
    ASSERT_NE(button, nullptr);
    // Pressed, where a button's panel would show most.
    button->setDown(true);
    const QImage grab = f.bar()->grab().toImage();
    // Translates the button's bounds into the bar's coordinates, since the grab is of the whole
    // bar.
    const QRect area(button->mapTo(f.bar(), QPoint(0, 0)), button->size());
    int foreign = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = grab.pixelColor(QPoint(x, y) * grab.devicePixelRatio());
            const bool bar = c.rgb() == look.barTintColor.rgb();
            // Accepts near reds as well as pure red, leaving room for scaling. An image recoloured
            // in the blue button colour would fall outside and count as foreign.
            const bool icon = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            // Adds one for a pixel that is neither bar nor image, such as part of a frame or a
            // pressed panel.
            foreign += !bar && !icon;
        }
    EXPECT_EQ(foreign, 0) << "only the bar and the image inside the button's bounds";
    button->setDown(false);

    auto *back = qobject_cast<QToolButton *>(f.bar()->backButton());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->icon().isNull()) << "the appearance's back image";
    // With an image to show, the text is the previous screen's title and nothing else.
    EXPECT_FALSE(back->text().contains(QStringLiteral("\u2039")));
    EXPECT_EQ(back->text(), QStringLiteral("Customers"));
    EXPECT_EQ(f.bar()->backButtonTitle(), QStringLiteral("Customers"));
    const QImage drawn = back->icon().pixmap(back->iconSize()).toImage();
    ASSERT_FALSE(drawn.isNull());
    // The source image is filled edge to edge, so its centre is solid and can be compared exactly.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).rgb(), look.buttonTitleColor.rgb())
        << "drawn as a template in the button colour";
    tests::saveGrab(f.harness.grab(), "bar-image-items-phone");
}

// A light title on a dark bar: hovered, as the pointer stays on it after a tap, and pressed,
// "Submit" stays its text on the bar, not a light box around light text.
TEST_F(NavigationBarAppearanceTest, TitleItemsDrawNoPanel_HoveredOrPressed)
{
    NavigationBarAppearance look;
    look.barTintColor = QColor(0x2b, 0x5a, 0x8c);
    look.buttonTitleColor = Qt::white;
    look.translucent = false;
    NavigationBar::setAppearance(look);
    BarFixture f(DeviceProfile::tablet());
    f.pushDetail(QStringLiteral("Site visits"), 0);
    auto submit = BarButtonItem::withTitle(QStringLiteral("Submit"), BarButtonItem::Style::Done);
    f.detail->navigationItem().setRightBarButtonItems({submit});
    f.harness.flush();
    auto *button = qobject_cast<QToolButton *>(submit->view());
    ASSERT_NE(button, nullptr);
    // The share of the button's bounds that shows the bar: the title's strokes cover far less.
    const auto barShare = [&] {
        // Grabs afresh on each call, so the result reflects the hover and pressed state set just
        // before it.
        const QImage grab = f.bar()->grab().toImage();
        const QRect area(button->mapTo(f.bar(), QPoint(0, 0)), button->size());
        int bar = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                bar += grab.pixelColor(QPoint(x, y) * grab.devicePixelRatio()).rgb() == look.barTintColor.rgb();
        // Converted to double before dividing; integer division would give 0 for any share below
        // one.
        return double(bar) / double(area.width() * area.height());
    };
    // The resting button sets the ground: if its title alone covered too much, the two checks
    // below would mean nothing. A panel filling the button would bring the share close to 0.
    const double plain = barShare();
    EXPECT_GT(plain, 0.6);
    // Qt's styles take the hover state from this attribute, so setting it stands in for a real
    // pointer.
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->update();
    EXPECT_GT(barShare(), 0.6) << "hovered";
    // The hover attribute stays on, so this is the state of a button being clicked with a mouse.
    button->setDown(true);
    EXPECT_GT(barShare(), 0.6) << "pressed";
    EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("bar-title-item-pressed-tablet")));
    button->setDown(false);
    button->setAttribute(Qt::WA_UnderMouse, false);
}

// Needs no harness, because it reads only the bar's answers and no geometry or pixels.
TEST_F(NavigationBarAppearanceTest, OwnValuesWin_AndAnEmptyShadowHidesTheSeparatorOnlyWithABackground)
{
    NavigationBarAppearance look;
    look.barTintColor = Qt::blue;
    look.shadowImage = QImage();
    NavigationBar::setAppearance(look);
    NavigationBar bar;
    // The empty shadow image alone does not hide the separator; the appearance has no background
    // image yet.
    EXPECT_TRUE(bar.showsSeparator());

    look.backgroundImage = QImage(1, 1, QImage::Format_ARGB32);
    look.backgroundImage.fill(Qt::blue);
    NavigationBar::setAppearance(look);
    // The same bar answers differently as soon as the appearance changes, without a flush in
    // between.
    EXPECT_FALSE(bar.showsSeparator());

    // Values set on the bar itself take precedence over the shared ones, here red over the
    // appearance's blue.
    bar.setBarTintColor(Qt::red);
    bar.setTintColor(Qt::green);
    EXPECT_EQ(bar.barTintColor(), QColor(Qt::red));
    EXPECT_EQ(bar.tintColor(), QColor(Qt::green));

    NavigationBar::setAppearance({});
    // A new bar, because the earlier one keeps its own red and green and would not show the
    // defaults.
    NavigationBar plain;
    EXPECT_EQ(plain.barTintColor(), QColor(247, 247, 247));
    EXPECT_TRUE(plain.isTranslucent());
    EXPECT_TRUE(plain.showsSeparator());
}

// A screen sets a server text as its title; however long, the bar sizes and draws a bounded part
// of it (a 200 KB title once took the bar's layout seconds).
TEST(NavigationBar, ServerTitle_IsSizedAndDrawnBounded)
{
    const QString word = QStringLiteral("Region ");
    // The word has 7 characters, so 204800 / 7 gives 29257 repeats and a title of 204799
    // characters.
    const QString title = word.repeated(200 * 1024 / word.size());
    for (const DeviceProfile &profile : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        BarFixture f(profile);
        f.pushDetail(title, 0);
        BoundedLabel *shown = nullptr;
        // Matches on visibility and the full text as well as the object name, so a label that is
        // hidden or holds another title is passed over.
        for (QLabel *label : f.bar()->findChildren<QLabel *>(QStringLiteral("kit.title")))
            if (label->isVisible() && label->text() == title)
                shown = dynamic_cast<BoundedLabel *>(label);
        ASSERT_NE(shown, nullptr);
        // The label keeps the whole title as its text and bounds only what it shows.
        EXPECT_EQ(shown->shownText(), boundedText(title, textbounds::Title));
        // The width it asks for must come from the bounded part, with at most 16 pixels to spare.
        // Measuring the whole title would exceed this by far.
        EXPECT_LE(shown->sizeHint().width(), QFontMetrics(shown->font()).horizontalAdvance(shown->shownText()) + 16);
        EXPECT_LE(shown->geometry().right(), f.bar()->width());
        EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("navigation-long-server-title-%1")
                                                          .arg(profile.idiom == UserInterfaceIdiom::Pad ? QStringLiteral("tablet")
                                                                                                        : QStringLiteral("phone"))));
    }
}

/*
 * Checks how a raw number becomes a pan item kind, how a kind becomes a title, glyph, font and
 * colour, and how the two item views loaded from interface files hold an item. One table of
 * expected kinds drives the lookup tests, going from raw value to kind and from there to look or
 * colour. Fonts and interface files are registered once, before the tests ask for a glyph font or
 * load a view. The colour tests work on the shared default skin, so the one that changes it also
 * puts it back. The views do not style themselves from an item, so the layout test fills their
 * labels by hand.
 */
#include "ui/IconPanItemView.h"
#include "ui/KOVPanContainerItem.h"
#include "ui/KOVPanItemType.h"
#include "ui/SmartPanItemView.h"
#include "ui/UiRegistration.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Kind
{
    int raw;
    const char *title;
    char16_t glyph; // 0: none
};

// The raw values run from 0 to 14 without a gap. Rows 3, 4, 9 and 14 are valid kinds with neither
// title nor glyph, and 0 and 1 share the title "Call" but differ in glyph.
const Kind kKinds[] = {
    {0, "Call", 0xE96B},         {1, "Call", 0xE962},   {2, "Text", 0xE969},         {3, "", 0},
    {4, "", 0},                  {5, "More", 0xE913},   {6, "Apple maps", 0xE964},   {7, "Google maps", 0xE967},
    {8, "Waze", 0xE968},         {9, "", 0},            {10, "Camera", 0xE95F},      {11, "Photos", 0xE956},
    {12, "Folder", 0xE960},      {13, "Info", 0xE917},  {14, "", 0},
};

struct PanItems : ::testing::Test
{
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
};

} // namespace

TEST_F(PanItems, EveryKind_ShowsItsTitleAndGlyphInWhiteThirtyPointSymbols)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.raw);
        const std::optional<KOVPanItemType> type = panItemTypeFromRawValue(kind.raw);
        // The assertion has to come before the optional is dereferenced; a raw value without a
        // kind ends the test here.
        ASSERT_TRUE(type);
        EXPECT_EQ(int(*type), kind.raw);
        const KOVPanItemIconAndTitle look = iconAndTitle(*type);
        EXPECT_EQ(look.title, QString::fromLatin1(kind.title));
        // A glyph of 0 stands for an empty string. Building a string from that character instead
        // would give one of length 1, which is not equal to an empty one.
        EXPECT_EQ(look.character, kind.glyph ? QString(QChar(kind.glyph)) : QString());
        EXPECT_DOUBLE_EQ(kit::fontSize(look.charFont), 30.0);
        // QFontInfo reports the font that was really matched, not the one asked for, so a fallback
        // font fails here if the symbol font was not registered.
        EXPECT_TRUE(QFontInfo(look.charFont).family().contains(QStringLiteral("ZLSymbols"))) << QFontInfo(look.charFont).family().toStdString();
        EXPECT_EQ(look.color, QColor(Qt::white));
    }
}

TEST_F(PanItems, RawValuesOutsideTheRange_GiveNoKind)
{
    // -1 and 15 lie directly outside the valid range of 0 to 14, so a bound that is off by one
    // shows up.
    for (int raw : {-1, 15, 100})
        EXPECT_FALSE(panItemTypeFromRawValue(raw)) << raw;
}

TEST_F(PanItems, ItemColour_IsTheSkinsSwipeColourForEveryKindAndFollowsIt)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor skin = colors.employeeSwipeActionBackgroundColor();
    EXPECT_EQ(skin, QColor(0x2A, 0x6D, 0xB0));
    for (const Kind &kind : kKinds)
        EXPECT_EQ(itemColor(*panItemTypeFromRawValue(kind.raw)), skin);

    // The colour is read from the skin at each call, so a change reaches items made afterwards
    // without any refresh.
    colors.setEmployeeSwipeActionBackgroundColor(QColor(Qt::darkGreen));
    for (const Kind &kind : kKinds)
        EXPECT_EQ(panItem(*panItemTypeFromRawValue(kind.raw)).color, QColor(Qt::darkGreen));
    // An invalid colour brings back the skin's default. It also restores the shared skin for the
    // tests that follow.
    colors.setEmployeeSwipeActionBackgroundColor(QColor());
    EXPECT_EQ(itemColor(KOVPanItemType::info), skin);
}

TEST_F(PanItems, Items_DefaultToOrangeWithoutAKindAndPanItemCarriesTheSkinColour)
{
    const KOVPanContainerItem plain;
    EXPECT_EQ(plain.color, QColor::fromRgbF(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(plain.itemType, KOVPanItemType::none);
    // Giving only a colour still leaves the kind at none; panItem() is what sets both.
    EXPECT_EQ(KOVPanContainerItem(QColor(Qt::red)).itemType, KOVPanItemType::none);
    const KOVPanContainerItem photos = panItem(KOVPanItemType::photos);
    EXPECT_EQ(photos.color, SkinManager::defaultManager().colors().employeeSwipeActionBackgroundColor());
    EXPECT_EQ(int(photos.itemType), 11);
}

TEST_F(PanItems, SmartItemView_HoldsTheDefaultItemAndDoesNotRestyleForANewOne)
{
    std::unique_ptr<SmartPanItemView> view(kit::Nib::loadFirst<SmartPanItemView>(QStringLiteral("SmartPanItemView")));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->iconLabel(), nullptr);
    ASSERT_NE(view->titleLabel(), nullptr);
    EXPECT_EQ(view->panContainerItem(), KOVPanContainerItem());
    // The view stores the new item but leaves its labels empty, so whoever sets an item must also
    // fill in the glyph and title.
    view->setPanContainerItem(panItem(KOVPanItemType::waze));
    EXPECT_EQ(view->panContainerItem().itemType, KOVPanItemType::waze);
    EXPECT_TRUE(view->titleLabel()->text().isEmpty());
    EXPECT_TRUE(view->iconLabel()->text().isEmpty());
}

TEST_F(PanItems, IconItemView_HasOnlyTheGlyph)
{
    std::unique_ptr<IconPanItemView> view(kit::Nib::loadFirst<IconPanItemView>(QStringLiteral("IconPanItemView")));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->iconLabel(), nullptr);
    EXPECT_EQ(view->panContainerItem(), KOVPanContainerItem());
    // findChildren searches all levels, so a title label nested anywhere in the view would raise
    // the count to 2.
    EXPECT_EQ(view->findChildren<kit::Label *>().size(), 1);
}

// In a row of any height the glyph sits above its title, both inside the item, never over each
// other (the phone rows' Call, Text and More).
TEST_F(PanItems, SmartItemView_GlyphAndTitleNeverOverlapWhateverTheRowHeight)
{
    for (const int height : {44, 50, 56, 64, 70, 90}) {
        SCOPED_TRACE(height);
        // A new view for each height keeps the result independent of the layout at the previous
        // one.
        std::unique_ptr<SmartPanItemView> view(kit::Nib::loadFirst<SmartPanItemView>(QStringLiteral("SmartPanItemView")));
        ASSERT_NE(view, nullptr);
        const KOVPanItemIconAndTitle look = iconAndTitle(KOVPanItemType::callCellular);
        view->iconLabel()->setFont(look.charFont);
        view->iconLabel()->setText(look.character);
        view->titleLabel()->setText(look.title);
        // Shown, as in a row on screen: a hidden widget hears of its size when it shows.
        view->show();
        view->resize(80, height);
        // geometry() is in the parent's coordinates, so these comparisons need both labels to be
        // direct children of the view.
        const QRect icon = view->iconLabel()->geometry();
        const QRect title = view->titleLabel()->geometry();
        EXPECT_FALSE(icon.intersects(title)) << "icon " << icon.y() << "+" << icon.height() << ", title " << title.y() << "+"
                                             << title.height();
        EXPECT_TRUE(view->rect().contains(icon));
        EXPECT_TRUE(view->rect().contains(title));
        // A title squeezed to nothing would pass the overlap check, since an empty rectangle
        // intersects nothing; it must keep room for one line of text.
        EXPECT_GE(title.height(), QFontMetrics(view->titleLabel()->font()).height());
    }
}

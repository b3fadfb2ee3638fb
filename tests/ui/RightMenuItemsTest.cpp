/*
 * Checks the right-hand menu from its data to its drawing. A template type and three flags are
 * turned into option bits, the bits into a list of items in a fixed menu order, and each item
 * supplies a name and a one-character glyph. The header and cell tests then check the widgets that
 * show them. The cell tests register the fonts first, since they measure and style real text.
 */
#include "ui/MenuItemTableViewCell.h"
#include "ui/RightMenuItem.h"
#include "ui/ZLMenuTableHeaderFooterView.h"
#include "ui/ZLRightMenuDataSource.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the items, so comparing the result checks order as well as content.
QStringList names(const QList<RightMenuItemRef> &items)
{
    QStringList all;
    for (const RightMenuItemRef &item : items)
        all << item->itemName();
    return all;
}

TEST(RightMenuDataSource, EntriesForTemplateTypesAndFlags)
{
    struct Case
    {
        QString type;
        bool parameterized;
        bool description;
        bool home;
        // The bits behind the names: 0x21 gives Refresh and Export, 0x02 adds Raw data and 0x04
        // adds Activity center. The three flags together add 0x58, so ActionCollection goes from
        // 0x25 to 0x7D.
        unsigned options;
        QStringList items;
    };
    // Keep both spellings of chart: the lower-case row has no Raw data, while the capitalised row,
    // with all flags set, carries the 0x02 bit. The null type and "Survey" show that a type
    // without special entries still gets Refresh and Export.
    const Case cases[] = {
        {QStringLiteral("ActionCollection"), false, false, false, 0x25, {"Refresh", "Activity center", "Export"}},
        {QStringLiteral("Grid"), false, false, false, 0x21, {"Refresh", "Export"}},
        {QStringLiteral("SimpleGrid"), false, false, false, 0x21, {"Refresh", "Export"}},
        {QStringLiteral("ListCollection"), false, false, false, 0x23, {"Refresh", "Raw data", "Export"}},
        {QStringLiteral("EmployeeDirectory"), false, false, false, 0x23, {"Refresh", "Raw data", "Export"}},
        {QStringLiteral("Map"), false, false, false, 0x23, {"Refresh", "Raw data", "Export"}},
        {QStringLiteral("DetailedMap"), false, false, false, 0x23, {"Refresh", "Raw data", "Export"}},
        {QStringLiteral("chart"), false, false, false, 0x21, {"Refresh", "Export"}},
        {QString(), false, false, false, 0x21, {"Refresh", "Export"}},
        {QStringLiteral("Survey"), false, false, false, 0x21, {"Refresh", "Export"}},
        {QStringLiteral("Chart"), true, true, true, 0x7B, {"Home", "Refresh", "Raw data", "Edit Parameters", "Description", "Export"}},
        {QStringLiteral("ActionCollection"), true, true, true, 0x7D,
         {"Home", "Refresh", "Activity center", "Edit Parameters", "Description", "Export"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(ZLRightMenuDataSource::optionsForTemplateType(c.type, c.parameterized, c.description, c.home), c.options);
        // Repeats the case through the call that builds the items, so the bits and the resulting
        // menu cannot drift apart.
        EXPECT_EQ(names(ZLRightMenuDataSource::menuItemsForTemplateType(c.type, c.parameterized, c.description, QList<int>(), c.home)), c.items);
    }
}

TEST(RightMenuDataSource, OptionsGiveOneNewItemPerBitInMenuOrder)
{
    EXPECT_TRUE(ZLRightMenuDataSource::menuItemsWithOptions(0).isEmpty());
    // Bits above the seven menu entries are ignored and give no item.
    EXPECT_TRUE(ZLRightMenuDataSource::menuItemsWithOptions(0x80 | 0x100).isEmpty());
    // The order is the menu's own and not that of the bit values: Home comes first although 0x01
    // is not its bit.
    EXPECT_EQ(names(ZLRightMenuDataSource::menuItemsWithOptions(0x7F)),
              (QStringList{"Home", "Refresh", "Raw data", "Activity center", "Edit Parameters", "Description", "Export"}));
    // Both lists stay alive until the comparison, so two different items cannot share an address
    // by reuse.
    const auto first = ZLRightMenuDataSource::menuItemsWithOptions(0x01);
    const auto second = ZLRightMenuDataSource::menuItemsWithOptions(0x01);
    EXPECT_NE(first.front().get(), second.front().get());
}

TEST(RightMenuItems, GlyphsComeFromTheSymbolFont)
{
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    const std::pair<RightMenuItemRef, QString> cases[] = {
        {std::make_shared<HomeMenuItem>(), symbols.home()},
        {std::make_shared<RefreshMenuItem>(), symbols.refresh()},
        {std::make_shared<GridViewMenuItem>(), symbols.list()},
        {std::make_shared<ActivityLogMenuItem>(), symbols.bulb()},
        {std::make_shared<EditParametersMenuItem>(), symbols.circleArrowRight()},
        {std::make_shared<DescriptionMenuItem>(), symbols.info()},
        {std::make_shared<ExportMenuItem>(), symbols.share()},
    };
    for (const auto &[item, glyph] : cases) {
        SCOPED_TRACE(item->itemName().toStdString());
        EXPECT_EQ(item->itemGlyph(), glyph);
        // Each glyph is a single UTF-16 unit, which leaves no room for a fallback text or a
        // surrogate pair.
        EXPECT_EQ(item->itemGlyph().size(), 1);
    }
    // The loop compares items with the same font object they draw from, so it would miss a wrong
    // code there. This pins one glyph to a literal value.
    EXPECT_EQ(HomeMenuItem().itemGlyph(), QString(QChar(0xe923)));
    // The base item gives null strings, a stricter check than empty ones.
    RightMenuItem plain;
    EXPECT_TRUE(plain.itemName().isNull());
    EXPECT_TRUE(plain.itemGlyph().isNull());
}

TEST(MenuTableHeader, DoneButtonKeepsToTheRightEdgeAndStartsHidden)
{
    ZLMenuTableHeaderFooterView header(QStringLiteral("headerview"));
    QPushButton *done = header.doneButton();
    EXPECT_EQ(done->text(), QStringLiteral("DONE"));
    // isHidden() reports the button's own state; isVisible() would be false here anyway, as the
    // header is not shown yet.
    EXPECT_TRUE(done->isHidden());
    EXPECT_EQ(done->width(), 70);
    EXPECT_EQ(header.doneButton(), done) << "made once";
    header.resize(300, 35);
    header.show();
    // The button keeps its width of 70 and takes the header's height: 300 - 70 = 230 for its left
    // edge.
    EXPECT_EQ(done->geometry(), QRect(230, 0, 70, 35));
    header.showDoneButton(true);
    EXPECT_FALSE(done->isHidden());
    header.showDoneButton(false);
    EXPECT_TRUE(done->isHidden());

    // Here the button has not been asked for before showDoneButton is called, so hiding must work
    // without an earlier read.
    ZLMenuTableHeaderFooterView unread;
    unread.showDoneButton(false);
    EXPECT_TRUE(unread.doneButton()->isHidden());
}

TEST(MenuItemCell, LabelsTakeTheSkinAndShowPlainText)
{
    SkinFonts::registerFonts();
    std::unique_ptr<MenuItemTableViewCell> cell(MenuItemTableViewCell::fromNib(QStringLiteral("menuCell")));
    ASSERT_TRUE(cell->glyphLabel() && cell->itemNameLabel());
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(cell->itemNameLabel()->palette().color(QPalette::WindowText), colors.cellGeneralTextColor());
    EXPECT_EQ(cell->glyphLabel()->font().pixelSize(), 32) << "32 screen points, not points of type";
    // Plain text means that a name with tags in it is shown letter for letter and not formatted.
    EXPECT_EQ(cell->itemNameLabel()->textFormat(), Qt::PlainText);
}

// Every glyph of the menu is drawn inside its row, in the column left of the separators, clear of
// the popover's edge and of the name.
TEST(MenuItemCell, GlyphsSitInsideTheirColumnWithInsets)
{
    SkinFonts::registerFonts();
    std::unique_ptr<MenuItemTableViewCell> cell(MenuItemTableViewCell::fromNib(QStringLiteral("menuCell")));
    cell->resize(300, 50);
    // No table lays this cell out, so the test sizes both the cell and its content view and then
    // calls the layout itself.
    cell->contentView()->resize(300, 50);
    cell->layoutSubviews();
    QLabel *glyph = cell->glyphLabel();
    const QFontMetrics metrics(glyph->font());
    for (const RightMenuItemRef &item : ZLRightMenuDataSource::menuItemsWithOptions(0x7F)) {
        glyph->setText(item->itemGlyph());
        // The rectangle is relative to the text's baseline origin, so only its size is used below;
        // the position comes from the label.
        const QRect ink = metrics.boundingRect(item->itemGlyph());
        // The ink centred in the label, as the label centres its text.
        const QRect drawn(glyph->geometry().center() - QPoint(ink.width() / 2, ink.height() / 2), ink.size());
        EXPECT_GE(drawn.left(), 4) << item->itemName().toStdString();
        // Every side keeps 4 units free: with a row 50 high the ink has to stay between 4 and 46.
        EXPECT_LE(drawn.right(), MenuItemTableViewCell::GlyphColumn - 4) << item->itemName().toStdString();
        EXPECT_GE(drawn.top(), 4) << item->itemName().toStdString();
        EXPECT_LE(drawn.bottom(), 50 - 4) << item->itemName().toStdString();
        EXPECT_LE(glyph->geometry().right(), cell->itemNameLabel()->geometry().left());
    }
}

} // namespace

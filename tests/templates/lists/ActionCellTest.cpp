// The action row: title, formatted value, write-back status glyph, reuse, and where popovers
// for it point.

#include "RowCellsTestSupport.h"

#include "templates/lists/ActionFontImage.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"

#include "platform/kit/Font.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

using ActionRow = ZLTemplatesActionTableViewCell;

class ActionCellTest : public RowCellsTest
{
protected:
    std::unique_ptr<ActionRow> cell = load<ActionRow>(ActionRow::NibName);

    ColumnSpec action(int status, const QString &value = QStringLiteral("Approve"))
    {
        ColumnSpec spec{QStringLiteral("Text"), value};
        spec.actionID = QStringLiteral("A1");
        spec.status = status;
        return spec;
    }
};

struct StatusCase
{
    int status;
    GlyphString (*glyph)();
};

void PrintTo(const StatusCase &value, std::ostream *os)
{
    *os << "status " << value.status << (value.glyph ? "" : ", no glyph");
}

class ActionStatusGlyphs : public ActionCellTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(ActionStatusGlyphs, TheStatusPicksItsGlyph)
{
    const StatusCase &c = GetParam();
    CellViewModelRef model = cellModel(action(c.status));
    cell->setCellModel(model);
    EXPECT_EQ(cell->statusLabel()->attributedText(), c.glyph ? c.glyph() : GlyphString{});
    EXPECT_EQ(model->columnType(), "Action");
    EXPECT_EQ(cell->subTitleLabel()->text(), "Approve");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ActionStatusGlyphs,
                         ::testing::Values(StatusCase{0, nullptr}, StatusCase{1, &ActionFontImage::grayCheck},
                                           StatusCase{2, &ActionFontImage::greenDoubleCheck},
                                           StatusCase{3, &ActionFontImage::redTimes}, StatusCase{4, &ActionFontImage::grayClock},
                                           StatusCase{7, nullptr}, StatusCase{-1, nullptr}));

TEST(ActionFontImage, SentIsTheClockAndWaitingTheSingleCheckOneStepHigher)
{
    const GlyphString sent = ActionFontImage::grayClock();
    const GlyphString waiting = ActionFontImage::grayCheck();
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(sent[0].text, QString(QChar(ActionFontImage::ClockGlyph)));
    EXPECT_EQ(waiting[0].text, QString(QChar(ActionFontImage::CheckGlyph)));
    EXPECT_EQ(sent[0].color, QColor(153, 153, 153));
    EXPECT_EQ(waiting[0].color, QColor(153, 153, 153));
    EXPECT_EQ(sent[0].superscript, -5.0f);
    EXPECT_EQ(waiting[0].superscript, -4.0f);
    const GlyphString failed = ActionFontImage::redTimes();
    EXPECT_EQ(failed[0].text, QString(QChar(ActionFontImage::TimesGlyph)));
    EXPECT_EQ(failed[0].color, QColor(255, 103, 93));
    EXPECT_EQ(failed[0].superscript, -5.0f);
    EXPECT_EQ(kit::fontSize(sent[0].font), 10);
}

TEST(ActionFontImage, SuccessIsTwoGreenChecksPulledTogetherThenTwoSpaces)
{
    const GlyphString success = ActionFontImage::greenDoubleCheck();
    EXPECT_EQ(plainText(success).size(), 4);
    ASSERT_EQ(success.size(), 2);
    EXPECT_EQ(success[0].text, QString(2, QChar(ActionFontImage::CheckGlyph)));
    EXPECT_EQ(success[0].kern, -4.0f);
    EXPECT_EQ(success[0].color, QColor(122, 219, 87));
    EXPECT_EQ(success[0].superscript, -4.0f);
    EXPECT_EQ(success[1].text, "  ");
    EXPECT_EQ(success[1].kern, 0.0f);
}

TEST_F(ActionCellTest, AStatusThatIsNoStatusClearsAGlyphAnEarlierDrawSet)
{
    CellViewModelRef model = cellModel(action(3));
    cell->setCellModel(model);
    EXPECT_FALSE(cell->statusLabel()->attributedText().isEmpty());
    const_cast<ZLDICell *>(model->diCell().get())->setStatus(7);
    cell->setCellModel(model);
    EXPECT_TRUE(cell->statusLabel()->attributedText().isEmpty());
}

TEST_F(ActionCellTest, StatusZeroAndAMissingCellRemoveTheGlyph)
{
    cell->setCellModel(cellModel(action(4)));
    cell->setCellModel(cellModel(action(0)));
    EXPECT_TRUE(cell->statusLabel()->attributedText().isEmpty());
    cell->setCellModel(cellModel(action(2)));
    ColumnSpec missing = action(0);
    missing.noCell = true;
    cell->setCellModel(cellModel(missing));
    EXPECT_TRUE(cell->statusLabel()->attributedText().isEmpty());
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
}

TEST_F(ActionCellTest, AnEmptyActionIdentifierLeavesStatusAndColumnTypeAlone)
{
    ColumnSpec spec = action(2);
    spec.actionID = QStringLiteral("");
    CellViewModelRef model = cellModel(spec);
    cell->setCellModel(model);
    EXPECT_EQ(model->columnType(), "Text");
    EXPECT_TRUE(cell->statusLabel()->attributedText().isEmpty());
}

TEST_F(ActionCellTest, AFormatWritesTheValue)
{
    ColumnSpec spec = action(0, QStringLiteral("1234.5"));
    spec.format = true;
    cell->setCellModel(cellModel(spec));
    EXPECT_EQ(cell->subTitleLabel()->text(), "$1,234.50");
    cell->setCellModel(cellModel(action(0, QStringLiteral("1234.5"))));
    EXPECT_EQ(cell->subTitleLabel()->text(), "1234.5");
}

TEST_F(ActionCellTest, PopoversPointAtTheRightEndOfTheValueInTheCellsCoordinates)
{
    cell->setCellModel(cellModel(action(0)));
    cell->setGap(8);
    cell->configureForList();
    cell->frameRoot()->layoutIfNeeded();
    kit::view::setFrame(cell->subTitleLabel(), QRect(16, 30, 200, 20));
    const QPoint origin = cell->subTitleLabel()->mapTo(cell.get(), QPoint(0, 0));
    EXPECT_EQ(cell->popUpSourceRect(), QRect(origin.x() + 180, origin.y(), 20, 20));
    // In the label's parent's terms the strip would be at x 196: not where the row shows it.
    EXPECT_NE(cell->popUpSourceRect().x(), 196);
}

TEST_F(ActionCellTest, ReuseEmptiesTitleValueAndStatus)
{
    cell->setCellModel(cellModel(action(1)));
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
    EXPECT_TRUE(cell->statusLabel()->attributedText().isEmpty());
}

TEST_F(ActionCellTest, TheListLookLeavesTheMasterContainerUnrasterized)
{
    cell->configureForList();
    EXPECT_FALSE(cell->masterContainer()->shouldRasterize());
    EXPECT_TRUE(cell->backView()->shouldRasterize());
    EXPECT_TRUE(cell->seperatorView()->isHidden());
    cell->configureLast();
    EXPECT_EQ(cell->lowwerRound()->constant(), 2);
}

} // namespace
} // namespace templatestest

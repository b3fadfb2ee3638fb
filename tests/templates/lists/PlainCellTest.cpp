/*
 * These tests load a single plain text row, hand it a model and read back what its labels,
 * constraints and line limits became. The path is mostly the same: loadCell, then modelFor, then
 * setCellModel, which fills the title from the column and the subtitle from the value. Tests that
 * depend on width also resize the row and force a layout before they ask whether the value is cut.
 * The expected colours and fonts come from the shared skin, so they follow it instead of being
 * fixed here.
 */
#include "ListsTestSupport.h"

#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

TEST_F(PlainCellTest, Loaded_TokenInstalledSeparatorHiddenAndAHairline)
{
    const auto cell = loadCell();
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->subTitleLabel());
    ASSERT_TRUE(cell->seperatorView());
    EXPECT_TRUE(cell->seperatorView()->isHidden());
    // The constant is one device pixel expressed in points: at a scale of 2 it is 0.5.
    EXPECT_DOUBLE_EQ(cell->separatorHeight()->constant(), 1.0 / kit::Screen::main().scale());
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    EXPECT_TRUE(cell->isInitial());

    // The token is made of two runs because the closing chevron has a font size of its own, while
    // both share the text colour. The size is asserted before the runs are indexed, since an index
    // past the end would be invalid.
    const QList<AttributedRun> &token = cell->subTitleLabel()->truncationToken();
    ASSERT_EQ(token.size(), 2);
    EXPECT_EQ(token[0].text, "...More ");
    EXPECT_EQ(token[1].text, QString(QChar(0x203A)));
    const QColor text = SkinManager::defaultManager().colors().generalTextColor();
    EXPECT_EQ(token[0].attributes.foregroundColor, text);
    EXPECT_EQ(token[1].attributes.foregroundColor, text);
    ASSERT_TRUE(token[1].attributes.font);
    EXPECT_EQ(kit::fontSize(*token[1].attributes.font), 15);
    // The skin's title font is optional, and a default QFont stands in when the skin has none.
    EXPECT_EQ(cell->titleLabel()->font(), SkinManager::defaultManager().fonts().templatesCellTitle().value_or(QFont()));
}

TEST_F(PlainCellTest, Draw_TitleIsTheColumnNameAndTheValueShowsAsItCame)
{
    const auto cell = loadCell();
    const CellViewModelRef model = modelFor(QStringLiteral("Ships on Monday"), QStringLiteral("Delivery"));
    model->setColumnType(QStringLiteral("Long text"));
    cell->setCellModel(model);
    EXPECT_EQ(cell->titleLabel()->text(), "Delivery");
    EXPECT_EQ(cell->subTitleLabel()->text(), "Ships on Monday");
    // The type was set as "Long text" but reads as "Text" once the row has been drawn, so code
    // that compares column types afterwards has to expect the short form.
    EXPECT_EQ(model->columnType(), "Text");
    const TextAttributes attributes = cell->subTitleLabel()->textAttributes();
    EXPECT_EQ(attributes.font, SkinManager::defaultManager().fonts().templatesCellSubtitle());
    EXPECT_EQ(attributes.foregroundColor, SkinManager::defaultManager().colors().generalTextColor());
    // Loading leaves the row initial; giving it a model ends that state.
    EXPECT_FALSE(cell->isInitial());
}

// The same row and model go through three stages that remove the value, then the cell data, then
// the column. Each redraw has to cope with the missing part and show empty text in its place.
TEST_F(PlainCellTest, Draw_NoValueGivesAnEmptySubtitleWithoutToken)
{
    const auto cell = loadCell();
    CellViewModelRef model = modelFor(QString());
    cell->setCellModel(model);
    EXPECT_EQ(cell->titleLabel()->text(), "Notes");
    EXPECT_TRUE(cell->subTitleLabel()->text().isEmpty());
    EXPECT_FALSE(cell->subTitleLabel()->isShowingTruncationToken());

    model->setDiCell(nullptr);
    cell->setCellModel(model);
    EXPECT_TRUE(cell->subTitleLabel()->text().isEmpty());
    // The title depends on the column alone, so it goes empty only at this last stage.
    model->setMetaDataColumn(nullptr);
    cell->setCellModel(model);
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
}

TEST_F(PlainCellTest, Draw_AColumnWithAFormatShowsTheFormattedValue)
{
    const auto cell = loadCell();
    const CellViewModelRef model = modelFor(QStringLiteral("1234.5"), QStringLiteral("Amount"));
    Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
    format->setType(QStringLiteral("Currency"));
    format->setFormatString(QStringLiteral("#,##0.00"));
    format->setCurrencySign(QStringLiteral("$"));
    model->metaDataColumn()->setDataType(QStringLiteral("System.Decimal"));
    // The format has to be complete and linked to the column before setCellModel, because the text
    // is read straight after that call. Here 1234.5 gains grouping and two decimals from the
    // pattern, then the sign in front, giving $1,234.50.
    format->setColumn(model->metaDataColumn());
    cell->setCellModel(model);
    EXPECT_EQ(cell->subTitleLabel()->text(), "$1,234.50");
}

// Follows the line limit through a row's life: 5 after loading, 10 with the last column's model,
// and 5 again after reuse. A row that kept the 10 would give a later column too much height.
TEST_F(PlainCellTest, Lines_TenForTheLastColumnFiveAfterReuse)
{
    const auto cell = loadCell();
    EXPECT_EQ(cell->subTitleLabel()->numberOfLines(), 5);
    const CellViewModelRef last = modelFor(QStringLiteral("x"));
    // Models from modelFor count as last unless told otherwise, which is why the tests about the
    // five-line limit call setIsLast(false).
    ASSERT_TRUE(last->isLast());
    cell->setCellModel(last);
    EXPECT_EQ(cell->subTitleLabel()->numberOfLines(), 10);

    cell->prepareForReuse();
    EXPECT_EQ(cell->subTitleLabel()->numberOfLines(), 5);
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell->subTitleLabel()->text().isEmpty());

    const CellViewModelRef other = modelFor(QStringLiteral("y"));
    other->setIsLast(false);
    cell->setCellModel(other);
    EXPECT_EQ(cell->subTitleLabel()->numberOfLines(), 5);
}

// The shared skin is the default appearance, which stays so once read: the row keeps its
// interface file's spacing and title offset. (The second appearance's 0 and 11.5 are applied by
// the same hooks when the skin says otherwise.)
TEST_F(PlainCellTest, DefaultAppearance_KeepsTheInterfaceFilesSpacingAndTitleOffset)
{
    // The numbers below hold for the default appearance only, so the test stops here if the shared
    // skin is in another one.
    ASSERT_TRUE(SkinManager::defaultManager().colors().isDefaultAppearance());
    const auto cell = loadCell();
    EXPECT_EQ(cell->textSpacingConstraint()->constant(), 4);
    EXPECT_EQ(cell->helperViewTop()->constant(), 10);
}

// The value is measured in the font it is drawn in, so the row opens the full text exactly when
// its label ends in "...More ›", whatever the width.
TEST_F(PlainCellTest, Truncation_AtSeveralWidthsTheTestAgreesWithWhatIsDrawn)
{
    const QString text = QStringLiteral("The shipment left the warehouse on Monday and is expected at the "
                                        "customer's dock by Thursday, weather permitting; the driver will "
                                        "call ahead. Pallets must be signed for by the site manager.");
    const auto cell = loadCell();
    const CellViewModelRef model = modelFor(text);
    // Keeps the limit at five lines, which the line count check in the loop relies on.
    model->setIsLast(false);
    cell->setCellModel(model);
    // Counting both outcomes keeps the agreement checks from passing emptily, as they would if
    // every width gave the same answer.
    int cut = 0, whole = 0;
    for (const int width : {140, 200, 260, 320, 480, 768, 1200}) {
        SCOPED_TRACE(width);
        cell->resize(width, cell->heightForWidth(width));
        // The truncation test and the drawn label both depend on the label's size, so the layout
        // must be done before either is asked.
        kit::layoutIfNeeded(cell.get());
        const bool truncated = cell->runTruncationTest();
        EXPECT_EQ(truncated, cell->subTitleLabel()->isShowingTruncationToken());
        EXPECT_EQ(cell->testLabel()->font(), cell->subTitleLabel()->textFont());
        const QStringList lines = cell->subTitleLabel()->displayedLines();
        EXPECT_LE(lines.size(), 5);
        // Looks at the text actually drawn, so the token flag and the measurement can't agree with
        // each other and both be wrong.
        EXPECT_EQ(!lines.isEmpty() && lines.last().endsWith(QStringLiteral("...More ") + QChar(0x203A)), truncated);
        (truncated ? cut : whole)++;
    }
    // The widths span both answers.
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
}

// A test label left in the platform's default font judges another text size than the one drawn:
// with a value font twice the default size, the old measure called a cut value whole.
TEST_F(PlainCellTest, Truncation_AValueFontLargerThanTheDefaultIsMeasuredAsDrawn)
{
    const auto cell = loadCell();
    const CellViewModelRef model = modelFor(QStringLiteral("word ").repeated(40).trimmed());
    model->setIsLast(false);
    cell->setCellModel(model);
    QFont large = cell->testLabel()->font();
    kit::setFontSize(large, kit::fontSize(large) * 2);
    // This comes after setCellModel, which would otherwise set the subtitle's text again in the
    // skin's font.
    cell->subTitleLabel()->setAttributedText(cell->subTitleLabel()->text(), {large, Qt::black});
    // Room for nine words a line in the default font, plus the inset on both sides. Forty words
    // then need five lines, four of nine and one of four, and just fit. At about twice the size
    // only some four words fit a line, so the value needs around ten lines and is cut.
    const int width = QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("word ").repeated(9)) + 2 * ZLTemplatesPlainTableViewCell::TextInset;
    cell->resize(width, cell->heightForWidth(width));
    kit::layoutIfNeeded(cell.get());
    ASSERT_TRUE(cell->subTitleLabel()->isShowingTruncationToken());

    // A label in the toolkit's own default font (a kit label now starts in the body font).
    kit::Label defaultFont;
    defaultFont.setFont(QFont());
    // The comparison label gets the same rectangle, line limit and text, which leaves the font as
    // the only difference.
    defaultFont.setGeometry(cell->subTitleLabel()->rect());
    defaultFont.setNumberOfLines(5);
    defaultFont.setText(cell->subTitleLabel()->text());
    EXPECT_FALSE(isTruncated(defaultFont)) << "the sample no longer shows the difference";
    EXPECT_TRUE(cell->runTruncationTest());
}

// The same value is measured under both limits, so title, spacing and insets cancel out in the
// subtraction and five line heights remain. With a line spacing of 18, for instance, the
// difference is 90. The value must overflow ten lines at this width, or the difference would be
// smaller.
TEST_F(PlainCellTest, Height_GrowsWithTheValuesLinesUpToItsLimit)
{
    const auto cell = loadCell();
    const CellViewModelRef model = modelFor(QStringLiteral("word ").repeated(200));
    model->setIsLast(false);
    cell->setCellModel(model);
    const int five = cell->heightForWidth(300);
    model->setIsLast(true);
    cell->setCellModel(model);
    const int ten = cell->heightForWidth(300);
    const int lineSpacing = QFontMetrics(cell->subTitleLabel()->textFont()).lineSpacing();
    EXPECT_EQ(ten - five, 5 * lineSpacing);
}

} // namespace
} // namespace templatestest

/*
 * Checks which format a grid column gives a row when conditional rules apply to it. The fixture
 * builds a grid, a column and a row with one cell, and the tests attach rules to the column.
 * evaluatedUIFormatForRow() is then expected to give the format of the holding rule with the
 * lowest execution ordinal, or nothing. The last test follows rules through a save and the
 * deletion of their grid.
 */
#include "RulesTestSupport.h"

#include "Model/CoreData/ZLConditionOperand.h"
#include "Model/CoreData/ZLConditionOperator.h"
#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLConditionalRule.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"

namespace {

using platform::store::Ref;

class ConditionalRulesTest : public rules::StoreTest
{
protected:
    void SetUp() override
    {
        // Overriding SetUp() replaces the base's version, so it has to be called here, before the
        // first insert through main().
        SharedStoreTest::SetUp();
        grid = main()->insert<ZLGrid>();
        column = main()->insert<ZLGridColumn>();
        // Two kinds of ID are in play: "GC5" names the grid column that rules apply to, "C5" the
        // cell of the row whose value they compare.
        column->setColumnID(QStringLiteral("GC5"));
        column->setGrid(grid);
        row = main()->insert<ZLDIRow>();
        Ref<ZLDICell> cell = main()->insert<ZLDICell>();
        cell->setColumnID(QStringLiteral("C5"));
        cell->setValue(QStringLiteral("3"));
        cell->setRow(row);
    }

    // The flag decides how the value is read: true makes it the ID of a cell to look up in the
    // row, false a literal to compare with.
    Ref<ZLConditionOperand> operand(const QString &value, bool isColumn)
    {
        Ref<ZLConditionOperand> o = main()->insert<ZLConditionOperand>();
        o->setValue(value);
        o->setIsValueDIColumnID(isColumn);
        return o;
    }

    // A rule on the column comparing cell "C5" (or `left`) with `right`.
    Ref<ZLConditionalRule> rule(int ordinal, int category, int op, const QString &right, const QColor &color,
                                const QString &left = QStringLiteral("C5"))
    {
        Ref<ZLConditionalRule> r = main()->insert<ZLConditionalRule>();
        r->setExecutionOrdinal(ordinal);
        r->setLeftOperand(operand(left, true));
        r->setRightOperand(operand(right, false));
        Ref<ZLConditionOperator> o = main()->insert<ZLConditionOperator>();
        o->setCategory(category);
        o->setOperatorRawValue(op);
        r->setConditionOperator(o);
        Ref<ZLConditionUIFormat> format = main()->insert<ZLConditionUIFormat>();
        format->setForegroundColor(color);
        format->setBackgroundColor(color);
        r->setUiFormat(format);
        // Both links matter. The grid counts its rules and takes them along when it is deleted;
        // the link to the column below is what lets the column find the rule when a row is
        // evaluated.
        r->setGrid(grid);
        r->addApplyToGridColumnsObject(column.get());
        return r;
    }

    QColor formatColor()
    {
        const Ref<ZLConditionUIFormat> format = column->evaluatedUIFormatForRow(row.get());
        // An invalid QColor stands for no format. It equals none of the expected colours, so a
        // missing format fails the comparison instead of crashing.
        return format ? format->foregroundColor() : QColor();
    }

    Ref<ZLGrid> grid;
    Ref<ZLGridColumn> column;
    Ref<ZLDIRow> row;
};

TEST_F(ConditionalRulesTest, EvaluatedUIFormat_TwoRulesHold_TheLowerOrdinalWins)
{
    // Both rules hold for the cell's 3, as 3 equals 3 and 3 is greater than 2. The one with
    // ordinal 2 is created first, so creation order would give red and only sorting by ordinal
    // gives green.
    rule(2, 0, 4, QStringLiteral("3"), Qt::red);
    rule(1, 0, 0, QStringLiteral("2"), Qt::green);
    save();
    const QList<Ref<ZLConditionalRule>> ordered = column->conditionRules();
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered.at(0)->executionOrdinal(), 1);
    EXPECT_EQ(formatColor(), QColor(Qt::green));
    EXPECT_EQ(grid->conditionalRulesCount(), 2);
}

TEST_F(ConditionalRulesTest, EvaluatedUIFormat_OnlyALaterRuleHolds_GivesItsFormat)
{
    rule(1, 0, 0, QStringLiteral("5"), Qt::green); // 3 > 5 fails
    rule(2, 1, 4, QStringLiteral("3"), Qt::blue);  // "3" is exactly "3"
    EXPECT_EQ(formatColor(), QColor(Qt::blue));
}

TEST_F(ConditionalRulesTest, EvaluatedUIFormat_NoRuleHolds_GivesNothing)
{
    // 3 is not less than 3, so the only rule fails. The new column in the second check has no
    // rules at all, which must give nothing as well.
    rule(1, 0, 2, QStringLiteral("3"), Qt::green);
    EXPECT_FALSE(column->evaluatedUIFormatForRow(row.get()));
    EXPECT_FALSE(main()->insert<ZLGridColumn>()->evaluatedUIFormatForRow(row.get()));
}

TEST_F(ConditionalRulesTest, EvaluatedUIFormat_ColumnTheRowLacks_ComparesTheColumnIDText)
{
    // The row has no cell "C9", so the left operand falls back to its own text. "C9" then equals
    // the right side's "C9" under the exact text comparison, and the rule holds.
    rule(1, 1, 4, QStringLiteral("C9"), Qt::green, QStringLiteral("C9"));
    EXPECT_EQ(formatColor(), QColor(Qt::green));
}

TEST_F(ConditionalRulesTest, EvaluatedUIFormat_RuleWithoutOperandsOrOperator_Fails)
{
    // The rule does carry a format, so treating the absent operands and operator as a match would
    // return it and fail the test.
    Ref<ZLConditionalRule> bare = main()->insert<ZLConditionalRule>();
    Ref<ZLConditionUIFormat> format = main()->insert<ZLConditionUIFormat>();
    format->setForegroundColor(Qt::red);
    bare->setUiFormat(format);
    bare->addApplyToGridColumnsObject(column.get());
    EXPECT_FALSE(column->evaluatedUIFormatForRow(row.get()));
}

TEST_F(ConditionalRulesTest, Rules_SurviveTheStoreAndGoWithTheirGrid)
{
    rule(1, 0, 4, QStringLiteral("3"), QColor(0xFD, 0xD0, 0x17));
    save();
    main()->reset();
    // After the reset the column is fetched anew, and the rule, its format and the grid are all
    // reached from it rather than from the fixture's members.
    Ref<ZLGridColumn> stored = main()->fetchOne<ZLGridColumn>(platform::store::Key("columnID") == "GC5");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->conditionRules().size(), 1);
    const Ref<ZLConditionUIFormat> format = stored->conditionRules().first()->uiFormat();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->foregroundColor(), QColor(0xFD, 0xD0, 0x17));

    // Deleting the grid must take its rules along, and with them their operands and formats,
    // without any of these being deleted by hand.
    main()->deleteObject(stored->grid().get());
    save();
    EXPECT_TRUE(main()->fetch<ZLConditionalRule>().isEmpty());
    EXPECT_TRUE(main()->fetch<ZLConditionOperand>().isEmpty());
    EXPECT_TRUE(main()->fetch<ZLConditionUIFormat>().isEmpty());
}

} // namespace

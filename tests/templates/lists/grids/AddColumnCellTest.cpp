// The row that shows or hides a grid column: the switch saves the flags, and a save that fails
// leaves the column as stored, turns the switch back and says so.

#include "tests/templates/TemplatesTestSupport.h"
#include "tests/support/StoreFile.h"

#include "templates/lists/grids/ZLAddColumnCell.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace templatestest;

namespace {

// Adds nothing to its base. It gives these tests a suite name of their own over the base's store
// and helpers.
class AddColumnCellTest : public SampleDataItemTest
{
};

} // namespace

// The flags go from primary and frozen to neither, then to primary only: switching a column on
// again does not bring its frozen state back. The handler is called by hand after each setOn.
TEST_F(AddColumnCellTest, SwitchingOffClearsPrimaryAndFrozen_OnSetsOnlyPrimary)
{
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("G1"), QStringLiteral("C1"), QStringLiteral("Text"), 1, QStringLiteral("Warehouse"));
    column->setIsPrimary(true);
    column->setIsFrozen(true);
    save();
    ZLAddColumnCell cell;
    cell.setColum(column);
    EXPECT_EQ(cell.contentLabel()->text(), QStringLiteral("Warehouse"));
    ASSERT_TRUE(cell.cellSwitch()->isOn());
    cell.cellSwitch()->setOn(false);
    cell.setColumnState(cell.cellSwitch());
    EXPECT_FALSE(column->isPrimary());
    EXPECT_FALSE(column->isFrozen());
    EXPECT_FALSE(main()->hasChanges()) << "saved";
    cell.cellSwitch()->setOn(true);
    cell.setColumnState(cell.cellSwitch());
    EXPECT_TRUE(column->isPrimary());
    EXPECT_FALSE(column->isFrozen());
}

TEST_F(AddColumnCellTest, AFailedSave_PutsTheFlagsAndTheSwitchBack_AndReportsTheError)
{
    // The name holds a place marker on purpose. The log line expected below has it unchanged, so
    // the name must not be taken as part of a format and filled in.
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("G1"), QStringLiteral("C1"), QStringLiteral("Text"), 1,
                                          QStringLiteral("Stock %2"));
    column->setIsPrimary(true);
    column->setIsFrozen(true);
    save();
    ZLAddColumnCell cell;
    cell.setColum(column);
    std::vector<platform::Error> failures;
    cell.setSaveFailed([&](const platform::Error &error) { failures.push_back(error); });
    // Renaming the table under the open store makes the next save fail. It happens after the
    // column was saved, so there is a stored state to go back to.
    ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("ALTER TABLE ZLGridColumn RENAME TO ZLGridColumnAway")));
    cell.cellSwitch()->setOn(false);
    {
        // The inner block limits the capture to the lines written by this one call.
        platform::log::Capture capture;
        cell.setColumnState(cell.cellSwitch());
        const QStringList lines = capture.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.endsWith(QStringLiteral("GridColumn Stock %2 Save IsPrimary to 0 failed"));
        })) << lines.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(bool(failures.front()));
    EXPECT_TRUE(cell.cellSwitch()->isOn()) << "the switch shows what is stored";
    EXPECT_TRUE(column->isPrimary());
    EXPECT_TRUE(column->isFrozen());
    // Puts the table back, so the store is whole again before the fixture is torn down.
    ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("ALTER TABLE ZLGridColumnAway RENAME TO ZLGridColumn")));
}

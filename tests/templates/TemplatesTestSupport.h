/*
 * Builds a small graph of entities in the shared test store: one data item, one grid over it, and
 * on request grid columns and rows of cells. SetUp makes the item and the grid that both helpers
 * link to, so the helpers work only between SetUp and TearDown. A grid column names its data
 * column by ID alone, so either may be made first, or one without the other.
 */
#pragma once

#include "tests/Model/SharedStoreTest.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"

#include <map>

namespace templatestest {

using platform::store::Ref;

// A sample list template in a fresh store: a grid with columns over a data item, and rows whose
// cells are linked the way the import links them.
class SampleDataItemTest : public SharedStoreTest
{
protected:
    Ref<ZLDataItem> item;
    Ref<ZLGrid> grid;

    void SetUp() override
    {
        SharedStoreTest::SetUp();
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI1"));
        grid = main()->insert<ZLGrid>();
        grid->setTemplateID(QStringLiteral("T1"));
        grid->setDataItem(item);
    }
    void TearDown() override
    {
        // The references are dropped before the base class tears down, in the reverse order of
        // SetUp.
        grid = nullptr;
        item = nullptr;
        SharedStoreTest::TearDown();
    }

    Ref<ZLGridColumn> gridColumn(const QString &columnID, const QString &dataItemColumnID, const QString &type,
                                 int ordinal, const QString &friendlyName = {})
    {
        Ref<ZLGridColumn> c = main()->insert<ZLGridColumn>();
        c->setColumnID(columnID);
        c->setDataItemColumnID(dataItemColumnID);
        c->setColumnType(type);
        c->setOrdinal(ordinal);
        // Only a null name falls back to the column ID; an empty string that is not null is kept.
        c->setColumnFriendlyName(friendlyName.isNull() ? columnID : friendlyName);
        c->setGrid(grid);
        return c;
    }

    Ref<ZLDIRow> row(int rowID, const std::map<QString, QString> &values)
    {
        Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(item);
        for (const auto &[columnID, value] : values) {
            // A column made for an earlier row is reused: two rows with "C1" share one ZLDIColumn
            // and have a cell each.
            Ref<ZLDIColumn> c = item->DIcolumnWithID(columnID);
            if (!c) {
                c = main()->insert<ZLDIColumn>();
                c->setColumnID(columnID);
                c->setDataItem(item);
            }
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }
};

} // namespace templatestest

#pragma once

#include "tests/Model/SharedStoreTest.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"

#include "platform/kit/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace dataitems {

using platform::store::Ref;

// While it lives, the device has scale 1: image sizes in points are sizes in pixels.
struct DeviceScaleOne
{
    kit::DeviceProfile saved = kit::Screen::main().profile();
    DeviceScaleOne()
    {
        kit::DeviceProfile one = saved;
        one.scale = 1;
        kit::Screen::main().setProfile(one);
    }
    ~DeviceScaleOne() { kit::Screen::main().setProfile(saved); }
};

// Builders of small data items in a fresh shared store.
class DataItemStoreTest : public SharedStoreTest
{
protected:
    template <class Item = ZLDataItem>
    static Ref<Item> dataItem(const QString &id = QStringLiteral("DI1"))
    {
        Ref<Item> item = main()->insert<Item>();
        item->setDataItemID(id);
        return item;
    }

    static Ref<ZLDIColumn> column(ZLDataItem *item, const QString &columnID, const QString &name = {})
    {
        Ref<ZLDIColumn> c = main()->insert<ZLDIColumn>();
        c->setColumnID(columnID);
        c->setName(name);
        c->setColumnWidestValue(QStringLiteral("W") + columnID);
        c->setDataItem(item);
        return c;
    }

    // A row whose cells are linked the way the import links them (text and relationship); a
    // column named in `values` but missing from the item is created.
    template <class Row = ZLDIRow>
    static Ref<Row> row(ZLDataItem *item, int rowID, const std::map<QString, QString> &values, bool withColumnIDText = true)
    {
        Ref<Row> r = main()->insert<Row>();
        r->setRowID(rowID);
        r->setDataItem(item);
        for (const auto &[columnID, value] : values) {
            Ref<ZLDIColumn> c = item->DIcolumnWithID(columnID);
            if (!c)
                c = column(item, columnID);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            if (withColumnIDText)
                cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }
};

} // namespace dataitems

#pragma once

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"

#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace dataitems {

using platform::store::Ref;

// A fresh shared store in the test's data folder, and builders of small data items.
class DataItemStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        removeStoreFiles();
        stack = std::make_unique<StoreStack>();
        StoreStack::setShared(stack.get());
        stack->registerCoreDataMergeNotif();
    }

    void TearDown() override
    {
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStoreFiles();
    }

    static void removeStoreFiles()
    {
        const QDir documents(platform::FileLocations::documentsFolder());
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
    }

    static ZLCoreData::ContextRef main() { return ZLCoreData::mainContext(); }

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

    std::unique_ptr<StoreStack> stack;
};

} // namespace dataitems

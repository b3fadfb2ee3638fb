/*
 * Gives each test a store of its own: the files are removed before the stack is built and again
 * after it is destroyed, so no rows pass from one test to the next.
 */
#pragma once

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"

#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A fresh store in the test's data folder, made the shared one, with merges switched on.
class SharedStoreTest : public ::testing::Test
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
        // The stack goes first, so that its files are not removed while it may still hold them
        // open.
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStoreFiles();
    }

    static void removeStoreFiles()
    {
        const QDir documents(platform::FileLocations::documentsFolder());
        // A write-ahead log left behind could be replayed into the next store.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
    }

    static ZLCoreData::ContextRef main() { return ZLCoreData::mainContext(); }

    static void save()
    {
        platform::Error error;
        ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
    }

    std::unique_ptr<StoreStack> stack;
};

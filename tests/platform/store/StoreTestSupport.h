#pragma once

#include "Book.h"
#include "Library.h"
#include "Novel.h"
#include "Chapter.h"
#include "Author.h"
#include "BadgeObject.h"
#include "TestModelEntities.h"

#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace storetest {

using namespace platform::store;

inline std::shared_ptr<const Model> testModel()
{
    static const std::shared_ptr<const Model> model = [] {
        registerTestModelClasses();
        platform::Error error;
        auto m = Model::load(QStringLiteral(TEST_MODEL_PATH), &error);
        EXPECT_TRUE(m) << error.localizedDescription().toStdString();
        return m;
    }();
    return model;
}

inline QString freshStorePath()
{
    return tests::dataRoot() + QStringLiteral("/store-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".sqlite");
}

// A coordinator over a new file and a main-queue context on it.
struct Stack
{
    explicit Stack(QString storePath = freshStorePath(), std::shared_ptr<const Model> model = testModel())
        : path(std::move(storePath))
    {
        coordinator = std::make_shared<Coordinator>(std::move(model));
        platform::Error error;
        EXPECT_TRUE(coordinator->addSQLiteStore(path, {}, &error)) << error.localizedDescription().toStdString();
        main = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    }
    std::shared_ptr<Context> newContext(Context::ConcurrencyType type = Context::ConcurrencyType::MainQueue) const
    {
        return Context::create(type, coordinator);
    }
    QString path;
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Context> main;
};

} // namespace storetest

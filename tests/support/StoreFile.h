#pragma once

// SQL run on the app's store file through a connection of the test's own, beside the app's: a
// test makes the file refuse writes (a trigger) or changes rows under the app. The app's own
// connection may be writing at that moment (a save behind), so the statement waits for its lock.

#include "Model/CoreData/StoreStack.h"
#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace tests {

inline ::testing::AssertionResult runOnStoreFile(const QString &sql)
{
    const QString path = QDir(platform::FileLocations::documentsFolder()).filePath(StoreStack::ModelName + QStringLiteral(".sqlite"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return ::testing::AssertionFailure() << "cannot open " << path.toStdString();
    }
    sqlite3_busy_timeout(db, 5000);
    char *message = nullptr;
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (result != SQLITE_OK)
        return ::testing::AssertionFailure() << sql.toStdString() << ": " << text;
    return ::testing::AssertionSuccess();
}

} // namespace tests

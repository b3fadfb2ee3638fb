#include "platform/foundation/FileLocations.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::FileLocations;

// Each folder is there after every call: made on first use, made again when it went since, and
// under whichever root is set now.
TEST(FileLocations, FoldersExistAfterEveryCall_EvenWhenRemovedOrTheRootMoved)
{
    const QString previousRoot = FileLocations::root();
    const QString first = tests::dataRoot() + QStringLiteral("/locations-a");
    const QString second = tests::dataRoot() + QStringLiteral("/locations-b");
    using Getter = QString (*)();
    const Getter getters[] = {&FileLocations::documentsFolder, &FileLocations::cachesFolder,
                              &FileLocations::dataFolder};
    for (const QString &root : {first, second, first}) {
        FileLocations::setRoot(root);
        for (const Getter folder : getters) {
            const QString path = folder();
            EXPECT_TRUE(path.startsWith(root + QLatin1Char('/'))) << path.toStdString();
            EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
            ASSERT_TRUE(QDir(path).removeRecursively());
            EXPECT_EQ(folder(), path);
            EXPECT_TRUE(QFileInfo(path).isDir()) << "not made again: " << path.toStdString();
        }
    }
    FileLocations::setRoot(previousRoot);
}

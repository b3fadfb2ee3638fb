#include "platform/foundation/FileLocations.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

// A write makes the folder and replaces the file; the same bytes again leave the file as it is
// (no new inode from a replacement), other bytes replace it, and a folder in the way fails.
TEST(FileLocations, WriteAtomically_ReplacesOnlyWhatChanged)
{
    const QString path = tests::dataRoot() + QStringLiteral("/atomic/deeper/file.plist");
    ASSERT_TRUE(FileLocations::writeAtomically(path, "first"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first"));
    file.close();
    const auto inode = [&path] {
        struct stat info{};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));

    EXPECT_TRUE(FileLocations::writeAtomically(path, "first"));
    EXPECT_EQ(inode(), written) << "the same bytes were written again";

    EXPECT_TRUE(FileLocations::writeAtomically(path, "other")); // same size, other bytes
    EXPECT_NE(inode(), written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("other"));
    file.close();

    const QString folder = tests::dataRoot() + QStringLiteral("/atomic/a-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString why;
    EXPECT_FALSE(FileLocations::writeAtomically(folder, "x", &why));
    EXPECT_FALSE(why.isEmpty());
}

/*
 * Checks a store of keyed values that is backed by a property list file. Most checks of the file
 * write through one UserDefaults and read through a second one on the same path, so the answer
 * comes from the disk and not from the first object's memory. Tests that name a file each use a
 * different one, which keeps them independent of their order. Notifications are counted by an
 * observer bound to a single store. The shared standard store depends on the current root folder,
 * so the test that moves the root puts it back at the end.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::UserDefaults;

TEST(UserDefaults, TypedValues_SurviveAReload)
{
    const QString path = tests::dataRoot() + QStringLiteral("/defaults-a.plist");
    {
        // The inner scope destroys the writing object before the file is read again, so nothing
        // but the file links the two.
        UserDefaults defaults(path);
        defaults.setValue(QStringLiteral("execid"), QStringLiteral("5F1C"));
        defaults.setValue(QStringLiteral("UseGateway"), true);
        defaults.setValue(QStringLiteral("count"), 12);
        defaults.setValue(QStringLiteral("ratio"), 1.5);
        defaults.setValue(QStringLiteral("blob"), QByteArray("ab"));
        // A nested map shows that containers survive as well as plain values.
        defaults.setValue(QStringLiteral("map"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}});
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.string(QStringLiteral("execid")), QStringLiteral("5F1C"));
    EXPECT_TRUE(reread.boolean(QStringLiteral("UseGateway")));
    EXPECT_EQ(reread.integer(QStringLiteral("count")), 12);
    EXPECT_DOUBLE_EQ(reread.real(QStringLiteral("ratio")), 1.5);
    EXPECT_EQ(reread.data(QStringLiteral("blob")), QByteArray("ab"));
    EXPECT_EQ(reread.dictionary(QStringLiteral("map")).value(QStringLiteral("k")).toString(), QStringLiteral("v"));
}

TEST(UserDefaults, MissingKeys_AnswerEmptyValues)
{
    UserDefaults defaults(tests::dataRoot() + QStringLiteral("/defaults-b.plist"));
    // Asks for a null string, which is stricter than an empty one. For numbers and booleans the
    // answer equals a stored 0 or false, so only contains can tell a missing key from those.
    EXPECT_TRUE(defaults.string(QStringLiteral("none")).isNull());
    EXPECT_EQ(defaults.integer(QStringLiteral("none")), 0);
    EXPECT_FALSE(defaults.boolean(QStringLiteral("none")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("none")));
}

TEST(UserDefaults, RemoveAndNullValue_DeleteTheKey)
{
    const QString path = tests::dataRoot() + QStringLiteral("/defaults-c.plist");
    UserDefaults defaults(path);
    defaults.setValue(QStringLiteral("a"), 1);
    defaults.setValue(QStringLiteral("b"), 2);
    defaults.remove(QStringLiteral("a"));
    // An invalid QVariant acts as a removal; nothing is stored under the key.
    defaults.setValue(QStringLiteral("b"), QVariant());
    // The first object is still alive here, so outside a batch a change must reach the file during
    // the call itself and not at destruction.
    EXPECT_TRUE(UserDefaults(path).dictionaryRepresentation().isEmpty());
}

TEST(UserDefaults, Change_PostsANotification)
{
    UserDefaults defaults(tests::dataRoot() + QStringLiteral("/defaults-d.plist"));
    QObject observer;
    int changes = 0;
    // The last argument limits the observer to this store, so changes to other stores do not
    // disturb the count.
    platform::NotificationCenter::defaultCenter().addObserver(
            &observer, UserDefaults::DidChangeNotification,
            [&](const platform::Notification &) { ++changes; }, &defaults);
    defaults.setValue(QStringLiteral("a"), 1);
    defaults.remove(QStringLiteral("a"));
    defaults.remove(QStringLiteral("a")); // nothing changed
    // One for the new key and one for its removal. The count is read without running an event
    // loop, so delivery has to happen within the calls.
    EXPECT_EQ(changes, 2);
}

TEST(UserDefaults, UnreadableFile_StartsEmptyAndIsReplacedOnWrite)
{
    const QString path = tests::dataRoot() + QStringLiteral("/defaults-e.plist");
    {
        // The scope closes the file, and so flushes the broken text to disk, before the store
        // reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>truncated");
    }
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    defaults.setValue(QStringLiteral("k"), QStringLiteral("v"));
    // Only a complete new list can be read back here; adding to the truncated text would leave it
    // unreadable.
    EXPECT_EQ(UserDefaults(path).string(QStringLiteral("k")), QStringLiteral("v"));
}

TEST(UserDefaults, Standard_LivesInTheDataFolder)
{
    UserDefaults &defaults = UserDefaults::standard();
    // Also makes sure that the writes of this test stay inside the test data folder.
    EXPECT_TRUE(defaults.path().startsWith(tests::dataRoot()));
    defaults.setValue(QStringLiteral("execid"), QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(defaults.path()));
    // Compares addresses: while the root stays the same, repeated calls must give one object, or
    // two copies could overwrite each other's changes.
    EXPECT_EQ(&UserDefaults::standard(), &defaults);
}

TEST(UserDefaults, VolatileValues_ReadFirstAndNeverReachTheFile)
{
    const QString path = tests::dataRoot() + QStringLiteral("/defaults-volatile.plist");
    UserDefaults defaults(path);
    QObject observer;
    int changes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
            &observer, UserDefaults::DidChangeNotification, [&](const platform::Notification &) { ++changes; }, &defaults);

    defaults.setValue(QStringLiteral("managed"), QStringLiteral("own"));
    const QVariantMap installed{{QStringLiteral("AppClientSecret"), QStringLiteral("volatile-secret")}};
    // The volatile value hides the stored one without replacing it, and counts as the second
    // change after the plain write.
    defaults.setVolatileValue(QStringLiteral("managed"), installed);
    EXPECT_EQ(defaults.dictionary(QStringLiteral("managed")), installed);
    EXPECT_EQ(defaults.dictionaryRepresentation().value(QStringLiteral("managed")).toMap(), installed);
    EXPECT_EQ(changes, 2);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the text would be found under whatever key it had been written.
    EXPECT_FALSE(file.readAll().contains("volatile-secret"));
    // A second store on the same path sees only the stored value: volatile values belong to the
    // object they were set on.
    EXPECT_EQ(UserDefaults(path).string(QStringLiteral("managed")), QStringLiteral("own"));

    // An invalid QVariant lifts the volatile value, and the stored one shows through again. That
    // alters what readers see, so it is announced as the third change.
    defaults.setVolatileValue(QStringLiteral("managed"), QVariant());
    EXPECT_EQ(defaults.string(QStringLiteral("managed")), QStringLiteral("own"));
    EXPECT_EQ(changes, 3);
    // Removing what is not there is no change.
    defaults.setVolatileValue(QStringLiteral("managed"), QVariant());
    EXPECT_EQ(changes, 3);
}

// Inside a batch each change is read back and announced at once, but the file waits for the end
// of the outermost batch, which writes every change of it.
TEST(UserDefaults, SaveBatch_WritesTheFileOnceWhenTheLastBatchEnds)
{
    const QString path = tests::dataRoot() + QStringLiteral("/defaults-batch.plist");
    UserDefaults defaults(path);
    QObject observer;
    int changes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
            &observer, UserDefaults::DidChangeNotification, [&](const platform::Notification &) { ++changes; }, &defaults);
    {
        // The batch lasts as long as this variable. It needs a name, because an unnamed temporary
        // would end in the same statement.
        const UserDefaults::SaveBatch outer(defaults);
        defaults.setValue(QStringLiteral("execid"), QStringLiteral("A1"));
        {
            const UserDefaults::SaveBatch inner(defaults);
            defaults.setValue(QStringLiteral("didAskUser"), true);
        }
        defaults.remove(QStringLiteral("execid"));
        defaults.setValue(QStringLiteral("APNSRegisterDate"), 7);
        EXPECT_EQ(defaults.integer(QStringLiteral("APNSRegisterDate")), 7);
        EXPECT_EQ(changes, 4);
        // By now the inner batch has ended, so this fails if the end of a nested batch writes the
        // file. The four changes so far are two values set, one removed and one more set.
        EXPECT_FALSE(QFile::exists(path)) << "written before the outer batch ended";
    }
    const UserDefaults reread(path);
    // Set and removed within the same batch, so the key must leave no trace in the file.
    EXPECT_FALSE(reread.contains(QStringLiteral("execid")));
    EXPECT_TRUE(reread.boolean(QStringLiteral("didAskUser")));
    EXPECT_EQ(reread.integer(QStringLiteral("APNSRegisterDate")), 7);

    // Without a change in it, a batch writes nothing.
    ASSERT_TRUE(QFile::remove(path));
    { const UserDefaults::SaveBatch idle(defaults); }
    EXPECT_FALSE(QFile::exists(path));
}

// The standard defaults are those of the current root folder, and a write makes their folder
// again when it has gone since they were read.
TEST(UserDefaults, Standard_FollowsTheRootFolderAndWritesAfterItsFolderWentAway)
{
    // Kept so that the last line can restore it. The temporary folders are deleted when the test
    // returns, and a root left inside one of them would break later tests that use the standard
    // store.
    const QString firstRoot = platform::FileLocations::root();
    QTemporaryDir rootA;
    QTemporaryDir rootB;
    ASSERT_TRUE(rootA.isValid() && rootB.isValid());

    platform::FileLocations::setRoot(rootA.path());
    UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("in A"));
    EXPECT_TRUE(UserDefaults::standard().path().startsWith(rootA.path()));

    platform::FileLocations::setRoot(rootB.path());
    EXPECT_TRUE(UserDefaults::standard().path().startsWith(rootB.path()));
    // The value written under the first root must not be carried over in memory to the second.
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("execid")));

    platform::FileLocations::setRoot(rootA.path());
    // Going back has to show the first root's value again, so the switch neither lost nor
    // overwrote it.
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("execid")), QStringLiteral("in A"));

    // Taken before the folder is removed, so that the check after the write looks in exactly the
    // same place.
    const QString path = UserDefaults::standard().path();
    ASSERT_TRUE(QDir(QFileInfo(path).absolutePath()).removeRecursively());
    UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("again"));
    EXPECT_EQ(UserDefaults(path).string(QStringLiteral("execid")), QStringLiteral("again"));

    platform::FileLocations::setRoot(firstRoot);
}

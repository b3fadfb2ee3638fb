/*
 * Exercises SecureStore mainly over its file backend: what is set through one store must be read
 * back by another opened on the same folder. The fixture gives each test a fresh folder with a
 * data file and a key file, which some tests also read or damage behind the store's back. Errors
 * come back as values that are true when something failed, so EXPECT_FALSE around a set or a
 * remove means that it worked. A small logging backend covers removal key by key, and the last
 * tests turn to the process-wide store and the secret-service module.
 */
#include "platform/secure/FileSecureBackend.h"
#include "platform/secure/SecretServiceModule.h"
#include "platform/secure/SecureStore.h"

#include "platform/foundation/Log.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::secure::FileSecureBackend;
using platform::secure::SecureStore;

namespace {

class SecureStoreFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static because gtest builds a new fixture object for each test. It is counted up before
        // use, so the folders are keychain-1, keychain-2 and so on, and no test finds another's
        // files.
        static int counter = 0;
        m_folder = tests::dataRoot() + QStringLiteral("/keychain-%1").arg(++counter);
    }

    // Every call makes a store anew on the same folder, so a read through open() shows what
    // reached the disk, not what an earlier store keeps in memory.
    std::unique_ptr<SecureStore> open() const { return SecureStore::fileStore(m_folder); }
    QString dataPath() const { return m_folder + QStringLiteral("/keychain.bin"); }
    QString keyPath() const { return m_folder + QStringLiteral("/keychain.key"); }

    // Gives empty bytes when the file cannot be opened as well as when it is empty, so a test that
    // compares two reads must first make sure that one holds something.
    QByteArray readFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString m_folder;
};

} // namespace

TEST_F(SecureStoreFile, SetGetRemove_RoundTripAcrossInstances)
{
    {
        auto store = open();
        // The length is given because the value has a zero byte inside: t, o, k, 0, e, n make 6,
        // and without it the text would end after 3.
        EXPECT_FALSE(store->set(QStringLiteral("zlsftoken"), QByteArray("tok\0en", 6)));
        EXPECT_FALSE(store->setString(QStringLiteral("ZLGatewaySelected"), QStringLiteral("https://gw.example.com")));
    }
    auto store = open();
    EXPECT_EQ(store->value(QStringLiteral("zlsftoken")), QByteArray("tok\0en", 6));
    EXPECT_EQ(store->string(QStringLiteral("ZLGatewaySelected")), QStringLiteral("https://gw.example.com"));
    // Capital Z sorts before small z, so the expected order is not the order in which the two were
    // set.
    EXPECT_EQ(store->keys(), (QStringList{QStringLiteral("ZLGatewaySelected"), QStringLiteral("zlsftoken")}));

    EXPECT_FALSE(store->remove(QStringLiteral("zlsftoken")));
    EXPECT_FALSE(store->value(QStringLiteral("zlsftoken")).has_value());
    EXPECT_TRUE(store->string(QStringLiteral("zlsftoken")).isNull());
}

TEST_F(SecureStoreFile, RemovingAMissingKey_IsNoError)
{
    auto store = open();
    EXPECT_FALSE(store->remove(QStringLiteral("never-set")));
    EXPECT_FALSE(store->set(QStringLiteral("a"), "1"));
    EXPECT_FALSE(store->remove(QStringLiteral("never-set")));
    EXPECT_EQ(store->value(QStringLiteral("a")), QByteArray("1"));
}

// Each write seals the entries with a new nonce, so a file written again differs in every byte.
TEST_F(SecureStoreFile, SettingTheValueHeld_LeavesTheFile_ADifferentValueIsWritten)
{
    auto store = open();
    EXPECT_FALSE(store->set(QStringLiteral("a"), "1"));
    EXPECT_FALSE(store->set(QStringLiteral("b"), "2"));
    const QByteArray written = readFile(dataPath());
    // Without this, two failed reads would be equal and the comparison below would pass for
    // nothing.
    ASSERT_FALSE(written.isEmpty());

    EXPECT_FALSE(store->set(QStringLiteral("a"), "1"));
    EXPECT_EQ(readFile(dataPath()), written);

    EXPECT_FALSE(store->set(QStringLiteral("a"), "3"));
    EXPECT_NE(readFile(dataPath()), written);
    EXPECT_EQ(open()->value(QStringLiteral("a")), QByteArray("3"));
    EXPECT_EQ(open()->value(QStringLiteral("b")), QByteArray("2"));
}

// Several keys go in one write of the file; keys it does not hold are no error, and when it holds
// none of them the file stays as it was.
TEST_F(SecureStoreFile, RemoveKeys_TakesThoseGiven_KeepsTheRest_NoneHeldLeavesTheFile)
{
    auto store = open();
    for (const char *key : {"a", "b", "c"})
        ASSERT_FALSE(store->set(QString::fromLatin1(key), key));
    // Held keys, an unknown one and a null one are mixed: a and c go, b stays, and the call still
    // reports no error.
    EXPECT_FALSE(store->removeKeys({QStringLiteral("a"), QStringLiteral("missing"), QString(), QStringLiteral("c")}));
    EXPECT_EQ(store->keys(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(open()->keys(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(open()->value(QStringLiteral("b")), QByteArray("b"));

    const QByteArray written = readFile(dataPath());
    EXPECT_FALSE(store->removeKeys({QStringLiteral("a"), QStringLiteral("missing")}));
    EXPECT_EQ(readFile(dataPath()), written);
    EXPECT_FALSE(store->removeKeys({}));
}

namespace {

// A backend that hears each removal and refuses one key.
class RemovalLog final : public platform::secure::SecureBackend
{
public:
    QStringList removed;
    // Null until a test sets it. A null key equals it then, so one passed on to remove() would
    // come back as an error.
    QString refused;

    QString name() const override { return QStringLiteral("log"); }
    platform::Error set(const QString &, const QByteArray &) override { return {}; }
    std::optional<QByteArray> value(const QString &, platform::Error *) override { return std::nullopt; }
    platform::Error remove(const QString &key) override
    {
        if (key == refused)
            return platform::Error(SecureStore::ErrorDomain, SecureStore::BackendError, QStringLiteral("refused"));
        removed.append(key);
        return {};
    }
    platform::Error removeAll() override { return {}; }
    QStringList keys(platform::Error *) override { return {}; }
};

} // namespace

// A backend without a write of its own for several keys removes them one by one; one it cannot
// remove leaves none of the others behind, and the failure is told.
TEST(SecureStore, RemoveKeys_OnABackendOfSingleRemovals_GoesKeyByKey_PastAFailure)
{
    auto backend = std::make_unique<RemovalLog>();
    // Taken before the move: the store owns the backend from then on, and log is good only as long
    // as store lives.
    RemovalLog *log = backend.get();
    SecureStore store(std::move(backend));
    EXPECT_FALSE(store.removeKeys({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(log->removed, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    log->removed.clear();
    log->refused = QStringLiteral("b");
    // b is refused, yet c after it is still removed, and the call as a whole reports an error.
    EXPECT_TRUE(bool(store.removeKeys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})));
    EXPECT_EQ(log->removed, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(SecureStoreFile, RemoveAll_EmptiesTheStore)
{
    auto store = open();
    EXPECT_FALSE(store->set(QStringLiteral("a"), "1"));
    EXPECT_FALSE(store->set(QStringLiteral("b"), "2"));
    EXPECT_FALSE(store->removeAll());
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_TRUE(open()->keys().isEmpty());
}

TEST_F(SecureStoreFile, FilesAreOwnerOnlyAndHoldNoClearText)
{
    auto store = open();
    EXPECT_FALSE(store->setString(QStringLiteral("password"), QStringLiteral("correct horse battery staple")));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString &path : {dataPath(), keyPath()}) {
        const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
        // Qt reports the current user's rights in the User bits besides the Owner ones, so those
        // are masked out; a group or other bit that is left makes the comparison fail.
        EXPECT_EQ(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly) << path.toStdString();
    }
    const QByteArray bytes = readFile(dataPath());
    EXPECT_FALSE(bytes.contains("correct horse"));
    // This is the name of the key, which must be as unreadable in the file as its value.
    EXPECT_FALSE(bytes.contains("password"));
}

class SecureStoreDamage : public SecureStoreFile, public ::testing::WithParamInterface<int>
{
};

// 0: one byte flipped, 1: truncated, 2: emptied, 3: key file damaged
TEST_P(SecureStoreDamage, DamagedFile_ReadsEmptyIsLoggedAndKeptAside)
{
    {
        auto store = open();
        // The block ends this store before its files are altered, so the one opened later has to
        // read them from the disk.
        ASSERT_FALSE(store->set(QStringLiteral("a"), "1"));
        ASSERT_FALSE(store->set(QStringLiteral("b"), "2"));
    }
    const QByteArray original = readFile(dataPath());
    switch (GetParam()) {
    case 0: {
        QByteArray damaged = original;
        // XOR with a value other than zero changes the byte whatever it was, so the damage is
        // certain.
        damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
        writeFile(dataPath(), damaged);
        break;
    }
    case 1:
        writeFile(dataPath(), original.left(original.size() / 2));
        break;
    case 2:
        writeFile(dataPath(), QByteArray());
        break;
    case 3:
        // The data file stays whole here; five bytes in place of the key make it unreadable.
        writeFile(keyPath(), QByteArray("short"));
        break;
    }

    // Started before the store is opened, so that an error logged while opening is caught as well
    // as one logged by the read.
    platform::log::Capture capture;
    auto store = open();
    EXPECT_FALSE(store->value(QStringLiteral("a")).has_value());
    EXPECT_FALSE(capture.lines(platform::log::Level::Error).isEmpty());

    // A later write starts a new file; what the damaged one held stays beside it.
    EXPECT_FALSE(store->set(QStringLiteral("c"), "3"));
    EXPECT_EQ(open()->value(QStringLiteral("c")), QByteArray("3"));
    const QStringList aside = QDir(m_folder).entryList({QStringLiteral("keychain.*.damaged-*")}, QDir::Files);
    EXPECT_FALSE(aside.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecureStoreDamage, ::testing::Values(0, 1, 2, 3));

TEST(SecureStore, Standard_UsesTheFileBackendInTheDataFolderWhenForced)
{
    SecureStore &store = SecureStore::standard();
    EXPECT_EQ(store.backendName(), QStringLiteral("file"));
    EXPECT_FALSE(store.setString(QStringLiteral("zlsfinstanceurl"), QStringLiteral("https://sf.example.com")));
    EXPECT_EQ(SecureStore::standard().string(QStringLiteral("zlsfinstanceurl")), QStringLiteral("https://sf.example.com"));
    EXPECT_TRUE(QFile::exists(tests::dataRoot() + QStringLiteral("/Application Support/Keychain/keychain.bin")));
}

TEST(SecureStore, EmptyKey_IsRefused)
{
    auto store = SecureStore::fileStore(tests::dataRoot() + QStringLiteral("/keychain-empty-key"));
    EXPECT_TRUE(bool(store->set(QString(), "x")));
    EXPECT_FALSE(store->value(QString()).has_value());
}

// Every executable that links the store hosts its secret-service module, which then loads (no
// secret service is asked for that).
TEST(SecureStore, TheSecretServiceModuleLoadsWhereTheStoreIsLinked)
{
    platform::Error error;
    platform::secure::SecretServiceModule *module = platform::secure::secretServiceModule(&error);
    ASSERT_NE(module, nullptr) << error.localizedDescription().toStdString();
    EXPECT_FALSE(error);
    EXPECT_EQ(module->createBackend(QStringLiteral("zenlark-test"))->name(), QStringLiteral("secret-service"));
    // A second call gives the same module, not another copy of it.
    EXPECT_EQ(platform::secure::secretServiceModule(), module);
}

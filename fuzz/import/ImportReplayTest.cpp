// Every committed input of the import fuzz target through the same entry the fuzzer calls: each
// must come back, with every completion once and the store's invariants kept, without
// sanitizers too.

#include "fuzz/import/ImportTarget.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void replayFolder(const QString &relativePath)
{
    const QDir folder(tests::sourcePath(relativePath));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << relativePath.toStdString();
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray input = file.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fuzz::importReply(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
    }
}

TEST(ImportFuzzReplay, EveryCommittedInput_ComesBack)
{
    replayFolder(QStringLiteral("fuzz/import/corpus"));
}

// Inputs that once broke an invariant the target checks after each input.
TEST(ImportFuzzReplay, EveryInputThatOnceFailed_ComesBack)
{
    replayFolder(QStringLiteral("fuzz/regressions/import"));
}

} // namespace

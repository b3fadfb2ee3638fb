// Every committed input of the import fuzz target through the same entry the fuzzer calls: each
// must come back, with every completion once and the store's invariants kept, without
// sanitizers too.

#include "fuzz/import/ImportTarget.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The corpus is replayed in parts, each a test of its own (so a ctest entry of its own), so that
// each part stays well inside a test's time limit on a slow or busy machine. A file's part is
// its place in name order modulo the number of parts, which every part reads the same way.
constexpr int kCorpusParts = 16;

QStringList inputNames(const QString &relativePath)
{
    return QDir(tests::sourcePath(relativePath)).entryList(QDir::Files, QDir::Name);
}

void replay(const QString &relativePath, const QStringList &names)
{
    const QDir folder(tests::sourcePath(relativePath));
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray input = file.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fuzz::importReply(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
    }
}

class ImportFuzzReplay : public ::testing::TestWithParam<int>
{
};

TEST_P(ImportFuzzReplay, EveryCommittedInput_ComesBack)
{
    const QString corpus = QStringLiteral("fuzz/import/corpus");
    const QStringList names = inputNames(corpus);
    ASSERT_GE(names.size(), kCorpusParts) << "every part has inputs";
    QStringList part;
    for (int i = GetParam(); i < names.size(); i += kCorpusParts)
        part << names.at(i);
    replay(corpus, part);
}

INSTANTIATE_TEST_SUITE_P(Parts, ImportFuzzReplay, ::testing::Range(0, kCorpusParts));

// Inputs that once broke an invariant the target checks after each input.
TEST(ImportFuzzRegressions, EveryInputThatOnceFailed_ComesBack)
{
    const QString regressions = QStringLiteral("fuzz/regressions/import");
    const QStringList names = inputNames(regressions);
    ASSERT_FALSE(names.isEmpty());
    replay(regressions, names);
}

} // namespace

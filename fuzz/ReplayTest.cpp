// Every committed fuzz input, the seed corpus and the inputs that once crashed or misread, through
// the same entry functions the fuzzers call: each must come back, without sanitizers too.

#include "fuzz/FuzzTargets.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Target
{
    const char *name; // the folder under fuzz/corpus and fuzz/regressions
    int (*entry)(const uint8_t *, size_t);
};

// GoogleTest finds this through the parameter's namespace when it prints one; without it the
// struct would appear as raw bytes.
void PrintTo(const Target &target, std::ostream *out)
{
    *out << target.name;
}

class FuzzReplay : public ::testing::TestWithParam<Target>
{
};

// Runs one target over its two folders. A file that cannot be opened ends that target's test at
// once, whereas a wrong return value is recorded and the next input still runs. A check that traps
// inside the entry ends the whole process.
TEST_P(FuzzReplay, EveryCommittedInput_ComesBack)
{
    const Target &target = GetParam();
    int seeds = 0;
    for (const char *kind : {"corpus", "regressions"}) {
        // A missing folder lists as empty, so a target may have no regressions; a missing corpus
        // is caught by the count at the end.
        const QDir folder(tests::sourcePath(QStringLiteral("fuzz/%1/%2").arg(QLatin1String(kind), QLatin1String(target.name))));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray input = file.readAll();
            SCOPED_TRACE(std::string(kind) + "/" + name.toStdString());
            EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
            // Regressions do not count: two of them and no seeds leave 0, and the test fails.
            seeds += QLatin1String(kind) == QLatin1String("corpus") ? 1 : 0;
        }
    }
    EXPECT_GT(seeds, 0) << "no seed inputs for " << target.name;
}

// The target's name becomes the test's suffix, where GoogleTest takes only letters, digits and
// underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(Target{"property_list", fuzz::readPropertyList},
                                           Target{"interface_document", fuzz::loadInterfaceDocument},
                                           Target{"leading_number", fuzz::readLeadingNumber},
                                           Target{"secure_store_file", fuzz::readSecureStoreFile},
                                           Target{"download_name", fuzz::cleanDownloadName},
                                           Target{"percent_decoded", fuzz::decodePercentEscapes},
                                           Target{"vcard", fuzz::writeVCard},
                                           Target{"mini_chart", fuzz::readMiniChart}),
                         [](const ::testing::TestParamInfo<Target> &info) { return std::string(info.param.name); });

} // namespace

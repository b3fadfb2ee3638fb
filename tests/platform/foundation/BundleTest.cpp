#include "platform/foundation/Bundle.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::Bundle;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Bundle, MainBundle_ReadsTheInformationList)
{
    const Bundle &bundle = Bundle::main();
    EXPECT_EQ(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString(), QStringLiteral("Zenlark"));
    EXPECT_FALSE(bundle.infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString().isEmpty());
}

TEST(Bundle, PathForResource_FindsTopLevelNestedAndSubdirectory)
{
    const QString root = tests::dataRoot() + QStringLiteral("/bundle");
    writeFile(root + QStringLiteral("/Info.plist"),
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ZLDisablePush</key><string>YES</string>"
              "<key>ZLShowsSample</key><false/></dict></plist>");
    writeFile(root + QStringLiteral("/top.png"), "x");
    writeFile(root + QStringLiteral("/images/nested.png"), "y");

    Bundle bundle(root);
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("top"), QStringLiteral("png")), root + QStringLiteral("/top.png"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("top.png")), root + QStringLiteral("/top.png"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("nested"), QStringLiteral("png")),
              root + QStringLiteral("/images/nested.png"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("nested"), QStringLiteral("png"), QStringLiteral("images")),
              root + QStringLiteral("/images/nested.png"));
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("missing"), QStringLiteral("png")).isEmpty());
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("../bundle/top"), QStringLiteral("png")).isEmpty());

    EXPECT_TRUE(bundle.boolForInfoDictionaryKey(QStringLiteral("ZLDisablePush")));
    EXPECT_FALSE(bundle.boolForInfoDictionaryKey(QStringLiteral("ZLShowsSample")));
    EXPECT_FALSE(bundle.boolForInfoDictionaryKey(QStringLiteral("Missing")));
}

// A name is a file's name, never a pattern: an image name from the server that holds wildcard
// characters must not find some other file of the package.
TEST(Bundle, PathForResource_TakesTheNameLiterally)
{
    const QString root = tests::dataRoot() + QStringLiteral("/literal");
    writeFile(root + QStringLiteral("/images/logo.png"), "x");
    writeFile(root + QStringLiteral("/images/a*b.png"), "y");

    const Bundle bundle(root);
    for (const char *pattern : {"*", "*.png", "lo?o.png", "[l]ogo.png", "LOGO.png"})
        EXPECT_TRUE(bundle.pathForResource(QString::fromLatin1(pattern)).isEmpty()) << pattern;
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("a*b"), QStringLiteral("png")), root + QStringLiteral("/images/a*b.png"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("logo.png")), root + QStringLiteral("/images/logo.png"));
}

// Card layouts are read from a bundle over the documents folder, which the app writes into: a
// new bundle over it sees the files written since an earlier one looked.
TEST(Bundle, PathForResource_ANewBundleSeesFilesWrittenSince)
{
    const QString root = tests::dataRoot() + QStringLiteral("/documents");
    writeFile(root + QStringLiteral("/first/one.nib"), "x");
    EXPECT_TRUE(Bundle(root).pathForResource(QStringLiteral("two.nib")).isEmpty());
    writeFile(root + QStringLiteral("/second/two.nib"), "y");
    EXPECT_EQ(Bundle(root).pathForResource(QStringLiteral("two.nib")), root + QStringLiteral("/second/two.nib"));
}

// Tests and development runs lend the package's folders as links; a resource inside a linked
// folder is found by its name like any other, and a link that loops ends nothing.
TEST(Bundle, PathForResource_FindsFilesInsideLinkedFolders)
{
    const QString resources = tests::dataRoot() + QStringLiteral("/lent");
    writeFile(resources + QStringLiteral("/images/kpi_green@2x.png"), "x");
    const QString root = tests::dataRoot() + QStringLiteral("/package");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QFile::link(resources + QStringLiteral("/images"), root + QStringLiteral("/images")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/loop")));

    const Bundle bundle(root);
    EXPECT_EQ(QFileInfo(bundle.pathForResource(QStringLiteral("kpi_green@2x"), QStringLiteral("png"))).canonicalFilePath(),
              QFileInfo(resources + QStringLiteral("/images/kpi_green@2x.png")).canonicalFilePath());
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("missing"), QStringLiteral("png")).isEmpty());
}

// One name in several folders answers one file, the same on every machine: the shallower, and
// among folders of one depth the first by name. Hidden entries and links to nothing are no files.
TEST(Bundle, PathForResource_OneNameInSeveralFolders_TheShallowerThenTheFirstByName)
{
    const QString root = tests::dataRoot() + QStringLiteral("/duplicates");
    writeFile(root + QStringLiteral("/b/deep/shared.png"), "deep");
    writeFile(root + QStringLiteral("/c/shared.png"), "c");
    writeFile(root + QStringLiteral("/a/shared.png"), "a");
    writeFile(root + QStringLiteral("/a/deep/only-deep.png"), "x");
    writeFile(root + QStringLiteral("/.hidden/secret.png"), "x");
    writeFile(root + QStringLiteral("/images/.dotted.png"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/nowhere.png"), root + QStringLiteral("/images/dangling.png")));

    const Bundle bundle(root);
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("shared"), QStringLiteral("png")), root + QStringLiteral("/a/shared.png"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("only-deep.png")), root + QStringLiteral("/a/deep/only-deep.png"));
    for (const char *name : {"secret.png", ".dotted.png", "dangling.png"})
        EXPECT_TRUE(bundle.pathForResource(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST(Bundle, MalformedInformationList_GivesAnEmptyDictionary)
{
    const QString root = tests::dataRoot() + QStringLiteral("/broken-bundle");
    writeFile(root + QStringLiteral("/Info.plist"), "<plist><dict><key>oops");
    Bundle bundle(root);
    EXPECT_TRUE(bundle.infoDictionary().isEmpty());
}

// Names from outside as the app stores them: one plain component, at most 200 bytes of whole
// characters with the extension kept, none of the names a folder or Qt would read otherwise.
#include "platform/foundation/FileNames.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString repeated(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Every code point of the name is whole: no surrogate stands alone.
bool wholeCharacters(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (name.at(i).isSurrogate())
            return false;
    }
    return true;
}

TEST(FileNames, NamesFromOutsideBecomePlainComponents)
{
    const QString cjk = QString(QChar(0x4E00));
    const QString grin = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        const char *name;
        QString given;
        std::optional<QString> cleaned;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("report.pdf"), QStringLiteral("report.pdf")},
        {"directories", QStringLiteral("../../etc/Settings.plist"), QStringLiteral("Settings.plist")},
        {"backslashes", QStringLiteral("..\\a.txt"), QStringLiteral("a.txt")},
        {"control characters", QStringLiteral("a\nb\tc\u0085.pdf"), QStringLiteral("abc.pdf")},
        {"blanks around", QStringLiteral("  a.pdf "), QStringLiteral("a.pdf")},
        {"a resource path", QStringLiteral(":a"), QStringLiteral("a")},
        {"a resource path with blanks", QStringLiteral(" : :b.pdf"), QStringLiteral("b.pdf")},
        {"a colon inside stays", QStringLiteral("a:b.pdf"), QStringLiteral("a:b.pdf")},
        {"a lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b.pdf"), QStringLiteral("a\uFFFDb.pdf")},
        {"empty", QStringLiteral(""), std::nullopt},
        {"only controls", QStringLiteral("\x01\x02"), std::nullopt},
        {"only a colon", QStringLiteral(":"), std::nullopt},
        {"dot", QStringLiteral("."), std::nullopt},
        {"dot dot", QStringLiteral("a/.."), std::nullopt},
        {"hidden", QStringLiteral(".profile"), std::nullopt},
        {"hidden behind a colon", QStringLiteral(":.profile"), std::nullopt},
        {"ends in a slash", QStringLiteral("folder/"), std::nullopt},
        {"200 bytes stay", QString(196, QLatin1Char('n')) + QStringLiteral(".pdf"), QString(196, QLatin1Char('n')) + QStringLiteral(".pdf")},
        {"86 CJK characters (258 bytes)", repeated(cjk, 86), repeated(cjk, 66)},
        {"86 CJK characters and an extension", repeated(cjk, 86) + QStringLiteral(".pdf"), repeated(cjk, 65) + QStringLiteral(".pdf")},
        {"emoji (4 bytes each) and an extension", repeated(grin, 120) + QStringLiteral(".txt"), repeated(grin, 49) + QStringLiteral(".txt")},
        {"one byte over, the cut on a character", QStringLiteral("n") + repeated(cjk, 66) + QStringLiteral(".pdf"), QStringLiteral("n") + repeated(cjk, 65) + QStringLiteral(".pdf")},
    };
    const QString folder = tests::dataRoot() + QStringLiteral("/file-names");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> cleaned = platform::cleanedFileName(c.given);
        EXPECT_EQ(cleaned, c.cleaned);
        if (!cleaned)
            continue;
        EXPECT_LE(cleaned->toUtf8().size(), platform::MaximumFileNameBytes);
        EXPECT_TRUE(wholeCharacters(*cleaned));
        // Stored where it was meant to be, whatever the file system's limit of 255 bytes.
        const QString path = QDir(folder).filePath(*cleaned);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        file.close();
        EXPECT_TRUE(QFile::exists(QDir(folder).absoluteFilePath(*cleaned)));
        QFile::remove(path);
    }
}

} // namespace

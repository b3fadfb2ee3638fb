// Link host names, the services links point into, their icons (drawn on images, so made off the
// main thread too) and the count of character kinds.

#include "templates/base/ZLDetector.h"

#include "Model/ZLFormats.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zldetectortest {

struct HostCase
{
    const char *link;
    const char *host;
};

// Test lines name a case by its link.
void PrintTo(const HostCase &value, std::ostream *os)
{
    *os << (value.link ? value.link : "");
}

class HostNames : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(HostNames, ReadTheHostOrKeepTheText)
{
    EXPECT_EQ(ZLDetector::hostNameForUrl(QString::fromUtf8(GetParam().link)), QString::fromUtf8(GetParam().host));
}

INSTANTIATE_TEST_SUITE_P(Links, HostNames,
                         ::testing::Values(HostCase{"https://www.example.com/a?b=1", "www.example.com"},
                                           HostCase{"www.example.com/docs", "www.example.com"},
                                           HostCase{"example.com", "example.com"},
                                           HostCase{"//files.example.org/x", "files.example.org"},
                                           HostCase{"http://", "http://"}, HostCase{"", ""}));

TEST(HostNames, NoLinkGivesNone)
{
    EXPECT_TRUE(ZLDetector::hostNameForUrl(QString()).isNull());
}

struct CompanyCase
{
    const char *link;
    std::optional<ZLDetector::CompanyName> company;
};

// Test lines name a case by its link.
void PrintTo(const CompanyCase &value, std::ostream *os)
{
    *os << (value.link ? value.link : "");
}

class Companies : public ::testing::TestWithParam<CompanyCase>
{
};

TEST_P(Companies, OnlyTheParsedHostCounts)
{
    EXPECT_EQ(ZLDetector::companyForUrl(QString::fromUtf8(GetParam().link)), GetParam().company) << GetParam().link;
}

using C = ZLDetector::CompanyName;
INSTANTIATE_TEST_SUITE_P(
    Links, Companies,
    ::testing::Values(CompanyCase{"https://1drv.ms/f/s!abc", C::oneDrive},
                      CompanyCase{"https://onedrive.live.com/?id=1", C::oneDrive},
                      CompanyCase{"https://www.dropbox.com/s/x", C::dropBox},
                      CompanyCase{"http://dl.dropboxusercontent.com/x", C::dropBox},
                      CompanyCase{"https://db.tt/abc", C::dropBox},
                      CompanyCase{"https://mailboxapp.com", C::dropBox},
                      // Letter case aside: a host is a host however it is written.
                      CompanyCase{"HTTPS://WWW.DROPBOX.COM/S/X", C::dropBox},
                      CompanyCase{"https://OneDrive.Live.com/", C::oneDrive},
                      // Lookalikes: the service's name in a query, a path, a longer host or
                      // with another character where a dot stands.
                      CompanyCase{"https://evil.example/?x=dropbox.com", std::nullopt},
                      CompanyCase{"https://evil.example/dropbox.com/x", std::nullopt},
                      CompanyCase{"https://dropbox.com.evil.example/", std::nullopt},
                      CompanyCase{"https://notdropbox.com/", std::nullopt},
                      CompanyCase{"https://dropboxXcom/", std::nullopt},
                      CompanyCase{"https://1drvXms/", std::nullopt},
                      CompanyCase{"https://user@evil.example/@dropbox.com", std::nullopt},
                      // A link that names both services in its query is the host's.
                      CompanyCase{"https://onedrive.live.com/?from=https://dropbox.com", C::oneDrive},
                      // Only web links: no scheme, or another one, is no service link.
                      CompanyCase{"dropbox.com/s/x", std::nullopt},
                      CompanyCase{"ftp://dropbox.com/x", std::nullopt},
                      CompanyCase{"javascript:alert('dropbox.com')", std::nullopt},
                      CompanyCase{"", std::nullopt}));

TEST(CompanyIcons, ServiceLinksGetTheirGlyphOthersThePlainLinkIcon)
{
    const QImage plain = ZLFormats::imageNamed(QStringLiteral("url_icon"));
    EXPECT_FALSE(plain.isNull());
    const QImage oneDriveGlyph = ZLDetector::glyphImage(QStringLiteral("social"), QString(QChar(0xE800)));
    EXPECT_EQ(oneDriveGlyph.size(), QSize(64, 64));
    EXPECT_EQ(oneDriveGlyph.devicePixelRatio(), 2);
    // The package has no service font: its glyphs would be empty boxes, so links keep the plain icon.
    const bool font = ZLDetector::hasServiceGlyph(QChar(0xE800));
    EXPECT_EQ(ZLDetector::companyIconForUrl(QStringLiteral("https://1drv.ms/f/s!abc")), font ? oneDriveGlyph : plain);
    EXPECT_EQ(ZLDetector::companyIconForUrl(QStringLiteral("https://www.example.com")), plain);
    EXPECT_EQ(ZLDetector::companyIconForUrl(QString()), plain);
    // The grid has its own plain icon where the package has one.
    EXPECT_FALSE(ZLDetector::companyIconForUrlGrid(QStringLiteral("https://www.example.com")).isNull());
}

TEST(CompanyIcons, AreDrawnOnWorkerThreadsAsOnTheMainThread)
{
    const QImage expected = ZLDetector::companyIconForUrl(QStringLiteral("https://www.dropbox.com/s/x"));
    std::vector<QImage> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i] = ZLDetector::companyIconForUrl(QStringLiteral("https://www.dropbox.com/s/x")); });
    for (std::thread &t : threads)
        t.join();
    for (const QImage &image : results)
        EXPECT_EQ(image, expected);
}

TEST(SymbolGlyphs, AreDrawnOnATransparentSquare)
{
    const QImage image = ZLDetector::imageFromZLFontForUnicode(QString(QChar(0xE900)));
    EXPECT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(CharacterSets, CountTheKindsThatOccur)
{
    const struct
    {
        const char *text;
        int kinds;
    } cases[] = {
        {"", 0}, {"abc", 1}, {"!?.", 1}, {"Abc1", 3}, {"Abc1!", 4}, {"Abc1 ", 4}, {"aaaa", 1}, {"1111", 1}, {"ÄÖ", 1}, {"ǅ", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLDetector::numberOfCharacterSetsInString(QString::fromUtf8(c.text)), c.kinds) << c.text;
}

} // namespace zldetectortest

// Link host names and the service icons of links, which are drawn on images and so may be made
// off the main thread.

#include "templates/lists/LinkIcons.h"

#include "Model/ZLFormats.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct HostCase
{
    const char *link;
    const char *host;
};

class HostNames : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(HostNames, ReadTheHostOrKeepTheText)
{
    EXPECT_EQ(linkicons::hostNameForUrl(QString::fromUtf8(GetParam().link)), QString::fromUtf8(GetParam().host));
}

INSTANTIATE_TEST_SUITE_P(Links, HostNames,
                         ::testing::Values(HostCase{"https://www.example.com/a?b=1", "www.example.com"},
                                           HostCase{"www.example.com/docs", "www.example.com"},
                                           HostCase{"example.com", "example.com"},
                                           HostCase{"//files.example.org/x", "files.example.org"},
                                           HostCase{"http://", "http://"}, HostCase{"", ""}));

TEST(HostNames, NoLinkGivesNone)
{
    EXPECT_TRUE(linkicons::hostNameForUrl(QString()).isNull());
}

TEST(CompanyIcons, ServiceLinksGetTheirGlyphOthersThePlainLinkIcon)
{
    const QImage plain = ZLFormats::imageNamed(QStringLiteral("url_icon"));
    EXPECT_FALSE(plain.isNull());
    const QImage oneDriveGlyph = linkicons::serviceGlyphImage(QChar(0xE800));
    EXPECT_EQ(oneDriveGlyph.size(), QSize(64, 64));
    EXPECT_EQ(oneDriveGlyph.devicePixelRatio(), 2);
    // The package has no service font: its glyphs would be empty boxes, so links keep the plain icon.
    const bool font = linkicons::hasServiceGlyph(QChar(0xE800));
    const QImage oneDrive = linkicons::companyIconForUrl(QStringLiteral("https://1drv.ms/f/s!abc"));
    EXPECT_EQ(oneDrive, font ? oneDriveGlyph : plain);
    // A link that names both services is OneDrive's.
    EXPECT_EQ(linkicons::companyIconForUrl(QStringLiteral("https://onedrive.live.com/?from=https://dropbox.com")), oneDrive);
    EXPECT_EQ(linkicons::companyIconForUrl(QStringLiteral("https://www.dropbox.com/s/x")),
              linkicons::hasServiceGlyph(QChar(0xE801)) ? linkicons::serviceGlyphImage(QChar(0xE801)) : plain);
    EXPECT_EQ(linkicons::companyIconForUrl(QStringLiteral("https://www.example.com")), plain);
    // Without a scheme the service patterns do not match.
    EXPECT_EQ(linkicons::companyIconForUrl(QStringLiteral("dropbox.com/s/x")), plain);
    EXPECT_EQ(linkicons::companyIconForUrl(QString()), plain);
}

TEST(CompanyIcons, AreDrawnOnWorkerThreadsAsOnTheMainThread)
{
    const QImage expected = linkicons::companyIconForUrl(QStringLiteral("https://www.dropbox.com/s/x"));
    std::vector<QImage> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i] = linkicons::companyIconForUrl(QStringLiteral("https://www.dropbox.com/s/x")); });
    for (std::thread &t : threads)
        t.join();
    for (const QImage &image : results)
        EXPECT_EQ(image, expected);
}

} // namespace

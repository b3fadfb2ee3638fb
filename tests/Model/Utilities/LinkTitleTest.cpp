/*
 * Table-driven checks of two text helpers: one that takes the address out of an HTML anchor and
 * one that decodes percent escapes strictly. Each test walks an array of rows and streams the
 * row's name into the failure text, so one bad row is named and the others still run. The anchor
 * helper is also called through ZLService, where the results have to agree. The tests share no
 * state and can run in any order.
 */
#include "Model/ZLService.h"
#include "Model/ZLStringExtensions.h"

#include <gtest/gtest.h>

namespace {

using ZLStringExtensions::hrefLinkTitle;
using ZLStringExtensions::removingPercentEncoding;

TEST(LinkTitle, Cases)
{
    const struct
    {
        const char *name;
        QString text;
        QString expected;
    } cases[] = {
        {"plain address", "https://example.com/a%20b", "https://example.com/a%20b"},
        {"anchor", "<a href=\"x\">http://example.com/q</a>", "http://example.com/q"},
        {"secure anchor", "<a href='h'>https://example.com</a>", "https://example.com"},
        {"encoded anchor", "%3Ca%20href%3D%22x%22%3Ehttp%3A%2F%2Fexample.com%3C%2Fa%3E", "http://example.com"},
        {"label, not an address", "<a href=\"http://example.com\">Example</a>", "<a href=\"http://example.com\">Example</a>"},
        {"upper-case end tag", "<a href=\"x\">http://example.com</A>", "<a href=\"x\">http://example.com</A>"},
        {"two anchors: the first", "<a>http://one.com</a> <a>http://two.com</a>", "http://one.com"},
        {"first anchor a label, later one an address", "<a>label</a><a>http://two.com</a>", "<a>label</a><a>http://two.com</a>"},
        {"shortest title", "<a>http</a>", "http"},
        {"bad escape with an anchor", "<a>http://x.com/100%zz</a>", "<a>http://x.com/100%zz</a>"},
        {"escape cut short", "<a>http://x.com</a>%4", "<a>http://x.com</a>%4"},
        {"bytes that are no UTF-8", "%FF<a>http://x.com</a>", "%FF<a>http://x.com</a>"},
        {"encoded UTF-8 title", "<a>http://x.com/%C3%A9</a>", "http://x.com/é"},
        {"white space kept", "<a> http://x.com </a>", "<a> http://x.com </a>"},
        {"entities not decoded", "<a>http://x.com/?a=1&amp;b=2</a>", "http://x.com/?a=1&amp;b=2"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        // The helper and its service entry point are held to the same table, so a change to one of
        // them alone shows up here.
        EXPECT_EQ(hrefLinkTitle(c.text), c.expected) << c.name;
        EXPECT_EQ(ZLService::hrefLinkTitle(c.text), c.expected) << c.name;
    }
}

TEST(LinkTitle, EndTagBeforeTheAddress_GivesTheInput)
{
    // No opening tag is needed: the title runs from the ">" before "http" up to "</a>".
    EXPECT_EQ(hrefLinkTitle(QStringLiteral(">http</a>")), QStringLiteral("http"));
    // Here "</a>" stands before the address and nothing closes the title after it, so the input is
    // returned.
    EXPECT_EQ(hrefLinkTitle(QStringLiteral("</a>>http")), QStringLiteral("</a>>http"));
}

TEST(LinkTitle, MissingValueGivesTheEmptyText)
{
    const QString title = ZLService::hrefLinkTitle(QString());
    EXPECT_TRUE(title.isEmpty());
    // isEmpty() is also true for a null string, so this second check is what tells an empty text
    // from a missing one.
    EXPECT_FALSE(title.isNull());
}

TEST(PercentDecoding, StrictWhereQtIsLenient)
{
    // The bytes must form strict UTF-8. "%C0%AF" would be a two-byte spelling of "/", "%ED%A0%80"
    // works out to U+D800 and "%F4%90%80%80" to U+110000; all three are refused.
    const struct
    {
        const char *name;
        QString text;
        // No value means the text could not be decoded. That differs from an empty string, which
        // is the proper result for empty input.
        std::optional<QString> expected;
    } cases[] = {
        {"escapes", "a%20b%2Fc", QString("a b/c")},
        {"lower-case digits", "%c3%a9", QString("é")},
        {"no escapes", "été", QString("été")},
        {"not hex", "%zz", std::nullopt},
        {"one digit then end", "%4", std::nullopt},
        {"percent at the end", "abc%", std::nullopt},
        {"lone continuation byte", "%80", std::nullopt},
        {"overlong slash", "%C0%AF", std::nullopt},
        {"encoded surrogate", "%ED%A0%80", std::nullopt},
        {"beyond U+10FFFF", "%F4%90%80%80", std::nullopt},
        {"cut sequence", "%E2%82", std::nullopt},
        {"four-byte sequence", "%F0%9F%98%80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"empty", "", QString("")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(removingPercentEncoding(c.text), c.expected) << c.name;
}

} // namespace

// Percent escapes read as strict UTF-8: a sequence that is not whole, not shortest or a
// surrogate makes the whole text unreadable.
#include "platform/net/Response.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentDecoded, ReadsStrictUtf8OrNothing)
{
    const struct
    {
        const char *text;
        std::optional<QString> decoded;
    } cases[] = {
        {"a%20b.pdf", QStringLiteral("a b.pdf")},
        {"Pr%C3%BCfung", QStringLiteral("Prüfung")},
        {"%F0%9F%98%80", QString::fromUcs4(U"\U0001F600")},
        {"plain", QStringLiteral("plain")},
        {"%EF%BB%BFname", QStringLiteral("\uFEFFname")},
        {"x%E4", std::nullopt},
        {"report%E2%82", std::nullopt},
        {"%F0%9F%98", std::nullopt},
        {"%E4x", std::nullopt},
        {"%ED%A0%80", std::nullopt},
        {"%C0%AF", std::nullopt},
        {"%F4%90%80%80", std::nullopt},
        {"%FF", std::nullopt},
        {"50%", std::nullopt},
        {"%zz", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::net::percentDecoded(QString::fromUtf8(c.text)), c.decoded) << c.text;
}

} // namespace

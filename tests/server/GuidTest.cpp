// Request identifiers.

#include "Model/Guid.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(Guid, Description_Is36LowerCaseCharactersInFiveGroups)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    // A set keeps equal texts once, so a single repeat among the hundred would leave 99 entries.
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString text = Guid::randomGuid().description();
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(Guid, Parsing_RoundTripsAndRefusesOtherTexts)
{
    const Guid guid = Guid::randomGuid();
    EXPECT_EQ(Guid::guidWithString(guid.description()), guid);
    // Braces and upper case are accepted on input, although description() itself writes neither.
    EXPECT_EQ(Guid::guidWithString(QLatin1Char('{') + guid.description().toUpper() + QLatin1Char('}')), guid);
    EXPECT_EQ(Guid::guidWithString(QStringLiteral("00000000-0000-0000-0000-000000000000"))->description(),
              QLatin1String("00000000-0000-0000-0000-000000000000"));
    // In order: empty, far too short, one digit missing from the last group, all 32 digits but no
    // hyphens, and the right length with a "g", which is no hex digit.
    for (const char *text : {"", "abc", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d3", "0b7f3c2e8a414d6e9c552f1e0a9b7d31",
                             "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d3g"})
        EXPECT_FALSE(Guid::guidWithString(QLatin1String(text))) << text;
}

} // namespace

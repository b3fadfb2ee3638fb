/*
 * Makes hashes with hash() and asks verify() which passwords they match, covering near misses,
 * salting and hashes that are empty or altered.
 */
#include "platform/secure/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::secure;

TEST(PasswordHash, HashVerifiesOnlyItsOwnPassword)
{
    const QByteArray hashed = PasswordHash::hash(QStringLiteral("Demo2Lark7"));
    ASSERT_FALSE(hashed.isEmpty());
    EXPECT_FALSE(hashed.contains("Demo2Lark7")) << "the hash never holds the password";
    struct Case
    {
        const char *password;
        bool matches;
    };
    // The wrong candidates differ by letter case, lack the last character, have one too many, or
    // are empty.
    for (const Case &c : {Case{"Demo2Lark7", true}, Case{"demo2lark7", false}, Case{"Demo2Lark", false},
                          Case{"Demo2Lark77", false}, Case{"", false}})
        EXPECT_EQ(PasswordHash::verify(hashed, QString::fromUtf8(c.password)), c.matches) << c.password;
}

TEST(PasswordHash, SamePasswordHashesDifferently_EmptyOrDamagedHashNeverMatches)
{
    const QByteArray first = PasswordHash::hash(QStringLiteral("pässword"));
    const QByteArray second = PasswordHash::hash(QStringLiteral("pässword"));
    EXPECT_NE(first, second) << "each hash has its own salt";
    EXPECT_TRUE(PasswordHash::verify(second, QStringLiteral("pässword")));
    EXPECT_FALSE(PasswordHash::verify({}, QString()));
    EXPECT_FALSE(PasswordHash::verify("not a hash", QStringLiteral("pässword")));
    QByteArray damaged = first;
    // Swaps the second-last byte for 'A', or for 'B' when it is 'A' already, so the copy is sure
    // to differ from the hash.
    damaged[damaged.size() - 2] = damaged.at(damaged.size() - 2) == 'A' ? 'B' : 'A';
    EXPECT_FALSE(PasswordHash::verify(damaged, QStringLiteral("pässword")));
}

} // namespace

#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

using platform::Error;

TEST(Error, DefaultConstructed_IsNoError)
{
    Error error;
    EXPECT_TRUE(error.isNull());
    EXPECT_FALSE(bool(error));
}

TEST(Error, LocalizedDescription_ComesFromUserInfo)
{
    Error error(QStringLiteral("ZLErrorDomain"), 7, QStringLiteral("Wrong password"));
    EXPECT_TRUE(bool(error));
    EXPECT_EQ(error.domain(), QStringLiteral("ZLErrorDomain"));
    EXPECT_EQ(error.code(), 7);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Wrong password"));
    EXPECT_EQ(error.userInfo().value(Error::LocalizedDescriptionKey).toString(), QStringLiteral("Wrong password"));
}

TEST(Error, LocalizedDescription_WithoutText_NamesDomainAndCode)
{
    Error error(QStringLiteral("NSURLErrorDomain"), -1009);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("NSURLErrorDomain")));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("-1009")));
}

TEST(Error, SetError_IgnoresNullOutParameter)
{
    platform::setError(nullptr, Error(QStringLiteral("d"), 1));
    Error out;
    platform::setError(&out, Error(QStringLiteral("d"), 2));
    EXPECT_EQ(out.code(), 2);
}

// Values of the gateway's form bodies: only ASCII letters and digits pass unencoded.

#include "server/ServerManager.h"

#include <gtest/gtest.h>

namespace {

// The rows pin what a stock URL encoder would do differently: - . _ and ~ are encoded too, and a
// space becomes %20, not a plus. Text that already looks encoded is not recognised, so %20 turns
// into %2520. Other characters go by their UTF-8 bytes, two for the accented letter.
TEST(FormEncoding, EverythingButLettersAndDigitsIsPercentEncoded)
{
    const struct
    {
        QString input;
        const char *expected;
    } cases[] = {
        {QStringLiteral("Demo2Lark7"), "Demo2Lark7"},
        {QStringLiteral(""), ""},
        {QStringLiteral(" "), "%20"},
        {QStringLiteral("&"), "%26"},
        {QStringLiteral("="), "%3D"},
        {QStringLiteral("+"), "%2B"},
        {QStringLiteral("%"), "%25"},
        {QStringLiteral("-._~"), "%2D%2E%5F%7E"},
        {QString::fromUtf8("\xC3\xA9"), "%C3%A9"},
        {QStringLiteral("%20"), "%2520"},
        {QStringLiteral("a@b.c/d?e:f!$'()*,;[]{}|\\^`\"<>#"),
         "a%40b%2Ec%2Fd%3Fe%3Af%21%24%27%28%29%2A%2C%3B%5B%5D%7B%7D%7C%5C%5E%60%22%3C%3E%23"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerManager::urlQueryParameterValueSpecialCharactersEncoded(c.input), QLatin1String(c.expected))
            << c.input.toStdString();
}

TEST(FormEncoding, EveryAsciiCharacterOutsideLettersAndDigitsIsEncoded)
{
    for (int code = 0; code < 128; ++code) {
        const QChar c(code);
        const QString encoded = ServerManager::urlQueryParameterValueSpecialCharactersEncoded(QString(c));
        const bool kept = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        // The expected text is a percent sign and two hex digits, zero-padded and in capitals:
        // code 10 gives %0A and code 127 gives %7F. Code 0 is included, as a string of one null
        // character.
        EXPECT_EQ(encoded, kept ? QString(c) : QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper()) << code;
    }
}

} // namespace

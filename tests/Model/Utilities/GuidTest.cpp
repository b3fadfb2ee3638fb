/*
 * Covers a 16-byte GUID value: its text forms, parsing, random creation, hashing, archiving and
 * raw copying. A fixed byte pattern serves the exact expectations, and random values serve the
 * round trips. Bytes and digits run in the same order, so the expected texts can be read straight
 * off the pattern.
 */
#include "Model/Guid.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// All sixteen bytes differ, and so do the two halves of each byte, so a swapped byte or half-byte
// changes the text.
const Guid::Bytes kExampleBytes = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x6A, 0x7B,
                                   0x8C, 0x9D, 0xAE, 0xBF, 0xC0, 0xD1, 0xE2, 0xF3};

TEST(Guid, TextForms_ByFormatFlags)
{
    const Guid guid(kExampleBytes);
    const struct
    {
        // The flags add up: 1 sets hyphens, 2 braces, 4 parentheses and 8 upper case. So 11 is 1 +
        // 2 + 8, the hyphenated upper-case form in braces.
        int flags;
        QString expected;
    } cases[] = {
        {1, "0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f3"},
        {11, "{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}"},
        {0, "0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3"},
        {2, "{0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3}"},
        {4, "(0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3)"},
        {5, "(0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f3)"},
        {6, "{0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3}"}, // braces win over parentheses
        {8, "0A1B2C3D4E5F6A7B8C9DAEBFC0D1E2F3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(guid.stringValueWithFormat(c.flags), c.expected) << c.flags;
    // The calls without flags are compared with the rows for flags 1 and 0 by index, so the first
    // and third rows must stay where they are.
    EXPECT_EQ(guid.stringValue(), cases[0].expected);
    EXPECT_EQ(guid.description(), cases[0].expected);
    EXPECT_EQ(guid.compactStringValue(), cases[2].expected);
}

TEST(Guid, RandomDescription_LowerCaseWithHyphensAt8_13_18_23)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const Guid guid = Guid::randomGuid();
        const QString text = guid.description();
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        EXPECT_EQ(guid.compactStringValue(), QString(text).remove(u'-'));
        EXPECT_FALSE(guid.isEmpty());
        seen.insert(text);
    }
    // A set drops duplicates, so a size of 50 means that no value was repeated.
    EXPECT_EQ(seen.size(), 50);
}

TEST(Guid, RandomBytes_InTextOrderOfTheUuid)
{
    // Byte 0 is the first pair of digits, whatever the host's byte order.
    const QUuid uuid = QUuid::createUuid();
    const Guid guid(uuid);
    EXPECT_EQ(guid.description(), uuid.toString(QUuid::WithoutBraces));
    EXPECT_EQ(guid.uuidBytes(), uuid);
    const Guid version4 = Guid::randomGuid();
    // The upper half of byte 6 holds the UUID version. In the text that digit is at index 14,
    // after the twelve digits of bytes 0 to 5 and two hyphens.
    EXPECT_EQ(version4.data()[6] >> 4, 4);
    EXPECT_EQ(version4.description().at(14), u'4');
}

TEST(Guid, Parsing_EveryTextFormGivesTheSameValue)
{
    for (int i = 0; i < 5; ++i) {
        const Guid guid = Guid::randomGuid();
        // These forms have four lengths: 32 characters for flags 0, 34 for 2, 36 for 1 and 38 for
        // 3. The parser has to recognise each one without being told the flags.
        for (int flags : {0, 1, 2, 3, 4, 5, 8, 9, 11, 13}) {
            const std::optional<Guid> parsed = Guid::guidFromString(guid.stringValueWithFormat(flags));
            ASSERT_TRUE(parsed.has_value()) << flags;
            EXPECT_EQ(*parsed, guid) << flags;
        }
    }
}

TEST(Guid, Parsing_AcceptsAndRefuses)
{
    const QString good = QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f3");
    // Without its brackets a text must have 32 or 36 characters, and the longer form needs its
    // hyphens at exactly 8, 13, 18 and 23. An opening bracket must be closed by its own kind.
    const struct
    {
        const char *name;
        QString text;
        bool accepted;
    } cases[] = {
        {"hyphenated", good, true},
        {"compact", "0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3", true},
        {"braced", "{" + good + "}", true},
        {"parenthesised", "(" + good + ")", true},
        {"upper case", good.toUpper(), true},
        {"braced compact", "{0a1b2c3d4e5f6a7b8c9daebfc0d1e2f3}", true},
        {"31 digits and a hyphen in 32", "0a1b2c3d4e5f6a7b8c9daebfc0d1e2f-", true},
        {"no hyphen at 8", "0a1b2c3dx4e5f-6a7b-8c9d-aebfc0d1e2f3", false},
        {"hyphen moved from 13", "0a1b2c3d-4e5f6-a7b-8c9d-aebfc0d1e2f3", false},
        {"hyphen moved from 18", "0a1b2c3d-4e5f-6a7b8-c9d-aebfc0d1e2f3", false},
        {"hyphen moved from 23", "0a1b2c3d-4e5f-6a7b-8c9da-ebfc0d1e2f3", false},
        {"35 characters", good.left(35), false},
        {"37 characters", good + "0", false},
        {"letter beyond f", "0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2g3", false},
        {"brace not closed", "{" + good + ")", false},
        {"parenthesis closed by brace", "(" + good + "}", false},
        {"empty", "", false},
        {"null", QString(), false},
        {"32 hyphens", QString(32, u'-'), false},
        {"blank inside", "0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2 3", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Guid::guidFromString(c.text).has_value(), c.accepted) << c.name;
}

TEST(Guid, Parsing_31DigitsLeaveTheLastLowHalfZero)
{
    const std::optional<Guid> guid = Guid::guidFromString(QStringLiteral("0a1b2c3d4e5f6a7b8c9daebfc0d1e2f-"));
    ASSERT_TRUE(guid.has_value());
    // The 31st digit, f, fills the upper half of byte 15. The hyphen after it supplies no digit,
    // so the lower half keeps its zero and the byte is 0xF0.
    EXPECT_EQ(guid->data()[15], 0xF0);
    EXPECT_EQ(guid->description(), QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f0"));
}

TEST(Guid, BytesFromString_ClearsTheBufferFirst)
{
    Guid::Bytes bytes;
    // A filler that makes leftovers visible. Byte 15 corresponds to the unreadable "gg" and still
    // ends up 0x00, so the buffer was cleared before reading. After a refusal it holds a partial
    // value, and only the return value tells whether the bytes can be used.
    bytes.fill(0xEE);
    EXPECT_FALSE(Guid::guidBytesFromString(QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2gg"), bytes));
    EXPECT_EQ(bytes[15], 0x00);
    EXPECT_EQ(bytes[0], 0x0A); // the part read before the refusal
    EXPECT_TRUE(Guid::guidBytesFromString(QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f3"), bytes));
    EXPECT_EQ(bytes, kExampleBytes);
}

TEST(Guid, Empty_AllZeroAndShared)
{
    EXPECT_TRUE(Guid().isEmpty());
    // The same address both times: the function returns a reference to one shared object and not a
    // fresh copy.
    EXPECT_EQ(&Guid::emptyGuid(), &Guid::emptyGuid());
    const std::optional<Guid> zero = Guid::guidFromString(QStringLiteral("00000000-0000-0000-0000-000000000000"));
    ASSERT_TRUE(zero.has_value());
    // An all-zero text parses successfully, so isEmpty speaks about the value and not about
    // whether parsing failed.
    EXPECT_TRUE(zero->isEmpty());
    EXPECT_EQ(Guid::emptyGuid().description(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

TEST(Guid, TextConstructor_ThrowsWrongFormatForARefusedText)
{
    EXPECT_EQ(Guid(QStringLiteral("0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3")), Guid(kExampleBytes));
    try {
        Guid guid(QStringLiteral("nope"));
        // Reached only if the constructor accepts the text; without it a missing exception would
        // let the test pass.
        FAIL() << "no exception";
    } catch (const Guid::WrongFormat &error) {
        EXPECT_EQ(Guid::WrongFormat::name(), QStringLiteral("Guid wrong format"));
        EXPECT_STREQ(error.what(), "Guid wrong format");
        EXPECT_EQ(error.reason(), QStringLiteral("The string nope is not a value guid"));
    }
}

TEST(Guid, EqualityAndHash)
{
    const Guid a(kExampleBytes);
    // Built from a bare pointer, which carries no length, so the caller must supply sixteen
    // readable bytes.
    const Guid b(kExampleBytes.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(qHash(a), qHash(b));
    Guid::Bytes other = kExampleBytes;
    // Flips a single bit in the last byte, so a comparison that stopped early would still call the
    // two equal.
    other[15] ^= 1;
    EXPECT_NE(a, Guid(other));
    // Little-endian words: 3D2C1B0A ^ 7B6A5F4E ^ BFAE9D8C ^ F3E2D1C0.
    EXPECT_EQ(a.hash(), 0x3D2C1B0Au ^ 0x7B6A5F4Eu ^ 0xBFAE9D8Cu ^ 0xF3E2D1C0u);
    // Only byte 0 is set. Read as a little-endian word it gives 1, where a big-endian reading
    // would give 0x01000000, so the hash must not depend on the host's byte order.
    const Guid::Bytes word = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Guid(word).hash(), 1u);
    const Guid copy = a;
    EXPECT_EQ(copy, a);
}

TEST(Guid, KeyedArchive_RoundTripAndWrongLengthIsEmpty)
{
    const Guid guid = Guid::randomGuid();
    QVariantMap archive;
    guid.encodeWithCoder(archive);
    EXPECT_EQ(archive.value(QStringLiteral("data")).toByteArray().size(), 16);
    EXPECT_EQ(Guid(archive), guid);

    // Data of the wrong length is discarded as a whole, neither padded nor cut: 15 or 17 bytes of
    // 0x7f give the empty value, as does an archive without the key.
    for (int length : {0, 15, 17}) {
        const QVariantMap wrong {{QStringLiteral("data"), QByteArray(length, '\x7f')}};
        EXPECT_TRUE(Guid(wrong).isEmpty()) << length;
    }
    EXPECT_TRUE(Guid(QVariantMap()).isEmpty());
}

TEST(Guid, ByteDataToBuffer_CopiesSixteenBytes)
{
    // One byte longer than a GUID. The last byte acts as a guard: it must still be 0x55
    // afterwards, which shows that the copy stops after sixteen.
    std::uint8_t buffer[17];
    std::fill(std::begin(buffer), std::end(buffer), 0x55);
    Guid(kExampleBytes).byteDataToBuffer(buffer);
    EXPECT_TRUE(std::equal(kExampleBytes.begin(), kExampleBytes.end(), buffer));
    EXPECT_EQ(buffer[16], 0x55);
}

} // namespace

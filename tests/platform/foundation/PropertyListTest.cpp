#include "platform/foundation/PropertyList.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace platform {
// Test lines name a list by its format.
void PrintTo(PropertyList::Format format, std::ostream *os)
{
    *os << (format == PropertyList::Format::Xml ? "XML" : "binary");
}
} // namespace platform

using platform::Error;
using platform::PropertyList;

namespace {

QVariantMap sample()
{
    return {
        {QStringLiteral("Remember me"), true},
        {QStringLiteral("TimeOut"), qint64(60)},
        {QStringLiteral("Negative"), qint64(-42)},
        {QStringLiteral("Ratio"), 0.25},
        {QStringLiteral("Server"), QStringLiteral("https://publisher.example.com/zl \u00e9")},
        {QStringLiteral("Blob"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("When"), QDateTime(QDate(2017, 1, 5), QTime(13, 45, 0), QTimeZone::utc())},
        {QStringLiteral("List"), QVariantList{QStringLiteral("a"), qint64(2), QVariantMap{{QStringLiteral("k"), false}}}},
        {QStringLiteral("Empty"), QVariantMap{}},
    };
}

} // namespace

class PropertyListRoundTrip : public ::testing::TestWithParam<PropertyList::Format>
{
};

TEST_P(PropertyListRoundTrip, EveryValueTypeSurvives)
{
    Error error;
    const QByteArray data = PropertyList::toData(sample(), GetParam(), &error);
    ASSERT_FALSE(error) << error.localizedDescription().toStdString();
    const QVariant back = PropertyList::fromData(data, &error);
    ASSERT_FALSE(error) << error.localizedDescription().toStdString();
    const QVariantMap map = back.toMap();
    const QVariantMap expected = sample();
    ASSERT_EQ(map.keys(), expected.keys());
    EXPECT_EQ(map.value(QStringLiteral("Remember me")), QVariant(true));
    EXPECT_EQ(map.value(QStringLiteral("TimeOut")).toLongLong(), 60);
    EXPECT_EQ(map.value(QStringLiteral("Negative")).toLongLong(), -42);
    EXPECT_DOUBLE_EQ(map.value(QStringLiteral("Ratio")).toDouble(), 0.25);
    EXPECT_EQ(map.value(QStringLiteral("Server")).toString(), expected.value(QStringLiteral("Server")).toString());
    EXPECT_EQ(map.value(QStringLiteral("Blob")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(map.value(QStringLiteral("When")).toDateTime(), expected.value(QStringLiteral("When")).toDateTime());
    const QVariantList list = map.value(QStringLiteral("List")).toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(list.at(1).toLongLong(), 2);
    EXPECT_EQ(list.at(2).toMap().value(QStringLiteral("k")), QVariant(false));
    EXPECT_EQ(map.value(QStringLiteral("Empty")).typeId(), QMetaType::QVariantMap);
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListRoundTrip,
                         ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary));

TEST(PropertyList, ReadsAHandWrittenXmlList)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>PlistVersion</key><string>2.0</string>
  <key>Actions alert</key><true/>
  <key>Date</key><date>2001-01-01T00:01:00Z</date>
</dict></plist>)";
    const QVariantMap map = PropertyList::fromData(xml).toMap();
    EXPECT_EQ(map.value(QStringLiteral("PlistVersion")).toString(), QStringLiteral("2.0"));
    EXPECT_EQ(map.value(QStringLiteral("Actions alert")), QVariant(true));
    EXPECT_EQ(map.value(QStringLiteral("Date")).toDateTime(),
              QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc()));
}

TEST(PropertyList, MalformedOrTruncatedInput_GivesAnError)
{
    const QByteArray binary = PropertyList::toData(sample(), PropertyList::Format::Binary);
    const QByteArray xml = PropertyList::toData(sample(), PropertyList::Format::Xml);
    const QList<QByteArray> inputs = {
        QByteArray(),
        QByteArray("not a property list at all"),
        QByteArray("<plist><dict><key>a</key>"),
        xml.left(xml.size() / 2),
        binary.left(binary.size() / 2),
        binary.left(8),
        QByteArray("bplist00") + QByteArray(40, '\xff'),
    };
    for (const QByteArray &input : inputs) {
        Error error;
        const QVariant value = PropertyList::fromData(input, &error);
        EXPECT_TRUE(bool(error)) << "input of " << input.size() << " bytes read as a value";
        EXPECT_FALSE(value.isValid());
    }
}

namespace {

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xff);
    return bytes;
}

// A binary list of `objects`, the first the top one, whose references take `referenceSize` bytes.
QByteArray binaryList(const QList<QByteArray> &objects, int referenceSize = 1)
{
    QByteArray list("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        offsets += bigEndian(quint64(list.size()), 4);
        list += object;
    }
    const qsizetype tableOffset = list.size();
    return list + offsets + QByteArray(6, '\0') + char(4) + char(referenceSize)
           + bigEndian(quint64(objects.size()), 8) + bigEndian(0, 8) + bigEndian(quint64(tableOffset), 8);
}

// `levels` arrays, each holding the next, the innermost holding true (at depth `levels`).
QByteArray nestedBinaryList(int levels)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.append("\xa1" + bigEndian(quint64(i + 1), 2));
    objects.append("\x09");
    return binaryList(objects, 2);
}

QByteArray nestedXmlList(int levels)
{
    return "<plist>" + QByteArray("<array>").repeated(levels) + "<true/>" + QByteArray("</array>").repeated(levels)
           + "</plist>";
}

} // namespace

TEST(PropertyList, TextsHoldingANulCharacter_AreRefusedWithAnError)
{
    const QByteArray utf16WithNul("\x62\x00\xe9\x00\x00", 5); // "é\0"
    const QByteArray yes("\x09", 1);
    const struct
    {
        const char *name;
        QByteArray input;
    } cases[] = {
        {"XML text", QByteArray("<string>\0</string>", 18)},
        {"XML key", QByteArray("<plist><dict><key>a\0b</key><true/></dict></plist>", 51)},
        {"binary UTF-16 text", binaryList({utf16WithNul})},
        {"binary UTF-16 key", binaryList({QByteArray("\xd1\x01\x02", 3), utf16WithNul, yes})},
        {"binary ASCII key", binaryList({QByteArray("\xd1\x01\x02", 3), QByteArray("\x53" "a\0b", 4), yes})},
        {"binary text in an array", binaryList({QByteArray("\xa2\x01\x02", 3), yes, QByteArray("\x52\0\0", 3)})},
    };
    for (const auto &c : cases) {
        Error error;
        EXPECT_FALSE(PropertyList::fromData(c.input, &error).isValid()) << c.name;
        EXPECT_EQ(error.domain(), PropertyList::ErrorDomain) << c.name;
        EXPECT_EQ(error.code(), PropertyList::ReadError) << c.name;
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("NUL"))) << c.name;
    }
    // The same lists without the NUL read as they stand.
    const QVariantMap key = PropertyList::fromData(binaryList({QByteArray("\xd1\x01\x02", 3),
                                                               QByteArray("\x61\x00\xe9", 3), yes}))
                                .toMap();
    EXPECT_EQ(key.value(QStringLiteral("\u00e9")), QVariant(true));
    EXPECT_EQ(PropertyList::fromData(binaryList({QByteArray("\x53" "abc", 4)})), QVariant(QStringLiteral("abc")));
}

TEST(PropertyList, ListsNestedTooDeeply_AreRefusedWithAnError)
{
    const struct
    {
        const char *name;
        QByteArray input;
    } cases[] = {
        {"binary, one level too deep", nestedBinaryList(513)},
        {"binary, far too deep", nestedBinaryList(60000)},
        {"XML, one level too deep", nestedXmlList(513)},
        {"XML, deeper than libplist can free", nestedXmlList(300000)},
        {"XML, after end tags that close nothing", QByteArray("</array>").repeated(600) + nestedXmlList(600)},
        {"XML, beside comments and quotes", "<!-- > --><plist x=\">\"><?pi >?>" + QByteArray("<array><!-- </array> -->").repeated(600)
                                                 + QByteArray("</array>").repeated(600) + "</plist>"},
    };
    for (const auto &c : cases) {
        Error error;
        EXPECT_FALSE(PropertyList::fromData(c.input, &error).isValid()) << c.name;
        EXPECT_EQ(error.code(), PropertyList::ReadError) << c.name;
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("512"))) << c.name;
    }
    for (const QByteArray &input : {nestedBinaryList(512), nestedXmlList(512)}) {
        Error error;
        QVariant value = PropertyList::fromData(input, &error);
        ASSERT_FALSE(error) << error.localizedDescription().toStdString();
        for (int level = 0; level < 512; ++level) {
            ASSERT_EQ(value.toList().size(), 1) << level;
            value = value.toList().constFirst();
        }
        EXPECT_EQ(value, QVariant(true));
    }
}

TEST(PropertyList, TextsWithControlCharacters_SurviveBothForms)
{
    // Not XML characters, and yet libplist writes and reads them: the nesting check must not refuse them.
    const QVariantMap value{{QStringLiteral("k\u0001"), QStringLiteral("\u0001\u001b\uffff <array> \"</array>\"")}};
    for (const PropertyList::Format format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        Error error;
        EXPECT_EQ(PropertyList::fromData(PropertyList::toData(value, format), &error), QVariant(value));
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
    }
}

TEST(PropertyList, WritingATextHoldingANulCharacter_GivesAnError)
{
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    for (const QVariant &value : {QVariant(nul), QVariant(QVariantMap{{nul, 1}}), QVariant(QVariantList{1, nul})}) {
        Error error;
        EXPECT_TRUE(PropertyList::toData(value, PropertyList::Format::Binary, &error).isEmpty());
        EXPECT_EQ(error.code(), PropertyList::WriteError);
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("NUL")))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyList, ValuesItCannotHold_GiveAnError)
{
    Error error;
    EXPECT_TRUE(PropertyList::toData(QVariantMap{{QStringLiteral("c"), QColor(Qt::red)}}, PropertyList::Format::Xml, &error).isEmpty());
    EXPECT_TRUE(bool(error));
    error = {};
    EXPECT_TRUE(PropertyList::toData(QVariant(qInf()), PropertyList::Format::Binary, &error).isEmpty());
    EXPECT_TRUE(bool(error));
}

TEST(PropertyList, FileRoundTrip_AndMissingFile)
{
    const QString path = tests::dataRoot() + QStringLiteral("/lists/settings.plist");
    Error error;
    ASSERT_TRUE(PropertyList::toFile(sample(), path, PropertyList::Format::Binary, &error));
    EXPECT_EQ(PropertyList::fromFile(path).toMap().value(QStringLiteral("TimeOut")).toLongLong(), 60);

    EXPECT_FALSE(PropertyList::fromFile(path + QStringLiteral(".missing"), &error).isValid());
    EXPECT_EQ(error.code(), PropertyList::FileError);
}

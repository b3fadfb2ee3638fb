#include "platform/foundation/PropertyList.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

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

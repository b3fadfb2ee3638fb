/*
 * Follows a service's type name into a DataTypeUnit and checks what the unit then decides: which
 * texts are valid, which keyboard is offered and how a list of texts is sorted. The units come
 * from ZLService::dataTypeUnit and are not filled in by hand, so a change in the name mapping also
 * shows up in validation, keyboards and sorting. Sorting dates further depends on ZLFormats, whose
 * fallback for unreadable texts lies before real dates.
 */
#include "Model/DataTypeUnit.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One row of the mapping table. An absent length or sign is itself an expected result, as for
// decimals, dates and strings, and does not mean that the field goes unchecked.
struct MappingCase
{
    QString name;
    DataType dataType;
    std::optional<int> dataLength;
    std::optional<bool> isUnsigned;
};

TEST(DataTypeUnit, Mapping_EveryListedNameAndOthers)
{
    // Names match as a whole, ignoring case but not surrounding blanks: "SYSTEM.UINT32" is an
    // integer, while " system.int32" falls through to String. Unknown, empty and null names end up
    // as String too, so the mapping has no failure result.
    const MappingCase cases[] = {
        {"System.UInt32", DataType::Int, 32, true},
        {"SYSTEM.UINT32", DataType::Int, 32, true},
        {"system.int", DataType::Int, 8, false},
        {"system.int16", DataType::Int, 16, false},
        {"System.Int32", DataType::Int, 32, false},
        {"system.int64", DataType::Int, 64, false},
        {"system.uint16", DataType::Int, 16, true},
        {"system.uint64", DataType::Int, 64, true},
        {"System.Single", DataType::Int, 32, false},
        {"System.Byte", DataType::Int, 2, true},
        {"System.Double", DataType::Decimal, std::nullopt, std::nullopt},
        {"system.decimal", DataType::Decimal, std::nullopt, std::nullopt},
        {"System.DateTime", DataType::Date, std::nullopt, std::nullopt},
        {"system.timespan", DataType::Date, std::nullopt, std::nullopt},
        {"System.String", DataType::String, std::nullopt, std::nullopt},
        {" system.int32", DataType::String, std::nullopt, std::nullopt},
        {"system.int32 ", DataType::String, std::nullopt, std::nullopt},
        {"Int32", DataType::String, std::nullopt, std::nullopt},
        {"datetime", DataType::String, std::nullopt, std::nullopt},
        {"time", DataType::String, std::nullopt, std::nullopt},
        {"", DataType::String, std::nullopt, std::nullopt},
        {QString(), DataType::String, std::nullopt, std::nullopt},
    };
    for (const MappingCase &c : cases) {
        const DataTypeUnit unit = ZLService::dataTypeUnit(c.name);
        EXPECT_EQ(unit.dataType, c.dataType) << c.name.toStdString();
        EXPECT_EQ(unit.dataLength, c.dataLength) << c.name.toStdString();
        EXPECT_EQ(unit.isUnsigned, c.isUnsigned) << c.name.toStdString();
    }
}

TEST(DataTypeUnit, TypeLists_LowerCaseInOrder)
{
    // List equality covers order and length, so a type added to or moved within the service's
    // lists fails here until the expectation follows.
    EXPECT_EQ(ZLService::intTypes(), QStringList({"system.int", "system.int16", "system.int32", "system.int64", "system.uint16",
                                                   "system.uint32", "system.uint64", "system.single", "system.byte"}));
    EXPECT_EQ(ZLService::decimalTypes(), QStringList({"system.double", "system.decimal"}));
    EXPECT_EQ(ZLService::stringTypes(), QStringList({"system.string"}));
    EXPECT_EQ(ZLService::dateTypes(), QStringList({"system.datetime", "system.timespan"}));
}

TEST(DataTypeUnit, RawValues_ExactAndCaseSensitive)
{
    // The raw text differs from the enumerator's name in two rows: Decimal is "Double" and Date is
    // "NSDate". That is why "Decimal" is refused below.
    const std::pair<DataType, QString> raw[] = {
        {DataType::String, "String"}, {DataType::Int, "Int"}, {DataType::Decimal, "Double"}, {DataType::Date, "NSDate"}};
    for (const auto &[type, text] : raw) {
        EXPECT_EQ(rawValue(type), text);
        EXPECT_EQ(dataTypeFromRawValue(text), type);
    }
    // An unknown raw text gives no value at all, whereas dataTypeUnit answers an unknown type name
    // with String.
    for (const QString &other : {QStringLiteral("string"), QStringLiteral("Decimal"), QStringLiteral(""), QStringLiteral("Int ")})
        EXPECT_FALSE(dataTypeFromRawValue(other).has_value()) << other.toStdString();
}

TEST(DataTypeUnit, IsValidText_ByKind)
{
    const DataTypeUnit integer = ZLService::dataTypeUnit("System.Int32");
    const DataTypeUnit unsignedInteger = ZLService::dataTypeUnit("System.UInt16");
    const DataTypeUnit single = ZLService::dataTypeUnit("System.Single");
    const DataTypeUnit decimal = ZLService::dataTypeUnit("System.Decimal");
    const DataTypeUnit text = ZLService::dataTypeUnit("System.String");
    const DataTypeUnit date = ZLService::dataTypeUnit("System.DateTime");
    // The check goes by kind and enforces neither length nor sign: "-7" passes for a 16-bit
    // unsigned type and a 30-digit number passes for a 32-bit one. Text and date kinds don't look
    // at the content, so a blank or "not a date" is accepted.
    const struct
    {
        const char *name;
        // A reference, so the units have to outlive the table; they are locals declared before it.
        const DataTypeUnit &unit;
        QString text;
        bool valid;
    } cases[] = {
        {"integer", integer, "42", true},
        {"negative integer", integer, "-42", true},
        {"negative for unsigned", unsignedInteger, "-7", true},
        {"fraction for integer", integer, "4.5", false},
        {"fraction for single", single, "4.5", false},
        {"word for integer", integer, "x", false},
        {"trailing text for integer", integer, "42x", false},
        {"blank for integer", integer, " ", false},
        {"no length limit", integer, "123456789012345678901234567890", true},
        {"decimal", decimal, "4.5", true},
        {"decimal integer", decimal, "4", true},
        {"word for decimal", decimal, "four", false},
        {"blank for text", text, " ", true},
        {"blank for date", date, " ", true},
        {"unparsed date", date, "not a date", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.unit.isValidText(c.text), c.valid) << c.name;
    // Null and empty texts are refused for all four kinds, even for text and date, which accept a
    // single blank.
    for (const DataTypeUnit *unit : {&integer, &decimal, &text, &date}) {
        EXPECT_FALSE(unit->isValidText(QString()));
        EXPECT_FALSE(unit->isValidText(QStringLiteral("")));
    }
}

TEST(DataTypeUnit, PreferredKeyboard_PadsAndSign)
{
    using Keyboard = DataTypeUnit::Keyboard;
    // The flag beside the keyboard type is false for the unsigned types. Kinds that carry no sign
    // information, such as decimal and string, get true just like int16.
    EXPECT_EQ(ZLService::dataTypeUnit("system.uint16").preferredKeyboard(), (Keyboard {ZLKeyboardType::NumberPad, false}));
    EXPECT_EQ(ZLService::dataTypeUnit("system.int16").preferredKeyboard(), (Keyboard {ZLKeyboardType::NumberPad, true}));
    EXPECT_EQ(ZLService::dataTypeUnit("system.byte").preferredKeyboard(), (Keyboard {ZLKeyboardType::NumberPad, false}));
    EXPECT_EQ(ZLService::dataTypeUnit("system.double").preferredKeyboard(), (Keyboard {ZLKeyboardType::DecimalPad, true}));
    EXPECT_EQ(ZLService::dataTypeUnit("system.string").preferredKeyboard(), (Keyboard {ZLKeyboardType::Default, true}));
    EXPECT_EQ(ZLService::dataTypeUnit("system.datetime").preferredKeyboard(), (Keyboard {ZLKeyboardType::Default, true}));
}

TEST(SortArray, ByKind)
{
    const DataTypeUnit integer = ZLService::dataTypeUnit("System.Int32");
    const DataTypeUnit decimal = ZLService::dataTypeUnit("System.Double");
    // Texts compare by code point and not by QString's 16-bit units. U+1F600 is stored as a
    // surrogate pair starting with 0xD83D, which as a unit is below 0xFFFD, so a plain unit
    // comparison would put it before U+FFFD instead of last.
    const DataTypeUnit text = ZLService::dataTypeUnit("System.String");
    // Number kinds sort by numeric value, with texts that are not numbers in front. Sorting reads
    // more than validation allows: "2.5" is placed by its value among integers although
    // isValidText refuses it for that unit. For the text kind "10" precedes "9" because the
    // character 1 is below 9.
    const struct
    {
        const char *name;
        const DataTypeUnit &unit;
        QStringList values;
        QStringList expected;
    } cases[] = {
        // The test locale is en_US: "." is the decimal separator.
        {"integers with fractions allowed", integer, {"10", "9", "x", "2.5"}, {"x", "2.5", "9", "10"}},
        {"decimals", decimal, {"1.5", "-3", "12", "0.25"}, {"-3", "0.25", "1.5", "12"}},
        {"the whole text must be a number", decimal, {"5", "4kg", "3"}, {"4kg", "3", "5"}},
        {"texts by code point", text, {"b", "B", "a"}, {"B", "a", "b"}},
        {"digits as texts", text, {"9", "10"}, {"10", "9"}},
        {"accents after ASCII", text, {"é", "f", "e"}, {"e", "f", "é"}},
        {"code points beyond the basic plane last", text, {"\U0001F600", "\uFFFD", "z"}, {"z", "\uFFFD", "\U0001F600"}},
        {"empty list", integer, {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLService::sortArray(c.values, c.unit), c.expected) << c.name;
}

TEST(SortArray, Dates_UnreadableTextsFirstThenEarliestToLatest)
{
    const DataTypeUnit date = ZLService::dataTypeUnit("System.DateTime");
    // Three entries have no readable date: "soon", the empty text and a time without a day. The
    // 1899 date is old but real, so it must land behind them.
    const QStringList values = {"Mar-01-2017 08:00:00", "soon", "Jan-05-2017 13:45:00", "", "Dec-31-1899 23:59:59",
                                "13:45:00"};
    const QStringList sorted = ZLService::sortArray(values, date);
    // Stops the test on a wrong size, since the slices below step three entries into the list.
    ASSERT_EQ(sorted.size(), 6);
    // No fixed order among the unreadable ones.
    EXPECT_EQ(QSet<QString>(sorted.begin(), sorted.begin() + 3), QSet<QString>({"soon", "", "13:45:00"}));
    EXPECT_EQ(sorted.mid(3), QStringList({"Dec-31-1899 23:59:59", "Jan-05-2017 13:45:00", "Mar-01-2017 08:00:00"}));
}

TEST(SortArray, Dates_EnglishMonthAbbreviationsOnlyAndTheFallbackIsEarliest)
{
    EXPECT_FALSE(ZLFormats::isInvalidDate(ZLFormats::dateFromCformatIsOnlyTime(false, "May-02-2016 00:00:00")));
    // Differs from the line above only in the month's spelling, so it fails if month names in
    // another language are accepted.
    EXPECT_TRUE(ZLFormats::isInvalidDate(ZLFormats::dateFromCformatIsOnlyTime(false, "Mai-02-2016 00:00:00")));
    // The fallback has to lie before any date that might be sorted; the bound here is some 62
    // billion seconds before 1970. This is what puts unreadable texts at the front.
    EXPECT_LT(ZLFormats::invalidDate(), QDateTime::fromSecsSinceEpoch(-62135596800LL));
}

TEST(SortArray, LeavesTheListPassedInAlone)
{
    // Starts out of order, so a sort done in place would show up against the copy.
    const QStringList values = {"3", "1", "2"};
    const QStringList copy = values;
    EXPECT_EQ(ZLService::sortArray(values, ZLService::dataTypeUnit("System.Int64")), QStringList({"1", "2", "3"}));
    EXPECT_EQ(values, copy);
}

} // namespace

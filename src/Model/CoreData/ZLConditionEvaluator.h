#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

class ZLDateFormatter;

// How the two operands of a conditional rule are compared (the rule's category).
enum class ConditionCompareType : int {
    numeric = 0,
    string = 1,
    date = 2,
    dynamicDate = 3,
};

enum class NumericConditionOperator : int {
    graterThan = 0,
    graterThanOrEqualTo = 1,
    lessThan = 2,
    lessThanOrEqualTo = 3,
    isEqualTo = 4,
    isNotEqualTo = 5,
};

enum class StringConditionOperator : int {
    textContains = 0,
    textDoesNotContain = 1,
    textStartsWith = 2,
    textEndsWith = 3,
    textIsExactly = 4,
};

enum class DateConditionOperator : int {
    dateIs = 0,
    dateIsBefore = 1,
    dateIsAfter = 2,
};

// A date compared with the moment `offset` calendar days from now (the one case, "today").
struct DynamicDateConditionOperator
{
    DateConditionOperator date = DateConditionOperator::dateIs;
    int offset = 0;

    static DynamicDateConditionOperator today(DateConditionOperator date, int offset) { return {date, offset}; }
};

// Compares the operands of conditional rules. One instance for the process; its state is set
// when it is made and only read afterwards.
class ZLConditionEvaluator
{
public:
    static ZLConditionEvaluator &defaultEvaluator();

    ~ZLConditionEvaluator();
    ZLConditionEvaluator(const ZLConditionEvaluator &) = delete;
    ZLConditionEvaluator &operator=(const ZLConditionEvaluator &) = delete;

    // Whether `subjectValue` relates to `testValue` as the category's operator says. Texts
    // that cannot be read as the category wants make the comparison fail, except numbers,
    // which read as 0.
    bool evaluateConditionType(int category, int evaluationRawValue, const QString &subjectValue,
                               const QString &testValue) const;

    // A rule record as the import reads it, comparing the row's value in `takeValueFromDIColumnID`
    // with the fixed text `compareToValue`, both colours `colorHex`.
    static QVariantMap createConditionRuleTestDictWithExecutionOrdinal(int executionOrdinal,
                                                                       const QString &takeValueFromDIColumnID,
                                                                       const QString &compareToValue, int category,
                                                                       int rawValue, const QString &colorHex,
                                                                       const QStringList &applyToGridColumns);

    // The leading number of a text ("12abc" is 12, "abc" is 0), with "." as the decimal point
    // whatever the locale.
    static double leadingNumber(const QString &text);
    // The leading number as C's reader takes it: white space skipped, an optional sign, digits
    // with an optional "." fraction, an optional exponent. `digits` holds it without its sign, in
    // ASCII, and is empty when the text does not start with a number.
    struct LeadingNumberText
    {
        bool negative = false;
        bool negativeExponent = false;
        std::string digits;
        // Whether a number too large or too small for a double lies below one in magnitude (so
        // reads as zero, not infinity): its first significant digit's place decides, not the
        // written exponent's sign.
        bool liesBelowOne() const;
    };
    static LeadingNumberText leadingNumberText(const QString &text);

    // Dates in the pattern "MMM-dd-yyyy HH:mm:ss", locale "en", the device time zone.
    std::optional<QDateTime> dateFromText(const QString &text) const;

    bool compareDates(const QDateTime &subject, const QDateTime &test, DateConditionOperator op) const;
    bool compareDynamicDate(const QDateTime &subject, DynamicDateConditionOperator op) const;

private:
    ZLConditionEvaluator();

    std::unique_ptr<ZLDateFormatter> m_dateFormatter;
};

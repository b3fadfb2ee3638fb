/*
 * Decides whether two operand texts satisfy a rule's operator. evaluateConditionType picks the
 * path by category: numbers are read by leadingNumber, texts are compared as they are, and dates
 * are parsed by m_dateFormatter before compareDates. A relative date first becomes a target moment
 * in compareDynamicDate. The raw operator value is range-checked before any path uses it, and an
 * unknown category or operator answers false.
 */
#include "Model/CoreData/ZLConditionEvaluator.h"

#include "Model/ZLDateFormatter.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Equality is exact, with no tolerance. Numbers beyond a double's range arrive as infinity, so
// "1e400" and "1e500" count as equal.
bool compareNumbers(double s, double t, int op)
{
    switch (NumericConditionOperator(op)) {
    case NumericConditionOperator::graterThan: return s > t;
    case NumericConditionOperator::graterThanOrEqualTo: return s >= t;
    case NumericConditionOperator::lessThan: return s < t;
    case NumericConditionOperator::lessThanOrEqualTo: return s <= t;
    case NumericConditionOperator::isEqualTo: return s == t;
    case NumericConditionOperator::isNotEqualTo: return s != t;
    }
    return false;
}

// Texts that look the same compare equal however their accents are composed.
QString canonical(const QString &text) { return text.normalized(QString::NormalizationForm_D); }

// Only the two "contain" operators ignore case: "Paris" contains "par" but does not start with it.
// An empty test text makes textContains false and textDoesNotContain true, while textIsExactly
// holds for two empty texts.
bool compareTexts(const QString &s, const QString &t, int op)
{
    switch (StringConditionOperator(op)) {
    case StringConditionOperator::textContains:
        return !t.isEmpty() && s.contains(t, Qt::CaseInsensitive);
    case StringConditionOperator::textDoesNotContain:
        return !(!t.isEmpty() && s.contains(t, Qt::CaseInsensitive));
    // An empty test text is no prefix or suffix, as it is no part of the text for textContains.
    case StringConditionOperator::textStartsWith:
        return !t.isEmpty() && canonical(s).startsWith(canonical(t), Qt::CaseSensitive);
    case StringConditionOperator::textEndsWith:
        return !t.isEmpty() && canonical(s).endsWith(canonical(t), Qt::CaseSensitive);
    case StringConditionOperator::textIsExactly:
        return canonical(s) == canonical(t);
    }
    return false;
}

// An optional sign and decimal digits, nothing else.
std::optional<int> wholeNumber(const QString &text)
{
    // The pattern refuses a leading blank, which toInt alone would accept.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    // Digits alone do not guarantee a fit: "2147483648" passes the pattern but overflows int, so
    // it yields nothing.
    return ok ? std::optional<int>(number) : std::nullopt;
}

QDate localDay(const QDateTime &moment) { return moment.toLocalTime().date(); }

// Whether a number too far out of range for a double lies below one (it reads as 0) or above (it
// reads as infinity). The decimal exponent of its first significant digit decides, not the sign
// of its written exponent: "0.000…01" has none, and "1000…0e-5" is huge with a negative one.
bool liesBelowOne(const std::string &digits)
{
    // integerDigits counts from the first non-zero digit up to the point, and fractionZeros counts
    // the zeros between the point and the first non-zero digit. "1200" gives 4 and 0, "0.00012"
    // gives 0 and 3.
    qint64 integerDigits = 0;
    qint64 fractionZeros = 0;
    bool inFraction = false;
    bool significant = false;
    size_t i = 0;
    for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
        if (digits[i] == '.') {
            inFraction = true;
            continue;
        }
        significant = significant || digits[i] != '0';
        if (!significant)
            fractionZeros += inFraction ? 1 : 0;
        else if (!inFraction)
            ++integerDigits;
    }
    // Zero has no leading digit to place, so it counts as below one whatever its exponent.
    if (!significant)
        return true;
    qint64 exponent = 0;
    bool negativeExponent = false;
    if (i < digits.size()) {
        ++i;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
            negativeExponent = digits[i++] == '-';
        // Held below 10^12, more than any text has digits, so that the exponent still decides.
        for (; i < digits.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (digits[i] - '0'), 1'000'000'000'000);
    }
    // The power of ten of the first significant digit. "1000e-5" has leading 3, and 3 - 5 = -2
    // puts it below one; "0.05e2" has leading -2, and -2 + 2 = 0 does not.
    const qint64 leading = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
    return leading + (negativeExponent ? -exponent : exponent) < 0;
}

} // namespace

ZLConditionEvaluator &ZLConditionEvaluator::defaultEvaluator()
{
    static ZLConditionEvaluator evaluator;
    return evaluator;
}

ZLConditionEvaluator::ZLConditionEvaluator()
    : m_dateFormatter(std::make_unique<ZLDateFormatter>())
{
    m_dateFormatter->setLocale(QStringLiteral("en"));
    m_dateFormatter->setTimeZone(QTimeZone::systemTimeZone());
    m_dateFormatter->setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

// Defined here because unique_ptr needs the complete ZLDateFormatter to destroy it, and the header
// only declares that class.
ZLConditionEvaluator::~ZLConditionEvaluator() = default;

bool ZLConditionEvaluator::LeadingNumberText::liesBelowOne() const
{
    // The leading :: reaches the file's free function; without it the name would find this member,
    // which takes no argument.
    return ::liesBelowOne(digits);
}

ZLConditionEvaluator::LeadingNumberText ZLConditionEvaluator::leadingNumberText(const QString &text)
{
    LeadingNumberText number;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    // Only ASCII digits count, which lets the copy at the end narrow each char16_t to char without
    // loss.
    auto isDigit = [&](const char16_t *at) { return at < end && *at >= u'0' && *at <= u'9'; };
    while (p < end && (*p == u' ' || (*p >= u'\t' && *p <= u'\r')))
        ++p;
    if (p < end && (*p == u'+' || *p == u'-'))
        number.negative = *p++ == u'-';
    const char16_t *const start = p;
    int digits = 0;
    while (isDigit(p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == u'.') {
        const char16_t *q = p + 1;
        while (isDigit(q)) {
            ++q;
            ++digits;
        }
        // The point is taken only with a digit on at least one side: "5." and ".5" are numbers,
        // "." is not.
        if (digits > 0)
            p = q;
    }
    // The sign may already be set here, as for "-abc", so callers have to test digits before they
    // use negative.
    if (digits == 0)
        return number;
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t *q = p + 1;
        bool negativeSign = false;
        if (q < end && (*q == u'+' || *q == u'-'))
            negativeSign = *q++ == u'-';
        // Without a digit after it the "e" is ordinary text and p stays before it: "5em" and "5e+"
        // both read as 5, while "5e2x" reads as 500.
        if (isDigit(q)) {
            while (isDigit(q))
                ++q;
            p = q;
            number.negativeExponent = negativeSign;
        }
    }
    number.digits.reserve(size_t(p - start));
    for (const char16_t *c = start; c < p; ++c)
        number.digits.push_back(char(*c));
    return number;
}

double ZLConditionEvaluator::leadingNumber(const QString &text)
{
    const LeadingNumberText number = leadingNumberText(text);
    if (number.digits.empty())
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(number.digits.data(), number.digits.data() + number.digits.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value unchanged, so
    // the magnitude has to choose: "1e400" becomes infinity, "1e-400" becomes 0.
    if (result.ec == std::errc::result_out_of_range)
        value = number.liesBelowOne() ? 0.0 : HUGE_VAL;
    return number.negative ? -value : value;
}

std::optional<QDateTime> ZLConditionEvaluator::dateFromText(const QString &text) const
{
    const QDateTime date = m_dateFormatter->dateFromString(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Works by whole local days, so exactly one operator holds for two valid moments. 09:00 against
// 17:00 on one day is dateIs and not dateIsBefore; 23:59 against 00:01 the next day is
// dateIsBefore.
bool ZLConditionEvaluator::compareDates(const QDateTime &subject, const QDateTime &test, DateConditionOperator op) const
{
    const bool sameDay = localDay(subject) == localDay(test);
    switch (op) {
    case DateConditionOperator::dateIs: return sameDay;
    case DateConditionOperator::dateIsBefore: return !sameDay && subject < test;
    case DateConditionOperator::dateIsAfter: return !sameDay && subject > test;
    }
    return false;
}

bool ZLConditionEvaluator::compareDynamicDate(const QDateTime &subject, DynamicDateConditionOperator op) const
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime target = now.addDays(op.offset);
    // An offset too large for QDateTime gives an invalid moment; the comparison then runs against
    // now, as with offset 0.
    if (!target.isValid())
        target = now;
    return compareDates(subject, target, op.date);
}

bool ZLConditionEvaluator::evaluateConditionType(int category, int evaluationRawValue, const QString &subjectValue,
                                                 const QString &testValue) const
{
    switch (category) {
    case int(ConditionCompareType::numeric):
        // This bound mirrors NumericConditionOperator; a new operator needs it raised as well as a
        // case in compareNumbers. The other categories have their own bounds.
        if (evaluationRawValue < 0 || evaluationRawValue > 5)
            return false;
        return compareNumbers(leadingNumber(subjectValue), leadingNumber(testValue), evaluationRawValue);
    case int(ConditionCompareType::string):
        if (evaluationRawValue < 0 || evaluationRawValue > 4)
            return false;
        return compareTexts(subjectValue, testValue, evaluationRawValue);
    case int(ConditionCompareType::date): {
        if (evaluationRawValue < 0 || evaluationRawValue > 2)
            return false;
        const auto subject = dateFromText(subjectValue);
        if (!subject)
            return false;
        const auto test = dateFromText(testValue);
        if (!test)
            return false;
        return compareDates(*subject, *test, DateConditionOperator(evaluationRawValue));
    }
    case int(ConditionCompareType::dynamicDate): {
        if (evaluationRawValue < 0 || evaluationRawValue > 2)
            return false;
        const auto subject = dateFromText(subjectValue);
        if (!subject)
            return false;
        // Here the test text is a count of days, not a date: "-7" with dateIsBefore holds for days
        // earlier than the one a week ago, and "3.5" makes the comparison fail.
        const auto days = wholeNumber(testValue);
        if (!days)
            return false;
        return compareDynamicDate(*subject,
                                  DynamicDateConditionOperator::today(DateConditionOperator(evaluationRawValue), *days));
    }
    default:
        return false;
    }
}

QVariantMap ZLConditionEvaluator::createConditionRuleTestDictWithExecutionOrdinal(
    int executionOrdinal, const QString &takeValueFromDIColumnID, const QString &compareToValue, int category,
    int rawValue, const QString &colorHex, const QStringList &applyToGridColumns)
{
    QVariantMap rule;
    rule.insert(QStringLiteral("ApplyToGridColumnIDs"), applyToGridColumns);
    rule.insert(QStringLiteral("ExecutionOrdinal"), executionOrdinal);
    // The flag tells the operands apart: the left value names a column, the right one is literal
    // text.
    rule.insert(QStringLiteral("LeftOperand"),
                QVariantMap{{QStringLiteral("IsValueDIColumnID"), true}, {QStringLiteral("Value"), takeValueFromDIColumnID}});
    rule.insert(QStringLiteral("RightOperand"),
                QVariantMap{{QStringLiteral("IsValueDIColumnID"), false}, {QStringLiteral("Value"), compareToValue}});
    // Stored unchecked; evaluateConditionType answers false for a pair outside its ranges.
    rule.insert(QStringLiteral("ConditionOperator"),
                QVariantMap{{QStringLiteral("Category"), category}, {QStringLiteral("OperatorRawValue"), rawValue}});
    rule.insert(QStringLiteral("UiFormat"),
                QVariantMap{{QStringLiteral("ForegroundColor"), colorHex}, {QStringLiteral("BackgroundColor"), colorHex}});
    return rule;
}

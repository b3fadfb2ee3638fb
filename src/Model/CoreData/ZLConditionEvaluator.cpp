#include "Model/CoreData/ZLConditionEvaluator.h"

#include "Model/ZLDateFormatter.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <string>

namespace {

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
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QDate localDay(const QDateTime &moment) { return moment.toLocalTime().date(); }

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

ZLConditionEvaluator::~ZLConditionEvaluator() = default;

double ZLConditionEvaluator::leadingNumber(const QString &text)
{
    const std::string bytes = text.toStdString();
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    const size_t numberStart = i;
    auto isDigit = [&](size_t at) { return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; };
    size_t digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < bytes.size() && bytes[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (isDigit(j)) {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
        size_t j = i + 1;
        if (j < bytes.size() && (bytes[j] == '+' || bytes[j] == '-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(bytes.data() + numberStart, bytes.data() + i, value);
    if (result.ec == std::errc::result_out_of_range)
        value = bytes[numberStart] == '0' ? 0.0 : HUGE_VAL;
    return negative ? -value : value;
}

std::optional<QDateTime> ZLConditionEvaluator::dateFromText(const QString &text) const
{
    const QDateTime date = m_dateFormatter->dateFromString(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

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
    if (!target.isValid())
        target = now;
    return compareDates(subject, target, op.date);
}

bool ZLConditionEvaluator::evaluateConditionType(int category, int evaluationRawValue, const QString &subjectValue,
                                                 const QString &testValue) const
{
    switch (category) {
    case int(ConditionCompareType::numeric):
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
    rule.insert(QStringLiteral("LeftOperand"),
                QVariantMap{{QStringLiteral("IsValueDIColumnID"), true}, {QStringLiteral("Value"), takeValueFromDIColumnID}});
    rule.insert(QStringLiteral("RightOperand"),
                QVariantMap{{QStringLiteral("IsValueDIColumnID"), false}, {QStringLiteral("Value"), compareToValue}});
    rule.insert(QStringLiteral("ConditionOperator"),
                QVariantMap{{QStringLiteral("Category"), category}, {QStringLiteral("OperatorRawValue"), rawValue}});
    rule.insert(QStringLiteral("UiFormat"),
                QVariantMap{{QStringLiteral("ForegroundColor"), colorHex}, {QStringLiteral("BackgroundColor"), colorHex}});
    return rule;
}

// The comparisons by which rows sort on one column, and the keys they compare.
#include "Model/CoreData/ZLDICell.h"

#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/ZLFormats.h"

#include <charconv>
#include <limits>

float ZLDICell::numberSortKey(const QString &value)
{
    // Tested before parsing, so an empty value takes a different key from a text without digits,
    // which falls through to 0.
    if (value.isEmpty())
        return std::numeric_limits<float>::max();
    const ZLConditionEvaluator::LeadingNumberText text = ZLConditionEvaluator::leadingNumberText(value);
    if (text.digits.empty())
        return 0.0f;
    const char *const first = text.digits.data();
    const char *const last = first + text.digits.size();
    float number = 0.0f;
    // On an out-of-range result from_chars leaves number untouched and doesn't say whether the
    // value was too large or too small, so the digits are read again as a double.
    if (std::from_chars(first, last, number).ec == std::errc::result_out_of_range) {
        // Beyond single precision: what a C reader gives, infinity or zero.
        double wide = 0.0;
        // The comparison comes first because converting a double beyond the float range is
        // undefined: 1e39 becomes infinity, while 1e-50 converts to zero.
        if (std::from_chars(first, last, wide).ec == std::errc())
            number = wide > double(std::numeric_limits<float>::max()) ? std::numeric_limits<float>::infinity() : float(wide);
        else
            number = text.liesBelowOne() ? 0.0f : std::numeric_limits<float>::infinity();
    }
    // The sign goes on last, so a negative number that overflowed becomes minus infinity.
    return text.negative ? -number : number;
}

qint64 ZLDICell::dateSortKey(const QString &value, bool isOnlyTime)
{
    return ZLFormats::dateFromCformatIsOnlyTime(isOnlyTime, value).toMSecsSinceEpoch();
}

std::weak_ordering ZLDICell::compareTexts(const QString &a, const QString &b)
{
    // Texts that differ only in case, such as "abc" and "ABC", are equivalent without being equal,
    // hence a weak ordering.
    return QString::compare(a, b, Qt::CaseInsensitive) <=> 0;
}

std::weak_ordering ZLDICell::compareAscAsString(const ZLDICell &other) const
{
    return compareTexts(value(), other.value());
}

std::weak_ordering ZLDICell::compareDescAsString(const ZLDICell &other) const
{
    // Swapping the operands leaves equivalent cells equivalent, so a stable sort keeps ties in
    // their incoming order in both directions.
    return other.compareAscAsString(*this);
}

std::weak_ordering ZLDICell::compareAscAsNumber(const ZLDICell &other) const
{
    const float a = numberSortKey(value());
    const float b = numberSortKey(other.value());
    // Spelled out because <=> on floats yields a partial ordering, which doesn't convert to a weak
    // one. Values that round to the same float, such as 16777216 and 16777217, tie.
    return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

std::weak_ordering ZLDICell::compareDescAsNumber(const ZLDICell &other) const
{
    return other.compareAscAsNumber(*this);
}

std::weak_ordering ZLDICell::compareAscAsDate(const ZLDICell &other) const
{
    return dateSortKey(value(), false) <=> dateSortKey(other.value(), false);
}

std::weak_ordering ZLDICell::compareDescAsDate(const ZLDICell &other) const
{
    return other.compareAscAsDate(*this);
}

std::weak_ordering ZLDICell::compareAscAsTime(const ZLDICell &other) const
{
    return dateSortKey(value(), true) <=> dateSortKey(other.value(), true);
}

std::weak_ordering ZLDICell::compareDescAsTime(const ZLDICell &other) const
{
    return other.compareAscAsTime(*this);
}

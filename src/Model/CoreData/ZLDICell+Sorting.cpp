// The comparisons by which rows sort on one column, and the keys they compare.
#include "Model/CoreData/ZLDICell.h"

#include "Model/ZLFormats.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

float ZLDICell::numberSortKey(const QString &value)
{
    if (value.isEmpty())
        return std::numeric_limits<float>::max();
    const char16_t *p = reinterpret_cast<const char16_t *>(value.constData());
    const char16_t *const end = p + value.size();
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-'))
        negative = *p++ == u'-';
    const char16_t *const start = p;
    int digits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == u'.') {
        const char16_t *q = p + 1;
        while (q < end && isDigit(*q)) {
            ++q;
            ++digits;
        }
        if (digits > 0)
            p = q;
    }
    if (digits == 0)
        return 0.0f;
    bool negativeExponent = false;
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t *q = p + 1;
        bool negativeSign = false;
        if (q < end && (*q == u'+' || *q == u'-'))
            negativeSign = *q++ == u'-';
        if (q < end && isDigit(*q)) {
            while (q < end && isDigit(*q))
                ++q;
            p = q;
            negativeExponent = negativeSign;
        }
    }
    // The number is plain ASCII: copy it for the reader, on the stack when it is short.
    std::string longText;
    char shortText[64];
    const size_t length = size_t(p - start);
    char *text = shortText;
    if (length > sizeof shortText) {
        longText.resize(length);
        text = longText.data();
    }
    for (size_t i = 0; i < length; ++i)
        text[i] = char(start[i]);
    float number = 0.0f;
    if (std::from_chars(text, text + length, number).ec == std::errc::result_out_of_range) {
        // Beyond single precision: what a C reader gives, infinity or zero.
        double wide = 0.0;
        if (std::from_chars(text, text + length, wide).ec == std::errc())
            number = wide > double(std::numeric_limits<float>::max()) ? std::numeric_limits<float>::infinity() : float(wide);
        else
            number = negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
    }
    return negative ? -number : number;
}

qint64 ZLDICell::dateSortKey(const QString &value, bool isOnlyTime)
{
    return ZLFormats::dateFromCformatIsOnlyTime(isOnlyTime, value).toMSecsSinceEpoch();
}

std::weak_ordering ZLDICell::compareTexts(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) <=> 0;
}

std::weak_ordering ZLDICell::compareAscAsString(const ZLDICell &other) const
{
    return compareTexts(value(), other.value());
}

std::weak_ordering ZLDICell::compareDescAsString(const ZLDICell &other) const
{
    return other.compareAscAsString(*this);
}

std::weak_ordering ZLDICell::compareAscAsNumber(const ZLDICell &other) const
{
    const float a = numberSortKey(value());
    const float b = numberSortKey(other.value());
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

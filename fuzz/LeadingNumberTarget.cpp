#include "fuzz/FuzzTargets.h"

#include "Model/CoreData/ZLConditionEvaluator.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace fuzz {

namespace {

// Hexadecimal numbers, "inf" and "nan", which C's reader takes and the rules' reader does not.
bool onlyCReads(const std::string &text)
{
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return false;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    if (i >= text.size())
        return false;
    const char c = text[i];
    return c == 'i' || c == 'I' || c == 'n' || c == 'N'
        || (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'));
}

} // namespace

int readLeadingNumber(const uint8_t *data, size_t size)
{
    // Latin-1: one character per byte, so both readers see the same characters.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const double read = ZLConditionEvaluator::leadingNumber(QString::fromLatin1(bytes.data(), qsizetype(size)));
    if (std::isnan(read))
        __builtin_trap();
    // C's reader stops at the first NUL byte; so does the rules' reader, as NUL is no digit.
    const std::string text(bytes.c_str());
    if (onlyCReads(text))
        return 0;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const double expected = strtod_l(text.c_str(), nullptr, cLocale);
    if (read != expected || std::signbit(read) != std::signbit(expected))
        __builtin_trap();
    return 0;
}

} // namespace fuzz

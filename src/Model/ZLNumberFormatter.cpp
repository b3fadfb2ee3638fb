/*
 * Keeps one ICU DecimalFormat in step with settings that are also stored as optional values.
 * rebuild() makes a new format from the style and locale, then applyExplicitSettings() puts the
 * stored settings back in a fixed order: patterns, digit counts and grouping, rounding, affixes,
 * separators. Setters whose change can be made in place write to the live format; those that may
 * have to take something back rebuild it. When ICU cannot create a format there is none: setters
 * still store their values for the next rebuild, while reading and writing give nothing.
 */
#include "Model/ZLNumberFormatter.h"

#include "Model/ZLIcu_p.h"
#include "platform/foundation/Log.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <cmath>

namespace zlnumberformatter {

icu::Locale icuLocale(const QString &identifier)
{
    if (identifier.isEmpty())
        return icu::Locale::getDefault();
    return icu::Locale(identifier.toUtf8().constData());
}

icu::DecimalFormat::ERoundingMode icuRoundingMode(ZLNumberFormatter::RoundingMode mode)
{
    switch (mode) {
    case ZLNumberFormatter::RoundingMode::Ceiling: return icu::DecimalFormat::kRoundCeiling;
    case ZLNumberFormatter::RoundingMode::Floor: return icu::DecimalFormat::kRoundFloor;
    case ZLNumberFormatter::RoundingMode::Down: return icu::DecimalFormat::kRoundDown;
    case ZLNumberFormatter::RoundingMode::Up: return icu::DecimalFormat::kRoundUp;
    case ZLNumberFormatter::RoundingMode::HalfEven: return icu::DecimalFormat::kRoundHalfEven;
    case ZLNumberFormatter::RoundingMode::HalfDown: return icu::DecimalFormat::kRoundHalfDown;
    case ZLNumberFormatter::RoundingMode::HalfUp: return icu::DecimalFormat::kRoundHalfUp;
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // about a mode the switch does not handle.
    return icu::DecimalFormat::kRoundHalfEven;
}

} // namespace zlnumberformatter

ZLNumberFormatter::ZLNumberFormatter()
{
    rebuild();
}

ZLNumberFormatter::~ZLNumberFormatter() = default;

void ZLNumberFormatter::setNumberStyle(Style style)
{
    // The negative pattern, affixes, separators and rounding mode are not cleared; rebuild()
    // carries them over to the new format.
    m_style = style;
    // A style brings its own digit counts and grouping, as a pattern does.
    m_positiveFormat.reset();
    m_minimumIntegerDigits.reset();
    m_minimumFractionDigits.reset();
    m_maximumFractionDigits.reset();
    m_usesGroupingSeparator.reset();
    m_groupingSize.reset();
    rebuild();
}

void ZLNumberFormatter::setLocale(const QString &localeIdentifier)
{
    // Nothing is cleared here, unlike in setNumberStyle(), so a separator set explicitly still
    // overrides the one the new locale brings.
    m_locale = localeIdentifier;
    rebuild();
}

QString ZLNumberFormatter::positiveFormat() const
{
    if (m_positiveFormat)
        return *m_positiveFormat;
    if (!m_format)
        return {};
    icu::UnicodeString pattern;
    // Read from the live format, so digit counts and grouping set one by one show up in the
    // answer.
    m_format->toPattern(pattern);
    // The pattern may carry an explicit negative part after ';'.
    const QString text = zlicu::fromUnicode(pattern);
    const qsizetype separator = text.indexOf(QLatin1Char(';'));
    return separator < 0 ? text : text.left(separator);
}

void ZLNumberFormatter::clearPositiveFormat()
{
    // Without a pattern to clear, digit counts and grouping set one by one must survive, so the
    // resets below are skipped.
    if (!m_positiveFormat)
        return;
    m_positiveFormat.reset();
    m_minimumIntegerDigits.reset();
    m_minimumFractionDigits.reset();
    m_maximumFractionDigits.reset();
    m_usesGroupingSeparator.reset();
    m_groupingSize.reset();
    rebuild();
}

void ZLNumberFormatter::setPositiveFormat(const QString &pattern)
{
    m_positiveFormat = pattern;
    m_minimumIntegerDigits.reset();
    m_minimumFractionDigits.reset();
    m_maximumFractionDigits.reset();
    m_usesGroupingSeparator.reset();
    m_groupingSize.reset();
    if (!m_format) {
        rebuild();
        return;
    }
    applyPatterns();
    // The new pattern has just overwritten the prefixes and suffixes on the live format, so the
    // explicit ones go on again.
    applyAffixes();
}

void ZLNumberFormatter::setNegativeFormat(const std::optional<QString> &pattern)
{
    m_negativeFormat = pattern;
    // A negative part once applied stays in the pattern: start again from the style.
    rebuild();
}

void ZLNumberFormatter::setPositivePrefix(const std::optional<QString> &prefix)
{
    // Passing none has to bring back the pattern's own prefix, which an earlier explicit one
    // overwrote on the live format; only a rebuild recovers it. The other three affix setters
    // rebuild for the same reason.
    m_positivePrefix = prefix;
    rebuild();
}

void ZLNumberFormatter::setNegativePrefix(const std::optional<QString> &prefix)
{
    m_negativePrefix = prefix;
    rebuild();
}

void ZLNumberFormatter::setPositiveSuffix(const std::optional<QString> &suffix)
{
    m_positiveSuffix = suffix;
    rebuild();
}

void ZLNumberFormatter::setNegativeSuffix(const std::optional<QString> &suffix)
{
    m_negativeSuffix = suffix;
    rebuild();
}

void ZLNumberFormatter::applyPatterns()
{
    if (!m_format || (!m_positiveFormat && !m_negativeFormat))
        return;
    // With only a negative pattern set, the positive part is read back from the format the style
    // gave. positiveFormat() cuts it at ';', so the part added below is the only negative one.
    QString pattern = m_positiveFormat ? *m_positiveFormat : positiveFormat();
    // "#,##0" and "(#)" join to "#,##0;(#)". Grouping and digits follow the positive part, so in
    // "en" -1234 is written "(1,234)".
    if (m_negativeFormat)
        pattern += QLatin1Char(';') + *m_negativeFormat;
    UErrorCode status = U_ZERO_ERROR;
    m_format->applyPattern(zlicu::toUnicode(pattern), status);
    // A refused pattern is only logged; the format stays in use.
    if (U_FAILURE(status))
        ZLOG_WARNING(QStringLiteral("Number pattern \"%1\" not applied: %2").arg(pattern, QString::fromUtf8(u_errorName(status))));
}

void ZLNumberFormatter::applyAffixes()
{
    if (!m_format)
        return;
    // After the patterns, which bring affixes of their own.
    if (m_positivePrefix)
        m_format->setPositivePrefix(zlicu::toUnicode(*m_positivePrefix));
    if (m_negativePrefix)
        m_format->setNegativePrefix(zlicu::toUnicode(*m_negativePrefix));
    if (m_positiveSuffix)
        m_format->setPositiveSuffix(zlicu::toUnicode(*m_positiveSuffix));
    if (m_negativeSuffix)
        m_format->setNegativeSuffix(zlicu::toUnicode(*m_negativeSuffix));
}

void ZLNumberFormatter::setMinimumIntegerDigits(int digits)
{
    // Stored first, so the value outlives a rebuild and is kept even while there is no format. The
    // digit and grouping setters below work the same way.
    m_minimumIntegerDigits = digits;
    if (m_format)
        m_format->setMinimumIntegerDigits(digits);
}

void ZLNumberFormatter::setMinimumFractionDigits(int digits)
{
    m_minimumFractionDigits = digits;
    if (m_format)
        m_format->setMinimumFractionDigits(digits);
}

void ZLNumberFormatter::setMaximumFractionDigits(int digits)
{
    m_maximumFractionDigits = digits;
    if (m_format)
        m_format->setMaximumFractionDigits(digits);
}

void ZLNumberFormatter::setUsesGroupingSeparator(bool uses)
{
    m_usesGroupingSeparator = uses;
    if (m_format)
        m_format->setGroupingUsed(uses);
}

void ZLNumberFormatter::setGroupingSize(int size)
{
    m_groupingSize = size;
    if (m_format)
        m_format->setGroupingSize(size);
}

void ZLNumberFormatter::setGroupingSeparator(const QString &separator)
{
    m_groupingSeparator = separator;
    applySymbols();
}

void ZLNumberFormatter::setDecimalSeparator(const QString &separator)
{
    m_decimalSeparator = separator;
    applySymbols();
}

QString ZLNumberFormatter::decimalSeparator() const
{
    if (!m_format)
        return {};
    const icu::DecimalFormatSymbols *symbols = m_format->getDecimalFormatSymbols();
    return zlicu::fromUnicode(symbols->getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

void ZLNumberFormatter::setRoundingMode(RoundingMode mode)
{
    m_roundingMode = mode;
    if (m_format)
        m_format->setRoundingMode(zlnumberformatter::icuRoundingMode(mode));
}

void ZLNumberFormatter::rebuild()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = zlnumberformatter::icuLocale(m_locale);
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
    std::unique_ptr<icu::DecimalFormat> format;
    if (U_SUCCESS(status)) {
        if (m_style == Style::None) {
            // The format adopts the released symbols. With half-even rounding, this pattern writes
            // 1234.5 as "1234".
            format = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#"), symbols.release(), status);
        } else {
            std::unique_ptr<icu::NumberFormat> created(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
            // The type is checked before release(), so an object of another class is still deleted
            // by its owner.
            if (U_SUCCESS(status) && dynamic_cast<icu::DecimalFormat *>(created.get()))
                format.reset(static_cast<icu::DecimalFormat *>(created.release()));
        }
    }
    // The second test catches a format of another class, for which the status reports success.
    if (U_FAILURE(status) || !format) {
        ZLOG_ERROR(QStringLiteral("Cannot create a number formatter for locale \"%1\": %2")
                       .arg(m_locale, QString::fromUtf8(u_errorName(status))));
        // Keeping the old format would go on writing numbers for the previous style or locale.
        m_format.reset();
        return;
    }
    // Strict reading: a text is a number only as a whole, without stray characters.
    format->setLenient(false);
    // Must be in place first: applyExplicitSettings() uses m_format without checking it.
    m_format = std::move(format);
    applyExplicitSettings();
}

void ZLNumberFormatter::applyExplicitSettings()
{
    // First, because a pattern overwrites the digit counts and grouping applied after it.
    applyPatterns();
    if (m_minimumIntegerDigits)
        m_format->setMinimumIntegerDigits(*m_minimumIntegerDigits);
    if (m_minimumFractionDigits)
        m_format->setMinimumFractionDigits(*m_minimumFractionDigits);
    // After the minimum, since ICU moves one limit when the two cross: a minimum of 4 followed by
    // a maximum of 2 leaves both at 2.
    if (m_maximumFractionDigits)
        m_format->setMaximumFractionDigits(*m_maximumFractionDigits);
    if (m_usesGroupingSeparator)
        m_format->setGroupingUsed(*m_usesGroupingSeparator);
    if (m_groupingSize)
        m_format->setGroupingSize(*m_groupingSize);
    m_format->setRoundingMode(zlnumberformatter::icuRoundingMode(m_roundingMode));
    applyAffixes();
    applySymbols();
}

void ZLNumberFormatter::applySymbols()
{
    if (!m_format || (!m_groupingSeparator && !m_decimalSeparator))
        return;
    // The format exposes its symbols as const, so a copy is edited and set back; the minus sign
    // and other symbols stay the locale's.
    icu::DecimalFormatSymbols symbols(*m_format->getDecimalFormatSymbols());
    if (m_groupingSeparator) {
        symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, zlicu::toUnicode(*m_groupingSeparator));
        // ICU takes the monetary separators for patterns with a currency sign, so both kinds are
        // kept equal.
        symbols.setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, zlicu::toUnicode(*m_groupingSeparator));
    }
    if (m_decimalSeparator) {
        symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, zlicu::toUnicode(*m_decimalSeparator));
        symbols.setSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol, zlicu::toUnicode(*m_decimalSeparator));
    }
    m_format->setDecimalFormatSymbols(symbols);
}

QString ZLNumberFormatter::stringFromNumber(double value) const
{
    if (!m_format)
        return {};
    icu::UnicodeString text;
    m_format->format(value, text);
    return zlicu::fromUnicode(text);
}

std::optional<double> ZLNumberFormatter::numberFromString(const QString &text) const
{
    if (text.isEmpty() || !m_format)
        return std::nullopt;
    // Set on each reading because setAllowsFloats() only stores the flag. This changes the shared
    // ICU format even though the method is const.
    m_format->setParseIntegerOnly(!m_allowsFloats);
    const icu::UnicodeString source = zlicu::toUnicode(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    m_format->parse(source, result, position);
    // ICU stops at the first character it cannot use: "12 kg" ends at index 2 of 5 and is refused.
    // So is "12.5" in "en" when fractions are not allowed, at index 2 of 4.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    // ICU also reads the infinity and NaN symbols as numbers, hence the finite check.
    if (U_FAILURE(status) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

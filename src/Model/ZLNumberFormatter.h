#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

// A number formatter over ICU: UTS #35 number patterns, a locale, separators and rounding.
// Settings made one by one stay until changed; a new style or locale starts from that style's
// defaults and keeps the separators, patterns and digit counts set explicitly since.
class ZLNumberFormatter
{
public:
    enum class Style {
        None,    // whole numbers, no grouping
        Decimal, // grouping by thousands, up to three fraction digits
    };
    enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };

    // No style, the device locale, fractions allowed, ties rounded to even.
    ZLNumberFormatter();
    ~ZLNumberFormatter();
    ZLNumberFormatter(const ZLNumberFormatter &) = delete;
    ZLNumberFormatter &operator=(const ZLNumberFormatter &) = delete;

    Style numberStyle() const { return m_style; }
    void setNumberStyle(Style style);

    // An ICU locale identifier ("en", "de_DE"); empty means the device locale.
    QString locale() const { return m_locale; }
    void setLocale(const QString &localeIdentifier);

    // Whether reading accepts a fraction; writing is not affected.
    bool allowsFloats() const { return m_allowsFloats; }
    void setAllowsFloats(bool allowsFloats) { m_allowsFloats = allowsFloats; }

    // A number pattern such as "#,##0.#"; it replaces the digit counts and grouping set before.
    // Answers the pattern as set, else the one the style gives.
    QString positiveFormat() const;
    void setPositiveFormat(const QString &pattern);
    // Back to the pattern the style gives.
    void clearPositiveFormat();
    // The pattern of negative numbers (only its texts before and after the digits count); none:
    // the positive pattern with a minus sign.
    std::optional<QString> negativeFormat() const { return m_negativeFormat; }
    void setNegativeFormat(const std::optional<QString> &pattern);
    // Texts written before and after the digits; none leaves those of the patterns. Each answers
    // what was set.
    std::optional<QString> positivePrefix() const { return m_positivePrefix; }
    void setPositivePrefix(const std::optional<QString> &prefix);
    std::optional<QString> negativePrefix() const { return m_negativePrefix; }
    void setNegativePrefix(const std::optional<QString> &prefix);
    std::optional<QString> positiveSuffix() const { return m_positiveSuffix; }
    void setPositiveSuffix(const std::optional<QString> &suffix);
    std::optional<QString> negativeSuffix() const { return m_negativeSuffix; }
    void setNegativeSuffix(const std::optional<QString> &suffix);

    void setMinimumIntegerDigits(int digits);
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setUsesGroupingSeparator(bool uses);
    void setGroupingSize(int size);
    void setGroupingSeparator(const QString &separator);
    void setDecimalSeparator(const QString &separator);
    QString decimalSeparator() const;
    void setRoundingMode(RoundingMode mode);

    // A null text for a value that cannot be written.
    QString stringFromNumber(double value) const;
    // The number when the whole text reads as one; nothing otherwise. Readings are strict
    // (no stray characters or spaces) and never give infinity or NaN.
    std::optional<double> numberFromString(const QString &text) const;

private:
    void rebuild();
    void applyExplicitSettings();
    void applySymbols();
    void applyPatterns();
    void applyAffixes();

    Style m_style = Style::None;
    QString m_locale;
    bool m_allowsFloats = true;
    std::optional<QString> m_positiveFormat;
    std::optional<QString> m_negativeFormat;
    std::optional<QString> m_positivePrefix;
    std::optional<QString> m_negativePrefix;
    std::optional<QString> m_positiveSuffix;
    std::optional<QString> m_negativeSuffix;
    std::optional<int> m_minimumIntegerDigits;
    std::optional<int> m_minimumFractionDigits;
    std::optional<int> m_maximumFractionDigits;
    std::optional<bool> m_usesGroupingSeparator;
    std::optional<int> m_groupingSize;
    std::optional<QString> m_groupingSeparator;
    std::optional<QString> m_decimalSeparator;
    RoundingMode m_roundingMode = RoundingMode::HalfEven;
    std::unique_ptr<icu::DecimalFormat> m_format;
};

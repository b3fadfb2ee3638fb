#pragma once

#include <QString>

// The news icon font and the rule that turns a server's hex icon code into one of its glyphs.
namespace NewsIconFont {

inline const QString fontName = QStringLiteral("NewsIcons");
constexpr int minValue = 0xE900;
constexpr int maxValue = 0xE955;
inline const QString defaultValue = QStringLiteral("e900");

// Whether the code, with every lower-case "0x" taken out, is a whole base-16 number (an optional
// leading sign, nothing else) from minValue to maxValue.
bool fontIsInRange(const QString &text);
// The code unchanged when it is in range, else defaultValue.
QString validatedUnicodeValue(const QString &text);

} // namespace NewsIconFont

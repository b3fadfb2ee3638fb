#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Operations the screens and encoders use on texts.
namespace ZLStringExtensions {

// The address shown in an HTML anchor ("<a href=…>http…</a>", possibly percent-encoded): the
// visible text of the first anchor when it begins with "http"; any other text unchanged.
QString hrefLinkTitle(const QString &string);

// Percent-decoding by the URI rules: every "%" must start two hex digits and the bytes must be
// UTF-8. Nothing when either fails (Qt's own decoder keeps "%zz" and replaces bad bytes).
std::optional<QString> removingPercentEncoding(const QString &string);

// Every entry removed in list order, each in one pass over non-overlapping occurrences;
// case-sensitive, canonically equivalent forms match.
QString stringByRemovingStrings(const QString &string, const QStringList &strings);

// Both sides lower-cased by the full Unicode mapping without a locale, then compared as
// canonically equivalent texts. Lower-casing is no case folding: "Straße" and "STRASSE" differ.
bool isEqualIgnoringCase(const QString &left, const QString &right);

} // namespace ZLStringExtensions

#include "Model/ZLStringExtensions.h"

#include "Model/ZLFormats_p.h"
#include "Model/ZLIcu_p.h"

#include <QByteArray>

#include <unicode/locid.h>

namespace {

// Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool isWellFormedUtf8(const QByteArray &bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = s[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// The full Unicode lower-case mapping of the root locale, so that no user's language (Turkish
// dotless i) changes it; context rules such as the final sigma apply.
QString lowercasedWithoutLocale(const QString &text)
{
    icu::UnicodeString unicode = zlicu::toUnicode(text);
    unicode.toLower(icu::Locale::getRoot());
    return zlicu::fromUnicode(unicode);
}

} // namespace

namespace ZLStringExtensions {

std::optional<QString> removingPercentEncoding(const QString &string)
{
    const QByteArray encoded = string.toUtf8();
    QByteArray decoded;
    decoded.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c != '%') {
            decoded.append(c);
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = zlformats::hexDigitValue(QLatin1Char(encoded.at(i + 1)));
        const int low = zlformats::hexDigitValue(QLatin1Char(encoded.at(i + 2)));
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded.append(char(high * 16 + low));
        i += 2;
    }
    if (!isWellFormedUtf8(decoded))
        return std::nullopt;
    return QString::fromUtf8(decoded);
}

QString hrefLinkTitle(const QString &string)
{
    const std::optional<QString> decoded = removingPercentEncoding(string);
    if (!decoded)
        return string;
    const qsizetype end = decoded->indexOf(QLatin1String("</a>"));
    if (end < 0)
        return string;
    const qsizetype open = decoded->indexOf(QLatin1String(">http"));
    if (open < 0)
        return string;
    const qsizetype start = open + 1;
    // The first end tag may close an anchor before the one whose text begins with "http".
    if (end <= start)
        return string;
    return decoded->mid(start, end - start);
}

QString stringByRemovingStrings(const QString &string, const QStringList &strings)
{
    QString result = string;
    for (const QString &entry : strings) {
        if (entry.isEmpty())
            continue;
        // Both sides in one normal form, so that canonically equivalent spellings match; a text
        // that holds no entry comes back as it was given.
        const QString text = result.normalized(QString::NormalizationForm_C);
        const QString wanted = entry.normalized(QString::NormalizationForm_C);
        if (!text.contains(wanted))
            continue;
        // replace() finds every match of one pass first, so a match it creates is not removed.
        result = text;
        result.replace(wanted, QString());
    }
    return result;
}

bool isEqualIgnoringCase(const QString &left, const QString &right)
{
    return lowercasedWithoutLocale(left).normalized(QString::NormalizationForm_C)
           == lowercasedWithoutLocale(right).normalized(QString::NormalizationForm_C);
}

} // namespace ZLStringExtensions

#pragma once

// Conversions between Qt and ICU texts, shared by the formatters.

#include <QString>

#include <unicode/unistr.h>

namespace zlicu {

inline icu::UnicodeString toUnicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

inline QString fromUnicode(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace zlicu

#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QVariant>

namespace platform {

// Property lists in XML or binary form, to and from QVariant:
// dictionaries (QVariantMap), arrays (QVariantList), strings, integers, reals, booleans,
// dates (QDateTime) and data (QByteArray).
class PropertyList
{
public:
    enum class Format { Xml, Binary };

    static inline const QString ErrorDomain = QStringLiteral("PropertyListErrorDomain");
    enum ErrorCode { ReadError = 1, WriteError = 2, FileError = 3 };

    // Reads either form. A malformed or truncated list, one holding a text with a NUL character and
    // one nested more than 512 levels deep answer an invalid QVariant and set `error`.
    static QVariant fromData(const QByteArray &data, Error *error = nullptr);
    static QVariant fromFile(const QString &path, Error *error = nullptr);

    // Answers empty data and sets `error` for values a property list cannot hold (texts with a NUL
    // character among them).
    static QByteArray toData(const QVariant &value, Format format = Format::Xml, Error *error = nullptr);
    // Writes atomically: a temporary file in the same folder, then a rename.
    static bool toFile(const QVariant &value, const QString &path, Format format = Format::Xml,
                       Error *error = nullptr);
};

} // namespace platform

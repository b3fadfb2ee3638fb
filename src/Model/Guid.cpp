#include "Model/Guid.h"

#include "Model/ZLFormats_p.h"

#include <cstring>

namespace {

bool hasFrame(const QString &string, qsizetype &offset)
{
    const qsizetype length = string.size();
    const QChar first = string.at(0);
    if (first == u'{' || first == u'(') {
        const QChar close = first == u'{' ? u'}' : u')';
        offset = 1;
        return (length == 38 && string.at(37) == close) || (length == 34 && string.at(33) == close);
    }
    offset = 0;
    return length == 36 || length == 32;
}

} // namespace

Guid::WrongFormat::WrongFormat(const QString &string)
    : std::invalid_argument(name().toStdString()),
      m_reason(QStringLiteral("The string %1 is not a value guid").arg(string))
{
}

Guid Guid::randomGuid()
{
    // toRfc4122() gives the bytes in text order on every host; QUuid's data1..data3 fields are
    // host-endian and must not be copied byte by byte.
    return Guid(QUuid::createUuid());
}

const Guid &Guid::emptyGuid()
{
    static const Guid empty;
    return empty;
}

std::optional<Guid> Guid::guidFromString(const QString &string)
{
    Bytes bytes;
    if (!guidBytesFromString(string, bytes))
        return std::nullopt;
    return Guid(bytes);
}

bool Guid::guidBytesFromString(const QString &string, Bytes &bytes)
{
    if (string.isEmpty())
        return false;
    bytes.fill(0);
    qsizetype offset = 0;
    if (!hasFrame(string, offset))
        return false;
    const qsizetype length = string.size();
    if (length == 38 || (offset == 0 && length == 36)) {
        for (qsizetype index : {8, 13, 18, 23})
            if (string.at(offset + index) != u'-')
                return false;
    }
    int digits = 0;
    for (const QChar c : string) {
        const char16_t unit = c.unicode();
        if (unit == u'{' || unit == u'}' || unit == u'(' || unit == u')' || unit == u'-')
            continue;
        const int value = zlformats::hexDigitValue(c);
        if (value < 0)
            return false;
        const int byte = digits / 2;
        if (byte >= 16)
            return false;
        if (digits % 2 == 0)
            bytes[byte] = std::uint8_t(value << 4);
        else
            bytes[byte] = std::uint8_t(bytes[byte] | value);
        ++digits;
    }
    // The last digit stored went into byte 15: 31 digits are enough.
    return digits > 0 && (digits - 1) / 2 == 15;
}

Guid::Guid(const std::uint8_t *bytes)
{
    std::memcpy(m_data.data(), bytes, m_data.size());
}

Guid::Guid(const QUuid &uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    std::memcpy(m_data.data(), bytes.constData(), m_data.size());
}

Guid::Guid(const QString &string)
{
    if (!guidBytesFromString(string, m_data))
        throw WrongFormat(string);
}

Guid::Guid(const QVariantMap &decoder)
{
    const QByteArray bytes = decoder.value(QStringLiteral("data")).toByteArray();
    if (bytes.size() == qsizetype(m_data.size()))
        std::memcpy(m_data.data(), bytes.constData(), m_data.size());
}

void Guid::encodeWithCoder(QVariantMap &encoder) const
{
    encoder.insert(QStringLiteral("data"), QByteArray(reinterpret_cast<const char *>(m_data.data()), qsizetype(m_data.size())));
}

QString Guid::stringValueWithFormat(int flags) const
{
    const char *digits = (flags & FormatUpperCase) ? "0123456789ABCDEF" : "0123456789abcdef";
    const bool braces = flags & FormatBraces;
    const bool parentheses = !braces && (flags & FormatParentheses);
    QString text;
    text.reserve(38);
    if (braces)
        text += u'{';
    else if (parentheses)
        text += u'(';
    for (size_t i = 0; i < m_data.size(); ++i) {
        text += QLatin1Char(digits[m_data[i] >> 4]);
        text += QLatin1Char(digits[m_data[i] & 0x0f]);
        if ((flags & FormatHyphens) && (i == 3 || i == 5 || i == 7 || i == 9))
            text += u'-';
    }
    if (braces)
        text += u'}';
    else if (parentheses)
        text += u')';
    return text;
}

QUuid Guid::uuidBytes() const
{
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(m_data.data()), qsizetype(m_data.size())));
}

void Guid::byteDataToBuffer(std::uint8_t *buffer) const
{
    std::memcpy(buffer, m_data.data(), m_data.size());
}

std::uint32_t Guid::hash() const
{
    std::uint32_t result = 0;
    for (size_t word = 0; word < 4; ++word) {
        const std::uint8_t *b = m_data.data() + word * 4;
        result ^= std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    return result;
}

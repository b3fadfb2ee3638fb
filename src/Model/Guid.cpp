/*
 * Converts 16-byte identifiers to and from text through QUuid. Parsing and printing both use the
 * RFC 4122 byte order, so a parsed text prints back as the same identifier in lower case.
 */
#include "Model/Guid.h"

#include <QUuid>

Guid Guid::randomGuid()
{
    const QByteArray raw = QUuid::createUuid().toRfc4122();
    Guid guid;
    for (int i = 0; i < 16 && i < raw.size(); ++i)
        guid.m_bytes[size_t(i)] = static_cast<unsigned char>(raw.at(i));
    return guid;
}

std::optional<Guid> Guid::guidWithString(const QString &text)
{
    // Braces are removed only as a pair; a single one leaves 37 characters and fails the length
    // test.
    const QString trimmed = text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')) ? text.mid(1, text.size() - 2) : text;
    if (trimmed.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(trimmed);
    // QUuid answers a failed parse with the null UUID, so that value passes only when the text
    // spells it out.
    if (uuid.isNull() && trimmed != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    const QByteArray raw = uuid.toRfc4122();
    Guid guid;
    for (int i = 0; i < 16; ++i)
        guid.m_bytes[size_t(i)] = static_cast<unsigned char>(raw.at(i));
    return guid;
}

QString Guid::description() const
{
    QByteArray raw(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i)
        raw[i] = char(m_bytes[size_t(i)]);
    return QUuid::fromRfc4122(raw).toString(QUuid::WithoutBraces).toLower();
}

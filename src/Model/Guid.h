#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

// The 16-byte identifier the client makes up for every request ("RequestID"), every "execid"
// and every record it creates itself. Byte 0 is the first pair of hex digits of the text form.
class Guid
{
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // Bits of stringValueWithFormat(); they may be combined.
    enum FormatFlag : int {
        FormatHyphens = 1,
        FormatBraces = 2,
        FormatParentheses = 4, // ignored together with FormatBraces
        FormatUpperCase = 8,
    };

    // What the text constructor throws for a text that is no GUID.
    class WrongFormat : public std::invalid_argument
    {
    public:
        explicit WrongFormat(const QString &string);
        static QString name() { return QStringLiteral("Guid wrong format"); }
        QString reason() const { return m_reason; }

    private:
        QString m_reason;
    };

    static Guid randomGuid();
    // One shared all-zero value.
    static const Guid &emptyGuid();
    static std::optional<Guid> guidFromString(const QString &string);
    // Clears `bytes` first; on a refused text they may hold part of it.
    static bool guidBytesFromString(const QString &string, Bytes &bytes);

    // The empty GUID.
    Guid() = default;
    explicit Guid(const Bytes &bytes) : m_data(bytes) {}
    explicit Guid(const std::uint8_t *bytes);
    explicit Guid(const QUuid &uuid);
    // Throws WrongFormat for a text that guidFromString() refuses.
    explicit Guid(const QString &string);
    // Reads the keyed archive written by encodeWithCoder(): 16 bytes under "data", else empty.
    explicit Guid(const QVariantMap &decoder);

    void encodeWithCoder(QVariantMap &encoder) const;

    QString stringValueWithFormat(int flags) const;
    // 36 lower-case characters with hyphens: the form every identifier is sent in.
    QString stringValue() const { return stringValueWithFormat(FormatHyphens); }
    QString description() const { return stringValue(); }
    QString compactStringValue() const { return stringValueWithFormat(0); }

    const Bytes &data() const { return m_data; }
    QUuid uuidBytes() const;
    void byteDataToBuffer(std::uint8_t *buffer) const;

    bool isEmpty() const { return *this == emptyGuid(); }
    // The four little-endian 32-bit words combined with exclusive or.
    std::uint32_t hash() const;

    bool operator==(const Guid &other) const = default;

private:
    Bytes m_data {};
};

inline size_t qHash(const Guid &guid, size_t seed = 0)
{
    return size_t(guid.hash()) ^ seed;
}

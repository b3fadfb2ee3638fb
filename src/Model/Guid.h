#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// A 16-byte identifier: random ones for requests and runs, parsed ones from texts.
class Guid
{
public:
    // 16 random bytes from the platform's UUID generator.
    static Guid randomGuid();
    // The 36-character form, with or without braces, either case; none for anything else.
    static std::optional<Guid> guidWithString(const QString &text);

    const std::array<unsigned char, 16> &bytes() const { return m_bytes; }
    // 36 characters: lower-case hexadecimal pairs in groups of 8, 4, 4, 4 and 12, joined by hyphens.
    QString description() const;

    bool operator==(const Guid &other) const = default;

private:
    Guid() = default;
    std::array<unsigned char, 16> m_bytes{};
};

/*
 * Compares percentDecoded with a second decoder written by hand. Each text is unescaped to raw
 * bytes, which then go through a strict UTF-8 check; percentDecoded must give a text exactly when
 * both steps succeed, and that text must encode back to the same bytes.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/Utf8Check.h"

#include "platform/net/Response.h"

#include <cctype>
#include <cstdio>

namespace fuzz {

namespace {

// The escapes read by hand: none when a "%" is no escape.
std::optional<QByteArray> unescaped(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '%') {
            out.append(text.at(i));
            continue;
        }
        // Two digits must follow: in "%4" the index i + 2 equals the size, 2, so the text is
        // refused, while "%41" gives "A".
        if (i + 2 >= text.size() || !std::isxdigit(uchar(text.at(i + 1))) || !std::isxdigit(uchar(text.at(i + 2))))
            return std::nullopt;
        const auto digit = [](char c) { return std::isdigit(uchar(c)) ? c - '0' : (std::tolower(uchar(c)) - 'a' + 10); };
        out.append(char(digit(text.at(i + 1)) * 16 + digit(text.at(i + 2))));
        // With the loop's own step this passes the whole escape, and output is not read again:
        // "%2541" gives "%41", not "A".
        i += 2;
    }
    return out;
}

} // namespace

int decodePercentEscapes(const uint8_t *data, size_t size)
{
    // A header's text (Latin-1) and a link's (any text, here the bytes as UTF-8).
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        const std::optional<QString> decoded = platform::net::percentDecoded(text);
        const std::optional<QByteArray> raw = unescaped(text.toUtf8());
        const bool strict = raw && isStrictUtf8(*raw);
        if (bool(decoded) != strict) {
            std::fprintf(stderr, "percentDecoded: %s for \"%s\"\n", decoded ? "a text where strict UTF-8 has none" : "none where strict UTF-8 reads",
                         text.toUtf8().constData());
            __builtin_trap();
        }
        if (decoded && decoded->toUtf8() != *raw) {
            std::fprintf(stderr, "percentDecoded: not the bytes escaped in \"%s\"\n", text.toUtf8().constData());
            __builtin_trap();
        }
    }
    return 0;
}

} // namespace fuzz

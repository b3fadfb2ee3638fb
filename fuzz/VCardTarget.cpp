/*
 * Turns raw fuzz bytes into a contact, has the product write it as a vCard and judges the bytes
 * that come back. The whole card is checked first, for strict UTF-8 and for its opening and
 * closing lines. It is then cut at each CRLF and the physical lines are unfolded into logical
 * ones, whose property names and values are checked last. The first rule broken prints the
 * offending bytes and traps.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/Utf8Check.h"

#include "platform/contacts/Contact.h"

#include <QStringList>

#include <cstdio>

namespace fuzz {

namespace {

[[noreturn]] void broken(const char *what, const QByteArray &line)
{
    // Percent-encoding keeps control bytes and malformed UTF-8 legible; the characters listed stay
    // as they are.
    std::fprintf(stderr, "vCard: %s: \"%s\"\n", what, line.toPercentEncoding(" :;,=\\").constData());
    __builtin_trap();
}

} // namespace

int writeVCard(const uint8_t *data, size_t size)
{
    // UTF-16 units, so that lone surrogates reach the writer; U+FFFE separates the fields: given
    // name, family name, organization, then label and number of each phone.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QStringList fields = text.split(QChar(0xFFFE));
    platform::contacts::Contact contact;
    contact.givenName = fields.value(0);
    contact.familyName = fields.value(1);
    contact.organization = fields.value(2);
    // With four fields the one phone has fields[3] as its label and an empty number, since value()
    // answers an empty string past the end.
    for (qsizetype i = 3; i < fields.size(); i += 2)
        contact.phoneNumbers.append({fields.at(i), fields.value(i + 1)});
    const QByteArray card = platform::contacts::ContactStore::vCardBytes(contact);

    if (!isStrictUtf8(card))
        broken("not UTF-8", card);
    if (!card.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n") || !card.endsWith("\r\nEND:VCARD\r\n"))
        broken("not one card", card);
    // Null means that no logical line has begun yet, which is how a leading continuation is
    // recognised.
    QByteArray logical;
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < card.size()) {
        const qsizetype end = card.indexOf("\r\n", at);
        if (end < 0)
            broken("a line without CRLF", card.mid(at));
        const QByteArray line = card.mid(at, end - at);
        at = end + 2;
        // The CRLF is not counted, but a continuation's leading space is.
        if (line.size() > 75)
            broken("a line over 75 octets", line);
        if (line.contains('\r') || line.contains('\n'))
            broken("a bare line break", line);
        // A fold never splits a character: every physical line is whole UTF-8 on its own.
        if (!isStrictUtf8(line))
            broken("a fold inside a character", line);
        if (line.startsWith(' ')) {
            if (logical.isNull())
                broken("a continuation first", line);
            logical += line.mid(1);
            continue;
        }
        if (!logical.isNull())
            lines.append(logical);
        logical = line;
    }
    // The loop stores a logical line only when the next one begins, so the last is added here.
    if (!logical.isNull())
        lines.append(logical);
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            broken("no property name", line);
        for (const char c : line.mid(colon + 1))
            if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f)
                broken("a control character in a value", line);
        // U+0080 to U+009F take two bytes in UTF-8 (U+0085 is C2 85), so the byte loop above
        // cannot see them.
        const QString value = QString::fromUtf8(line.mid(colon + 1));
        for (const QChar c : value)
            if (c.unicode() >= 0x80 && c.unicode() < 0xa0)
                broken("a control character in a value", line);
    }
    return 0;
}

} // namespace fuzz

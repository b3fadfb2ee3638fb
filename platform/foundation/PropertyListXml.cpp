#include "platform/foundation/PropertyList_p.h"

#include "platform/foundation/PropertyList.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>

#include <locale.h>

namespace platform::propertylist {

namespace {

// The XML form, read straight into QVariant in one pass over the bytes. It reads what libplist's
// XML reader reads and refuses what it refuses, down to its laxness (the top value's end ends the
// list, entities are known by their first letters, a date or a data value is only its first run
// of text), so that every list reads as before; the tests and the fuzz target hold it to the
// libplist path, which PropertyList_p.h keeps reachable. The one difference: libplist reads what
// follows a top <dict/> or <array/> into it. Measured on the appearance list every start-up reads
// (17 KB): libplist took 2.9 M instructions, most of them building and freeing its nodes; this
// reader 0.55 M, a third of which is QString's and std::map's allocations.
class XmlReader
{
public:
    explicit XmlReader(const QByteArray &data)
        : m_at(data.constData()), m_end(data.constData() + data.size())
    {
    }

    // Where the reading stopped: past the top value's end when the list was read.
    const char *position() const { return m_at; }
    // The elements open at position(), counted as the screening counts them. It matches when
    // the list was read and every tag, processing instruction and document type ended where the
    // screening ends it: the screening then need only go on from position().
    int nesting() const { return m_nesting; }
    bool matchesScreening() const { return m_matchesScreening; }

    // An invalid QVariant and `refusal` set when the list is refused.
    QVariant read(Screening *refusal)
    {
        QVariant value;
        if (m_end - m_at < 8 || !readDocument(&value)) {
            m_matchesScreening = false;
            *refusal = m_nestedTooDeep ? Screening::TooDeep : Screening::Malformed;
            return {};
        }
        // A list that is too deep and malformed below is refused as malformed, as before.
        if (m_tooDeep) {
            *refusal = Screening::TooDeep;
            return {};
        }
        return value;
    }

private:
    enum class Kind { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data };
    enum class Node { Element, Close, End, Failed };

    struct Tag
    {
        Kind kind = Kind::Plist;
        bool empty = false;
    };

    enum CharacterClass : uchar { Space = 1, EndsName = 2 };
    static constexpr std::array<uchar, 256> classes = [] {
        std::array<uchar, 256> table{};
        for (const char c : {' ', '\t', '\r', '\n'})
            table[uchar(c)] = Space | EndsName;
        table[uchar('/')] = EndsName;
        table[uchar('>')] = EndsName;
        return table;
    }();
    static bool isSpace(char c) { return classes[uchar(c)] & Space; }
    // The characters that end a tag's name.
    static bool endsName(char c) { return classes[uchar(c)] & EndsName; }

    bool startsWith(const char *at, QByteArrayView prefix) const
    {
        return m_end - at >= prefix.size() && memcmp(at, prefix.data(), size_t(prefix.size())) == 0;
    }

    // Where `marker` starts at or after `from`, or null.
    const char *find(const char *from, QByteArrayView marker) const
    {
        const QByteArrayView rest(from, m_end - from);
        const qsizetype found = rest.indexOf(marker);
        return found < 0 ? nullptr : from + found;
    }

    static bool kindOf(const char *name, qsizetype size, Kind *kind)
    {
        const auto is = [name, size](const char *word, qsizetype length) {
            return size == length && memcmp(name, word, size_t(length)) == 0;
        };
        switch (size) {
        case 3:
            *kind = Kind::Key;
            return is("key", 3);
        case 4:
            switch (name[0]) {
            case 't': *kind = Kind::True; return is("true", 4);
            case 'r': *kind = Kind::Real; return is("real", 4);
            case 'd':
                *kind = is("dict", 4) ? Kind::Dict : is("date", 4) ? Kind::Date : Kind::Data;
                return *kind != Kind::Data || is("data", 4);
            default: return false;
            }
        case 5:
            switch (name[0]) {
            case 'a': *kind = Kind::Array; return is("array", 5);
            case 'f': *kind = Kind::False; return is("false", 5);
            case 'p': *kind = Kind::Plist; return is("plist", 5);
            default: return false;
            }
        case 6:
            *kind = Kind::String;
            return is("string", 6);
        case 7:
            *kind = Kind::Integer;
            return is("integer", 7);
        default:
            return false;
        }
    }

    static QByteArrayView nameOf(Kind kind)
    {
        switch (kind) {
        case Kind::Plist: return "plist";
        case Kind::Dict: return "dict";
        case Kind::Array: return "array";
        case Kind::Key: return "key";
        case Kind::String: return "string";
        case Kind::Integer: return "integer";
        case Kind::Real: return "real";
        case Kind::True: return "true";
        case Kind::False: return "false";
        case Kind::Date: return "date";
        case Kind::Data: return "data";
        }
        return {};
    }

    // Past the ">" of a tag whose name ended at m_at: double quotes hide a ">", a "<" outside them
    // is refused.
    bool skipTagRest(bool *empty, bool *quotes)
    {
        bool quoted = false;
        for (const char *p = m_at; p < m_end; ++p) {
            const char c = *p;
            if (c == '"') {
                quoted = !quoted;
                *quotes = true;
            } else if (!quoted && c == '<') {
                return false;
            } else if (!quoted && c == '>') {
                if (empty)
                    *empty = p[-1] == '/';
                m_at = p + 1;
                return true;
            }
        }
        return false;
    }

    // A document type declaration from its "<!DOCTYPE": it ends at the first ">" outside double
    // quotes, or once a "[" opened an internal subset, at the first "]>" outside them.
    bool skipDoctype()
    {
        bool quoted = false;
        bool subset = false;
        for (const char *p = m_at + 9; p < m_end; ++p) {
            const char c = *p;
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (c == '[') {
                subset = true;
            } else if (c == '>' && (!subset || p[-1] == ']')) {
                m_at = p + 1;
                return true;
            }
        }
        return false;
    }

    // Notes whether the screening ends a construct where this reader does (at `own`).
    void matchScreening(const char *screening, const char *own)
    {
        if (screening != own)
            m_matchesScreening = false;
    }

    // The tags as they are mostly written, without attributes or white space, told at once.
    bool exactTag(Tag *tag, bool *closing)
    {
        const auto take = [&](Kind kind, bool empty, bool close) {
            tag->kind = kind;
            tag->empty = empty;
            *closing = close;
            return true;
        };
        switch (m_at[1]) {
        case 'k':
            return skipExactly("<key>") && take(Kind::Key, false, false);
        case 's':
            if (skipExactly("<string>"))
                return take(Kind::String, false, false);
            return skipExactly("<string/>") && take(Kind::String, true, false);
        case 'i':
            return skipExactly("<integer>") && take(Kind::Integer, false, false);
        case 'r':
            return skipExactly("<real>") && take(Kind::Real, false, false);
        case 't':
            return skipExactly("<true/>") && take(Kind::True, true, false);
        case 'f':
            return skipExactly("<false/>") && take(Kind::False, true, false);
        case 'd':
            if (skipExactly("<dict>"))
                return take(Kind::Dict, false, false);
            if (skipExactly("<dict/>"))
                return take(Kind::Dict, true, false);
            if (skipExactly("<date>"))
                return take(Kind::Date, false, false);
            return skipExactly("<data>") && take(Kind::Data, false, false);
        case 'a':
            if (skipExactly("<array>"))
                return take(Kind::Array, false, false);
            return skipExactly("<array/>") && take(Kind::Array, true, false);
        case '/':
            if (skipExactly("</dict>"))
                return take(Kind::Dict, false, true);
            if (skipExactly("</array>"))
                return take(Kind::Array, false, true);
            return skipExactly("</plist>") && take(Kind::Plist, false, true);
        default:
            return false;
        }
    }

    // The next element or end tag between values, past white space, comments, processing
    // instructions and document type declarations; any other text is refused.
    Node nextNode(Tag *tag)
    {
        for (;;) {
            while (m_at < m_end && isSpace(*m_at))
                ++m_at;
            if (m_at == m_end)
                return Node::End;
            if (*m_at != '<' || m_end - m_at < 2)
                return Node::Failed;
            const char second = m_at[1];
            if (second == '?') {
                // A processing instruction ends at the first "?>" outside double quotes, the
                // "?" of its "<?" counting.
                bool quoted = false;
                const char *p = m_at + 1;
                for (; p + 1 < m_end && (quoted || p[0] != '?' || p[1] != '>'); ++p) {
                    if (*p == '"')
                        quoted = !quoted;
                }
                if (p + 1 >= m_end)
                    return Node::Failed;
                matchScreening(find(m_at + 1, "?>"), p);
                m_at = p + 2;
                continue;
            }
            if (second == '!') {
                if (startsWith(m_at, "<!--")) {
                    const char *close = find(m_at + 4, "-->");
                    if (!close)
                        return Node::Failed;
                    m_at = close + 3;
                    continue;
                }
                if (startsWith(m_at, "<!DOCTYPE")) {
                    const char *start = m_at;
                    if (!skipDoctype())
                        return Node::Failed;
                    matchScreening(static_cast<const char *>(memchr(start + 2, '>', size_t(m_end - start - 2))), m_at - 1);
                    continue;
                }
                return Node::Failed;
            }
            bool closing = false;
            if (!exactTag(tag, &closing)) {
                closing = second == '/';
                const char *name = m_at + (closing ? 2 : 1);
                const char *p = name;
                while (p < m_end && !endsName(*p))
                    ++p;
                if (p == m_end || !kindOf(name, p - name, &tag->kind))
                    return Node::Failed;
                // A "/" right after the name ends the tag.
                if (*p == '/' && (p + 1 == m_end || p[1] != '>'))
                    return Node::Failed;
                const char *start = m_at;
                m_at = p;
                bool quotes = false;
                if (!skipTagRest(&tag->empty, &quotes))
                    return Node::Failed;
                // The screening ends an end tag at its first ">", quoted or not.
                if (closing && quotes)
                    matchScreening(static_cast<const char *>(memchr(start + 2, '>', size_t(m_end - start - 2))), m_at - 1);
            }
            if (closing) {
                --m_nesting;
                return Node::Close;
            }
            if (!tag->empty && ++m_nesting > MaximumNesting + 2) {
                m_nestedTooDeep = true;
                return Node::Failed;
            }
            return Node::Element;
        }
    }

    bool readDocument(QVariant *value)
    {
        Tag tag;
        switch (nextNode(&tag)) {
        case Node::Element:
            break;
        default:
            return false;
        }
        if (tag.kind != Kind::Plist)
            return readValue(tag, 0, value);
        // The <plist> element wraps the value; whatever follows the value is not looked at.
        return !tag.empty && readWrapped(value);
    }

    // The first value inside a <plist> element at the top (which may wrap more of them).
    bool readWrapped(QVariant *value)
    {
        for (;;) {
            Tag tag;
            if (nextNode(&tag) != Node::Element)
                return false;
            if (tag.kind != Kind::Plist)
                return readValue(tag, 0, value);
            if (tag.empty)
                return false;
        }
    }

    bool readValue(const Tag &tag, int depth, QVariant *value)
    {
        if (depth > MaximumNesting)
            m_tooDeep = true;
        switch (tag.kind) {
        case Kind::Plist:
            return false;
        case Kind::Array: {
            QVariantList list;
            if (!tag.empty && !readItems(&list, depth))
                return false;
            *value = std::move(list);
            return true;
        }
        case Kind::Dict: {
            std::map<QString, QVariant> map;
            if (!tag.empty && !readEntries(&map, depth))
                return false;
            *value = QVariantMap(std::move(map));
            return true;
        }
        case Kind::True:
        case Kind::False:
            if (!tag.empty && !readText(tag.kind, nullptr))
                return false;
            *value = tag.kind == Kind::True;
            return true;
        case Kind::Key:
        case Kind::String: {
            QString text;
            if (tag.empty)
                text = emptyText();
            else if (!readString(tag.kind, &text))
                return false;
            *value = std::move(text);
            return true;
        }
        default:
            return readScalar(tag, value);
        }
    }

    // The elements inside a container, where <plist> elements are transparent: what they hold
    // is the container's own (but one holding no element is refused).
    class Content
    {
    public:
        Content(XmlReader *reader, Kind container) : m_reader(reader), m_container(container) {}

        // Node::Element, or Node::Close at the container's end tag, or Node::Failed.
        Node next(Tag *tag)
        {
            for (;;) {
                switch (m_reader->nextNode(tag)) {
                case Node::Element:
                    m_holds = true;
                    if (tag->kind != Kind::Plist)
                        return Node::Element;
                    if (tag->empty)
                        return Node::Failed;
                    ++m_wrappers;
                    m_holds = false;
                    continue;
                case Node::Close:
                    if (m_wrappers == 0)
                        return tag->kind == m_container ? Node::Close : Node::Failed;
                    if (tag->kind != Kind::Plist || !m_holds)
                        return Node::Failed;
                    --m_wrappers;
                    // The wrapper it closed is an element of the one around it.
                    m_holds = true;
                    continue;
                default:
                    return Node::Failed;
                }
            }
        }

    private:
        XmlReader *m_reader;
        Kind m_container;
        int m_wrappers = 0;
        bool m_holds = false;
    };

    // The values of an array up to its end tag.
    bool readItems(QVariantList *list, int depth)
    {
        Content content(this, Kind::Array);
        for (;;) {
            Tag tag;
            const Node node = content.next(&tag);
            if (node != Node::Element)
                return node == Node::Close;
            QVariant item;
            if (!readValue(tag, depth + 1, &item))
                return false;
            list->append(std::move(item));
        }
    }

    // The keys and values of a dictionary up to its end tag; a key without a value is dropped,
    // a later value replaces an earlier one of the same key.
    bool readEntries(std::map<QString, QVariant> *map, int depth)
    {
        Content content(this, Kind::Dict);
        for (;;) {
            Tag tag;
            Node node = content.next(&tag);
            if (node != Node::Element)
                return node == Node::Close;
            if (tag.kind != Kind::Key || tag.empty)
                return false;
            QString key;
            if (!readString(Kind::Key, &key))
                return false;
            node = content.next(&tag);
            if (node != Node::Element)
                return node == Node::Close;
            QVariant value;
            if (!readValue(tag, depth + 1, &value))
                return false;
            // Lists are mostly written with their keys in order: each then goes at the end at once.
            map->insert_or_assign(map->end(), std::move(key), std::move(value));
        }
    }

    // Past `form` when the bytes at m_at are exactly it.
    template<size_t N>
    bool skipExactly(const char (&form)[N])
    {
        if (m_end - m_at < qsizetype(N - 1) || memcmp(m_at, form, N - 1) != 0)
            return false;
        m_at += N - 1;
        return true;
    }

    // Past the end tag of `kind` at m_at ("</" seen): its name, white space, ">".
    bool closeText(Kind kind)
    {
        // Most end tags are written without white space.
        bool exact = false;
        switch (kind) {
        case Kind::Key: exact = skipExactly("</key>"); break;
        case Kind::String: exact = skipExactly("</string>"); break;
        case Kind::Integer: exact = skipExactly("</integer>"); break;
        case Kind::Real: exact = skipExactly("</real>"); break;
        case Kind::Date: exact = skipExactly("</date>"); break;
        case Kind::Data: exact = skipExactly("</data>"); break;
        default: break;
        }
        if (exact) {
            --m_nesting;
            return true;
        }
        const QByteArrayView name = nameOf(kind);
        const char *p = m_at + 2;
        if (m_end - p < name.size())
            return false;
        for (const char c : name) {
            if (*p++ != c)
                return false;
        }
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end || *p != '>')
            return false;
        m_at = p + 1;
        --m_nesting;
        return true;
    }

    // The text of an element up to its end tag: runs of text and CDATA sections, with comments
    // between them. `parts` receives each run (a run before a comment even when empty, one before
    // a CDATA section only when not), its bytes as they stand.
    struct Part
    {
        const char *begin;
        qsizetype size;
        bool cdata;
    };
    using Parts = QVarLengthArray<Part, 4>;

    bool readText(Kind kind, Parts *parts)
    {
        const char *run = m_at;
        for (;;) {
            const char *lt = static_cast<const char *>(memchr(m_at, '<', size_t(m_end - m_at)));
            if (!lt)
                return false;
            m_at = lt;
            if (m_end - lt > 1 && lt[1] == '/') {
                if (parts && lt > run)
                    parts->push_back({run, lt - run, false});
                return closeText(kind);
            }
            if (startsWith(lt, "<!--")) {
                if (parts)
                    parts->push_back({run, lt - run, false});
                const char *close = find(lt + 4, "-->");
                if (!close)
                    return false;
                m_at = run = close + 3;
                continue;
            }
            if (startsWith(lt, "<![CDATA[")) {
                if (parts && lt > run)
                    parts->push_back({run, lt - run, false});
                const char *close = find(lt + 9, "]]>");
                if (!close)
                    return false;
                if (parts)
                    parts->push_back({lt + 9, close - lt - 9, true});
                m_at = run = close + 3;
                continue;
            }
            return false;
        }
    }

    // A string's or key's text: entities replaced in its runs (not in its CDATA sections), the
    // UTF-8 bytes turned into a QString once.
    bool readString(Kind kind, QString *text)
    {
        // Most texts are one run without entities, and many come again (keys of one dictionary in
        // the next, colours): one read before is shared, others are widened while they are looked
        // at when they are ASCII.
        const char *begin = m_at;
        const char *lt = static_cast<const char *>(memchr(begin, '<', size_t(m_end - begin)));
        if (lt && m_end - lt > 1 && lt[1] == '/' && lt > begin) {
            const qsizetype size = lt - begin;
            CachedText &cached = m_texts[textSlot(begin, size)];
            if (cached.size == size && memcmp(cached.raw, begin, size_t(size)) == 0) {
                m_at = lt;
                if (!closeText(kind))
                    return false;
                *text = cached.text;
                return true;
            }
            QString wide(size, Qt::Uninitialized);
            char16_t *out = reinterpret_cast<char16_t *>(wide.data());
            uchar bits = 0;
            bool entity = false;
            for (qsizetype i = 0; i < size; ++i) {
                const uchar c = uchar(begin[i]);
                out[i] = c;
                bits |= c;
                entity |= c == '&';
            }
            if (!entity) {
                m_at = lt;
                if (!closeText(kind))
                    return false;
                *text = bits < 0x80 ? std::move(wide) : QString::fromUtf8(begin, size);
                cached = {begin, size, *text};
                return true;
            }
        }
        Parts parts;
        if (!readText(kind, &parts))
            return false;
        QByteArray bytes;
        for (const Part &part : parts) {
            if (part.cdata ? !(bytes.append(part.begin, part.size), true) : !appendDecoded(part, &bytes))
                return false;
        }
        *text = QString::fromUtf8(bytes.constData(), bytes.size());
        return true;
    }

    static void appendUtf8(char32_t code, QByteArray *bytes)
    {
        // Surrogates are written as they come, three bytes each, as libplist writes them.
        if (code < 0x80) {
            bytes->append(char(code));
        } else if (code < 0x800) {
            bytes->append(char(0xc0 | (code >> 6)));
            bytes->append(char(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            bytes->append(char(0xe0 | (code >> 12)));
            bytes->append(char(0x80 | ((code >> 6) & 0x3f)));
            bytes->append(char(0x80 | (code & 0x3f)));
        } else {
            bytes->append(char(0xf0 | (code >> 18)));
            bytes->append(char(0x80 | ((code >> 12) & 0x3f)));
            bytes->append(char(0x80 | ((code >> 6) & 0x3f)));
            bytes->append(char(0x80 | (code & 0x3f)));
        }
    }

    // A run of text with its entities replaced: the five named ones (known by their first
    // letters, whatever follows up to the ";"), and characters by number from 1 to U+10FFFF,
    // "&#" or "&#x" and what C's strtoll reads (white space, a sign, a "0x" in the hexadecimal
    // form) in at most eight characters between the "&" and the ";". A "&" that ends a run (before
    // a comment or CDATA section, or the end tag) stands for itself; any other refuses the list.
    static bool appendDecoded(const Part &part, QByteArray *bytes)
    {
        const char *p = part.begin;
        const char *end = part.begin + part.size;
        while (p < end) {
            const char *amp = static_cast<const char *>(memchr(p, '&', size_t(end - p)));
            if (!amp) {
                bytes->append(p, end - p);
                return true;
            }
            bytes->append(p, amp - p);
            if (amp + 1 == end) {
                // A "&" that ends a run stands for itself.
                bytes->append('&');
                return true;
            }
            const char *semicolon = static_cast<const char *>(memchr(amp, ';', size_t(end - amp)));
            if (!semicolon)
                return false;
            const QByteArrayView name(amp + 1, semicolon - amp - 1);
            if (name.startsWith("amp")) {
                bytes->append('&');
            } else if (name.startsWith("lt")) {
                bytes->append('<');
            } else if (name.startsWith("gt")) {
                bytes->append('>');
            } else if (name.startsWith("quot")) {
                bytes->append('"');
            } else if (name.startsWith("apos")) {
                bytes->append('\'');
            } else if (name.startsWith('#') && name.size() <= 8) {
                char digits[9] = {};
                memcpy(digits, name.data(), size_t(name.size()));
                const bool hex = name.size() > 1 && (digits[1] == 'x' || digits[1] == 'X');
                char *stop = nullptr;
                const long long code = strtoll(digits + (hex ? 2 : 1), &stop, hex ? 16 : 10);
                if (*stop != '\0' || code <= 0 || code > 0x10ffff)
                    return false;
                appendUtf8(char32_t(code), bytes);
            } else {
                return false;
            }
            p = semicolon + 1;
        }
        return true;
    }

    // Integers, reals, dates and data: their text as it stands, entities and all. A number is all
    // its runs; a date and a data value are only the first (after white space, unless it is a
    // CDATA section).
    bool readScalar(const Tag &tag, QVariant *value)
    {
        Parts parts;
        if (!tag.empty) {
            while (m_at < m_end && isSpace(*m_at))
                ++m_at;
            if (!readText(tag.kind, &parts))
                return false;
        }
        switch (tag.kind) {
        case Kind::Integer:
        case Kind::Real: {
            // One run is read where it stands: a number ends before the "<" or "]]>" after it.
            QByteArray joined;
            const char *text = "";
            if (parts.size() == 1) {
                text = parts[0].begin;
            } else if (parts.size() > 1) {
                for (const Part &part : parts)
                    joined.append(part.begin, part.size);
                text = joined.constData();
            }
            if (tag.kind == Kind::Real) {
                *value = strtod_l(text, nullptr, cLocale());
                return true;
            }
            const bool negative = *text == '-';
            const quint64 number = strtoull(text + (negative ? 1 : 0), nullptr, 0);
            *value = qint64(negative ? 0 - number : number);
            return true;
        }
        case Kind::Date: {
            qsizetype length = 0;
            for (const Part &part : parts)
                length += part.size;
            *value = dateFrom(parts.empty() ? QByteArray() : QByteArray(parts[0].begin, parts[0].size), tag.empty,
                              length);
            return true;
        }
        case Kind::Data:
            *value = parts.empty() ? QByteArray("", 0) : base64(parts[0].begin, parts[0].size);
            return true;
        default:
            return false;
        }
    }

    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return locale;
    }

    // libplist reads a date's fields with strptime into a zeroed time (a field it cannot read
    // leaves the rest zero), only when its text is 11 to 31 characters long; an empty element is the
    // reference date itself, and seconds out of 32 bits become the lowest 32-bit count.
    static QDateTime dateFrom(const QByteArray &first, bool empty, qsizetype length)
    {
        constexpr qint64 unixToReference = 978307200;
        qint64 seconds = 0;
        if (!empty) {
            std::tm fields{};
            qint64 unixSeconds = 0;
            if (length >= 11 && length < 32) {
                strptime_l(first.constData(), "%Y-%m-%dT%H:%M:%SZ", &fields, cLocale());
                unixSeconds = qint64(timegm(&fields));
            }
            seconds = unixSeconds - unixToReference;
            if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
                seconds = std::numeric_limits<int32_t>::min();
        }
        return referenceDate().addMSecs(seconds * 1000);
    }

    // Base64 as libplist reads it: characters outside the alphabet and "=" are passed over, every
    // four make up to three bytes (a byte is dropped when one of its two characters is "="), and
    // an incomplete group at the end is dropped.
    static QByteArray base64(const char *text, qsizetype size)
    {
        static const std::array<signed char, 256> values = [] {
            std::array<signed char, 256> table{};
            table.fill(-1);
            const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            for (int i = 0; i < 64; ++i)
                table[uchar(alphabet[i])] = static_cast<signed char>(i);
            table[uchar('=')] = 64;
            return table;
        }();
        QByteArray out("", 0);
        out.reserve(size / 4 * 3);
        int group[4];
        int count = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const int v = values[uchar(text[i])];
            if (v < 0)
                continue;
            group[count++] = v;
            if (count < 4)
                continue;
            count = 0;
            const auto bits = [&](int k) { return group[k] == 64 ? 0 : group[k]; };
            if (group[0] != 64 && group[1] != 64)
                out.append(char((bits(0) << 2) | (bits(1) >> 4)));
            if (group[1] != 64 && group[2] != 64)
                out.append(char(((bits(1) & 0x0f) << 4) | (bits(2) >> 2)));
            if (group[2] != 64 && group[3] != 64)
                out.append(char(((bits(2) & 0x03) << 6) | bits(3)));
        }
        return out;
    }

    // Empty texts and data are empty, not null, as libplist's were.
    static QString emptyText()
    {
        static const QString empty = QString::fromUtf8("", 0);
        return empty;
    }

    // A text read before, by where its bytes stand.
    struct CachedText
    {
        const char *raw = nullptr;
        qsizetype size = -1;
        QString text;
    };

    size_t textSlot(const char *raw, qsizetype size) const
    {
        quint64 head = 0;
        quint64 tail = 0;
        if (m_end - raw >= 8) {
            memcpy(&head, raw, sizeof head);
            if (size < 8)
                head &= (quint64(1) << (8 * size)) - 1;
        } else {
            for (qsizetype i = 0; i < size; ++i)
                head |= quint64(uchar(raw[i])) << (8 * i);
        }
        if (size > 8)
            memcpy(&tail, raw + size - 8, sizeof tail);
        const quint64 mixed = (head ^ (tail * 0x9e3779b97f4a7c15ULL) ^ quint64(size)) * 0xc2b2ae3d27d4eb4fULL;
        return size_t(mixed >> 56);
    }

    const char *m_at;
    const char *m_end;
    std::array<CachedText, 256> m_texts;
    // Elements open around m_at, beyond which the list is refused as too deep: this also bounds
    // the recursion.
    int m_nesting = 0;
    bool m_nestedTooDeep = false;
    bool m_matchesScreening = true;
    // A value deeper than MaximumNesting was read.
    bool m_tooDeep = false;
};

} // namespace

QVariant fromXml(const QByteArray &data, Error *error, qsizetype *valueEnd)
{
    if (!acceptable(data, error))
        return {};
    if (holdsNul(data))
        return refuse(error, Screening::HoldsNul);
    // The screening, as before, has the first word; the reader counted the nesting of what it
    // read, so that the screening goes on from where it stopped unless the two parted ways.
    XmlReader reader(data);
    Screening refusal = Screening::Clean;
    const QVariant value = reader.read(&refusal);
    if (valueEnd)
        *valueEnd = reader.position() - data.constData();
    const char *end = data.constData() + data.size();
    const Screening screening = reader.matchesScreening() ? screenXmlFrom(reader.position(), end, reader.nesting())
                                                          : screenXmlFrom(data.constData(), end, 0);
    if (screening != Screening::Clean)
        return refuse(error, screening);
    if (refusal != Screening::Clean)
        return refuse(error, refusal);
    return value;
}

} // namespace platform::propertylist

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyList_p.h"

#include "platform/foundation/FileLocations.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QVarLengthArray>

#include <plist/plist.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <vector>

#include <locale.h>

namespace platform {

namespace {

// Dates in property lists count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

struct PlistDeleter
{
    void operator()(plist_t node) const
    {
        if (node)
            plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist's key getter copies a key as a C string and aborts the process when the key holds a NUL
// character, and it has no getter that takes the length: lists that could hold such a text are
// refused before they are parsed. A NUL is refused in values too, as the writer could not keep it.
// Lists nested deeper than this are refused too: libplist frees a list by recursion, and takes time
// by the square of the depth to read a binary one.
constexpr int MaximumNesting = 512;

enum class Screening { Clean, HoldsNul, TooDeep, Malformed };

quint64 bigEndian(const uchar *bytes, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The binary form: every object the offset table lists is looked at, each string object (ASCII,
// UTF-16 or UTF-8) is searched for a NUL character, and the containers' references are followed
// from the top object to measure the nesting.
Screening screenBinary(const QByteArray &data)
{
    constexpr qsizetype headerSize = 8;
    constexpr qsizetype trailerSize = 32;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const auto size = quint64(data.size());
    if (size < quint64(headerSize + trailerSize))
        return Screening::Malformed;
    const uchar *trailer = bytes + size - trailerSize;
    const int offsetSize = trailer[6];
    const int referenceSize = trailer[7];
    const quint64 objectCount = bigEndian(trailer + 8, 8);
    const quint64 topObject = bigEndian(trailer + 16, 8);
    const quint64 tableOffset = bigEndian(trailer + 24, 8);
    const quint64 tableEnd = size - trailerSize;
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8
        || tableOffset < quint64(headerSize) || tableOffset > tableEnd
        || objectCount > (tableEnd - tableOffset) / quint64(offsetSize) || topObject >= objectCount)
        return Screening::Malformed;

    struct Container
    {
        quint64 referencesAt = 0;
        quint64 references = 0;
    };
    std::vector<Container> containers(objectCount);
    for (quint64 i = 0; i < objectCount; ++i) {
        const quint64 offset = bigEndian(bytes + tableOffset + i * quint64(offsetSize), offsetSize);
        if (offset < quint64(headerSize) || offset >= tableOffset)
            return Screening::Malformed;
        const int kind = bytes[offset] >> 4;
        const bool isText = kind == 0x5 || kind == 0x6 || kind == 0x7;
        const bool isContainer = kind == 0xa || kind == 0xc || kind == 0xd; // array, set, dictionary
        if (!isText && !isContainer)
            continue;
        quint64 count = bytes[offset] & 0x0f;
        quint64 at = offset + 1;
        if (count == 0x0f) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (at >= tableOffset || (bytes[at] >> 4) != 0x1 || (bytes[at] & 0x0f) > 3)
                return Screening::Malformed;
            const int width = 1 << (bytes[at] & 0x0f);
            if (tableOffset - at - 1 < quint64(width))
                return Screening::Malformed;
            count = bigEndian(bytes + at + 1, width);
            at += 1 + quint64(width);
        }
        if (isContainer) {
            // A dictionary lists its keys' references, then its values'.
            const quint64 perEntry = kind == 0xd ? 2 : 1;
            if (count > (tableOffset - at) / quint64(referenceSize) / perEntry)
                return Screening::Malformed;
            containers[i] = {at, count * perEntry};
            continue;
        }
        const quint64 unit = kind == 0x6 ? 2 : 1;
        if (count > (tableOffset - at) / unit)
            return Screening::Malformed;
        for (quint64 k = 0; k < count; ++k) {
            const uchar *c = bytes + at + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return Screening::HoldsNul;
        }
    }

    // The height of each object below it (0 for one holding nothing), found depth first without
    // recursion; an object reached again while it is being walked holds itself.
    constexpr int unvisited = -1;
    constexpr int onPath = -2;
    std::vector<int> height(objectCount, unvisited);
    struct Step
    {
        quint64 object;
        quint64 next;
        int height;
    };
    std::vector<Step> path{{topObject, 0, 0}};
    height[topObject] = onPath;
    while (!path.empty()) {
        Step &step = path.back();
        const Container &container = containers[step.object];
        if (step.next == container.references) {
            const int done = step.height;
            height[step.object] = done;
            path.pop_back();
            if (!path.empty())
                path.back().height = std::max(path.back().height, done + 1);
            continue;
        }
        const quint64 child =
            bigEndian(bytes + container.referencesAt + step.next * quint64(referenceSize), referenceSize);
        ++step.next;
        if (child >= objectCount || height[child] == onPath)
            return Screening::Malformed;
        // `path.size()` is the depth of the child, counting the top object's as 0.
        if (height[child] != unvisited) {
            if (qsizetype(path.size()) + height[child] > MaximumNesting)
                return Screening::TooDeep;
            step.height = std::max(step.height, height[child] + 1);
            continue;
        }
        if (qsizetype(path.size()) > MaximumNesting)
            return Screening::TooDeep;
        height[child] = onPath;
        path.push_back({child, 0, 0});
    }
    return Screening::Clean;
}

// The XML form: a NUL byte is never well-formed XML (and libplist refuses "&#0;" itself), and the
// nesting is measured before libplist reads the list, whose freeing recurses once per level: a
// list a few hundred thousand levels deep ends the process. The elements are counted as libplist
// finds them (it is laxer than XML: control characters pass), and the nesting is the list's and two
// more (the <plist> element and the innermost value's own). An end tag never takes the count below
// zero, so none can hide the start tags after it.
// The nesting from `at` on, `depth` elements being open there.
Screening screenXmlFrom(const char *at, const char *const end, int depth)
{
    const auto skipPast = [end](const char *from, const char *marker, size_t length) {
        const void *found = from < end ? memmem(from, size_t(end - from), marker, length) : nullptr;
        return found ? static_cast<const char *>(found) + length : end;
    };
    const auto skipPastChar = [end](const char *from, char c) {
        const void *found = from < end ? memchr(from, c, size_t(end - from)) : nullptr;
        return found ? static_cast<const char *>(found) + 1 : end;
    };
    while (at < end && (at = static_cast<const char *>(memchr(at, '<', size_t(end - at))))) {
        // Most are start tags, told by their second character alone.
        const char second = end - at > 1 ? at[1] : '\0';
        if (second != '!' && second != '?' && second != '/') {
            // A start tag ends at the first ">" outside double quotes (libplist knows no single ones).
            const char *close = end;
            for (const char *p = at + 1; p < end;) {
                const char *gt = static_cast<const char *>(memchr(p, '>', size_t(end - p)));
                const char *quote = static_cast<const char *>(memchr(p, '"', size_t((gt ? gt : end) - p)));
                if (!quote) {
                    close = gt ? gt : end;
                    break;
                }
                const char *closing = static_cast<const char *>(memchr(quote + 1, '"', size_t(end - quote - 1)));
                if (!closing)
                    break;
                p = closing + 1;
            }
            const bool empty = close < end && close[-1] == '/';
            if (!empty && ++depth > MaximumNesting + 2)
                return Screening::TooDeep;
            at = close < end ? close + 1 : end;
        } else if (second == '!' && end - at >= 4 && memcmp(at, "<!--", 4) == 0) {
            at = skipPast(at + 4, "-->", 3);
        } else if (second == '!' && end - at >= 9 && memcmp(at, "<![CDATA[", 9) == 0) {
            at = skipPast(at + 9, "]]>", 3);
        } else if (second == '?') {
            // libplist ends "<?>" at its own "?>": skipping less than it does only counts more.
            at = skipPast(at + 1, "?>", 2);
        } else if (second == '!') {
            at = skipPastChar(at + 2, '>');
        } else {
            depth = std::max(0, depth - 1);
            at = skipPastChar(at + 2, '>');
        }
    }
    return Screening::Clean;
}

bool holdsNul(const QByteArray &data)
{
    return memchr(data.constData(), '\0', size_t(data.size())) != nullptr;
}

Screening screenXml(const QByteArray &data)
{
    if (holdsNul(data))
        return Screening::HoldsNul;
    return screenXmlFrom(data.constData(), data.constData() + data.size(), 0);
}

Screening screen(const QByteArray &data)
{
    return data.startsWith("bplist00") ? screenBinary(data) : screenXml(data);
}

QVariant toVariant(plist_t node, int depth, Screening *refusal)
{
    if (!node)
        return {};
    if (depth > MaximumNesting) {
        *refusal = Screening::TooDeep;
        return {};
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Signed integers are stored in the same 64 bits.
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *value = plist_get_string_ptr(node, &length);
        if (!value)
            return QString();
        if (qstrnlen(value, length) != length) {
            *refusal = Screening::HoldsNul;
            return {};
        }
        return QString::fromUtf8(value, qsizetype(length));
    }
    case PLIST_KEY: {
        // A key outside a dictionary (the XML form allows one); the screening kept NUL out of it.
        char *value = nullptr;
        plist_get_key_val(node, &value);
        const QString text = QString::fromUtf8(value ? value : "");
        free(value);
        return text;
    }
    case PLIST_DATA: {
        char *value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        const QByteArray data(value ? value : "", qsizetype(value ? length : 0));
        free(value);
        return data;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return referenceDate().addMSecs(qint64(seconds) * 1000 + microseconds / 1000);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(qsizetype(count));
        for (uint32_t i = 0; i < count; ++i) {
            list.append(toVariant(plist_array_get_item(node, i), depth + 1, refusal));
            if (*refusal != Screening::Clean)
                return {};
        }
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value, depth + 1, refusal));
            free(key);
            if (*refusal != Screening::Clean)
                break;
        }
        free(it);
        if (*refusal != Screening::Clean)
            return {};
        return map;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return qint64(value);
    }
    default:
        return {};
    }
}

QString nulProblem() { return QStringLiteral("a text holding a NUL character"); }

plist_t fromVariant(const QVariant &value, QString *problem)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            *problem = QStringLiteral("a real that is not finite");
            return nullptr;
        }
        return plist_new_real(d);
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.contains(QChar(0))) {
            *problem = nulProblem();
            return nullptr;
        }
        return plist_new_string(text.toUtf8().constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) {
            *problem = QStringLiteral("an invalid date");
            return nullptr;
        }
        const qint64 ms = referenceDate().msecsTo(date);
        qint64 seconds = ms / 1000;
        qint64 rest = ms % 1000;
        if (rest < 0) {
            rest += 1000;
            seconds -= 1;
        }
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max()) {
            *problem = QStringLiteral("a date out of range");
            return nullptr;
        }
        return plist_new_date(int32_t(seconds), int32_t(rest * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList()) {
            plist_t child = fromVariant(item, problem);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = it.key().contains(QChar(0)) ? nullptr : fromVariant(it.value(), problem);
            if (!child) {
                if (problem->isEmpty())
                    *problem = nulProblem();
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    default:
        *problem = QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
        return nullptr;
    }
}

QString refusalDescription(Screening refusal)
{
    if (refusal == Screening::HoldsNul)
        return QStringLiteral("The property list holds a text with a NUL character, which it cannot read.");
    if (refusal == Screening::TooDeep)
        return QStringLiteral("The property list nests values more than %1 levels deep.").arg(MaximumNesting);
    return QStringLiteral("The property list is malformed.");
}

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

namespace {

QVariant refuse(Error *error, Screening refusal)
{
    setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError, refusalDescription(refusal)));
    return {};
}

bool acceptable(const QByteArray &data, Error *error)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max()) {
        setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError,
                              QStringLiteral("The property list is empty.")));
        return false;
    }
    return true;
}

} // namespace

QVariant propertylist::fromDataThroughLibplist(const QByteArray &data, Error *error)
{
    if (!acceptable(data, error))
        return {};
    Screening refusal = screen(data);
    plist_t root = nullptr;
    if (refusal == Screening::Clean)
        plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    PlistPtr guard(root);
    if (refusal == Screening::Clean && !root)
        refusal = Screening::Malformed;
    QVariant value;
    if (refusal == Screening::Clean)
        value = toVariant(root, 0, &refusal);
    if (refusal != Screening::Clean)
        return refuse(error, refusal);
    if (!value.isValid())
        setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError,
                              QStringLiteral("The property list holds no value.")));
    return value;
}

QVariant propertylist::fromXml(const QByteArray &data, Error *error, qsizetype *valueEnd)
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

QVariant PropertyList::fromData(const QByteArray &data, Error *error)
{
    if (data.startsWith("bplist00"))
        return propertylist::fromDataThroughLibplist(data, error);
    return propertylist::fromXml(data, error);
}

QVariant PropertyList::fromFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, Error(ErrorDomain, FileError,
                              QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())));
        return {};
    }
    return fromData(file.readAll(), error);
}

QByteArray PropertyList::toData(const QVariant &value, Format format, Error *error)
{
    QString problem;
    plist_t root = fromVariant(value, &problem);
    PlistPtr guard(root);
    if (!root) {
        setError(error, Error(ErrorDomain, WriteError,
                              QStringLiteral("A property list cannot hold %1.").arg(problem)));
        return {};
    }
    char *bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root, &bytes, &length);
    else
        plist_to_bin(root, &bytes, &length);
    QByteArray out(bytes ? bytes : "", qsizetype(bytes ? length : 0));
    if (format == Format::Xml)
        plist_to_xml_free(bytes);
    else
        plist_to_bin_free(bytes);
    if (out.isEmpty())
        setError(error, Error(ErrorDomain, WriteError, QStringLiteral("The property list could not be written.")));
    return out;
}

bool PropertyList::toFile(const QVariant &value, const QString &path, Format format, Error *error)
{
    const QByteArray data = toData(value, format, error);
    if (data.isEmpty())
        return false;
    QString why;
    if (!FileLocations::writeAtomically(path, data, &why)) {
        setError(error, Error(ErrorDomain, FileError, QStringLiteral("Cannot write %1: %2").arg(path, why)));
        return false;
    }
    return true;
}

} // namespace platform

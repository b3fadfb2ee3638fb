/*
 * Turns property list bytes into QVariant trees and back, using libplist for the binary form and
 * for all writing. Binary input passes a size check, a screening of its raw bytes, libplist's
 * parser and then a recursive conversion, and one Screening value carries the first refusal to the
 * error at the end. Input without the binary signature goes to fromXml, which shares the size
 * check, the NUL search, the XML screening and the error texts defined here. Writing goes the
 * other way: a node tree is built from the variant, serialised, copied into Qt's memory and freed.
 */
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
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace propertylist {

// Dates in property lists count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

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
    // Each round handles one "<" and moves past the construct it opens; the loop ends when no "<"
    // is left.
    while (at < end && (at = static_cast<const char *>(memchr(at, '<', size_t(end - at))))) {
        // Most are start tags, told by their second character alone.
        const char second = end - at > 1 ? at[1] : '\0';
        if (second != '!' && second != '?' && second != '/') {
            // A start tag ends at the first ">" outside double quotes (libplist knows no single ones).
            const char *close = end;
            // Steps over quoted stretches, so in <a b=">"> the tag ends at the second ">". With a
            // quote left open, `close` stays at `end` and the rest of the data counts as one start
            // tag.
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
            // The count runs two ahead of the depth toVariant uses: in <plist><array><string> it
            // reaches 3 at the string, whose depth there is 1. An empty element such as <dict/>
            // opens nothing and is not counted.
            if (!empty && ++depth > MaximumNesting + 2)
                return Screening::TooDeep;
            at = close < end ? close + 1 : end;
        } else if (second == '!' && end - at >= 4 && memcmp(at, "<!--", 4) == 0) {
            // The search starts after the opening marker, so the dashes of "<!-->" are not taken
            // for the comment's end. Tags inside comments and CDATA sections are not counted.
            at = skipPast(at + 4, "-->", 3);
        } else if (second == '!' && end - at >= 9 && memcmp(at, "<![CDATA[", 9) == 0) {
            at = skipPast(at + 9, "]]>", 3);
        } else if (second == '?') {
            // libplist ends "<?>" at its own "?>": skipping less than it does only counts more.
            at = skipPast(at + 1, "?>", 2);
        } else if (second == '!') {
            // A document type with an internal subset is left at the first ">" inside it; further
            // declarations come through this branch too and add nothing to the depth.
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

QString refusalDescription(Screening refusal)
{
    if (refusal == Screening::HoldsNul)
        return QStringLiteral("The property list holds a text with a NUL character, which it cannot read.");
    if (refusal == Screening::TooDeep)
        return QStringLiteral("The property list nests values more than %1 levels deep.").arg(MaximumNesting);
    return QStringLiteral("The property list is malformed.");
}

QVariant refuse(Error *error, Screening refusal)
{
    // The invalid QVariant returned below lets a reader report and leave in one statement.
    setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError, refusalDescription(refusal)));
    return {};
}

bool acceptable(const QByteArray &data, Error *error)
{
    // libplist takes a 32-bit length, and the cast in fromDataThroughLibplist would cut a larger
    // size: 4294967300 bytes would be parsed as 4.
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max()) {
        setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError,
                              QStringLiteral("The property list is empty.")));
        return false;
    }
    return true;
}

} // namespace propertylist

namespace {

using namespace propertylist;

// Freeing the root frees its whole tree, so only roots are held this way; a node taken from an
// array or dictionary still belongs to it.
struct PlistDeleter
{
    void operator()(plist_t node) const
    {
        if (node)
            plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The caller checks that `count` bytes are there and that `count` is at most 8. The bytes 01 02
// give 1 * 256 + 2 = 258.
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
    // Also keeps the subtractions of the trailer size below from wrapping, as all of them are
    // unsigned.
    if (size < quint64(headerSize + trailerSize))
        return Screening::Malformed;
    const uchar *trailer = bytes + size - trailerSize;
    const int offsetSize = trailer[6];
    const int referenceSize = trailer[7];
    const quint64 objectCount = bigEndian(trailer + 8, 8);
    const quint64 topObject = bigEndian(trailer + 16, 8);
    const quint64 tableOffset = bigEndian(trailer + 24, 8);
    const quint64 tableEnd = size - trailerSize;
    // The sizes are tested before one of them divides. Bounding the object count by the room for
    // the offset table also bounds the vectors allocated below by the size of the data, and the
    // test of the top object refuses a list of no objects.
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
        // Other kinds keep an empty Container, so the walk below treats them as objects holding
        // nothing.
        if (!isText && !isContainer)
            continue;
        // The low four bits hold the count unless all are set. For the bytes 5f 10 14 the integer
        // object 10 is one byte wide, the count is 0x14 = 20, and `at` ends three bytes after the
        // object's start.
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
            // Dividing the room left avoids a product that could overflow. Three dictionary
            // entries with 2-byte references need 3 * 2 * 2 = 12 bytes before the offset table.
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
            // A UTF-16 unit is NUL only when both its bytes are zero; "A" is 00 41 and passes.
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return Screening::HoldsNul;
        }
    }

    // The height of each object below it (0 for one holding nothing), found depth first without
    // recursion; an object reached again while it is being walked holds itself.
    constexpr int unvisited = -1;
    // Marks an object whose references are still being followed, so meeting it again means a
    // cycle, which would otherwise never end.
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
        // Taken anew each round, because the push_back at the end of a round may move the steps.
        Step &step = path.back();
        const Container &container = containers[step.object];
        // All references are done, so the height is final and passes to the parent plus one. For
        // an array holding an array holding a string, the string gets 0, the inner array 1 and the
        // outer one 2.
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
        // Advanced before descending, so the walk resumes at the following reference when the
        // child is finished.
        ++step.next;
        if (child >= objectCount || height[child] == onPath)
            return Screening::Malformed;
        // `path.size()` is the depth of the child, counting the top object's as 0.
        if (height[child] != unvisited) {
            // A shared object is walked once and its stored height used again, but each place it
            // is reached from needs its own test: at depth 510 a child of height 3 would reach
            // 513, beyond the limit of 512.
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

// `refusal` must be Clean on entry and is set only on failure. A container looks at it after each
// child, since an invalid QVariant alone does not tell a refusal from a node of a type not handled
// here.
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
        // This pointer stays the node's own, unlike the copies the key and data cases have to
        // free.
        const char *value = plist_get_string_ptr(node, &length);
        if (!value)
            return QString();
        // A shorter count than `length` means a NUL stands inside the text.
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
        // Without a value this is empty rather than null.
        const QByteArray data(value ? value : "", qsizetype(value ? length : 0));
        free(value);
        return data;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Widened before multiplying, as a 32-bit product would overflow after about 25 days. One
        // second and 500000 microseconds give 1500 ms; anything below a millisecond is lost.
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
            // A null key is how libplist signals the end of the dictionary.
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value, depth + 1, refusal));
            free(key);
            // Breaks rather than returns, so that the iterator below is freed on refusal too.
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
        // The UID becomes a plain integer, so writing the variant back stores an integer and not a
        // UID.
        return qint64(value);
    }
    default:
        return {};
    }
}

QString nulProblem() { return QStringLiteral("a text holding a NUL character"); }

// Answers a node the caller owns, or null with `problem` set. `problem` must come in empty,
// because the dictionary case fills it in only when nothing deeper has.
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
        // The text is handed over as a C string, which would end at the first NUL: "a", NUL, "b"
        // would be stored as "a".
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
        // Division rounds toward zero, but the fraction must not be negative. For 1500 ms before
        // the reference date, -1 and -500 become -2 seconds and 500 ms.
        if (rest < 0) {
            rest += 1000;
            seconds -= 1;
        }
        // 32-bit seconds reach about 68 years either way, from late 1932 to early 2069.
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
                // The array owns the children appended so far, so this frees them as well.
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
            // A key with a NUL yields no child and leaves `problem` empty, which is how the branch
            // below tells it from a value that was refused. Going through a QVariantMap sets the
            // keys in sorted order, for a hash too.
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
    // An invalid QVariant also lands here, so a single one inside a list or map refuses the whole
    // value.
    default:
        *problem = QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
        return nullptr;
    }
}

} // namespace

QVariant propertylist::fromDataThroughLibplist(const QByteArray &data, Error *error)
{
    if (!acceptable(data, error))
        return {};
    // Must come before plist_from_memory: a list nested too deep has to be refused before libplist
    // builds nodes whose freeing recurses.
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
    // Reached without a refusal when the top node has a type toVariant does not handle.
    if (!value.isValid())
        setError(error, Error(PropertyList::ErrorDomain, PropertyList::ReadError,
                              QStringLiteral("The property list holds no value.")));
    return value;
}

QVariant PropertyList::fromData(const QByteArray &data, Error *error)
{
    // Empty data does not match either, and is refused by the size check in fromXml.
    if (data.startsWith("bplist00"))
        return propertylist::fromDataThroughLibplist(data, error);
    return propertylist::fromXml(data, error);
}

QVariant PropertyList::fromFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Stands for a file that will not open; an empty file opens and is reported by fromData as
        // a ReadError.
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
    // Copied before libplist's buffer is released by the function matching the format. A null
    // buffer gives empty data, reported as an error below.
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
    // Empty data can only mean failure, and toData has already set `error`; an existing file at
    // `path` is not touched then.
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

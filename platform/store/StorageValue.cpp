/*
 * Converts attribute values between the form the model uses and the form SQLite keeps, and
 * compares values in that stored form. toStorage and fromStorage are the two directions, each
 * choosing by the attribute's type; the other functions build on them. Binding takes a shortcut
 * for plain texts and ints and otherwise goes through toStorage, and normalized runs a value
 * through both directions. Operands must pass through operandFor or toStorage before
 * compareStorage sees them, because the ordering recognises only the stored types.
 */
#include "platform/store/StorageValue_p.h"

#include "platform/store/ObjectID.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/ValueTransformer.h"

#include <QDateTime>

#include <sqlite3.h>

namespace platform::store {

// The form a value is stored and compared in: null, qint64, double, QString or QByteArray.
QVariant toStorage(const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (a.type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean: {
        // Text for an integer attribute is read as an integer first, so large 64-bit values don't
        // lose digits in a double. "12" gives 12, "3.7" fails that reading and is cut to 3, and
        // "abc" stays text.
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
            const double d = value.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(qint64(d)) : value;
        }
        return value.toLongLong();
    }
    case AttributeType::Double:
    case AttributeType::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : value;
    }
    case AttributeType::Date:
        // Dates are kept as milliseconds since the epoch; a value of another type is taken to be
        // that number already.
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toMSecsSinceEpoch();
        return value.toLongLong();
    case AttributeType::Binary:
        return value.toByteArray();
    case AttributeType::Transformable:
        // Bytes given for a transformable attribute count as already transformed and are kept. The
        // image transformer is left out here because it passes bytes through itself.
        if (value.typeId() == QMetaType::QByteArray && a.transformer && a.transformerName != QLatin1String("ImageTransformer"))
            return value;
        return a.transformer ? QVariant(a.transformer->transformedValue(value)) : QVariant();
    }
    return {};
}

QVariant fromStorage(const AttributeDescription &a, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (a.type) {
    case AttributeType::String:
        return stored.toString();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
        return int(stored.toLongLong());
    case AttributeType::Integer64:
        return stored.toLongLong();
    case AttributeType::Double:
        return stored.toDouble();
    case AttributeType::Float:
        return float(stored.toDouble());
    case AttributeType::Boolean:
        return stored.toLongLong() != 0;
    case AttributeType::Date:
        return QDateTime::fromMSecsSinceEpoch(stored.toLongLong());
    case AttributeType::Binary:
        return stored.toByteArray();
    case AttributeType::Transformable:
        return a.transformer ? a.transformer->reverseTransformedValue(stored.toByteArray()) : QVariant();
    }
    return {};
}

// Binds an attribute's value in its stored form, without the intermediate copies of toStorage
// for the common plain types.
void bindAttribute(sqlite3_stmt *statement, int index, const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    // The type is checked before the cast because constData() is an untyped pointer; any other
    // type, such as a number given for a text attribute, takes the converting path at the end.
    if (a.type == AttributeType::String && value.typeId() == QMetaType::QString) {
        bindText(statement, index, *static_cast<const QString *>(value.constData()));
        return;
    }
    if ((a.type == AttributeType::Integer16 || a.type == AttributeType::Integer32) && value.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(statement, index, *static_cast<const int *>(value.constData()));
        return;
    }
    bindValue(statement, index, toStorage(a, value));
}

// A value as typed by the model, so the object reads back what it will read after a save.
QVariant normalized(const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (a.type) {
    case AttributeType::Transformable:
    case AttributeType::Date:
        return value;
    default:
        // The round trip gives the value its model type: "12" for an Integer32 becomes the int 12,
        // and a double for a Float loses the precision a float can't hold. Dates and
        // transformables skip it and stay as given.
        return fromStorage(a, toStorage(a, value));
    }
}

// Only qint64 and double rank as numbers. A plain int or bool that was not converted first would
// rank 4, after bytes, and two of those would compare as equal.
static int storageRank(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QString: return 2;
    case QMetaType::QByteArray: return 3;
    default: return v.isValid() ? 4 : 0;
    }
}

// Orders storage values as SQLite does: nothing, numbers, texts, bytes.
int compareStorage(const QVariant &a, const QVariant &b)
{
    const int ra = storageRank(a), rb = storageRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        // Two integers are compared as integers, since doubles can't tell 9007199254740992 from
        // 9007199254740993. A mixed pair is compared as doubles.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    case 2: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 3: {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

// The comparison operand in the storage form of the key it is compared with.
QVariant operandFor(const AttributeDescription *attribute, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // An object ID is compared by its key, whether or not an attribute is given, so this test
    // comes before the other two.
    if (value.userType() == qMetaTypeId<ObjectID>())
        return value.value<ObjectID>().key;
    if (!attribute) // a to-one relationship compared with a key
        return value.toLongLong();
    return toStorage(*attribute, value);
}

} // namespace platform::store

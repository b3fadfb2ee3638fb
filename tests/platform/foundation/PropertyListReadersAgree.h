#pragma once

// Whether PropertyList's own XML reader and the libplist path read a list the same: the same
// value (types exactly, signed integers, dates with their time spec) or both a refusal with the
// same error domain and code. The tests and the fuzz target share it.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyList_p.h"

#include <QDateTime>
#include <QDebug>

#include <cstring>

namespace tests::propertylist {

inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        // Bit for bit: NaNs and the zeros' signs too.
        const double x = a.toDouble();
        const double y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc();
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(), other = y.cbegin(); it != x.cend(); ++it, ++other) {
            if (it.key().isNull() != other.key().isNull() || !sameValue(it.value(), other.value()))
                return false;
        }
        return true;
    }
    case QMetaType::QString:
        return a == b && a.toString().isNull() == b.toString().isNull();
    case QMetaType::QByteArray:
        return a == b && a.toByteArray().isNull() == b.toByteArray().isNull();
    default:
        return a == b;
    }
}

// Empty when they agree, else what each read.
inline QString readersDisagree(const QByteArray &data)
{
    platform::Error ownError;
    platform::Error libplistError;
    qsizetype end = -1;
    const QVariant own = platform::propertylist::fromXml(data, &ownError, &end);
    const QVariant libplist = platform::propertylist::fromDataThroughLibplist(data, &libplistError);
    // The one difference on purpose: libplist reads whatever follows a top <dict/> or <array/>
    // into it, and refuses the list when that is not a dictionary's or an array's content; the
    // own reader ends the list after the top value, whatever the value.
    const bool emptyTop = (own.typeId() == QMetaType::QVariantMap && own.toMap().isEmpty())
                          || (own.typeId() == QMetaType::QVariantList && own.toList().isEmpty());
    if (emptyTop && end >= 2 && data.mid(end - 2, 2) == "/>")
        return {};
    if (sameValue(own, libplist) && bool(ownError) == bool(libplistError)
        && (!ownError || (ownError.domain() == libplistError.domain() && ownError.code() == libplistError.code())))
        return {};
    QString text;
    QDebug(&text) << "own reader:" << own << ownError.code() << ownError.localizedDescription()
                  << "libplist:" << libplist << libplistError.code() << libplistError.localizedDescription();
    return text;
}

} // namespace tests::propertylist

#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QVariant>

#include <QDateTime>
#include <QString>

namespace platform::propertylist {

// libplist's key getter copies a key as a C string and aborts the process when the key holds a NUL
// character, and it has no getter that takes the length: lists that could hold such a text are
// refused before they are parsed. A NUL is refused in values too, as the writer could not keep it.
// Lists nested deeper than this are refused too: libplist frees a list by recursion, and takes time
// by the square of the depth to read a binary one.
constexpr int MaximumNesting = 512;

enum class Screening { Clean, HoldsNul, TooDeep, Malformed };

// What both readers use (PropertyList.cpp and PropertyListXml.cpp).
// Dates in property lists count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate();
bool holdsNul(const QByteArray &data);
// The XML form's nesting from `at` on, `depth` elements being open there (PropertyList.cpp tells
// what it checks).
Screening screenXmlFrom(const char *at, const char *const end, int depth);
QString refusalDescription(Screening refusal);
// An invalid value, with `error` telling the refusal.
QVariant refuse(Error *error, Screening refusal);
// False, with `error` set, for data no reader takes (empty, or too long for libplist's sizes).
bool acceptable(const QByteArray &data, Error *error);

// PropertyList::fromData as it read every list through libplist, before it read the XML form
// itself: the tests and the fuzz target hold the two readers to the same results.
QVariant fromDataThroughLibplist(const QByteArray &data, Error *error = nullptr);

// PropertyList::fromData of a list that is not in the binary form. `valueEnd` receives where the
// top value ended, when it was read.
QVariant fromXml(const QByteArray &data, Error *error = nullptr, qsizetype *valueEnd = nullptr);

} // namespace platform::propertylist

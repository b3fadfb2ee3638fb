#pragma once

#include "platform/store/Model.h"

#include <QVariant>

struct sqlite3_stmt;

namespace platform::store {

// The form a value is stored and compared in: null, qint64, double, QString or QByteArray.
QVariant toStorage(const AttributeDescription &a, const QVariant &value);
QVariant fromStorage(const AttributeDescription &a, const QVariant &stored);
// Binds an attribute's value in its stored form, without the intermediate copies of toStorage
// for the common plain types.
void bindAttribute(sqlite3_stmt *statement, int index, const AttributeDescription &a, const QVariant &value);
// A value as typed by the model, so the object reads back what it will read after a save.
QVariant normalized(const AttributeDescription &a, const QVariant &value);
// Orders storage values as SQLite does: nothing, numbers, texts, bytes.
int compareStorage(const QVariant &a, const QVariant &b);
// The comparison operand in the storage form of the key it is compared with.
QVariant operandFor(const AttributeDescription *attribute, const QVariant &value);

} // namespace platform::store

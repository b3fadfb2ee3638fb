/*
 * Turns stored list parameters, or the rows of a list-data reply, into plain records. listValues
 * and sourcelistValues offer the parameter to one template per stored class; a template that gives
 * nothing passes the turn to the next, and the first list given is the answer.
 * parseListValuesFromDataItem works on JSON alone, needs no stored object, and hands its result to
 * the callback before it returns. An entry's index is its row's position, except in a reply, where
 * a whole-number "ID" of the row comes first.
 */
#include "parameters/form/ParameterListValues.h"

#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"

#include "platform/store/Ref.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A null QString compares equal to an empty one but still answers isNull(), so the records are
// given the empty form for both.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Every row of the item as a row of the kind, or nothing when one is of another kind.
template <class Row, class Item>
std::optional<QList<platform::store::Ref<Row>>> rowsAllOfKind(const Item &item)
{
    QList<platform::store::Ref<Row>> typed;
    const auto rows = item.rowsArray();
    typed.reserve(rows.size());
    for (const auto &row : rows) {
        platform::store::Ref<Row> one = platform::store::ref_cast<Row>(row);
        if (!one)
            return std::nullopt;
        typed.append(std::move(one));
    }
    // An item without rows ends here too and gives an empty list, which callers can tell from the
    // nothing of a foreign row.
    return typed;
}

// Gives nothing when the parameter is of another class or has no data item, so the caller goes on
// to the next class. An item whose rows are not all ZLDIRowSL gives an empty list instead, and
// that ends the caller's search.
template <class Parameter>
std::optional<QList<ParameterListValue>> simpleListValues(const ZLParameter &parameter)
{
    const auto *simple = dynamic_cast<const Parameter *>(&parameter);
    if (!simple)
        return std::nullopt;
    const auto item = simple->dataItem();
    if (!item)
        return std::nullopt;
    QList<ParameterListValue> values;
    if (const auto rows = rowsAllOfKind<ZLDIRowSL>(*item)) {
        // Every row's cells at once: 10,000 rows read from the store file, a cell object each,
        // took a third of the form's first frame.
        const QList<ZLDIRowSL::Fields> fields = ZLDIRowSL::fieldsOfRows(*rows);
        values.reserve(fields.size());
        for (qsizetype n = 0; n < fields.size(); ++n) {
            const ZLDIRowSL::Fields &row = fields.at(n);
            values.append(ParameterListValue{qint64(n), orEmpty(row.itemID), orEmpty(row.itemName), row.isDefault});
        }
    }
    return values;
}

// The members are read from the parameter itself, with no data item between, so a parameter of the
// right class gives a list even when it has no members.
template <class Parameter>
std::optional<QList<ParameterListValue>> memberValues(const ZLParameter &parameter)
{
    const auto *list = dynamic_cast<const Parameter *>(&parameter);
    if (!list)
        return std::nullopt;
    QList<ParameterListValue> values;
    const auto members = list->allowedMembersArray();
    values.reserve(members.size());
    for (qsizetype n = 0; n < members.size(); ++n) {
        const auto &member = members.at(n);
        values.append(ParameterListValue{qint64(n), orEmpty(member->memberID()), orEmpty(member->value()), member->isDefault()});
    }
    return values;
}

// Ends in the same ways as simpleListValues. The rows of all parents stay in one list and the
// index runs on across them: two rows under one parent and one under the next get 0, 1 and 2.
template <class Parameter>
std::optional<QList<SourceListValue>> collectionValues(const ZLParameter &parameter)
{
    const auto *collection = dynamic_cast<const Parameter *>(&parameter);
    if (!collection)
        return std::nullopt;
    const auto item = collection->dataItem();
    if (!item)
        return std::nullopt;
    QList<SourceListValue> values;
    if (const auto rows = rowsAllOfKind<ZLDIRowDC>(*item)) {
        const QList<ZLDIRowDC::Fields> fields = ZLDIRowDC::fieldsOfRows(*rows);
        values.reserve(fields.size());
        for (qsizetype n = 0; n < fields.size(); ++n) {
            const ZLDIRowDC::Fields &row = fields.at(n);
            values.append(SourceListValue{qint64(n), orEmpty(row.parentID), orEmpty(row.parentName), orEmpty(row.itemID),
                                          orEmpty(row.itemName), row.isDefault});
        }
    }
    return values;
}

// "ID" when it is a whole number that fits the index; a fraction, a text, a Boolean or a number
// out of range gives the position.
qint64 selectionKey(const QJsonValue &id, qint64 position)
{
    // A missing "ID" is undefined in Qt's JSON, not a number, so it falls back here as well. At
    // position 2, an ID of 7 gives 7, while 7.5 and the text "7" both give 2.
    if (!id.isDouble())
        return position;
    const double number = id.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    // These tests must come before the cast, because converting a double outside the range of
    // qint64 is undefined in C++. The lower limit itself is let through, since -2^63 is a valid
    // qint64 and 2^63 is not.
    if (!std::isfinite(number) || number != std::trunc(number) || number >= limit || number < -limit)
        return position;
    return qint64(number);
}

// An optional sign and decimal digits, nothing else, read as a 64-bit integer; any other text,
// one out of range included, reads as 0.
bool isNonZeroInteger(const QString &text)
{
    // The characters are checked by hand because toLongLong also accepts blanks around the digits,
    // which must not count here.
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    // Stops an empty text and a sign standing alone.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // "+1" gives true. "-0" and "000" pass the digit check but read as 0, and
    // "9223372036854775808", one past the largest value, clears `ok`; all three give false.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok && value != 0;
}

} // namespace

// Each `if` asks whether the optional holds a list, not whether that list has entries, so a
// matching class with no rows is still the answer. The last return also serves a simple list that
// has no data item.
QList<ParameterListValue> ParameterListValues::listValues(const ZLParameter &parameter)
{
    if (auto values = simpleListValues<ZLActionSimpleListParameter>(parameter))
        return *values;
    if (auto values = simpleListValues<ZLReportSimleListParameter>(parameter))
        return *values;
    if (auto values = memberValues<ZLActionListParameter>(parameter))
        return *values;
    if (auto values = memberValues<ZLReportListParameter>(parameter))
        return *values;
    return {};
}

QList<SourceListValue> ParameterListValues::sourcelistValues(const ZLParameter &parameter)
{
    if (auto values = collectionValues<ZLActionDynamicCollectionParameter>(parameter))
        return *values;
    if (auto values = collectionValues<ZLReportDynamicCollectionParameter>(parameter))
        return *values;
    return {};
}

// `comp` may be empty; each way out tests it before the call. An empty "Rows" array is readable
// and gives an empty list, unlike the nothing given for a bad reply.
void ParameterListValues::parseListValuesFromDataItem(const QJsonObject &dataItem, const Completion &comp)
{
    const QJsonValue rowsValue = dataItem.value(QLatin1String("Rows"));
    if (!rowsValue.isArray()) {
        if (comp)
            comp(std::nullopt);
        return;
    }
    const QJsonArray rows = rowsValue.toArray();
    QList<ParameterListValue> values;
    values.reserve(rows.size());
    qint64 position = 0;
    for (const QJsonValue &rowValue : rows) {
        // A row that is not an object makes the whole reply unreadable: nothing read before it
        // is given.
        if (!rowValue.isObject()) {
            if (comp)
                comp(std::nullopt);
            return;
        }
        const QJsonObject row = rowValue.toObject();
        // Counted before the row can be left out, so a skipped row leaves a gap: without IDs, rows
        // whose "C1" is "a", "" and "b" give the indexes 0 and 2.
        const qint64 at = position++;
        const QJsonValue c1 = row.value(QLatin1String("C1"));
        if (!c1.isString())
            continue;
        const QString itemID = c1.toString();
        if (itemID.isEmpty())
            continue;
        const QJsonValue c2 = row.value(QLatin1String("C2"));
        const QJsonValue c3 = row.value(QLatin1String("C3"));
        // Rows are not compared with each other, so two with the same "ID" both stay, under one
        // index. An empty "C2" is still a text and gives an empty name. A "C3" of "1" marks a
        // default; the number 1 does not.
        values.append(ParameterListValue{selectionKey(row.value(QLatin1String("ID")), at), itemID,
                                         c2.isString() ? c2.toString() : itemID, c3.isString() && isNonZeroInteger(c3.toString())});
    }
    if (comp)
        comp(values);
}

#pragma once

#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <limits>

namespace platform::store {
class Context;
}

// What every list-like parameter answers about its choices and its selection, whatever they
// are made of: members ordered by their identifier as text, or data rows ordered by rowID.
// The kinds hand in their choices, their selection and how to read a label, an ID and the
// default flag of one choice.
namespace ZLSelectionFamily {

// The position given for a chosen element that is not among the choices.
inline constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

// The rows of a kind among generic rows; a data item of a list kind holds only rows of its kind.
template <class Row, class Generic>
QList<platform::store::Ref<Row>> rowsOfKind(const QList<platform::store::Ref<Generic>> &rows)
{
    QList<platform::store::Ref<Row>> result;
    result.reserve(rows.size());
    for (const auto &row : rows)
        if (const platform::store::Ref<Row> typed = platform::store::ref_cast<Row>(row))
            result.append(typed);
    return result;
}

inline QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// ",a,b" without its first comma, unless the whole text is that one comma.
inline QString joined(const QStringList &texts)
{
    QString result = QStringLiteral("");
    for (const QString &text : texts)
        result += QLatin1Char(',') + text;
    if (result.size() > 1 && result.startsWith(QLatin1Char(',')))
        result.remove(0, 1);
    return result;
}

template <class T, class Field>
QStringList texts(const QList<platform::store::Ref<T>> &elements, Field field)
{
    QStringList result;
    result.reserve(elements.size());
    for (const auto &element : elements)
        result.append(orEmpty(((*element).*field)()));
    return result;
}

// Each choice's position looked up once: a list of thousands with thousands chosen stays linear.
template <class T>
QList<qint64> indexes(const QList<platform::store::Ref<T>> &ordered, const QList<platform::store::Ref<T>> &choices)
{
    QList<qint64> result;
    result.reserve(ordered.size());
    if (ordered.isEmpty())
        return result;
    QHash<const T *, qint64> positions;
    positions.reserve(choices.size());
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (!positions.contains(choices.at(i).get()))
            positions.insert(choices.at(i).get(), qint64(i));
    for (const auto &element : ordered)
        result.append(positions.value(element.get(), NotFound));
    return result;
}

template <class T, class Flag>
QList<platform::store::Ref<T>> defaults(const QList<platform::store::Ref<T>> &choices, Flag isDefault)
{
    QList<platform::store::Ref<T>> result;
    for (const auto &choice : choices)
        if (((*choice).*isDefault)())
            result.append(choice);
    return result;
}

// Deletes the items from the contexts that hold them, then saves the table's own context; a
// failed save is only logged.
void wipeItems(const QList<platform::store::Ref<ZLTableParameterItem>> &items, platform::store::Context *tableContext);

// What a choice without a label is to a lookup by label: a list's member without a value counts
// as the empty text, as everywhere else it is read; a data-item row without its name column has
// no label at all, and lookups by it pass over the row.
enum class MissingLabel { IsEmpty, PassesOver };

template <class T, class Field>
platform::store::Ref<T> firstWithLabel(const QList<platform::store::Ref<T>> &choices, Field label, const QString &text,
                                       MissingLabel missing)
{
    for (const auto &choice : choices) {
        const QString own = ((*choice).*label)();
        if (own.isNull() && missing == MissingLabel::PassesOver)
            continue;
        if (own == text)
            return choice;
    }
    return {};
}

// (sourceType, sourceID) of each value source of a parameterized list.
template <class Source>
QList<QPair<QString, QString>> typedSourceIDs(const QList<platform::store::Ref<Source>> &sources)
{
    QList<QPair<QString, QString>> result;
    for (const auto &from : sources)
        result.append({from->sourceType(), from->sourceID()});
    return result;
}

// What the request for a parameterized list's rows carries: {"ParameterName", "ValueID",
// "ValueLabel"} for every source, then one for the search. `kindValue` gives the (ValueID,
// ValueLabel) of the source types that the kind resolves itself and nothing for the others,
// which take the automatic values or stay empty.
template <class Source, class KindValue>
QVariantList sourceParametersValues(const QList<platform::store::Ref<Source>> &sources,
                                    const platform::store::Ref<ZLSearchSource> &search, KindValue kindValue)
{
    QVariantList result;
    for (const auto &from : sources) {
        QPair<QString, QString> texts;
        if (const std::optional<QPair<QString, QString>> own = kindValue(*from))
            texts = *own;
        else if (const std::optional<QString> value = ZLParameter::automaticSourceValue(from->sourceType()))
            texts = {*value, *value};
        result.append(ZLParameter::sourceValueEntry(from->mapToParameterName(), texts.first, texts.second));
    }
    if (search)
        result.append(ZLParameter::sourceValueEntry(search->parameterName(), search->parameterValue(), search->parameterValue()));
    return result;
}

} // namespace ZLSelectionFamily

// The selection family of the kinds whose choices are data rows, on top of a generated entity
// base that has `selectedRows`. The kind says which rows are offered now.
template <class Base, class Row>
class ZLRowChoiceParameter : public Base
{
public:
    using RowRef = platform::store::Ref<Row>;

    // The rows offered, in the order they are shown.
    virtual QList<RowRef> choiceRows() const = 0;

    QStringList allItemNamesStringsArray() const { return ZLSelectionFamily::texts(choiceRows(), &Row::itemName); }
    QList<RowRef> selectedRowsArray() const { return platform::store::sortedBy(this->selectedRows(), &Row::rowID); }
    QList<qint64> selectedRowsIndexesArray() const { return ZLSelectionFamily::indexes(selectedRowsArray(), choiceRows()); }
    QString selectedItemIDsString() const override
    {
        return ZLSelectionFamily::joined(ZLSelectionFamily::texts(selectedRowsArray(), &Row::itemID));
    }
    QString selectedItemNamesString() const override
    {
        return ZLSelectionFamily::joined(ZLSelectionFamily::texts(selectedRowsArray(), &Row::itemName));
    }

protected:
    unsigned chosenRowsCount() const override { return unsigned(this->selectedRowsCount()); }
};

// The selection family of the fixed lists, whose choices are members ordered by identifier.
template <class Base, class Member>
class ZLMemberChoiceParameter : public Base
{
public:
    using MemberRef = platform::store::Ref<Member>;

    QList<MemberRef> allowedMembersArray() const { return platform::store::sortedBy(this->allowedMembers(), &Member::memberID); }
    QStringList allMembersStringsArray() const { return ZLSelectionFamily::texts(allowedMembersArray(), &Member::value); }
    QList<MemberRef> selectedMembersArray() const { return platform::store::sortedBy(this->selectedMembers(), &Member::memberID); }
    // Spelled so.
    QList<qint64> selectedMemebersIndexesArray() const
    {
        return ZLSelectionFamily::indexes(selectedMembersArray(), allowedMembersArray());
    }
    QString selectedIDsString() const override
    {
        return ZLSelectionFamily::joined(ZLSelectionFamily::texts(selectedMembersArray(), &Member::memberID));
    }
    QString selectedValuesString() const override
    {
        return ZLSelectionFamily::joined(ZLSelectionFamily::texts(selectedMembersArray(), &Member::value));
    }
    QList<MemberRef> defaultMembersArray() const { return ZLSelectionFamily::defaults(allowedMembersArray(), &Member::isDefault); }

protected:
    unsigned chosenMembersCount() const override { return unsigned(this->selectedMembersCount()); }
};

// The table parameters: define parameters (the columns of an item) and the items entered.
template <class Base, class Define>
class ZLTableKindParameter : public Base
{
public:
    using DefineRef = platform::store::Ref<Define>;
    using ItemRef = platform::store::Ref<ZLTableParameterItem>;

    QList<DefineRef> itemDefineParametersArray() const { return platform::store::sortedBy(this->itemDefineParameters(), &Define::ordinal); }
    // The first define parameter met with that identifier.
    DefineRef defineParameterWithID(const QString &parameterID) const
    {
        for (const DefineRef &define : this->itemDefineParameters())
            if (define->parameterID() == parameterID)
                return define;
        return {};
    }
    QList<ItemRef> selectedItemsArray() const { return platform::store::sortedBy(this->selectedItems(), &ZLTableParameterItem::ordinal); }
    void wipeItems() { ZLSelectionFamily::wipeItems(this->selectedItems(), this->managedObjectContext()); }

protected:
    unsigned chosenItemsCount() const override { return unsigned(this->selectedItemsCount()); }
};

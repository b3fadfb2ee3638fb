/*
 * Gives a report or action parameter its first value and, for action parameters, takes the value
 * away again. The entry points find the family, and fillDefault then uses typePriority to pick the
 * routine for plain values, data item lists, dependent collections or parameterized lists. The
 * routines work on the parameter in place, through isEnabled, the selection and selectedValue. A
 * dependent collection reads the current value of its source parameter, so the source has to be
 * filled before it. Clearing empties selectedValue, which is what lets a later fill act again.
 */
#include "pickers/ZLParametersHelper.h"

#include "pickers/ZLParameterKinds_p.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include <QDateTime>

#include <optional>

using platform::store::Ref;
using namespace parameterkinds;

namespace {

// The second pattern tried on a default date, after the display pattern has failed. It carries
// seconds, which neither display pattern has.
const QString kStoredDateFormat = QStringLiteral("MMM-dd-yyyy HH:mm:ss");

QString signedInUserName()
{
    // Without a login the result is a null string, which isEmpty() also reports as empty, so a
    // collection filtered by login then has no value to look rows up with.
    const Ref<ZLUser> user = ZLCoreData::currentLogin();
    return user ? user->userName() : QString();
}

// Adds the defaults to the selection, all of them or only the first for a single select, and
// shows them; nothing without defaults.
template <class Kind, class Row>
void selectDefaultRows(Kind &kind, const QList<Ref<Row>> &defaults)
{
    if (defaults.isEmpty())
        return;
    // The test follows the add, so a single select stops with one row: of the defaults A, B, C it
    // takes only A, while a multi-select takes all three.
    for (const Ref<Row> &row : defaults) {
        kind.addSelectedRowsObject(row.get());
        if (!kind.isMultiSelect())
            break;
    }
    // The text is built from the selection, so it can be written only after the loop has added the
    // rows.
    kind.setSelectedValue(kind.selectedItemNamesString());
}

template <class Kind>
void fillListDefault(Kind &list)
{
    if (list.allowedMembersCount() == 0) {
        list.setIsEnabled(false);
        return;
    }
    // Having members is enough to enable the list. Defaults are optional, and without them
    // selectedValue stays empty.
    list.setIsEnabled(true);
    const auto defaults = list.defaultMembersArray();
    if (defaults.isEmpty())
        return;
    for (const auto &member : defaults) {
        list.addSelectedMembersObject(member.get());
        if (!list.isMultiSelect())
            break;
    }
    list.setSelectedValue(list.selectedValuesString());
}

// Tries the default in two patterns. With "DateAndTime", a default of "Jan-05-2024 13:45:30" that
// the display pattern rejects is read by the stored pattern and written as "Jan-05-2024 13:45";
// with another visualization it becomes "Jan-05-2024". A default that neither pattern can read
// leaves selectedValue empty.
void fillDateDefault(ZLParameter &parameter)
{
    const QString display = ZLParametersHelper::setDateParameterFormat(parameter.visualization());
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    // The formatter comes by reference from ZLFormats and may hold a pattern set elsewhere, so the
    // pattern is set here before each use.
    formatter.setDateFormat(display);
    const QString given = parameter.defaultValue();
    if (given.isEmpty()) {
        parameter.setSelectedValue(formatter.stringFromDate(QDateTime::currentDateTime()));
        return;
    }
    // A default that already parses is kept character for character instead of being formatted
    // again.
    if (formatter.dateFromString(given).isValid()) {
        parameter.setSelectedValue(given);
        return;
    }
    formatter.setDateFormat(kStoredDateFormat);
    const QDateTime stored = formatter.dateFromString(given);
    if (!stored.isValid())
        return;
    // Back to the display pattern before writing; otherwise the text would come out with the
    // seconds of the stored one.
    formatter.setDateFormat(display);
    parameter.setSelectedValue(formatter.stringFromDate(stored));
}

void fillTimeDefault(ZLParameter &parameter)
{
    // A given time is taken as it stands, without parsing. Only an empty default yields the
    // current time, such as "14:05:09".
    const QString given = parameter.defaultValue();
    if (!given.isEmpty()) {
        parameter.setSelectedValue(given);
        return;
    }
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("HH:mm:ss"));
    parameter.setSelectedValue(formatter.stringFromDate(QDateTime::currentDateTime()));
}

// The order of the tests matters. A "List" is settled by its type first, so one whose dataType is
// "System.DateTime" still gets its default members and not a date. When a cast fails, the later
// tests still run and may end in the plain copy of defaultValue.
template <class Kinds>
void fillSimpleDefault(typename Kinds::Family &parameter)
{
    const QString type = parameter.type();
    const QString dataType = parameter.dataType();
    if (type == QLatin1String("List")) {
        if (auto *list = dynamic_cast<typename Kinds::List *>(&parameter)) {
            fillListDefault(*list);
            return;
        }
    }
    if (dataType == QLatin1String("System.DateTime")) {
        fillDateDefault(parameter);
        return;
    }
    if (dataType == QLatin1String("System.TimeSpan") || dataType == QLatin1String("time")) {
        fillTimeDefault(parameter);
        return;
    }
    if (type == QLatin1String("Table")) {
        if (auto *table = dynamic_cast<typename Kinds::Table *>(&parameter)) {
            // A table gets no selectedValue here; only its enabled state is decided.
            table->setIsEnabled(table->itemDefineParametersCount() > 0);
            return;
        }
    }
    parameter.setSelectedValue(parameter.defaultValue());
}

// Kind is deduced from the argument, but Row has to be named by the caller, who pairs ZLDIRowSL
// with the simple list and ZLDIRowColor with the color list.
template <class Row, class Kind>
void fillDataItemListDefault(Kind &list)
{
    const auto item = list.dataItem();
    if (!item || item->rowsCount() == 0) {
        list.setIsEnabled(false);
        return;
    }
    list.setIsEnabled(true);
    selectDefaultRows(list, ZLSelectionFamily::rowsOfKind<Row>(item->defaultRows()));
}

// What a source parameter gives a dependent collection to filter by.
QString valueOfSourceParameter(const Ref<ZLParameter> &source)
{
    if (!source)
        return QStringLiteral("");
    // The three flags are tested before the type, so a login parameter of type "FreeText" yields
    // the user name and not its selectedValue.
    if (source->isLoginParameter())
        return signedInUserName();
    if (source->isGPSLocationParameter())
        return ZLParameter::locationValue();
    if (source->isMobileDateTime())
        return ZLParameter::mobileDateTimeValue();
    const QString type = source->type();
    if (type == QLatin1String("FreeText"))
        return source->selectedValue();
    // Lists answer with IDs and not with the shown texts, because the result ends up as the parent
    // ID given to rowsForParentID.
    if (type == QLatin1String("List"))
        return source->selectedIDsString();
    if (type == QLatin1String("DataItemSimpleList") || type == QLatin1String("DataItemColorSimpleList")
        || type == QLatin1String("DynamicCollection") || type == QLatin1String("ParameterizedList"))
        return source->selectedItemIDsString();
    return QStringLiteral("");
}

// The location value is empty without permission and also without a fix: a position the
// device does not know must not filter the list as if it were the point 0,0.
template <class Kinds, class Source>
QString sourceValue(typename Kinds::Family &parameter, const Source &source, const Ref<ZLDIRow> &row)
{
    const QString type = source.sourceType();
    if (type == QLatin1String("Column")) {
        // A column source needs the row the parameter is filled for. Without a row, or without a
        // cell for that column, the value is empty and no rows are looked up.
        if (!row)
            return QString();
        const auto cell = row->DIcellForDIcolumnID(source.sourceID());
        return cell ? cell->value() : QString();
    }
    if (type == QLatin1String("Parameter"))
        return valueOfSourceParameter(Kinds::ownerParameter(parameter, source.sourceID()));
    if (type == QLatin1String("Login"))
        return signedInUserName();
    if (type == QLatin1String("GPSLocation"))
        return ZLParameter::locationValue();
    if (type == QLatin1String("MobileDateTime"))
        return ZLParameter::mobileDateTimeValue();
    return QStringLiteral("");
}

template <class Kinds>
void fillCollectionDefault(typename Kinds::Dynamic &collection, const Ref<ZLDIRow> &row)
{
    // Rows offered anew are read for their default flag before the collection changes, while
    // the look-ups of their cells that found their parents still hold; they are in row order,
    // as the collection's own defaults would be.
    std::optional<QList<Ref<ZLDIRowDC>>> offeredDefaults;
    if (const auto source = collection.source()) {
        const QString value = sourceValue<Kinds>(collection, *source, row);
        // Only a value that is not empty replaces the filtered rows, and it does so even when the
        // look-up finds nothing: the old rows go, the count becomes 0 and the collection is
        // disabled below.
        if (!value.isEmpty()) {
            const auto item = collection.dataItem();
            const QList<Ref<ZLDIRowDC>> offered =
                item ? ZLSelectionFamily::rowsOfKind<ZLDIRowDC>(item->rowsForParentID(value)) : QList<Ref<ZLDIRowDC>>();
            offeredDefaults = ZLSelectionFamily::defaults(offered, &ZLDIRowDC::isDefault);
            for (const auto &old : collection.filteredRows())
                collection.removeFilteredRowsObject(old.get());
            for (const Ref<ZLDIRowDC> &choice : offered)
                collection.addFilteredRowsObject(choice.get());
        } else {
            collection.setIsEnabled(false);
        }
    }
    if (collection.filteredRowsCount() == 0) {
        collection.setIsEnabled(false);
        return;
    }
    collection.setIsEnabled(true);
    // An optional that holds an empty list differs from one that holds nothing. If three rows were
    // offered and none is a default, nothing is selected; the collection's own defaults are used
    // only when no look-up took place.
    selectDefaultRows(collection, offeredDefaults ? *offeredDefaults : collection.defaultfilteredRows());
}

template <class Kinds>
void fillParameterizedDefault(typename Kinds::Parameterized &list)
{
    // clearSelectedValuesForActionParameter sets this item to null, so a fill that comes before
    // another item is set disables the list.
    const auto item = list.parameterizedDataItem();
    if (!item || item->rowsCount() == 0) {
        list.setIsEnabled(false);
        return;
    }
    list.setIsEnabled(true);
    selectDefaultRows(list, ZLSelectionFamily::rowsOfKind<ZLDIRowSL>(item->defaultRows()));
}

template <class Kinds>
void fillDefault(typename Kinds::Family &parameter, const Ref<ZLDIRow> &row)
{
    // An existing value stops everything, the enabled state included: a call on a filled parameter
    // neither adds the defaults again nor checks whether the list still has rows.
    if (!parameter.selectedValue().isEmpty())
        return;
    const QString type = parameter.type();
    // In cases 1 to 3 a parameter whose class does not fit is left untouched. The row matters only
    // in case 2, for a collection whose source is a "Column".
    switch (parameter.typePriority()) {
    case 0:
        fillSimpleDefault<Kinds>(parameter);
        return;
    case 1:
        if (type == QLatin1String("DataItemSimpleList")) {
            if (auto *list = dynamic_cast<typename Kinds::Simple *>(&parameter))
                fillDataItemListDefault<ZLDIRowSL>(*list);
        } else if (type == QLatin1String("DataItemColorSimpleList")) {
            if (auto *list = dynamic_cast<typename Kinds::Color *>(&parameter))
                fillDataItemListDefault<ZLDIRowColor>(*list);
        }
        return;
    case 2:
        if (auto *collection = dynamic_cast<typename Kinds::Dynamic *>(&parameter))
            fillCollectionDefault<Kinds>(*collection, row);
        return;
    case 3:
        if (auto *list = dynamic_cast<typename Kinds::Parameterized *>(&parameter))
            fillParameterizedDefault<Kinds>(*list);
        return;
    default:
        return;
    }
}

// Removes only the rows. The callers reset selectedValue afterwards, or the old names would remain
// as its text.
template <class Kind>
void removeSelectedRows(Kind &kind)
{
    for (const auto &row : kind.selectedRows())
        kind.removeSelectedRowsObject(row.get());
}

} // namespace

void ZLParametersHelper::fillDefaultValueForParameter(const Ref<ZLParameter> &parameter, const Ref<ZLDIRow> &andRow)
{
    // A dynamic_cast of a null pointer gives null, so a null parameter fails both casts and
    // nothing happens.
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        fillDefault<ReportKinds>(*report, andRow);
    else if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        fillDefault<ActionKinds>(*action, andRow);
}

void ZLParametersHelper::fillDefaultValueForReportParameter(const Ref<ZLReportParameter> &parameter, const Ref<ZLDIRow> &withRow)
{
    if (parameter)
        fillDefault<ReportKinds>(*parameter, withRow);
}

void ZLParametersHelper::fillDefaultValueForActionParameter(const Ref<ZLActionParameter> &parameter, const Ref<ZLDIRow> &withRow)
{
    if (parameter)
        fillDefault<ActionKinds>(*parameter, withRow);
}

// Takes back the selection and the text by the same priorities that fillDefault uses. isEnabled is
// not touched; the next fill decides it.
void ZLParametersHelper::clearSelectedValuesForActionParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter)
        return;
    const QString type = parameter->type();
    switch (parameter->typePriority()) {
    case 0:
        // Only a member list has a selection to drop here; other parameters of this priority just
        // lose their text below.
        if (auto *list = dynamic_cast<ZLActionListParameter *>(parameter.get()))
            for (const auto &member : list->selectedMembers())
                list->removeSelectedMembersObject(member.get());
        parameter->setSelectedValue(QStringLiteral(""));
        return;
    case 1:
        if (type == QLatin1String("DataItemSimpleList")) {
            if (auto *list = dynamic_cast<ZLActionSimpleListParameter *>(parameter.get()))
                removeSelectedRows(*list);
        } else if (type == QLatin1String("DataItemColorSimpleList")) {
            if (auto *list = dynamic_cast<ZLActionColorParameter *>(parameter.get()))
                removeSelectedRows(*list);
        } else {
            // An unknown type at this priority keeps its selectedValue, whereas cases 2 and 3
            // empty the text even when the cast fails.
            return;
        }
        parameter->setSelectedValue(QStringLiteral(""));
        return;
    case 2:
        if (auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(parameter.get())) {
            removeSelectedRows(*collection);
            // The offered rows go along with the chosen ones, since they were looked up for the
            // source value of that time. For a collection with a source, the next fill looks them
            // up again.
            for (const auto &row : collection->filteredRows())
                collection->removeFilteredRowsObject(row.get());
        }
        parameter->setSelectedValue(QStringLiteral(""));
        return;
    case 3:
        if (auto *list = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get())) {
            removeSelectedRows(*list);
            list->setParameterizedDataItem(nullptr);
        }
        parameter->setRequestDict(QVariantMap());
        parameter->setSelectedValue(QStringLiteral(""));
        parameter->setAlertMsg(QStringLiteral(""));
        return;
    default:
        return;
    }
}

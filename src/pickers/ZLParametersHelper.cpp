/*
 * Reads and changes the selection of a list parameter through positions in its value list. The
 * calls that take a ZLParameter find the family by cast, and visitListKind then leads to one
 * template per task, which splits at compile time between member lists and row lists. Positions
 * refer to the list as it stands during the call, so positions kept by a caller fit only while the
 * list stays the same. Adding or removing a single position ends in a refill of the whole
 * selection. No state is kept here; it all lives in the parameter.
 */
#include "pickers/ZLParametersHelper.h"

#include "pickers/ZLParameterKinds_p.h"

using platform::store::Ref;
using namespace parameterkinds;

namespace {

using Positions = ZLParametersHelper::Positions;

// With a plain if, both branches would have to compile for each class. Inside a template, if
// constexpr drops the branch not taken, so a class needs only the accessors of its own sort.
template <class Kind>
QStringList allTexts(const Kind &kind)
{
    if constexpr (isMemberKind<Kind>)
        return kind.allMembersStringsArray();
    else
        return kind.allItemNamesStringsArray();
}

// The model answers a chosen value that is no longer listed with a marker position; it names
// nothing, so it is left out here.
template <class Kind>
Positions chosenPositions(const Kind &kind)
{
    const QList<qint64> raw = [&kind] {
        if constexpr (isMemberKind<Kind>)
            return kind.selectedMemebersIndexesArray();
        else
            return kind.selectedRowsIndexesArray();
    }();
    Positions result;
    result.reserve(raw.size());
    // A raw answer of 2, NotFound, 0 becomes 2, 0, so the result can be shorter than the number of
    // chosen values.
    for (const qint64 at : raw)
        if (at >= 0 && at != ZLSelectionFamily::NotFound)
            result.append(at);
    return result;
}

// The texts and the chosen positions from one sorted list, as allTexts and chosenPositions give
// them.
template <class Kind>
ZLParametersHelper::ValuesAndSelection valuesAndSelection(const Kind &kind)
{
    ZLParametersHelper::ValuesAndSelection result;
    QList<qint64> raw;
    if constexpr (isMemberKind<Kind>) {
        // One array serves both the texts and the look-up of positions. Each member adds exactly
        // one text, even an empty one, so position 3 in selected means the text at 3 in values.
        // Skipping a member here would shift the positions after it.
        const auto members = kind.allowedMembersArray();
        result.values.reserve(members.size());
        for (const auto &member : members)
            result.values.append(ZLSelectionFamily::orEmpty(member->value()));
        raw = ZLSelectionFamily::indexes(kind.selectedMembersArray(), members);
    } else {
        const auto rows = kind.choiceRows();
        result.values.reserve(rows.size());
        for (const auto &row : rows)
            result.values.append(ZLSelectionFamily::orEmpty(row->itemName()));
        raw = ZLSelectionFamily::indexes(kind.selectedRowsArray(), rows);
    }
    result.selected.reserve(raw.size());
    for (const qint64 at : raw)
        if (at >= 0 && at != ZLSelectionFamily::NotFound)
            result.selected.append(at);
    return result;
}

// Replaces the selection; positions outside the list (taken before it was reloaded, say) are
// skipped rather than read past its end.
template <class Kind>
void fillKind(Kind &kind, const Positions &indexes)
{
    if constexpr (isMemberKind<Kind>) {
        // The old selection goes first, so a value chosen before survives only if its position is
        // among the new ones.
        for (const auto &member : kind.selectedMembers())
            kind.removeSelectedMembersObject(member.get());
        // Leaves selectedValue with its old text; fillOf writes the empty one after the visit.
        if (indexes.isEmpty())
            return;
        const auto members = kind.allowedMembersArray();
        // With five members and the positions 1 and 7, the member at 1 is added and 7 is skipped.
        // The number of positions is not checked against isMultiSelect() here; addSelectedIndex
        // takes care of that by passing a single one.
        for (const qint64 at : indexes)
            if (at >= 0 && at < members.size())
                kind.addSelectedMembersObject(members.at(at).get());
        // Built from the new selection, so it has to follow the loop.
        kind.setSelectedValue(kind.selectedValuesString());
    } else {
        for (const auto &row : kind.selectedRows())
            kind.removeSelectedRowsObject(row.get());
        if (indexes.isEmpty())
            return;
        const auto rows = kind.choiceRows();
        for (const qint64 at : indexes)
            if (at >= 0 && at < rows.size())
                kind.addSelectedRowsObject(rows.at(at).get());
        kind.setSelectedValue(kind.selectedItemNamesString());
    }
}

template <class Kinds>
QStringList allTextsOf(typename Kinds::Family &parameter)
{
    return visitListKind<Kinds>(
        parameter, [](auto &kind) { return allTexts(kind); }, [] { return QStringList(); });
}

template <class Kinds>
Positions chosenPositionsOf(typename Kinds::Family &parameter)
{
    return visitListKind<Kinds>(
        parameter, [](auto &kind) { return chosenPositions(kind); }, [] { return Positions(); });
}

template <class Kinds>
void fillOf(typename Kinds::Family &parameter, const Positions &indexes)
{
    // For a type without a value list the visit does nothing, so positions leave the selectedValue
    // of a "FreeText" alone. An empty list of positions still sets it to "" below, whatever the
    // type.
    visitListKind<Kinds>(
        parameter, [&indexes](auto &kind) { fillKind(kind, indexes); }, [] {});
    if (indexes.isEmpty())
        parameter.setSelectedValue(QStringLiteral(""));
}

// Turns a null string into an empty one that is not null, so the text passed on is never null,
// whatever name() returns.
QString nameText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

template <class Kinds>
QString sourceNamesOf(typename Kinds::Family &parameter)
{
    const QString type = parameter.type();
    if (type == QLatin1String("DynamicCollection")) {
        auto *collection = dynamic_cast<typename Kinds::Dynamic *>(&parameter);
        const auto source = collection ? collection->source() : nullptr;
        // Only a source of type "Parameter" has a parameter to name; for "Column", "Login" and the
        // rest the answer is empty. A failed cast ends here too, by way of the null source.
        if (!source || source->sourceType() != QLatin1String("Parameter"))
            return QStringLiteral("");
        const Ref<ZLParameter> from = Kinds::ownerParameter(parameter, source->sourceID());
        return from ? nameText(from->name()) : QStringLiteral("");
    }
    if (type == QLatin1String("ParameterizedList")) {
        auto *list = dynamic_cast<typename Kinds::Parameterized *>(&parameter);
        if (!list)
            return QStringLiteral("");
        QStringList names;
        // A parameter without a name still takes its place in the join: "Region" followed by a
        // null name gives "Region,".
        for (const auto &from : list->sourceVisibleParametersArray())
            names.append(nameText(from->name()));
        return names.join(QLatin1Char(','));
    }
    return QStringLiteral("");
}

} // namespace

// Two kinds of nothing are kept apart: a null parameter or one of neither family gives nullopt,
// while a report or action parameter without a value list gives an empty list.
std::optional<QStringList> ZLParametersHelper::stringsArrayOfAllValuesOfParameter(const Ref<ZLParameter> &parameter)
{
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        return allTextsOf<ReportKinds>(*report);
    if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        return allTextsOf<ActionKinds>(*action);
    return std::nullopt;
}

QStringList ZLParametersHelper::allValuesStringForParameter(const Ref<ZLParameter> &parameter)
{
    return stringsArrayOfAllValuesOfParameter(parameter).value_or(QStringList());
}

// The count is 0 for a parameter without a value list, and addSelectedIndex and
// removeSelectedIndex then refuse each index.
unsigned ZLParametersHelper::allValuesCountForParameter(const Ref<ZLParameter> &parameter)
{
    return unsigned(allValuesStringForParameter(parameter).size());
}

Positions ZLParametersHelper::indexesArrayOfSelectedValuesOfParameter(const Ref<ZLParameter> &parameter)
{
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        return chosenPositionsOf<ReportKinds>(*report);
    if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        return chosenPositionsOf<ActionKinds>(*action);
    return {};
}

Positions ZLParametersHelper::selectedValuesArrayForParameter(const Ref<ZLParameter> &parameter)
{
    return indexesArrayOfSelectedValuesOfParameter(parameter);
}

ZLParametersHelper::ValuesAndSelection ZLParametersHelper::valuesAndSelectionForParameter(const Ref<ZLParameter> &parameter)
{
    const auto visit = [](auto &kind) { return valuesAndSelection(kind); };
    // Spells out the result type because visitListKind deduces its own from both callables, and
    // they have to agree.
    const auto none = [] { return ValuesAndSelection(); };
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        return visitListKind<ReportKinds>(*report, visit, none);
    if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        return visitListKind<ActionKinds>(*action, visit, none);
    return {};
}

void ZLParametersHelper::fillValuesForParameter(const Ref<ZLParameter> &parameter, const Positions &indexes)
{
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        fillOf<ReportKinds>(*report, indexes);
    else if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        fillOf<ActionKinds>(*action, indexes);
}

QStringList ZLParametersHelper::stringsArrayOfAllValuesOfReportParameter(const Ref<ZLReportParameter> &parameter)
{
    // A null parameter gives an empty list here, not the nullopt of the ZLParameter form.
    return parameter ? allTextsOf<ReportKinds>(*parameter) : QStringList();
}

QStringList ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(const Ref<ZLActionParameter> &parameter)
{
    return parameter ? allTextsOf<ActionKinds>(*parameter) : QStringList();
}

Positions ZLParametersHelper::indexesArrayOfSelectedValuesOfReportParameter(const Ref<ZLReportParameter> &parameter)
{
    return parameter ? chosenPositionsOf<ReportKinds>(*parameter) : Positions();
}

Positions ZLParametersHelper::indexesArrayOfSelectedValuesOfActionParameter(const Ref<ZLActionParameter> &parameter)
{
    return parameter ? chosenPositionsOf<ActionKinds>(*parameter) : Positions();
}

void ZLParametersHelper::fillValuesForReportParameter(const Ref<ZLReportParameter> &parameter, const Positions &indexes)
{
    if (parameter)
        fillOf<ReportKinds>(*parameter, indexes);
}

void ZLParametersHelper::fillValuesForActionParameter(const Ref<ZLActionParameter> &parameter, const Positions &indexes)
{
    if (parameter)
        fillOf<ActionKinds>(*parameter, indexes);
}

void ZLParametersHelper::addSelectedIndex(qint64 index, const Ref<ZLParameter> &toParameter)
{
    // The bound is the current count: in a list of 3 values the indexes 0 to 2 pass and 3 is
    // refused.
    if (!toParameter || index < 0 || index >= qint64(allValuesCountForParameter(toParameter)))
        return;
    Positions current = selectedValuesArrayForParameter(toParameter);
    // A value already chosen ends the call before anything is written, so a repeated add does not
    // rebuild the selection.
    if (current.contains(index))
        return;
    // A single select gets the new position alone, since the refill drops the old choice;
    // appending would leave two values chosen.
    if (!toParameter->isMultiSelect()) {
        fillValuesForParameter(toParameter, {index});
        return;
    }
    // With 0 and 2 chosen, adding 1 refills with 0, 2, 1. A chosen value that is no longer listed
    // has no position in current, so the refill drops it from the selection.
    current.append(index);
    fillValuesForParameter(toParameter, current);
}

void ZLParametersHelper::removeSelectedIndex(qint64 index, const Ref<ZLParameter> &toParameter)
{
    if (!toParameter || index < 0 || index >= qint64(allValuesCountForParameter(toParameter)))
        return;
    Positions current = selectedValuesArrayForParameter(toParameter);
    if (!current.contains(index))
        return;
    // A single select is emptied outright, and fillOf then sets selectedValue to "".
    if (!toParameter->isMultiSelect()) {
        fillValuesForParameter(toParameter, {});
        return;
    }
    // With 0 and 2 chosen, removing 2 refills with 0. Removing the last chosen position passes an
    // empty list, which also ends in selectedValue "".
    current.removeAll(index);
    fillValuesForParameter(toParameter, current);
}

// Asks the selection itself for its text and does not read the stored selectedValue, so a
// parameter without a value list gives "" even when it holds a text.
QString ZLParametersHelper::presentationStringOfSelectedValuesForActionParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter)
        return QStringLiteral("");
    return visitListKind<ActionKinds>(
        *parameter,
        [](auto &kind) {
            // The argument is declared as auto &, so decltype yields a reference type; the
            // reference is stripped to hand isMemberKind the plain class, as the other templates
            // do.
            if constexpr (isMemberKind<std::remove_reference_t<decltype(kind)>>)
                return kind.selectedValuesString();
            else
                return kind.selectedItemNamesString();
        },
        [] { return QStringLiteral(""); });
}

// A null parameter fails both casts and gets "", the same answer as a parameter that depends on no
// other.
QString ZLParametersHelper::sourceParametersNamesForParameter(const Ref<ZLParameter> &parameter)
{
    if (auto *report = dynamic_cast<ZLReportParameter *>(parameter.get()))
        return sourceNamesOf<ReportKinds>(*report);
    if (auto *action = dynamic_cast<ZLActionParameter *>(parameter.get()))
        return sourceNamesOf<ActionKinds>(*action);
    return QStringLiteral("");
}

// The comparison is exact and case-sensitive, so "dateandtime" gets the pattern without a time.
// fillDateDefault both parses and writes with this pattern, so a change here also changes which
// default dates are kept as they stand.
QString ZLParametersHelper::setDateParameterFormat(const QString &visualization)
{
    return visualization == QLatin1String("DateAndTime") ? QStringLiteral("MMM-dd-yyyy HH:mm") : QStringLiteral("MMM-dd-yyyy");
}

/*
 * Gathers the values that a server-computed list depends on and offers the rows of its last
 * results. A source may be a parameter of the same action or a column of the row the action runs
 * on, and a callback resolves one source at a time for the shared helper. Parameter sources must
 * match exactly once on both sides, while column sources are read through a fetch in the action's
 * own context.
 */
#include "Model/CoreData/ZLActionParameterizedParameter.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLTemplate.h"
#include "platform/foundation/Error.h"
#include "platform/store/Context.h"

using platform::store::Ref;

namespace {

// The value of the row's cell in that column of the data item behind the action's template.
QString columnValue(const ZLAction *action, const QString &columnID, const Ref<ZLDIRow> &row)
{
    // Each step towards the cell may lack its object: without a row, template, context, data item
    // or cell, the same fallback text is returned instead of an error.
    if (!action || !row)
        return QStringLiteral("");
    const Ref<ZLTemplate> owner = action->template_();
    if (!owner || owner->dataItemID().isEmpty())
        return QStringLiteral("");
    platform::store::Context *context = action->managedObjectContext();
    if (!context)
        return QStringLiteral("");
    platform::Error error;
    const Ref<ZLDataItem> item =
        context->fetchOne<ZLDataItem>(platform::store::Key(ZLDataItem::Keys::dataItemID) == owner->dataItemID(), &error);
    // The given row contributes only its rowID; the cell itself comes from the data item just
    // fetched.
    const Ref<ZLDICell> cell = item ? item->DIcellForDIColumnID(columnID, row->rowID()) : Ref<ZLDICell>();
    return cell ? ZLSelectionFamily::orEmpty(cell->value()) : QStringLiteral("");
}

} // namespace

QList<ZLActionParameterizedParameter::RowRef> ZLActionParameterizedParameter::choiceRows() const
{
    const Ref<ZLActionParameterizedDataItem> item = parameterizedDataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowSL>(item->rowsArray()) : QList<RowRef>();
}

bool ZLActionParameterizedParameter::isSourceParameter(const QString &parameterID) const
{
    int named = 0;
    // Counts all matches and does not stop at the first, because an identifier named by two
    // sources is treated as no source.
    for (const Ref<ZLActionParameterizedSource> &from : sources())
        if (from->sourceID() == parameterID)
            ++named;
    return named == 1;
}

Ref<ZLActionParameter> ZLActionParameterizedParameter::sourceParameterWithID(const QString &parameterID) const
{
    const Ref<ZLAction> owner = action();
    if (!owner || !isSourceParameter(parameterID))
        return {};
    // Only visible parameters are searched, so a source that names an automatic one resolves to
    // nothing here, whereas ownerParameterWithID looks through all of them.
    QList<Ref<ZLActionParameter>> matches = owner->parametersArray();
    matches.removeIf([&](const Ref<ZLActionParameter> &p) { return p->parameterID() != parameterID; });
    return platform::store::exactlyOne(matches);
}

QList<Ref<ZLActionParameter>> ZLActionParameterizedParameter::sourceVisibleParametersArray() const
{
    QList<Ref<ZLActionParameter>> result;
    for (const Ref<ZLActionParameterizedSource> &from : sources())
        if (from->sourceType() == QLatin1String("Parameter"))
            if (const Ref<ZLActionParameter> found = sourceParameterWithID(from->sourceID()))
                result.append(found);
    return result;
}

QVariantList ZLActionParameterizedParameter::sourceParametersValuesArrayforDIRow(const Ref<ZLDIRow> &row) const
{
    // The temporary reference lives until the call returns, so the raw pointer stays valid
    // throughout. Without an action the pointer is null and column sources get the fallback text.
    return sourceParametersValuesArrayforDIRow(row, action().get());
}

QVariantList ZLActionParameterizedParameter::sourceParametersValuesArrayforDIRow(const Ref<ZLDIRow> &row, const ZLAction *columnsAction) const
{
    return ZLSelectionFamily::sourceParametersValues(
        sources(), searchSource(), [&](const ZLActionParameterizedSource &from) -> std::optional<QPair<QString, QString>> {
            const QString kind = from.sourceType();
            if (kind == QLatin1String("Column")) {
                const QString value = columnValue(columnsAction, from.sourceID(), row);
                // A cell has a single text, so it fills both halves of the pair.
                return QPair<QString, QString>(value, value);
            }
            // An unknown kind gives no pair at all, while a parameter that is not found gives a
            // pair of null texts, so the helper can tell the two cases apart.
            if (kind != QLatin1String("Parameter"))
                return std::nullopt;
            const Ref<ZLActionParameter> parameter = sourceParameterWithID(from.sourceID());
            return parameter ? parameter->sourceValueTexts() : QPair<QString, QString>();
        });
}

bool ZLActionParameterizedParameter::hasSearchSource() const
{
    return bool(searchSource());
}

QList<QPair<QString, QString>> ZLActionParameterizedParameter::valueSources() const
{
    return ZLSelectionFamily::typedSourceIDs(sources());
}

Ref<ZLParameter> ZLActionParameterizedParameter::ownerParameterWithID(const QString &parameterID) const
{
    const Ref<ZLAction> owner = action();
    return owner ? Ref<ZLParameter>(owner->parameterWithID(parameterID)) : Ref<ZLParameter>();
}

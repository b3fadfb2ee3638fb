/*
 * Turns the parameters of one table item into two texts, one in braces with quoted values and one
 * with names and values on separate lines. Both walk parametersArray, so the values appear in the
 * same order in each. The braced text reads each value through itemValueText, which picks it by
 * the parameter's kind; the other takes selectedValue directly.
 */
#include "Model/CoreData/ZLTableParameterItem.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLSelectionFamily.h"

using platform::store::Ref;

namespace {

// What a table item shows and sends for one of its values.
QString itemValueText(const ZLParameter &parameter)
{
    // Later steps override earlier ones: the plain value gives way to the chosen IDs for list
    // kinds, then a date is rewritten, and last an automatic value replaces whatever was found.
    QString value = ZLSelectionFamily::orEmpty(parameter.selectedValue());
    const QString kind = parameter.type();
    if (kind == QLatin1String("List"))
        value = parameter.selectedIDsString();
    else if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList")
             || kind == QLatin1String("DynamicCollection") || kind == QLatin1String("ParameterizedList"))
        value = parameter.selectedItemIDsString();
    // When serverDateText gives no result, the text stays as it was.
    if (parameter.dataType() == QLatin1String("System.DateTime"))
        value = ZLParameter::serverDateText(value, false).value_or(value);
    if (parameter.isLoginParameter())
        value = ZLParameter::loginValue();
    else if (parameter.isGPSLocationParameter())
        value = ZLParameter::locationValue();
    else if (parameter.isMobileDateTime())
        value = ZLParameter::mobileDateTimeValue();
    return value;
}

} // namespace

QList<Ref<ZLParameter>> ZLTableParameterItem::parametersArray() const
{
    return platform::store::sortedBy(parameters(), &ZLParameter::ordinal);
}

QString ZLTableParameterItem::parametersSelectedValuesString() const
{
    const QList<Ref<ZLParameter>> values = parametersArray();
    if (values.isEmpty())
        return QStringLiteral("");
    QString text = QStringLiteral("{");
    for (const Ref<ZLParameter> &parameter : values)
        text += QStringLiteral(",\"") + itemValueText(*parameter) + QLatin1Char('"');
    text += QLatin1Char('}');
    // Each value brings its own leading comma, so the first one is taken out afterwards:
    // {,"a","b"} becomes {"a","b"}.
    if (text.size() > 1 && text.at(1) == QLatin1Char(','))
        text.remove(1, 1);
    return text;
}

QString ZLTableParameterItem::parametersSelectedItemValuesString() const
{
    QString text = QStringLiteral("");
    for (const Ref<ZLParameter> &parameter : parametersArray()) {
        const QString value = parameter->selectedValue();
        text += QStringLiteral("%1\n  %2\n").arg(ZLSelectionFamily::orEmpty(parameter->name()),
                                                 value.isEmpty() ? QStringLiteral("No Value") : value);
    }
    // One value named City with nothing selected first gives "City\n  No Value\n"; only the final
    // line break goes.
    if (text.size() > 2 && text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

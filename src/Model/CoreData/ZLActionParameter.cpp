/*
 * Turns a parameter's current choice into the text that a write-back sends or an activity record
 * shows. Both dictionaries take their value from valueText, which picks a text by type, then
 * converts dates, then lets automatic values replace the result. The request form alone may go on
 * to put a picture in its place.
 */
#include "Model/CoreData/ZLActionParameter.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLSelectionFamily.h"

using platform::store::Ref;
using ZLSelectionFamily::orEmpty;

QString ZLActionParameter::valueText(bool forRequest) const
{
    QString value = orEmpty(selectedValue());
    const QString kind = type();
    if (kind == QLatin1String("List"))
        value = selectedIDsString();
    else if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList")
             || kind == QLatin1String("DynamicCollection") || kind == QLatin1String("ParameterizedList"))
        value = selectedItemIDsString();

    // Runs after the selection is resolved, so a date chosen from a list is converted too; text
    // that cannot be read as a date stays unchanged.
    if (dataType() == QLatin1String("System.DateTime")) {
        std::optional<QString> date = serverDateText(value, false);
        // The stored text, not the selection's, is read as a day with hours and minutes.
        if (!date && forRequest)
            if (std::optional<QString> withMinutes = serverDateText(orEmpty(selectedValue()), true))
                date = withMinutes;
        if (date)
            value = *date;
    }

    // Tested last, so an automatic value overrides any stored or selected text.
    if (isLoginParameter())
        value = loginValue();
    else if (isGPSLocationParameter())
        value = locationValue();
    else if (isMobileDateTime())
        value = mobileDateTimeValue();
    return value;
}

QVariantMap ZLActionParameter::actionRequestDict() const
{
    QString value = valueText(true);
    // A picture text, when there is one, wins over everything valueText decided.
    if (const std::optional<QString> picture = imageValueText(QSizeF(600, 600)))
        value = *picture;

    // A parameter without an action still gives all seven entries.
    const Ref<ZLAction> owner = action();
    return {{QStringLiteral("DataType"), orEmpty(dataType())},
            {QStringLiteral("DefaultValue"), orEmpty(defaultValue())},
            {QStringLiteral("Type"), orEmpty(type())},
            {QStringLiteral("ParameterID"), orEmpty(parameterID())},
            {QStringLiteral("ParameterText"), orEmpty(name())},
            {QStringLiteral("ActionID"), orEmpty(owner ? owner->actionID() : QString())},
            {QStringLiteral("SelectedValue"), orEmpty(value)}};
}

QVariantMap ZLActionParameter::dictRepresentation() const
{
    return {{QStringLiteral("ParameterName"), orEmpty(name())}, {QStringLiteral("ParameterValue"), orEmpty(valueText(false))}};
}

unsigned ZLActionParameter::parameterValuesCount() const
{
    return selectionValuesCount();
}

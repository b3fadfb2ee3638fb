/*
 * Turns a parameter's current choice into the map of identifier and label texts for the parameter
 * and its value. The texts are settled in three steps, each able to replace the one before: the
 * selected value, then an automatic value, then a picture.
 */
#include "Model/CoreData/ZLReportParameter.h"


using platform::store::Ref;

namespace {

// Qt tells a null string from an empty one; this keeps null strings out of the map.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QVariantMap ZLReportParameter::parameterValuesAndIds() const
{
    QString valueID = QStringLiteral("");
    QString valueLabel = QStringLiteral("");
    const QString value = selectedValue();
    const QString kind = type();
    // With no selected value the switch is skipped and both texts stay empty unless a later step
    // fills them.
    if (!value.isEmpty()) {
        switch (typePriority()) {
        case 0:
            if (kind == QLatin1String("List")) {
                valueID = selectedIDsString();
                valueLabel = selectedValuesString();
            } else if (dataType() == QLatin1String("System.DateTime")) {
                valueID = valueLabel = serverDateText(value, true).value_or(QStringLiteral(""));
            } else {
                valueID = valueLabel = value;
            }
            break;
        case 1:
            // Any other type with priority 1 leaves both texts empty.
            if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList")) {
                valueID = selectedItemIDsString();
                valueLabel = selectedItemNamesString();
            }
            break;
        case 2:
        case 3:
            valueID = selectedItemIDsString();
            valueLabel = selectedItemNamesString();
            break;
        default:
            break;
        }
    }
    // Runs even without a selection, and the first kind that applies wins.
    if (isLoginParameter())
        valueID = valueLabel = loginValue();
    else if (isGPSLocationParameter())
        valueID = valueLabel = locationValue();
    else if (isMobileDateTime())
        valueID = valueLabel = mobileDateTimeValue();

    if (const std::optional<QString> picture = imageValueText(QSizeF(300, 300)))
        valueID = valueLabel = *picture;

    return {{QStringLiteral("ParameterID"), orEmpty(parameterID())},
            {QStringLiteral("ParameterLabel"), orEmpty(name())},
            {QStringLiteral("ValueID"), orEmpty(valueID)},
            {QStringLiteral("ValueLabel"), orEmpty(valueLabel)}};
}

unsigned ZLReportParameter::parameterValuesCount() const
{
    return selectionValuesCount();
}

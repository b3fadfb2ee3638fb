#include "Model/CoreData/ZLActionParameter.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLSelectionFamily.h"
#include "Model/GeneralHelpers.h"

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

    if (dataType() == QLatin1String("System.DateTime")) {
        std::optional<QString> date = serverDateText(value, false);
        // The stored text, not the selection's, is read as a day with hours and minutes.
        if (!date && forRequest)
            if (std::optional<QString> withMinutes = serverDateText(orEmpty(selectedValue()), true))
                date = withMinutes;
        if (date)
            value = *date;
    }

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
    const QString kind = type();
    QImage image;
    QSizeF box;
    if (kind == QLatin1String("Signature")) {
        if (const Ref<ZLPhoto> signature = signaturePhoto())
            image = signature->image();
        box = QSizeF(600, 600);
    } else if (kind == QLatin1String("Image")) {
        // Photos are an unordered set; the oldest one is sent.
        const QList<Ref<ZLPhoto>> all = photosArray();
        if (!all.isEmpty())
            image = all.first()->image();
        box = ZLReportParameter::photoBoundingSize(imageSize());
    }
    if (!image.isNull())
        value = GeneralHelpers::dataStringForImage(image, box);

    const Ref<ZLAction> owner = action();
    return {{QStringLiteral("DataType"), orEmpty(dataType())},
            {QStringLiteral("DefaultValue"), orEmpty(defaultValue())},
            {QStringLiteral("Type"), orEmpty(kind)},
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

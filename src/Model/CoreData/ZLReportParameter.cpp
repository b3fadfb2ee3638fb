#include "Model/CoreData/ZLReportParameter.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/GeneralHelpers.h"

using platform::store::Ref;

namespace {

QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QSizeF ZLReportParameter::photoBoundingSize(int imageSize)
{
    switch (imageSize) {
    case 1:
        return {100, 100};
    case 2:
        return {200, 200};
    default:
        return {300, 300};
    }
}

QVariantMap ZLReportParameter::parameterValuesAndIds() const
{
    QString valueID = QStringLiteral("");
    QString valueLabel = QStringLiteral("");
    const QString value = selectedValue();
    const QString kind = type();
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
    if (isLoginParameter())
        valueID = valueLabel = loginValue();
    else if (isGPSLocationParameter())
        valueID = valueLabel = locationValue();
    else if (isMobileDateTime())
        valueID = valueLabel = mobileDateTimeValue();

    QImage image;
    QSizeF box;
    if (kind == QLatin1String("Signature")) {
        if (const Ref<ZLPhoto> signature = signaturePhoto())
            image = signature->image();
        box = QSizeF(300, 300);
    } else if (kind == QLatin1String("Image")) {
        const QList<Ref<ZLPhoto>> all = photos();
        if (!all.isEmpty())
            image = all.first()->image();
        box = photoBoundingSize(imageSize());
    }
    if (!image.isNull())
        valueID = valueLabel = GeneralHelpers::dataStringForImage(image, box);

    return {{QStringLiteral("ParameterID"), orEmpty(parameterID())},
            {QStringLiteral("ParameterLabel"), orEmpty(name())},
            {QStringLiteral("ValueID"), orEmpty(valueID)},
            {QStringLiteral("ValueLabel"), orEmpty(valueLabel)}};
}

unsigned ZLReportParameter::parameterValuesCount() const
{
    return selectionValuesCount();
}

#include "Model/CoreData/ZLReportParameter.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/GeneralHelpers.h"
#include "Model/ZLDateFormatter.h"

#include <QTimeZone>

using platform::store::Ref;

namespace {

QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A date value as the server evaluates it; the empty text when it is neither a day nor a day
// with hours and minutes.
QString serverDateText(const QString &value)
{
    ZLDateFormatter formatter;
    formatter.setLocale(QStringLiteral("en"));
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy"));
    QDateTime date = formatter.dateFromString(value);
    if (!date.isValid()) {
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm"));
        date = formatter.dateFromString(value);
    }
    if (!date.isValid())
        return QStringLiteral("");
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    return orEmpty(formatter.stringFromDate(date));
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
                valueID = valueLabel = serverDateText(value);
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
    if (selectedValue().isEmpty())
        return 0;
    const QString kind = type();
    switch (typePriority()) {
    case 0:
        if (kind == QLatin1String("List"))
            return selectedMembersCount();
        if (kind == QLatin1String("Table"))
            return selectedItemsCount();
        return 0;
    case 1:
        if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList"))
            return selectedRowsCount();
        return 0;
    case 2:
    case 3:
        return selectedRowsCount();
    default:
        return 0;
    }
}

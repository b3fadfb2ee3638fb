/*
 * Turns what the user or the device supplied for a parameter into the texts a request carries.
 * Login, location and clock values are read at the moment of the call, while chosen values come
 * from the virtual selection getters, picked by typePriority and the type word. When one parameter
 * feeds another's list, sourceValueTexts or automaticSourceValue gives the value and
 * sourceValueEntry wraps it. Images go their own way: imageValueText picks the picture and its box
 * and has GeneralHelpers write the text.
 */
#include "Model/CoreData/ZLParameter.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/GeneralHelpers.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"
#include "platform/store/Context.h"

#include <QTimeZone>

#include <algorithm>

using platform::store::Ref;

// Either mark is enough: the reserved name or the type word.
bool ZLParameter::isLoginParameter() const
{
    return name() == QLatin1String("[Login]") || type() == QLatin1String("Login");
}

bool ZLParameter::isGPSLocationParameter() const
{
    return name() == QLatin1String("[GPSLocation]") || type() == QLatin1String("GPSLocation");
}

bool ZLParameter::isMobileDateTime() const
{
    return type() == QLatin1String("MobileDateTime");
}

// Only sources of type "Parameter" are looked up; others are passed over and do not change the
// answer. One that the owner cannot find, or that is not automatic, makes the result false, as
// does a list without sources.
bool ZLParameter::hasNoneTrigerSourceInSources() const
{
    if (type() != QLatin1String("ParameterizedList") || !isParameterizedListKind() || hasSearchSource())
        return false;
    const QList<QPair<QString, QString>> sources = valueSources();
    if (sources.isEmpty())
        return false;
    for (const auto &[sourceType, sourceID] : sources) {
        if (sourceType != QLatin1String("Parameter"))
            continue;
        const Ref<ZLParameter> source = ownerParameterWithID(sourceID);
        if (!source || !source->isAutomaticParameter())
            return false;
    }
    return true;
}

Ref<ZLPhoto> ZLParameter::newPhoto() const
{
    platform::store::Context *context = managedObjectContext();
    if (!context)
        return {};
    Ref<ZLPhoto> photo = context->insert<ZLPhoto>();
    // The date is what photosArray sorts by, so a new photo takes its place after the older ones.
    if (photo)
        photo->setDate(QDateTime::currentDateTime());
    return photo;
}

QList<Ref<ZLPhoto>> ZLParameter::photosArray() const
{
    QList<Ref<ZLPhoto>> result = photos();
    // A stable sort keeps photos with the same date in the order photos() gave them.
    std::stable_sort(result.begin(), result.end(), [](const Ref<ZLPhoto> &a, const Ref<ZLPhoto> &b) { return a->date() < b->date(); });
    return result;
}

QString ZLParameter::loginValue()
{
    const Ref<ZLUser> user = ZLCoreData::currentLogin();
    const QString name = user ? user->userName() : QString();
    return name.isNull() ? QStringLiteral("") : name;
}

QString ZLParameter::locationValue()
{
    if (!ZLLocationHandler::hasPerrmition())
        return QStringLiteral("");
    const std::optional<ZLLocation> location = ZLLocationHandler::defaultHandler().getCurrentLocation();
    if (!location)
        return QStringLiteral("");
    // QString::number ignores the locale and writes a decimal point, so the one comma parts the
    // two numbers: 52.5 and 13.4 give "52.500000,13.400000".
    return QString::number(location->latitude, 'f', 6) + QLatin1Char(',') + QString::number(location->longitude, 'f', 6);
}

QString ZLParameter::mobileDateTimeValue()
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    // The formatter is shared and ZLPerformance::uploadDateText sets another pattern on it, so the
    // pattern is set before each use.
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    return formatter.stringFromDate(QDateTime::currentDateTime());
}

std::optional<QString> ZLParameter::serverDateText(const QString &value, bool alsoWithMinutes)
{
    // A formatter of its own, so the English locale set here does not stay behind in the shared
    // one.
    ZLDateFormatter formatter;
    formatter.setLocale(QStringLiteral("en"));
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy"));
    QDateTime date = formatter.dateFromString(value);
    // The longer pattern is tried only after the day pattern has failed, and only if the caller
    // allows it.
    if (!date.isValid() && alsoWithMinutes) {
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm"));
        date = formatter.dateFromString(value);
    }
    if (!date.isValid())
        return std::nullopt;
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QString text = formatter.stringFromDate(date);
    return text.isNull() ? QStringLiteral("") : text;
}

unsigned ZLParameter::selectionValuesCount() const
{
    if (selectedValue().isEmpty())
        return 0;
    const QString kind = type();
    // The cases are the ParameterTypePriority codes: 0 simple, 1 dataItemList, 2
    // dynamicCollection, 3 parameterizedList. Only 0 and 1 need the type word as well, to tell
    // which selection to count.
    switch (typePriority()) {
    case 0:
        if (kind == QLatin1String("List"))
            return chosenMembersCount();
        if (kind == QLatin1String("Table"))
            return chosenItemsCount();
        return 0;
    case 1:
        if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList"))
            return chosenRowsCount();
        return 0;
    case 2:
    case 3:
        return chosenRowsCount();
    default:
        return 0;
    }
}

QPair<QString, QString> ZLParameter::sourceValueTexts() const
{
    const QString value = selectedValue();
    if (value.isEmpty())
        return {QStringLiteral(""), QStringLiteral("")};
    const QString kind = type();
    switch (typePriority()) {
    case 0:
        if (kind == QLatin1String("List"))
            return {selectedIDsString(), selectedValuesString()};
        // Every other simple kind gives its raw value as both ID and label, "Table" included: a
        // value of "42" gives ("42", "42").
        return {value, value};
    case 1:
        if (kind == QLatin1String("DataItemSimpleList") || kind == QLatin1String("DataItemColorSimpleList"))
            return {selectedItemIDsString(), selectedItemNamesString()};
        return {QStringLiteral(""), QStringLiteral("")};
    case 2:
    case 3:
        return {selectedItemIDsString(), selectedItemNamesString()};
    default:
        return {QStringLiteral(""), QStringLiteral("")};
    }
}

std::optional<QString> ZLParameter::automaticSourceValue(const QString &sourceType)
{
    if (sourceType == QLatin1String("Login"))
        return loginValue();
    if (sourceType == QLatin1String("GPSLocation"))
        return locationValue();
    if (sourceType == QLatin1String("MobileDateTime"))
        return mobileDateTimeValue();
    // Nothing means an unknown word; a known one without a value, such as "GPSLocation" without
    // permission, gives empty text instead.
    return std::nullopt;
}

QVariantMap ZLParameter::sourceValueEntry(const QString &parameterName, const QString &valueID, const QString &valueLabel)
{
    auto text = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    return {{QStringLiteral("ParameterName"), text(parameterName)},
            {QStringLiteral("ValueID"), text(valueID)},
            {QStringLiteral("ValueLabel"), text(valueLabel)}};
}

QSizeF ZLParameter::photoBoundingSize(int imageSize)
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

std::optional<QString> ZLParameter::imageValueText(const QSizeF &signatureBox) const
{
    QImage image;
    QSizeF box;
    if (type() == QLatin1String("Signature")) {
        if (const Ref<ZLPhoto> signature = signaturePhoto())
            image = signature->image();
        box = signatureBox;
    } else if (type() == QLatin1String("Image")) {
        // Photos are an unordered set; the oldest one is sent.
        const QList<Ref<ZLPhoto>> all = photosArray();
        if (!all.isEmpty())
            image = all.first()->image();
        box = photoBoundingSize(imageSize());
    }
    // Covers another type, no photo and a photo without a picture alike. It has to come before the
    // conversion, as box is unset for other types.
    if (image.isNull())
        return std::nullopt;
    return GeneralHelpers::dataStringForImage(image, box);
}

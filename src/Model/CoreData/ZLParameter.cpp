#include "Model/CoreData/ZLParameter.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"
#include "platform/store/Context.h"

#include <algorithm>

using platform::store::Ref;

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
    if (photo)
        photo->setDate(QDateTime::currentDateTime());
    return photo;
}

QList<Ref<ZLPhoto>> ZLParameter::photosArray() const
{
    QList<Ref<ZLPhoto>> result = photos();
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
    return QString::number(location->latitude, 'f', 6) + QLatin1Char(',') + QString::number(location->longitude, 'f', 6);
}

QString ZLParameter::mobileDateTimeValue()
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    return formatter.stringFromDate(QDateTime::currentDateTime());
}

/*
 * Reads the source records of a stored parameter and turns each usable one into a value saying
 * where an input comes from. The public sourcesForParameter overloads pick the action or report
 * classes and pass them to sourcesOf, which finds the records. parameterSourceTypeForType then
 * matches each record's type text and builds the value through the factory of its kind. Records
 * that match no kind, or lack an ID their kind needs, drop out without failing the rest.
 */
#include "parameters/form/ParameterSourceType.h"

#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"

namespace {

// The source type texts, in the order they are tried.
struct sourceKeys
{
    static inline const QString Login = QStringLiteral("Login");
    static inline const QString Gps = QStringLiteral("GPSLocation");
    static inline const QString DateTime = QStringLiteral("MobileDateTime");
    static inline const QString Column = QStringLiteral("Column");
    static inline const QString Parameter = QStringLiteral("Parameter");
};

// A stored text, absent when the store holds none.
std::optional<QString> presentText(const QString &text)
{
    // An empty text counts as present, so a "Column" record with an empty source ID still gives a
    // source; a null one does not.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// No ID is kept for this kind, nor for gpsCoords and login, so two such sources are equal when
// their kind and mapped name are.
ParameterSourceType ParameterSourceType::dateTime(std::optional<QString> mapToParameterName)
{
    return ParameterSourceType(Kind::dateTime, QString(), std::move(mapToParameterName));
}

ParameterSourceType ParameterSourceType::gpsCoords(std::optional<QString> mapToParameterName)
{
    return ParameterSourceType(Kind::gpsCoords, QString(), std::move(mapToParameterName));
}

ParameterSourceType ParameterSourceType::login(std::optional<QString> mapToParameterName)
{
    return ParameterSourceType(Kind::login, QString(), std::move(mapToParameterName));
}

ParameterSourceType ParameterSourceType::parameter(const QString &parameterID, std::optional<QString> mapToParameterName)
{
    // The ID goes into the same member that `column` uses; the kind decides which accessor gives
    // it out, and the other returns an empty text.
    return ParameterSourceType(Kind::parameter, parameterID, std::move(mapToParameterName));
}

ParameterSourceType ParameterSourceType::column(const QString &columnID, std::optional<QString> mapToParameterName)
{
    return ParameterSourceType(Kind::column, columnID, std::move(mapToParameterName));
}

std::optional<ParameterSourceType> ParameterSourceType::parameterSourceTypeForType(const QString &type,
                                                                                   const std::optional<QString> &mapToParameterName,
                                                                                   const std::optional<QString> &sourceID)
{
    // "gpslocation" matches "GPSLocation", but " Login" with its leading blank matches nothing.
    const auto is = [&type](const QString &key) { return type.compare(key, Qt::CaseInsensitive) == 0; };
    if (is(sourceKeys::Login))
        return login(mapToParameterName);
    if (is(sourceKeys::Gps))
        return gpsCoords(mapToParameterName);
    if (is(sourceKeys::DateTime))
        return dateTime(mapToParameterName);
    // The value is wrapped in std::optional because the two arms of the conditional need a common
    // type, which a bare value and std::nullopt do not have.
    if (is(sourceKeys::Column))
        return sourceID ? std::optional(column(*sourceID, mapToParameterName)) : std::nullopt;
    if (is(sourceKeys::Parameter))
        return sourceID ? std::optional(parameter(*sourceID, mapToParameterName)) : std::nullopt;
    return std::nullopt;
}

// Both uses of this template are in the two overloads below, which is why its body can stay out of
// the header. It is a member so that it can reach the private parameterSourceTypeForType.
template <class DynamicCollection, class Parameterized, class Parameter>
QList<ParameterSourceType> ParameterSourceType::sourcesOf(const Parameter &stored)
{
    QList<ParameterSourceType> sources;
    // A parameter is of one class only; the dynamic collection is asked first all the same.
    if (const auto *collection = dynamic_cast<const DynamicCollection *>(&stored)) {
        // A collection may have no source record, or one without a type; both end in the empty
        // list. The mapped name is passed as absent, so a collection's source does not carry one.
        const auto record = collection->source();
        if (record && !record->sourceType().isNull()) {
            if (auto kind = parameterSourceTypeForType(record->sourceType(), std::nullopt, presentText(record->sourceID())))
                sources.append(*kind);
        }
        // Returns even when the list is empty, so a collection is not looked at again as a
        // parameterized list.
        return sources;
    }
    if (const auto *parameterized = dynamic_cast<const Parameterized *>(&stored)) {
        for (const auto &record : parameterized->sources()) {
            if (record->sourceType().isNull())
                continue;
            // A record that gives no kind is passed over and the order of the rest is kept:
            // "Login", an unknown text and "Column" with an ID give login, then column. Repeated
            // records give repeated sources.
            if (auto kind = parameterSourceTypeForType(record->sourceType(), presentText(record->mapToParameterName()),
                                                       presentText(record->sourceID())))
                sources.append(*kind);
        }
    }
    return sources;
}

QList<ParameterSourceType> ParameterSourceType::sourcesForParameter(const ZLActionParameter &parameter)
{
    return sourcesOf<ZLActionDynamicCollectionParameter, ZLActionParameterizedParameter>(parameter);
}

// The report classes must be named here: dynamic_cast to the action classes would fail for a
// report parameter and leave the list empty.
QList<ParameterSourceType> ParameterSourceType::sourcesForParameter(const ZLReportParameter &parameter)
{
    return sourcesOf<ZLReportDynamicCollectionParameter, ZLReportParameterizedParameter>(parameter);
}

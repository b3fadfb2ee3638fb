#pragma once

#include "ZLParameterBase.h"

#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

class ZLPhoto;

// One input the server asks for before a parameterized report or an action: the part common to
// report and action parameters.
class ZLParameter : public ZLParameterBase
{
public:
    // The automatic parameters, filled by the device when a request is built.
    bool isLoginParameter() const;
    bool isGPSLocationParameter() const;
    bool isMobileDateTime() const;
    bool isAutomaticParameter() const { return isLoginParameter() || isGPSLocationParameter() || isMobileDateTime(); }
    // YES for a parameterized list whose value sources are all automatic parameters.
    bool hasNoneTrigerSourceInSources() const;
    // A photo in this parameter's context, linked to nothing yet.
    platform::store::Ref<ZLPhoto> newPhoto() const;
    // Oldest first.
    QList<platform::store::Ref<ZLPhoto>> photosArray() const;
    virtual unsigned parameterValuesCount() const { return 0; }

    // The body of this parameter's list request, kept for the search picker. A Salesforce access
    // token must not reach the store file, so the stored form carries none: setRequestDict drops
    // the "Token" of every "ExternalCredentials" record, and requestDict puts the token the
    // credential store holds now into each "SalesForce" record, as the sent body needs it.
    void setRequestDict(const QVariantMap &body);
    QVariantMap requestDict() const;
    // The body as the store keeps it.
    QVariantMap storedRequestDict() const { return ZLParameterBase::requestDict(); }

    // The selection of the list kinds as comma-joined texts: member IDs and values for the fixed
    // lists, item IDs and names for the kinds whose choices are rows; empty for other kinds.
    virtual QString selectedIDsString() const { return QStringLiteral(""); }
    virtual QString selectedValuesString() const { return QStringLiteral(""); }
    virtual QString selectedItemIDsString() const { return QStringLiteral(""); }
    virtual QString selectedItemNamesString() const { return QStringLiteral(""); }

    // The automatic values, written afresh for every request and never stored.
    static QString loginValue();
    // "%f,%f" latitude first, or the empty text without permission or location.
    static QString locationValue();
    // Now as "MMM-dd-yyyy HH:mm:ss" through the shared date formatter.
    static QString mobileDateTimeValue();

    // A day text ("MMM-dd-yyyy", English month) as "MMM-dd-yyyy HH:mm:ss"; with
    // alsoWithMinutes, a day with hours and minutes too. Nothing when the text is neither.
    static std::optional<QString> serverDateText(const QString &value, bool alsoWithMinutes);

    // The bounding box of a sent photo for an `imageSize`: 1 → 100, 2 → 200, else 300 points.
    static QSizeF photoBoundingSize(int imageSize);
    // An "Image" parameter's photo (the oldest) in its imageSize box, or a "Signature"
    // parameter's signature in signatureBox, as lower-case hex JPEG text; nothing for other
    // types or without an image.
    std::optional<QString> imageValueText(const QSizeF &signatureBox) const;

    // What this parameter gives as the value of a parameterized list's source: (ValueID,
    // ValueLabel), both empty while it has no selected value.
    QPair<QString, QString> sourceValueTexts() const;
    // The value of the automatic source types "Login", "GPSLocation" and "MobileDateTime";
    // nothing for any other word.
    static std::optional<QString> automaticSourceValue(const QString &sourceType);
    // {"ParameterName", "ValueID", "ValueLabel"}, absent texts sent empty.
    static QVariantMap sourceValueEntry(const QString &parameterName, const QString &valueID, const QString &valueLabel);

protected:
    // The number of chosen values by the kind's selection, as the parameter rows count them:
    // nothing without a selected value.
    unsigned selectionValuesCount() const;
    virtual unsigned chosenMembersCount() const { return 0; }
    virtual unsigned chosenItemsCount() const { return 0; }
    virtual unsigned chosenRowsCount() const { return 0; }

    // What the parameterized-list kinds tell about their sources.
    virtual bool isParameterizedListKind() const { return false; }
    virtual bool hasSearchSource() const { return false; }
    // (sourceType, sourceID) of each value source.
    virtual QList<QPair<QString, QString>> valueSources() const { return {}; }
    // The owner's parameter with that identifier, automatic ones included.
    virtual platform::store::Ref<ZLParameter> ownerParameterWithID(const QString &) const { return {}; }
};

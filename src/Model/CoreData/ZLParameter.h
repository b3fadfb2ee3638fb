#pragma once

#include "ZLParameterBase.h"

#include <QList>
#include <QPair>
#include <QString>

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

    // The automatic values, written afresh for every request and never stored.
    static QString loginValue();
    // "%f,%f" latitude first, or the empty text without permission or location.
    static QString locationValue();
    // Now as "MMM-dd-yyyy HH:mm:ss" through the shared date formatter.
    static QString mobileDateTimeValue();

protected:
    // What the parameterized-list kinds tell about their sources.
    virtual bool isParameterizedListKind() const { return false; }
    virtual bool hasSearchSource() const { return false; }
    // (sourceType, sourceID) of each value source.
    virtual QList<QPair<QString, QString>> valueSources() const { return {}; }
    // The owner's parameter with that identifier, automatic ones included.
    virtual platform::store::Ref<ZLParameter> ownerParameterWithID(const QString &) const { return {}; }
};

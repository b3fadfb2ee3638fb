/*
 * Carries everything a marker needs to know about its place. The map page makes one annotation for
 * each distinct location text and appends the rows found there; the marker view later reads the
 * rows and the two colour fields to choose its pin, and the popup is filled from the rows, address
 * and placemark fields.
 */
#pragma once

#include "platform/maps/MapTypes.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class ZLDIRow;

// A place on a template map: the rows found there, the text shown for it, its placemark's
// address fields and what colours its marker.
class ZLMapPointAnnotation : public platform::maps::Annotation
{
public:
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    const QList<platform::store::Ref<ZLDIRow>> &rows() const { return m_rows; }
    void setRows(const QList<platform::store::Ref<ZLDIRow>> &rows) { m_rows = rows; }
    // Order and number both matter: the first row with a valid colour decides the marker's colour,
    // and a second row turns the pin into a stacked one.
    void addRow(const platform::store::Ref<ZLDIRow> &row) { m_rows.append(row); }
    QString locationIdentifier() const { return m_locationIdentifier; }
    void setLocationIdentifier(const QString &identifier) { m_locationIdentifier = identifier; }
    const QVariantMap &placemarkDict() const { return m_placemarkDict; }
    void setPlacemarkDict(const QVariantMap &dict) { m_placemarkDict = dict; }
    // May be empty or not a colour at all; the marker checks it before use and otherwise keeps the
    // skin's colour.
    QString markerDefaultColor() const { return m_markerDefaultColor; }
    void setMarkerDefaultColor(const QString &hex) { m_markerDefaultColor = hex; }
    QString markerColorDataItemColumnID() const { return m_markerColorDataItemColumnID; }
    void setMarkerColorDataItemColumnID(const QString &columnID) { m_markerColorDataItemColumnID = columnID; }

private:
    QString m_address;
    QList<platform::store::Ref<ZLDIRow>> m_rows;
    QString m_locationIdentifier;
    QVariantMap m_placemarkDict;
    QString m_markerDefaultColor;
    QString m_markerColorDataItemColumnID;
};

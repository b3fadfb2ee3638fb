#pragma once

#include "ZLDataItemCalendarBase.h"

#include "Model/CoreData/ZLDIRow.h"

#include <QDateTime>

// The events of a calendar template.
class ZLDataItemCalendar : public ZLDataItemCalendarBase
{
public:
    // The rows in rowsArray order with a cell in that column whose value begins with the text,
    // ignoring case.
    QList<platform::store::Ref<ZLDIRow>> rowsArrayForCellBeginsWithValue(const QString &value, const QString &columnID) const;
    // The rows whose event date text (C4) begins with that day, such as "Mar-05-2017".
    QList<platform::store::Ref<ZLDIRow>> eventsArrayForDate(const QDateTime &date) const;
    bool hasEventsForDate(const QDateTime &date) const;
};

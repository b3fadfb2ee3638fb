#pragma once

#include "ZLDIRowCalendarBase.h"

#include <QDateTime>

// An event of a calendar.
class ZLDIRowCalendar : public ZLDIRowCalendarBase
{
public:
    QString title() const;
    QString measureValue() const;
    QString iconName() const;
    // Read as "MMM-dd-yyyy HH:mm:ss"; invalid when the text does not match.
    QDateTime eventDate() const;
    QString actionID() const;
};

#pragma once

#include "ZLCalendarBase.h"

// A calendar template. Its `dataItem` (a calendar data item, other side `calendarTemplate`) and
// the action lookups `actionWithID` and `outGridActionsArray` come with those entities.
class ZLCalendar : public ZLCalendarBase
{
};

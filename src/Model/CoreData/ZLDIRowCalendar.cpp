/*
 * Reads a calendar event's texts and date from fixed columns C1 to C5 of the row, looking the cell
 * up again on each call.
 */
#include "Model/CoreData/ZLDIRowCalendar.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

QString ZLDIRowCalendar::title() const { return fixedColumnValue(QStringLiteral("C1")); }
QString ZLDIRowCalendar::measureValue() const { return fixedColumnValue(QStringLiteral("C2")); }
QString ZLDIRowCalendar::iconName() const { return fixedColumnValue(QStringLiteral("C3")); }
QString ZLDIRowCalendar::actionID() const { return fixedColumnValue(QStringLiteral("C5")); }

QDateTime ZLDIRowCalendar::eventDate() const
{
    const QString text = fixedColumnValue(QStringLiteral("C4"));
    // Only a null text ends here; an empty one still goes to the formatter.
    if (text.isNull())
        return {};
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    // The formatter comes by reference from ZLFormats, so its pattern is set right before parsing.
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    return formatter.dateFromString(text);
}

/*
 * Looks events up by text rather than by comparing dates: a date becomes a day text, and the rows
 * whose C4 cell begins with it are the day's events.
 */
#include "Model/CoreData/ZLDataItemCalendar.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

using platform::store::Ref;

QList<Ref<ZLDIRow>> ZLDataItemCalendar::rowsArrayForCellBeginsWithValue(const QString &value, const QString &columnID) const
{
    QList<Ref<ZLDIRow>> result;
    for (const Ref<ZLDIRow> &row : rowsArray()) {
        for (const Ref<ZLDICell> &cell : row->cells()) {
            const Ref<ZLDIColumn> column = cell->column();
            if (column && column->columnID() == columnID && cell->value().startsWith(value, Qt::CaseInsensitive)) {
                result.append(row);
                // One matching cell is enough; going on could append the same row twice.
                break;
            }
        }
    }
    return result;
}

QList<Ref<ZLDIRow>> ZLDataItemCalendar::eventsArrayForDate(const QDateTime &date) const
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy"));
    const QString day = formatter.stringFromDate(date);
    // Every text begins with the empty one, so an empty day would match each row that has a C4
    // cell.
    if (day.isEmpty())
        return {};
    return rowsArrayForCellBeginsWithValue(day, QStringLiteral("C4"));
}

bool ZLDataItemCalendar::hasEventsForDate(const QDateTime &date) const
{
    return !eventsArrayForDate(date).isEmpty();
}

/*
 * Produces tabular sample data computed purely from row and column numbers, so equal arguments
 * give equal content. Both public functions take their columns and rows from the same helpers: one
 * collects the whole item in memory, the other writes the head and then one row at a time to a
 * device. Column IDs link the two parts, since each row uses them as keys for its cells.
 */
#include "DataItemGenerator.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace samplepublisher {

namespace {

// The order must match the cases in cellText, because both pick by column % 4: the fifth column is
// a string again.
const std::array<const char *, 4> kTypes = {"System.String", "System.Int32", "System.Decimal",
                                            "System.DateTime"};

// Used for the column list and for the row keys, so the two can't drift apart. Numbering starts at
// C1.
QString columnID(int column)
{
    return QStringLiteral("C%1").arg(column + 1);
}

// Dates in the publisher's form "MMM-dd-yyyy HH:mm:ss", built by hand so the text never depends
// on the machine's locale.
QString dateText(int row)
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = row % 12;
    // Stays within 1 to 28, so the day exists in every month. Row 13 gives "Feb-14-2021 13:31:00".
    const int day = 1 + row % 28;
    const int hour = row % 24;
    const int minute = (row * 7) % 60;
    return QStringLiteral("%1-%2-%3 %4:%5:00")
        .arg(QLatin1String(months[month]))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(2020 + (row / 12) % 10)
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// Every value is text, whatever its column type. The first row reads "Item 1-1", "4", "0.59" and
// "Apr-04-2020 03:21:00".
QString cellText(int row, int column)
{
    switch (column % int(kTypes.size())) {
    case 0:
        return QStringLiteral("Item %1-%2").arg(row + 1).arg(column + 1);
    case 1:
        return QString::number((row + 1) * (column + 3) % 100000);
    case 2:
        // The remainder is taken on whole numbers before the division, which keeps values between
        // 0.00 and 9999.99.
        return QString::number(((row + 1) * 37 + column * 11) % 1000000 / 100.0, 'f', 2);
    default:
        return dateText(row + column);
    }
}

QJsonArray columnsArray(int columns)
{
    QJsonArray array;
    for (int c = 0; c < columns; ++c) {
        array.append(QJsonObject{
            {QStringLiteral("DataItemColumnID"), columnID(c)},
            {QStringLiteral("DataItemColumnName"), QStringLiteral("Column %1").arg(c + 1)},
            {QStringLiteral("DataType"), QLatin1String(kTypes[size_t(c) % kTypes.size()])},
            {QStringLiteral("ColumnWidestValue"), cellText(0, c)},
        });
    }
    return array;
}

// QJsonObject sorts its keys, so C10 is written before C2; readers must look cells up by ID, not
// by position.
QJsonObject rowObject(int row, int columns)
{
    QJsonObject object{{QStringLiteral("ID"), row + 1}};
    for (int c = 0; c < columns; ++c)
        object.insert(columnID(c), cellText(row, c));
    return object;
}

} // namespace

QJsonObject generateDataItem(const QString &dataItemID, const QString &updateID, int rows, int columns)
{
    QJsonArray rowArray;
    for (int r = 0; r < rows; ++r)
        rowArray.append(rowObject(r, columns));
    return QJsonObject{
        {QStringLiteral("DataItemID"), dataItemID},
        {QStringLiteral("UpdateID"), updateID},
        {QStringLiteral("StructureType"), QStringLiteral("Regular")},
        {QStringLiteral("Columns"), columnsArray(qMax(columns, 0))},
        {QStringLiteral("Rows"), rowArray},
    };
}

bool writeDataItem(QIODevice *device, const QString &dataItemID, const QString &updateID, int rows,
                   int columns)
{
    QJsonObject head{
        {QStringLiteral("DataItemID"), dataItemID},
        {QStringLiteral("UpdateID"), updateID},
        {QStringLiteral("StructureType"), QStringLiteral("Regular")},
        {QStringLiteral("Columns"), columnsArray(qMax(columns, 0))},
    };
    QByteArray text = QJsonDocument(head).toJson(QJsonDocument::Compact);
    // Compact JSON ends in the closing brace, which the final write puts back after the rows.
    text.chop(1); // reopen the object to append the rows
    text += ",\"Rows\":[";
    if (device->write(text) != text.size())
        return false;
    for (int r = 0; r < rows; ++r) {
        QByteArray row = QJsonDocument(rowObject(r, columns)).toJson(QJsonDocument::Compact);
        // JSON allows no trailing comma, so the last row goes without. With no rows at all, the
        // array is simply empty.
        if (r + 1 < rows)
            row += ",\n";
        if (device->write(row) != row.size())
            return false;
    }
    // Three is the byte count of the closing text. A false result, here or above, can leave
    // incomplete JSON on the device.
    return device->write("]}\n") == 3;
}

} // namespace samplepublisher

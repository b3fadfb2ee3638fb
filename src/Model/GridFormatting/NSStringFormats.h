#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class ZLDIRow;
class ZLGridColumn;

// The text operations that cells and column actions use: a cell value formatted as its grid
// column says, text templates whose "[columnID]" placeholders are filled from a row, and the
// icon and KPI images that a value names. Class-level only; the first argument is the text the
// operation works on. A missing column or row counts as one without format, content or cells.
class NSStringFormats
{
public:
    NSStringFormats() = delete;

    // The value as the column shows it: a date or time in the format's pattern, a number in its
    // pattern, a percentage or a currency amount. Sets its pattern on the shared date formatter
    // and its positive format on the default number formatter, which keep them afterwards. A
    // number that the default formatter, as an earlier user left it, cannot read is read again
    // without its settings and still written in the column's pattern. A null value gives a null
    // text.
    static QString formatForGridColumn(const QString &value, const ZLGridColumn *column);

    // The template with every occurrence of each placeholder (brackets included, in list order)
    // replaced by the raw value of the row's cell for the column between the brackets, or by
    // nothing when there is no such cell or it is empty. A placeholder shorter than its two
    // brackets names no column and is passed over.
    static QString replaceTextWithArray(const QString &text, const QStringList &placeholders, const ZLDIRow *row);

    // The column's content with its placeholders filled from the row; a null text when the
    // column has no content.
    static QString getSMSForGridColumn(const ZLGridColumn *column, const ZLDIRow *row);

    // The package image of the lower-cased name, recoloured with the skin's cell subtitle colour
    // unless it is a flag or category icon; a null image when there is none.
    static QImage imageNamed(const QString &name);

    // The KPI image for the value's leading number, tinted green above 0, red below 0 and yellow
    // at 0 or for a text that is no number; a null image for an empty value.
    static QImage kpiImage(const QString &value);
    // The same with the dashboard's larger images.
    static QImage dashboardKpiImage(const QString &value);
};

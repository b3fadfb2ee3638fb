/*
 * Parses a semicolon-separated chart text into a CardMiniChart and passes charts to an installed
 * maker that builds the widget. The first field chooses bars or a pie, and the number of pieces is
 * limited before the large fields are split. Values are read leniently through leadingNumber,
 * whereas labels must pass the strict isServerNumber before they are sorted as numbers. A text
 * with too few fields or too many pieces gives no chart.
 */
#include "templates/cards/CardMiniChart.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

CardChartFactory::Maker &maker()
{
    static CardChartFactory::Maker instance;
    return instance;
}

// Every piece keeps its position, an unreadable one as 0, so values still line up with their
// labels: "3,,x7" gives 3, 0, 0.
QList<double> numbers(const QString &field)
{
    QList<double> values;
    const QStringList pieces = field.split(QLatin1Char(','));
    values.reserve(pieces.size());
    for (const QString &piece : pieces)
        values.append(CardMiniChart::leadingNumber(piece));
    return values;
}

} // namespace

// Trailing text is ignored and a text without a leading number gives 0: " 12.5e3kg" reads as
// 12500, "abc" and "." as 0.
double CardMiniChart::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The longest prefix that reads as a number: sign, digits, point, digits, exponent.
    qsizetype end = i;
    // Limited to ASCII because isDigit alone also accepts the digits of other scripts.
    auto digitAt = [&](qsizetype at) { return at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128; };
    qsizetype j = i;
    if (j < text.size() && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
        ++j;
    bool digits = false;
    while (digitAt(j)) {
        ++j;
        digits = true;
    }
    if (j < text.size() && text.at(j) == QLatin1Char('.')) {
        ++j;
        while (digitAt(j)) {
            ++j;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    end = j;
    // The exponent counts only when a digit follows, so "7e+" ends after the 7 and still reads as
    // 7.
    if (j < text.size() && (text.at(j) == QLatin1Char('e') || text.at(j) == QLatin1Char('E'))) {
        qsizetype k = j + 1;
        if (k < text.size() && (text.at(k) == QLatin1Char('-') || text.at(k) == QLatin1Char('+')))
            ++k;
        if (digitAt(k)) {
            while (digitAt(k))
                ++k;
            end = k;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(i, end - i), &ok);
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

// The whole text has to be a finite number: "12" passes, "12 kg" and an empty text do not.
bool CardMiniChart::isServerNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

std::optional<CardMiniChart> CardMiniChart::fromValue(const QString &value)
{
    if (value.isEmpty() || value.size() > MaximumValueCharacters)
        return std::nullopt;
    const QStringList fields = value.split(QLatin1Char(';'));
    CardMiniChart chart;
    if (fields.at(0) == QLatin1String("bvg")) {
        if (fields.size() < 5)
            return std::nullopt;
        chart.kind = Kind::Bars;
        // Counted before anything is split: a text of 150,000 labels is refused at once.
        if (fields.at(3).count(QLatin1Char('|')) >= MaximumValues || fields.at(2).count(QLatin1Char(',')) >= MaximumValues)
            return std::nullopt;
        chart.labels = fields.at(3).split(QLatin1Char('|'));
        for (const QString &code : fields.at(1).split(QLatin1Char(',')))
            chart.colors.append(QLatin1Char('#') + code);
        const QList<double> values = numbers(fields.at(2));
        // As many separators as the limit would make one piece too many, which is why the counts
        // above refuse equality. This check adds the colours, which were not counted there.
        if (values.size() > MaximumValues || chart.colors.size() > MaximumValues || chart.labels.size() > MaximumValues)
            return std::nullopt;
        // Splitting gives at least one colour, so the divisor is never zero. Six values and two
        // colours make two series of three; a remainder is left out.
        const qsizetype perSeries = values.size() / chart.colors.size();
        for (qsizetype s = 0; s < chart.colors.size(); ++s)
            chart.series.append(values.mid(s * perSeries, perSeries));
        chart.yMax = leadingNumber(fields.at(4));

        const bool numericLabels = std::all_of(chart.labels.cbegin(), chart.labels.cend(), isServerNumber);
        if (numericLabels) {
            // Every label keeps its own value: the pairs are sorted by label, stably.
            for (const QList<double> &series : std::as_const(chart.series))
                if (series.size() != chart.labels.size())
                    return std::nullopt;
            // Sorts positions and not the labels themselves, so that one order can be applied to
            // labels and series alike: labels 10, 2, 5 with values 1, 2, 3 become 2, 5, 10 with 2,
            // 3, 1. The length check above keeps these positions inside every series.
            std::vector<qsizetype> order(size_t(chart.labels.size()));
            std::iota(order.begin(), order.end(), 0);
            // The comparison needs a consistent order, which holds because isServerNumber has
            // already refused NaN.
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                return QLocale::c().toDouble(chart.labels.at(a)) < QLocale::c().toDouble(chart.labels.at(b));
            });
            QStringList labels;
            for (qsizetype k : order)
                labels.append(chart.labels.at(k));
            for (QList<double> &series : chart.series) {
                QList<double> sorted;
                for (qsizetype k : order)
                    sorted.append(series.at(k));
                series = sorted;
            }
            chart.labels = labels;
        }
        return chart;
    }
    if (fields.at(0) == QLatin1String("p") || fields.at(0) == QLatin1String("p3")) {
        if (fields.size() < 4)
            return std::nullopt;
        chart.kind = Kind::Pie;
        if (fields.at(3).count(QLatin1Char('|')) >= MaximumValues || fields.at(2).count(QLatin1Char(',')) >= MaximumValues)
            return std::nullopt;
        const QList<double> values = numbers(fields.at(2));
        if (values.size() > MaximumValues)
            return std::nullopt;
        chart.series.append(values);
        chart.labels = fields.at(3).split(QLatin1Char('|'));
        if (chart.labels.size() > MaximumValues)
            return std::nullopt;
        // A pie keeps only the first of its colours.
        chart.colors.append(QLatin1Char('#') + fields.at(1).split(QLatin1Char('|')).at(0));
        return chart;
    }
    return std::nullopt;
}

QWidget *CardChartFactory::chartView(const CardMiniChart &chart, const QSize &size)
{
    // Null while no maker is installed, so the caller must be ready for no widget.
    return maker() ? maker()(chart, size) : nullptr;
}

// The parameter hides the accessor of the same name, hence the leading "::" in the body.
void CardChartFactory::setMaker(Maker maker)
{
    ::maker() = std::move(maker);
}

#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The chart a "MiniChart" cell's value describes: "bvg" a grouped column chart, "p" and "p3"
// a pie. Values are read as the server writes them (a point as the decimal separator), whatever
// the device's language.
struct CardMiniChart
{
    enum class Kind { Bars, Pie };
    // Far more values, colours or labels than a card can draw; a chart of more, or a value
    // string of more than 32 characters for each, describes no chart.
    static constexpr int MaximumValues = 10000;
    static constexpr int MaximumValueCharacters = MaximumValues * 32;

    Kind kind = Kind::Bars;
    QStringList labels;
    QList<QList<double>> series; // bars: one list per series; pie: one list of slices
    QStringList colors;          // "#" and the code as sent
    double yMax = 0;
    // How the chart view is made: drawn in, and (column charts) with the value steps of a
    // tablet's regular width; none decides that by the screen's traits.
    bool animates = true;
    std::optional<bool> padRegular;

    // Nothing for an empty value, another kind, too few fields, too many values or labels, or (numeric
    // categories) a series whose length differs from the labels'.
    static std::optional<CardMiniChart> fromValue(const QString &value);

    // A server number: leading blanks skipped, the longest numeric prefix in the POSIX form,
    // 0 when there is none.
    static double leadingNumber(const QString &text);
    // Whether the whole text is a number in the POSIX form (12.5, -3, 1e3).
    static bool isServerNumber(const QString &text);
};

// Makes the chart views of cards. The chart module installs its own; until then no chart.
class CardChartFactory
{
public:
    using Maker = std::function<QWidget *(const CardMiniChart &chart, const QSize &size)>;
    static QWidget *chartView(const CardMiniChart &chart, const QSize &size);
    static void setMaker(Maker maker);
};

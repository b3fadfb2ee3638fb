/*
 * Feeds semicolon-separated strings to CardMiniChart::fromValue and compares the chart that comes
 * back, or its absence. The fields are the kind, the colours, the values, the labels and, for
 * columns, the top of the scale. The cases pin down how values are split into series, when labels
 * are sorted, and how many values or labels are too many. One test swaps the process-wide default
 * locale and puts it back before any check that could end the test early.
 */
#include "templates/cards/CardMiniChart.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The fields after `draws` are compared only when it is true, so rejected strings leave them
// empty.
struct ChartCase
{
    const char *value;
    bool draws;
    CardMiniChart::Kind kind;
    QStringList labels;
    QList<QList<double>> series;
    QStringList colors;
    double yMax;
};

TEST(MiniChart, ValueStringsGiveTheirChartOrNone)
{
    using K = CardMiniChart::Kind;
    // Values are cut into runs as long as the label list: 5,7,3,9 with two labels gives {5, 7} and
    // {3, 9}, and a fifth value that fills no run is dropped. If every label is a number, labels
    // are sorted and the values move with them: 1|3|2 with 1,2,3 gives 1, 2, 3 with {1, 3, 2}. One
    // text label, as in x|2, keeps the sent order. Text without a leading number reads as 0.
    const ChartCase cases[] = {
        {"bvg;1f77b4,ff7f0e;5,7,3,9;Q1|Q2;10", true, K::Bars, {"Q1", "Q2"}, {{5, 7}, {3, 9}}, {"#1f77b4", "#ff7f0e"}, 10},
        {"bvg;ff0000;1,2,3;1|3|2;5", true, K::Bars, {"1", "2", "3"}, {{1, 3, 2}}, {"#ff0000"}, 5},
        {"bvg;ff0000,00ff00;1,2,3,4,5;a|b;10", true, K::Bars, {"a", "b"}, {{1, 2}, {3, 4}}, {"#ff0000", "#00ff00"}, 10},
        {"bvg;ff0000;4,8;x|2;10", true, K::Bars, {"x", "2"}, {{4, 8}}, {"#ff0000"}, 10},
        // A label sent twice keeps both values, each with its own label.
        {"bvg;ff0000;1,2,3;2|2|1;5", true, K::Bars, {"1", "2", "2"}, {{3, 1, 2}}, {"#ff0000"}, 5},
        {"bvg;ff0000; 2.5,abc,7x;a|b|c;nope", true, K::Bars, {"a", "b", "c"}, {{2.5, 0, 7}}, {"#ff0000"}, 0},
        {"p;2ca02c|d62728;30,70;Open|Closed", true, K::Pie, {"Open", "Closed"}, {{30, 70}}, {"#2ca02c"}, 0},
        {"p3;abc;1,1;A|B", true, K::Pie, {"A", "B"}, {{1, 1}}, {"#abc"}, 0},
        {"BVG;ff0000;1;a;1", false, {}, {}, {}, {}, 0},
        {"line;ff0000;1;a;1", false, {}, {}, {}, {}, 0},
        {"", false, {}, {}, {}, {}, 0},
        {"bvg;;", false, {}, {}, {}, {}, 0},
        {"p;ff0000;1", false, {}, {}, {}, {}, 0},
        // Numeric labels with series shorter than the labels: no chart rather than a guess.
        {"bvg;ff0000;1,2,3;1|2|3|4;x", false, {}, {}, {}, {}, 0},
    };
    for (const ChartCase &c : cases) {
        SCOPED_TRACE(c.value);
        const auto chart = CardMiniChart::fromValue(QString::fromLatin1(c.value));
        // A mismatch ends the test here, so the later cases don't run; the fields below can be
        // read only from a chart that exists.
        ASSERT_EQ(chart.has_value(), c.draws);
        if (!chart)
            continue;
        EXPECT_EQ(chart->kind, c.kind);
        EXPECT_EQ(chart->labels, c.labels);
        EXPECT_EQ(chart->series, c.series);
        EXPECT_EQ(chart->colors, c.colors);
        EXPECT_DOUBLE_EQ(chart->yMax, c.yMax);
    }
}

TEST(MiniChart, NonNumericLabelsOfOtherLengthKeepTheirOrder)
{
    // Three values for four labels still draw, as one short series; with numeric labels the same
    // lengths give no chart.
    const auto chart = CardMiniChart::fromValue(QStringLiteral("bvg;ff0000;1,2,3;a|b|c|d;x"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->series, (QList<QList<double>>{{1, 2, 3}}));
}

TEST(MiniChart, HundredThousandValuesDrawNothing)
{
    QString values;
    values.reserve(200000);
    for (int i = 0; i < 100000; ++i) {
        if (i)
            values += QLatin1Char(',');
        values += QLatin1Char('1');
    }
    // Both kinds are tried because each must refuse the values by itself; the label list is short,
    // so it can't be the reason.
    EXPECT_FALSE(CardMiniChart::fromValue(QStringLiteral("bvg;ff0000;") + values + QStringLiteral(";a;1")));
    EXPECT_FALSE(CardMiniChart::fromValue(QStringLiteral("p;ff0000;") + values + QStringLiteral(";a")));
}

// Labels are bounded like the values: a chart holds at most 10,000 of each.
TEST(MiniChart, MoreLabelsThanAChartHoldsDrawNothing)
{
    const auto labels = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("a"));
        return list.join(QLatin1Char('|'));
    };
    // One value is sent each time, so the number of labels alone decides the outcome.
    const struct
    {
        const char *name;
        QString value;
        bool chart;
    } cases[] = {
        {"columns with the most labels", QStringLiteral("bvg;1565C0;1;") + labels(10000) + QStringLiteral(";1"), true},
        {"columns with one label more", QStringLiteral("bvg;1565C0;1;") + labels(10001) + QStringLiteral(";1"), false},
        {"a pie with the most labels", QStringLiteral("p;1565C0;1;") + labels(10000), true},
        {"a pie with one label more", QStringLiteral("p;1565C0;1;") + labels(10001), false},
        // The card's 300 KB value of the report: 150,000 labels.
        {"300 KB of labels", QStringLiteral("bvg;1565C0;1;") + QStringLiteral("a|").repeated(149990) + QStringLiteral(";1"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CardMiniChart> chart = CardMiniChart::fromValue(c.value);
        EXPECT_EQ(chart.has_value(), c.chart);
        if (chart) {
            EXPECT_LE(chart->labels.size(), CardMiniChart::MaximumValues);
        }
    }
}

TEST(MiniChart, NumbersReadInTheServerFormWhateverTheDeviceLanguage)
{
    // Holds a copy of the current default locale, to be restored below.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(CardMiniChart::leadingNumber(QStringLiteral("12.5")), 12.5);
    // German uses the point to group thousands, so a locale-aware read would not give 1.25.
    EXPECT_DOUBLE_EQ(CardMiniChart::leadingNumber(QStringLiteral("1.250")), 1.25);
    EXPECT_TRUE(CardMiniChart::isServerNumber(QStringLiteral("12.5")));
    EXPECT_FALSE(CardMiniChart::isServerNumber(QStringLiteral("12,5")));
    // Sorted as numbers 9.25 comes before 10.5, while sorted as text it would come after; the
    // values swap along with the labels.
    const auto chart = CardMiniChart::fromValue(QStringLiteral("bvg;ff0000;1.5,2.5;10.5|9.25;3.5"));
    // Must come before the ASSERT, which returns from the test on failure and would leave later
    // tests with the German locale.
    QLocale::setDefault(before);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->labels, (QStringList{"9.25", "10.5"}));
    EXPECT_EQ(chart->series, (QList<QList<double>>{{2.5, 1.5}}));
    EXPECT_DOUBLE_EQ(chart->yMax, 3.5);
}

} // namespace

#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The six base colours of the charts and their lighter (tint) and darker (shade) variants.
class ZLTintAndColor
{
public:
    static QStringList baseColors();
    static QMap<QString, QColor> colorDictionary();
    // Only the six base texts as written (lower case, with "#"); nothing for any other.
    static std::optional<QColor> colorWithHexString(const QString &hexString);
    // `amount` colours from nearest the colour to the lightest; nothing for an invalid colour or
    // an amount of 0 or less.
    static std::optional<QList<QColor>> tintsForColor(const QColor &color, int amount);
    // `amount` + 1 colours from the lightest shade to the darkest; nothing as above.
    static std::optional<QList<QColor>> shadesForColor(const QColor &color, int amount);
    static std::optional<QColor> strokeColorForHex(const QString &hex);
    // The six base colours starting at `primary`; the six from the first when it is not one.
    static QList<QColor> sortedColorsForPrimary(const QString &primary);
    static std::optional<QList<QColor>> colorsForPieChart(const QString &primary, unsigned amount);
    // 11 colours repeating `colors`; none for an empty list.
    static QList<QColor> recycleColorsFromArray(const QList<QColor> &colors);
};

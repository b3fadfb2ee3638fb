/*
 * Chart colours are computed here from a fixed list of hex texts, with nothing cached: the
 * dictionary is built again on each call. The list gives the order, because a QMap iterates by
 * sorted key, so code that needs chart order walks baseColors() and looks the colours up. Tints
 * and shades blend a colour's RGB parts towards white or black. The pie chart palette joins the
 * rotated base colours with tints once it needs more colours than the list holds.
 */
#include "Model/ZLTintAndColor.h"

#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"

QStringList ZLTintAndColor::baseColors()
{
    return {QStringLiteral("#57dbb8"), QStringLiteral("#57bddb"), QStringLiteral("#577adb"),
            QStringLiteral("#7adb57"), QStringLiteral("#ffab48"), QStringLiteral("#ff675d")};
}

QMap<QString, QColor> ZLTintAndColor::colorDictionary()
{
    QMap<QString, QColor> dictionary;
    for (const QString &text : baseColors())
        dictionary.insert(text, ZLFormats::colorFromHexString(text));
    return dictionary;
}

std::optional<QColor> ZLTintAndColor::colorWithHexString(const QString &hexString)
{
    const QMap<QString, QColor> dictionary = colorDictionary();
    // The lookup compares the text exactly, so "#57DBB8" in capitals finds nothing.
    const auto found = dictionary.constFind(hexString);
    if (found == dictionary.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QList<QColor>> ZLTintAndColor::tintsForColor(const QColor &color, int amount)
{
    if (!color.isValid() || amount <= 0)
        return std::nullopt;
    const QColor rgb = color.toRgb();
    const double r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
    // Dividing by amount + 1 keeps the last tint short of white: an amount of 3 gives t = 0.25,
    // 0.5 and 0.75.
    const double step = 1.0 / (amount + 1);
    QList<QColor> tints;
    tints.reserve(amount);
    // Red moves with t, green and blue with its square.
    for (int i = 1; i <= amount; ++i) {
        const double t = step * i;
        tints.append(QColor::fromRgbF(float(r + t * (1 - r)), float(g + t * t * (1 - g)), float(b + t * t * (1 - b)), 1.0f));
    }
    return tints;
}

std::optional<QList<QColor>> ZLTintAndColor::shadesForColor(const QColor &color, int amount)
{
    if (!color.isValid() || amount <= 0)
        return std::nullopt;
    const QColor rgb = color.toRgb();
    const double r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
    const double step = 1.0 / amount;
    QList<QColor> shades;
    shades.reserve(amount + 1);
    for (int i = 1; i <= amount + 1; ++i) {
        // For an amount of 3 the factors are about 0.22, 0.44, 0.67 and 0.89, so even the darkest
        // shade keeps a ninth of the colour.
        const double f = (step * i) / 1.5;
        shades.append(QColor::fromRgbF(float(r - f * r), float(g - f * g), float(b - f * b), 1.0f));
    }
    return shades;
}

std::optional<QColor> ZLTintAndColor::strokeColorForHex(const QString &hex)
{
    const std::optional<QColor> base = colorWithHexString(hex);
    if (!base)
        return std::nullopt;
    // The first of these shades has f = 1/3 / 1.5, about 0.22, so the stroke keeps some 78% of
    // each component.
    const std::optional<QList<QColor>> shades = shadesForColor(*base, 3);
    if (!shades || shades->isEmpty())
        return std::nullopt;
    return shades->first();
}

QList<QColor> ZLTintAndColor::sortedColorsForPrimary(const QString &primary)
{
    const QStringList texts = baseColors();
    const QMap<QString, QColor> dictionary = colorDictionary();
    // An unknown primary gives -1, raised to 0 here. With p = 4 the loop below takes the indexes
    // 4, 5, 0, 1, 2, 3.
    const qsizetype p = std::max<qsizetype>(0, texts.indexOf(primary));
    QList<QColor> sorted;
    for (qsizetype i = 0; i < texts.size(); ++i)
        sorted.append(dictionary.value(texts.at((p + i) % texts.size())));
    return sorted;
}

std::optional<QList<QColor>> ZLTintAndColor::colorsForPieChart(const QString &primary, unsigned amount)
{
    if (amount == 0)
        return std::nullopt;
    const QStringList texts = baseColors();
    if (!texts.contains(primary)) {
        ZLOG(QStringLiteral("Can not find the base color"));
        return std::nullopt;
    }
    QList<QColor> result = sortedColorsForPrimary(primary);
    const unsigned base = unsigned(result.size());
    if (amount <= base)
        return result.mid(0, qsizetype(amount));
    const unsigned extra = amount - base;
    // Rounded up, so the tint lists together hold at least `extra` colours: 14 slices need 8
    // extra, and (8 + 5) / 6 gives 2 tints per base colour.
    const int per = int((extra + base - 1) / base);
    const QMap<QString, QColor> dictionary = colorDictionary();
    QList<QList<QColor>> tints;
    for (const QString &text : texts)
        tints.append(tintsForColor(dictionary.value(text), per).value_or(QList<QColor>{}));
    for (unsigned j = 0; j < extra; ++j) {
        // One tint is taken from each list in turn, in baseColors() order and not from `primary`
        // on; with 8 extra, j = 6 returns to the first list for its second tint.
        QList<QColor> &list = tints[qsizetype(j % base)];
        if (list.isEmpty())
            continue;
        result.append(list.takeFirst());
    }
    return result;
}

QList<QColor> ZLTintAndColor::recycleColorsFromArray(const QList<QColor> &colors)
{
    QList<QColor> recycled;
    // Returning early also keeps the modulo below from dividing by zero.
    if (colors.isEmpty())
        return recycled;
    for (int i = 0; i <= 10; ++i)
        recycled.append(colors.at(i % colors.size()));
    return recycled;
}

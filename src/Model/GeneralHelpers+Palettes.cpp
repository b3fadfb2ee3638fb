/*
 * Two fixed lists of eighteen hex colour texts are parsed into colour palettes, from which chart
 * elements then take their colours. Each list is a function-local static, built once on first use,
 * so the references handed out stay valid while the program runs.
 */
#include "Model/GeneralHelpers.h"

#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"

namespace {

// Gives one colour per text in the same order, so an index means the same colour in both lists.
QList<QColor> colorsFromHexTexts(const QStringList &texts)
{
    QList<QColor> colors;
    colors.reserve(texts.size());
    for (const QString &text : texts)
        colors.append(ZLFormats::colorWithHexString(text));
    return colors;
}

} // namespace

const QStringList &GeneralHelpers::defaultColorsHex()
{
    static const QStringList colors{
        QStringLiteral("D7D3EC"), QStringLiteral("507F98"), QStringLiteral("83C7C8"), QStringLiteral("5749AA"),
        QStringLiteral("A962D0"), QStringLiteral("151228"), QStringLiteral("A298D5"), QStringLiteral("54AAAB"),
        QStringLiteral("306162"), QStringLiteral("D5ECEC"), QStringLiteral("9888BF"), QStringLiteral("49357A"),
        QStringLiteral("64B8CB"), QStringLiteral("7B6FC1"), QStringLiteral("5C516B"), QStringLiteral("BA93EF"),
        QStringLiteral("48C4D5"), QStringLiteral("3D82AF"),
    };
    return colors;
}

const QStringList &GeneralHelpers::vornColorsHex()
{
    // Two colours stand twice; the slices keep the positions all the same.
    static const QStringList colors{
        QStringLiteral("BCB0A3"), QStringLiteral("4A4540"), QStringLiteral("CFB990"), QStringLiteral("7A5E43"),
        QStringLiteral("B7B7B7"), QStringLiteral("006342"), QStringLiteral("777777"), QStringLiteral("C3B397"),
        QStringLiteral("3D3935"), QStringLiteral("898076"), QStringLiteral("CBCBCB"), QStringLiteral("14933F"),
        QStringLiteral("BCB0A3"), QStringLiteral("604D3B"), QStringLiteral("9F9F9F"), QStringLiteral("33302B"),
        QStringLiteral("BDA77E"), QStringLiteral("777777"),
    };
    return colors;
}

const QList<QColor> &GeneralHelpers::defaultColors()
{
    static const QList<QColor> colors = colorsFromHexTexts(defaultColorsHex());
    return colors;
}

const QList<QColor> &GeneralHelpers::vornColors()
{
    static const QList<QColor> colors = colorsFromHexTexts(vornColorsHex());
    return colors;
}

// Wraps round when the palette runs out: with 20 elements and 18 colours, elements 18 and 19 take
// colours 0 and 1 again.
QList<QColor> GeneralHelpers::colorsForPieChart(const QList<QColor> &colors, int numberOfElements)
{
    QList<QColor> result;
    if (numberOfElements <= 0)
        return result;
    // The appearance is asked on every call, so a changed skin counts from the next chart on. A
    // caller's list is used here only when it has entries, which also keeps the modulo below from
    // dividing by zero.
    const QList<QColor> &palette = !colors.isEmpty() ? colors
                                   : SkinColors::defaultHandler().isDefaultAppearance() ? defaultColors()
                                                                                        : vornColors();
    result.reserve(numberOfElements);
    for (int i = 0; i < numberOfElements; ++i)
        result.append(palette.at(i % palette.size()));
    return result;
}

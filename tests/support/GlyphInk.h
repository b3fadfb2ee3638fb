#pragma once

// Where a glyph was drawn: the bounds of the pixels of an area that stand out from its
// background, and where the same glyph lands when drawn alone at a given rectangle.

#include "platform/kit/Button.h"

#include <QColor>
#include <QFontMetrics>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace tests {

// The bounds of the pixels inside `area` nearer to `ink` than to `background` (the glyph's
// anti-aliased fringe left out); empty when there are none.
inline QRect inkBounds(const QImage &image, const QRect &area, const QColor &background, const QColor &ink)
{
    auto distance = [](const QColor &a, const QColor &b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    QRect found;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, ink) < distance(c, background))
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// The ink of `text` drawn centred in `box` alone, on a plain background.
inline QRect inkOfTextAt(const QString &text, const QFont &font, const QColor &colour, const QRect &box)
{
    const QRect canvas = box.united(QRect(0, 0, 1, 1)).adjusted(-box.width(), -box.height(), box.width(), box.height());
    QImage image(canvas.size(), QImage::Format_ARGB32);
    const QColor background = colour.lightness() > 128 ? Qt::black : Qt::white;
    image.fill(background);
    QPainter painter(&image);
    painter.translate(-canvas.topLeft());
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    const QRect ink = inkBounds(image, image.rect(), background, colour);
    return ink.isEmpty() ? ink : ink.translated(canvas.topLeft());
}

// Whether `grab` (of `root`) shows the title of `button` where its title edge insets put it,
// as far as `clip` (in root's coordinates, the bar it stands on) lets it show: the ink looked for
// over the button and the place the insets give its title, in the title's colour.
inline ::testing::AssertionResult titleDrawnAtItsInsets(const QImage &grab, QWidget *root, const kit::Button &button,
                                                        const QRect &clip)
{
    const QMargins insets = button.titleEdgeInsets();
    const QPoint at = button.mapTo(root, QPoint(0, 0));
    const QFontMetrics metrics(button.font());
    const int textWidth = metrics.horizontalAdvance(button.text());
    const QRect box(at.x() + insets.left() + (button.width() - insets.left() - insets.right() - textWidth) / 2,
                    at.y() + insets.top() + (button.height() - insets.top() - insets.bottom() - metrics.height()) / 2,
                    textWidth, metrics.height());
    const QColor colour = button.palette().color(QPalette::ButtonText);
    const QRect expected = inkOfTextAt(button.text(), button.font(), colour, box);
    if (expected.isEmpty())
        return ::testing::AssertionFailure() << "the title draws nothing";
    const QRect area = QRect(at, button.size()).united(expected).adjusted(-2, -2, 2, 2);
    const QRect drawn = inkBounds(grab, area.intersected(clip), grab.pixelColor(at.x(), clip.top() + 1), colour);
    const QRect shown = expected.intersected(clip);
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (drawn.isEmpty() || !near(drawn.left(), shown.left()) || !near(drawn.right(), shown.right())
        || !near(drawn.top(), shown.top()) || !near(drawn.bottom(), shown.bottom()))
        return ::testing::AssertionFailure() << "drawn at (" << drawn.x() << ", " << drawn.y() << ", " << drawn.width()
                                             << " x " << drawn.height() << "), expected (" << shown.x() << ", " << shown.y()
                                             << ", " << shown.width() << " x " << shown.height() << ")";
    return ::testing::AssertionSuccess();
}

} // namespace tests

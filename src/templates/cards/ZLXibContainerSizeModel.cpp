/*
 * Turns a layout's size rules and the room on a screen into one card size with its spacings, and
 * parses the tag lists of card documents. The fit picks one of four rule sets, starts from the
 * whole room and lets the given rules act in turn: a scaled size replaces a fixed one, and the
 * inset comes last. The results stay fractional in the model until itemSize cuts them to whole
 * points.
 */
#include "templates/cards/ZLXibContainerSizeModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A default QSizeF is -1 by -1, so a size the document leaves out counts as not given, just like
// 0, NaN or infinity.
bool given(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

void ZLXibContainerSizeModel::fitToTraitsCollectionAndSize(const kit::TraitCollection &traits, const QSizeF &size)
{
    const double W = std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0.0;
    const double H = std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0.0;
    const bool compactH = traits.horizontalSizeClass == kit::SizeClass::Compact;
    const bool compactV = traits.verticalSizeClass == kit::SizeClass::Compact;

    const QSizeF *fixed = nullptr, *scaled = nullptr, *inset = nullptr;
    auto use = [&](const QSizeF &f, const QSizeF &s, const QSizeF &i) {
        fixed = &f;
        scaled = &s;
        inset = &i;
    };
    const auto useCompactVertical = [&] { use(compactVerticalFixedSize, compactVerticalScaledSize, compactVerticalInsetSize); };
    const auto useCompactHorizontal = [&] {
        use(compactHorizontalFixedSize, compactHorizontalScaledSize, compactHorizontalInsetSize);
    };
    // With both classes compact the shape decides: taller than wide takes the compact horizontal
    // set, square or wider the compact vertical one.
    if (compactH && compactV)
        H > W ? useCompactHorizontal() : useCompactVertical();
    else if (compactH)
        useCompactHorizontal();
    else if (compactV)
        useCompactVertical();
    else if (H > W)
        use(regularVerticalFixedSize, regularVerticalScaledSize, regularVerticalInsetSize);
    else
        use(regularHorizontalFixedSize, regularHorizontalScaledSize, regularHorizontalInsetSize);

    // Width is limited to the room, height is not, as a card may be taller than the screen. In a
    // room of 400 by 800, a scaled size of 50 by 25 gives a card of 200 by 200 with 100 left on
    // each side.
    double w = W, h = H, vs = 0, hs = 0;
    if (given(fixed->height()))
        h = fixed->height();
    if (given(scaled->height()))
        h = scaled->height() / 100.0 * H;
    if (given(inset->height()))
        vs = inset->height();
    if (given(fixed->width()))
        w = std::min(fixed->width(), W);
    if (given(scaled->width()))
        w = std::min(scaled->width() / 100.0 * W, W);
    hs = (W - w) / 2;
    // A margin already as wide as the inset is kept. With no other width rule in a room of 400, an
    // inset of 10 gives a spacing of 10 and a width of 380.
    if (given(inset->width()) && inset->width() > hs) {
        hs = inset->width();
        w = w - 2 * inset->width();
    }
    // An inset wider than half the room leaves no card width, never a negative one.
    w = std::max(0.0, w);
    if (!std::isfinite(h))
        h = MaximumSide;
    prefferedSize = QSizeF(w, h);
    verticalSpacing = vs;
    horizontalSpacing = hs;
}

int ZLXibContainerSizeModel::points(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    // Rounds down, so 187.5 becomes 187. The cap comes before the cast because converting a double
    // beyond the range of int is undefined.
    return int(std::min(std::floor(value), double(MaximumSide)));
}

QSize ZLXibContainerSizeModel::itemSize() const
{
    return QSize(points(prefferedSize.width()), points(prefferedSize.height()));
}

QList<qint64> tagsFromString(const QString &text)
{
    // Each piece gives one tag, so positions are kept: "12; -7;x" gives 12, -7 and 0, and an empty
    // text gives a single 0.
    QList<qint64> tags;
    const QStringList pieces = text.split(QLatin1Char(';'));
    tags.reserve(pieces.size());
    for (const QString &piece : pieces) {
        qsizetype i = 0;
        while (i < piece.size() && piece.at(i).isSpace())
            ++i;
        bool negative = false;
        if (i < piece.size() && (piece.at(i) == QLatin1Char('-') || piece.at(i) == QLatin1Char('+'))) {
            negative = piece.at(i) == QLatin1Char('-');
            ++i;
        }
        qint64 value = 0;
        // Below this limit, value * 10 + 9 still fits in 64 bits. Past it the remaining digits are
        // read but no longer added.
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 10;
        while (i < piece.size() && piece.at(i) >= QLatin1Char('0') && piece.at(i) <= QLatin1Char('9')) {
            // Far past any view tag: the scan stops growing rather than overflowing.
            if (value < limit)
                value = value * 10 + (piece.at(i).unicode() - '0');
            ++i;
        }
        tags.append(negative ? -value : value);
    }
    return tags;
}

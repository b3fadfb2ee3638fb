// How a label draws its lines: each line laid out once for its text and font and kept, then
// placed in its line's rectangle exactly where QPainter::drawText would put it. The grid's
// columns show the same values again and again as they scroll, and laying a line out (shaping
// it) cost as much as drawing it.

#include "platform/kit/Label.h"
#include "platform/kit/Label_p.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kit {

namespace {

// One line as drawText lays out a rectangle's text that it does not wrap: a single line as
// wide as the text, which no rectangle changes. Only where it is drawn depends on the rectangle.
struct LaidOutLine
{
    LaidOutLine(const QString &text, const QFont &font) : layout(text, font) {}
    QTextLayout layout;
    // The line's natural width and its height, ascent plus descent, as drawText measures them.
    qreal width = 0;
    qreal height = 0;
    qreal advance = 0;
    // Where the glyphs' pixels can reach, from the line's origin: left and right (past the
    // right edge by a pixel, which a glyph drawn at a fraction of a pixel can take), top and
    // bottom. A glyph's pixels are its box in whole pixels at its pen position, rounded down
    // across and either way down. Measured the first time a line is drawn where its box does
    // not fit: most lines fit and never need it.
    mutable qreal inkLeft = 0;
    mutable qreal inkRight = 0;
    mutable qreal inkTop = 0;
    mutable qreal inkBottom = 0;
    mutable bool hasInk = false;
    mutable bool inkMeasured = false;
};

// The glyphs' reach, from their boxes in whole pixels (those the font engine renders them in).
void measureInk(const LaidOutLine &line)
{
    line.inkMeasured = true;
    // The line's own runs: the layout's would merge them by font first, for nothing here.
    for (const QGlyphRun &run : line.layout.lineAt(0).glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF box = font.boundingRect(glyphs[i]);
            if (box.isEmpty())
                continue;
            const qreal left = positions[i].x() + std::floor(box.left());
            const qreal right = positions[i].x() + std::ceil(box.right());
            const qreal top = positions[i].y() + std::floor(box.top());
            const qreal bottom = positions[i].y() + std::ceil(box.bottom());
            if (!line.hasInk) {
                line.inkLeft = left;
                line.inkRight = right;
                line.inkTop = top;
                line.inkBottom = bottom;
                line.hasInk = true;
                continue;
            }
            line.inkLeft = std::min(line.inkLeft, left);
            line.inkRight = std::max(line.inkRight, right);
            line.inkTop = std::min(line.inkTop, top);
            line.inkBottom = std::max(line.inkBottom, bottom);
        }
    }
}

// Whether the line drawn at `origin` leaves every pixel outside `rect` as it was, so clipping
// it to the rectangle changes nothing. Only where the painter draws in whole device pixels.
bool inkInside(const QPainter &painter, const LaidOutLine &line, const QPointF &origin, const QRect &rect)
{
    if (!line.inkMeasured)
        measureInk(line);
    if (!line.hasInk)
        return true;
    const QTransform transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()) || !painter.device() || painter.device()->devicePixelRatio() != 1)
        return false;
    const qreal left = std::floor(origin.x() + line.inkLeft);
    const qreal right = std::floor(origin.x() + line.inkRight) + 1;
    const qreal top = std::floor(origin.y() + line.inkTop);
    const qreal bottom = std::ceil(origin.y() + line.inkBottom);
    return left >= rect.left() && right <= rect.left() + rect.width() && top >= rect.top() && bottom <= rect.top() + rect.height();
}

using LineRef = std::shared_ptr<const LaidOutLine>;

// Whether the kept layout draws `text` in `font` as drawText does: text it takes as it is (no
// line breaks, tabs or returns it would rewrite, no length variants), left to right, in a font
// with no lines of its own (drawText draws those after the glyphs, line by line).
bool drawnAsLaidOut(const QString &text, const QFont &font, Qt::LayoutDirection direction, int flags)
{
    if (direction != Qt::LeftToRight || (flags & Qt::AlignJustify) || font.underline() || font.overline() || font.strikeOut())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u'\x9c' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    // A line ending in spaces: drawText counts them in, which the natural width leaves out.
    return !text.isEmpty() && !text.back().isSpace();
}

LineRef layOut(const QString &text, const QFont &font)
{
    auto line = std::make_shared<LaidOutLine>(text, font);
    QTextLayout &layout = line->layout;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        // drawText's width for a text it does not wrap.
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
        line->height = first.ascent() + first.descent();
        line->width = std::max<qreal>(0, first.naturalTextWidth());
        line->advance = first.horizontalAdvance();
    }
    // Anything past one line means the text was not one line after all: not drawn from here.
    const bool single = first.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (!single)
        return {};
    return line;
}

// The lines laid out, by font and text. A few fonts (a grid's cells and its headers take turns
// every frame) and a few thousand texts in each, the line drawn longest ago given up for each
// new one: giving up thousands at once made one frame in a few pay for freeing them all.
// Labels live on the main thread.
class LaidOutLines
{
public:
    LineRef find(const QString &text, const QFont &font)
    {
        Shelf &shelf = shelfFor(font);
        if (const LineRef *found = shelf.lines.object(text))
            return *found;
        LineRef line = layOut(text, font);
        if (line)
            shelf.lines.insert(text, new LineRef(line));
        return line;
    }

private:
    static constexpr qsizetype kTextsPerShelf = 4096;
    static constexpr std::size_t kFonts = 6;

    struct Shelf
    {
        QFont font;
        // Fonts equal but for the resolution they are sized in (a printer's, an image's) shape
        // differently.
        qreal dpi = 0;
        bool used = false;
        quint64 lastUse = 0;
        QCache<QString, LineRef> lines{kTextsPerShelf};
    };

    Shelf &shelfFor(const QFont &font)
    {
        ++m_clock;
        const qreal dpi = QFontMetricsF(font).fontDpi();
        Shelf *oldest = &m_shelves[0];
        for (Shelf &shelf : m_shelves) {
            if (shelf.used && shelf.font == font && shelf.font.resolveMask() == font.resolveMask() && shelf.dpi == dpi) {
                shelf.lastUse = m_clock;
                return shelf;
            }
            if (!shelf.used || (oldest->used && shelf.lastUse < oldest->lastUse))
                oldest = &shelf;
        }
        oldest->lines.clear();
        oldest->font = font;
        oldest->dpi = dpi;
        oldest->used = true;
        oldest->lastUse = m_clock;
        return *oldest;
    }

    std::array<Shelf, kFonts> m_shelves;
    quint64 m_clock = 0;
};

LaidOutLines &laidOutLines()
{
    static LaidOutLines lines;
    return lines;
}

// What a line looks like drawn on one ground: its glyphs blended, in one pen, over pixels that
// were all of one colour, at one fraction of a pixel. Blending a line's glyphs costs many times
// more than copying its pixels, and the cells of a column scrolling by show the same values on
// the same ground again and again.
struct PictureKey
{
    const LaidOutLine *line = nullptr;
    quint64 pen = 0;
    QRgb ground = 0;
    qreal fractionX = 0;
    qreal fractionY = 0;
    int format = 0;
    int renderHints = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QRect placed;
    friend bool operator==(const PictureKey &, const PictureKey &) = default;
};

size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(key.line), key.pen, key.ground, key.fractionX, key.fractionY, key.placed.x(),
                      key.placed.y(), key.placed.width(), key.placed.height());
}

struct Picture
{
    // Keeps the line, whose address the key holds, alive as long as its picture.
    LineRef line;
    QImage image;
};

// A few thousand pictures of a few kilobytes each, at most two dozen megabytes: what two screens
// of text take on a large 2x display. The picture drawn longest ago is given up for each new one,
// so values that come back are found only while they fit: a dense grid's columns going round
// a few thousand values drew nearly all of them anew when only half of them did. Labels live
// on the main thread.
class Pictures
{
public:
    const Picture *find(const PictureKey &key) { return m_pictures.object(key); }
    // Whether the line was drawn on this ground before, noting it if not: a picture is made the
    // second time, so a value shown once (a row scrolling by only once) costs nothing more.
    bool seenBefore(const PictureKey &key)
    {
        if (m_seen.contains(key) || m_seenOlder.contains(key))
            return true;
        if (m_seen.size() >= kSeenPerHalf) {
            m_seenOlder = std::move(m_seen);
            m_seen = {};
        }
        m_seen.insert(key);
        return false;
    }
    // The picture as kept, or null where it is too large to keep.
    const Picture *keep(const PictureKey &key, const Picture &picture)
    {
        // Long lines in wide labels make large pictures: they are weighed by their kilobytes.
        const qsizetype cost = std::max<qsizetype>(1, (picture.image.sizeInBytes() + 1023) / 1024);
        if (!m_pictures.insert(key, new Picture(picture), cost))
            return nullptr;
        return m_pictures.object(key);
    }

private:
    static constexpr qsizetype kKilobytes = 24 * 1024;
    static constexpr qsizetype kSeenPerHalf = 4096;
    QCache<PictureKey, Picture> m_pictures{kKilobytes};
    // Only lines kept alive by LaidOutLines or a picture are looked up by address; one that is
    // gone and whose address comes back merely gets its picture a draw early.
    QSet<PictureKey> m_seen;
    QSet<PictureKey> m_seenOlder;
};

Pictures &pictures()
{
    static Pictures kept;
    return kept;
}

// The pixels around the ink that are taken with it, past what the glyphs' boxes say they reach.
constexpr int kPictureMargin = 2;

// Draws the line at `origin` (the painter's coordinates) from its picture on the ground it is
// drawn over, leaving every pixel as drawing its glyphs would. Only where that holds for
// certain: a raster image drawn in whole pixels without a clip of the painter's own, the
// pixels the glyphs can reach inside the painter's region, all of one opaque colour. False
// where the line is to be drawn glyph by glyph.
bool drawFromPicture(QPainter &painter, const LaidOutLine &line, const QPointF &origin, const LineRef &ref)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.pen().brush().style() != Qt::SolidPattern || !painter.pen().brush().transform().isIdentity())
        return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage &target = *static_cast<const QImage *>(device);
    if ((target.format() != QImage::Format_ARGB32_Premultiplied && target.format() != QImage::Format_RGB32)
        || target.devicePixelRatio() != 1)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    const QPointF at = origin + QPointF(transform.dx(), transform.dy());
    const qreal baseX = std::floor(at.x());
    const qreal baseY = std::floor(at.y());
    const QPointF fraction = at - QPointF(baseX, baseY);
    // A line is drawn glyph by glyph the first time it is seen on a ground, before its ink is
    // measured: most values a grid scrolls by are seen once, and measuring costs a fair part
    // of drawing. The ground here is the pixel the line is drawn from.
    const QPoint corner{int(baseX), int(baseY)};
    if (!target.rect().contains(corner))
        return false;
    const quint64 pen = quint64(painter.pen().color().rgba64());
    const PictureKey sighting{&line, pen, reinterpret_cast<const QRgb *>(target.constScanLine(corner.y()))[corner.x()],
                              fraction.x(), fraction.y(), int(target.format()), int(painter.renderHints()),
                              target.dotsPerMeterX(), target.dotsPerMeterY(), QRect()};
    Pictures &kept = pictures();
    if (!kept.seenBefore(sighting))
        return false;
    if (!line.inkMeasured)
        measureInk(line);
    if (!line.hasInk)
        return false;
    const int left = int(std::floor(fraction.x() + line.inkLeft)) - kPictureMargin;
    const int right = int(std::floor(fraction.x() + line.inkRight)) + 1 + kPictureMargin;
    const int top = int(std::floor(fraction.y() + line.inkTop)) - kPictureMargin;
    const int bottom = int(std::ceil(fraction.y() + line.inkBottom)) + kPictureMargin;
    // The box in the target, cut to what the painter may change: glyphs blend pixel by pixel,
    // so a picture cut where the painter's region ends holds the very pixels drawn inside it.
    QRect box = QRect(int(baseX) + left, int(baseY) + top, right - left, bottom - top) & target.rect();
    const QRegion region = engine->systemClip();
    if (!region.isEmpty()) {
        if (region.rectCount() == 1)
            box &= region.boundingRect();
        else if (!QRegion(box).subtracted(region).isEmpty())
            return false;
    }
    if (box.isEmpty())
        return false;
    // Where the picture lies from the whole pixel the line is drawn from.
    const QRect placed = box.translated(-int(baseX), -int(baseY));
    const QRgb ground = reinterpret_cast<const QRgb *>(target.constScanLine(box.top()))[box.left()];
    if (qAlpha(ground) != 255)
        return false;
    const PictureKey key{&line, pen, ground, fraction.x(), fraction.y(), int(target.format()),
                         int(painter.renderHints()), target.dotsPerMeterX(), target.dotsPerMeterY(), placed};
    const Picture *picture = kept.find(key);
    // Every pixel the glyphs may change must be the ground the picture was made on.
    static std::vector<QRgb> plain;
    if (plain.size() < size_t(box.width()) || plain.front() != ground)
        plain.assign(size_t(std::max<int>(box.width(), 256)), ground);
    const size_t rowBytes = size_t(box.width()) * sizeof(QRgb);
    for (int y = box.top(); y <= box.bottom(); ++y)
        if (std::memcmp(reinterpret_cast<const QRgb *>(target.constScanLine(y)) + box.left(), plain.data(), rowBytes) != 0)
            return false;
    if (!picture) {
        // Drawn in place, then its pixels taken: the very pixels the glyphs leave on this ground,
        // for no painter of its own.
        line.layout.lineAt(0).draw(&painter, origin);
        QImage image = target.copy(box);
        // Glyphs blended over an opaque ground leave it opaque: the picture is copied, not blended.
        if (image.format() == QImage::Format_ARGB32_Premultiplied)
            image.reinterpretAsFormat(QImage::Format_RGB32);
        kept.keep(key, Picture{ref, std::move(image)});
        return true;
    }
    painter.drawImage(QPointF(box.topLeft()) - QPointF(transform.dx(), transform.dy()), picture->image);
    return true;
}

// drawText(rect, flags, text) for a text drawnAsLaidOut: the same placement of the same line,
// clipped to the rectangle when it does not fit inside it, as drawText clips.
void drawLaidOut(QPainter &painter, const QRect &rect, int flags, const LineRef &ref)
{
    const LaidOutLine &line = *ref;
    const QRectF r(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - line.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - line.height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - line.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - line.width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, line.width, line.height);
    // Each line is placed again by its advance.
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - line.advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - line.advance) / 2;
    const QPointF origin(r.x() + xoff, r.y() + yoff);
    // A clip that changes no pixel is left out: setting one costs more than the glyphs it
    // would keep in.
    const bool clip = !r.contains(bounds) && !inkInside(painter, line, origin, rect);
    if (!clip && drawFromPicture(painter, line, origin, ref))
        return;
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    line.layout.lineAt(0).draw(&painter, origin);
    if (clip)
        painter.restore();
}

} // namespace

namespace detail {

std::optional<double> laidOutAdvance(const QString &text, const QFont &font)
{
    if (!drawnAsLaidOut(text, font, Qt::LeftToRight, 0))
        return std::nullopt;
    // Text the line measures as the metrics do: left-to-right scripts and common punctuation,
    // where the line's direction changes nothing in how the text is shaped.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0590 && !(u >= 0x2010 && u <= 0x2027))
            return std::nullopt;
    }
    if (const LineRef line = laidOutLines().find(text, font))
        return line->advance;
    return std::nullopt;
}

} // namespace detail

void Label::drawLine(QPainter &painter, const QRect &rect, int flags, const QString &line) const
{
    drawTextLine(painter, rect, flags, line);
}

void drawTextLine(QPainter &painter, const QRect &rect, int flags, const QString &line)
{
    if (line.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    // The painter's font is the label's resolved for this device: the one drawText lays out in.
    const QFont font = painter.font();
    if (drawnAsLaidOut(line, font, painter.layoutDirection(), flags)) {
        if (const LineRef laidOut = laidOutLines().find(line, font)) {
            drawLaidOut(painter, rect, flags, laidOut);
            return;
        }
    }
    painter.drawText(rect, flags, line);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintContents(painter);
}

void Label::paintContents(QPainter &painter) const
{
    const QFont font = displayedFont();
    painter.setLayoutDirection(layoutDirection());
    painter.setFont(font);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QRect area = rect().marginsRemoved(m_insets);
    const QStringList lines = font == this->font() ? linesForWidth(std::max(1, area.width()))
                                                   : layoutLines(std::max(1, area.width()), font);
    const int spacing = QFontMetrics(font).lineSpacing();
    const int total = int(lines.size()) * spacing;
    int y = area.top();
    if (m_alignment & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y += area.height() - total;
    for (const QString &line : lines) {
        drawLine(painter, QRect(area.left(), y, area.width(), spacing), int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
        y += spacing;
    }
}

} // namespace kit

#include "platform/kit/Label.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label_p.h"
#include "platform/kit/TextBounds.h"

#include <QEvent>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// How far a line's last glyph may reach past its advance and still count as fitting: the text
// layout weighs a glyph's overhang (the right bearing of a "t" or a "k"), so a word exactly as
// wide as its label would otherwise break before its last letter.
qreal inkAllowance(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return std::clamp<qreal>(-metrics.minRightBearing(), 0, metrics.height() / 4);
}

// Lays `line` out in `width`: a line whose text is no wider than that fits, whatever its last
// glyph's overhang; one that only fitted by the allowance is laid out again strictly.
void setFittingLineWidth(QTextLine &line, const QString &paragraph, const QFontMetricsF &metrics, int width, qreal allowance)
{
    line.setLineWidth(width + allowance);
    if (allowance > 0 && metrics.horizontalAdvance(paragraph.mid(line.textStart(), line.textLength()).trimmed()) > width)
        line.setLineWidth(width);
}

// The advance of a whole text, remembered for the last font measured in: the cells of a column
// scrolling by show the same values again and again, and measuring a text shapes it anew.
// Labels live on the main thread.
qreal textAdvance(const QString &text, const QFont &font, const QFontMetricsF &metrics)
{
    struct Measured
    {
        QFont font;
        qreal dpi = 0;
        QHash<QString, qreal> advances;
    };
    static Measured measured;
    const qreal dpi = metrics.fontDpi();
    if (!(font == measured.font) || font.resolveMask() != measured.font.resolveMask() || dpi != measured.dpi) {
        measured.font = font;
        measured.dpi = dpi;
        measured.advances.clear();
    }
    if (const auto found = measured.advances.constFind(text); found != measured.advances.constEnd())
        return found.value();
    // A few thousand texts: a screenful of columns many times over.
    if (measured.advances.size() >= 4096)
        measured.advances.clear();
    // Measured from the line kept for drawing it: the text a label measures, it draws next.
    const std::optional<double> laidOut = detail::laidOutAdvance(text, font);
    const qreal advance = laidOut ? *laidOut : metrics.horizontalAdvance(text);
    measured.advances.insert(text, advance);
    return advance;
}

// Whether a text is one paragraph that a line of `width` holds whole, its last glyph's overhang
// included: the text layout would make it one line. Only a text with nothing that breaks a line
// of itself, and a last character whose glyph the metrics know alone, is judged here.
bool fitsOnOneLine(const QString &text, const QFont &font, const QFontMetricsF &metrics, int width)
{
    QChar last;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x85 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
        if (!c.isSpace())
            last = c;
    }
    if (last.isNull())
        return false;
    if (last.isSurrogate() || last.isMark())
        return false;
    return textAdvance(text, font, metrics) + std::max<qreal>(0, -metrics.rightBearing(last)) <= width;
}

// Fonts are sized in whole points (kit/Font.h): the smallest whole size a scale factor allows.
qreal smallestSize(qreal size, qreal factor)
{
    return std::max<qreal>(1, std::ceil(size * factor - 1e-6));
}

} // namespace

qreal textAdvance(const QString &text, const QFont &font)
{
    return textAdvance(text, font, QFontMetricsF(font));
}

Label::Label(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A label given no font shows the platform's body text, not the toolkit's small default
    // (nor whatever its parent happens to have).
    setFont(bodyFont());
}

void Label::setText(const QString &text)
{
    // The same text (an empty one apart from none) lays out and draws the same.
    if (text == m_text && text.isNull() == m_text.isNull())
        return;
    m_text = text;
    forgetLayout();
    sizeHintChanged();
    askForPaint();
}

void Label::setRichText(bool rich)
{
    m_rich = rich;
    forgetLayout();
    sizeHintChanged();
    askForPaint();
}

void Label::setNumberOfLines(int lines)
{
    m_lines = std::max(0, lines);
    forgetLayout();
    sizeHintChanged();
    askForPaint();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    askForPaint();
}

void Label::setTextColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    askForPaint();
}

void Label::setTextInsets(const QMargins &insets)
{
    m_insets = insets;
    sizeHintChanged();
    askForPaint();
}

void Label::sizeHintChanged()
{
    // Only a layout, or a widget class that reads its children's requests (a scroll area, a
    // splitter), does anything with one. A plain widget without a layout, as a grid cell's
    // item view is, would have a request posted and delivered for nothing at every text a
    // scrolling cell is given.
    const QWidget *parent = parentWidget();
    if (!isWindow() && parent && !parent->layout() && parent->metaObject() == &QWidget::staticMetaObject)
        return;
    updateGeometry();
}

void Label::askForPaint()
{
    update();
    if (m_paintedBy)
        m_paintedBy->update();
}

void Label::setPaintedBy(QWidget *painter)
{
    if (painter == m_paintedBy)
        return;
    if (m_paintedBy)
        askForPaint();
    m_paintedBy = painter;
    askForPaint();
}

bool Label::event(QEvent *event)
{
    // Moved or resized while another widget paints it: that widget shows it anew. (A label that
    // paints itself is repainted by the window where it was and where it is.)
    if (m_paintedBy && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
                        || event->type() == QEvent::Hide))
        m_paintedBy->update();
    return QWidget::event(event);
}

void Label::forgetLayout()
{
    m_laidOut.clear();
    m_textAdvance = -1;
    m_shrunk.reset();
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetLayout();
    if (m_paintedBy && (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
                        || event->type() == QEvent::LayoutDirectionChange))
        m_paintedBy->update();
    QWidget::changeEvent(event);
}

const QStringList &Label::linesForWidth(int width) const
{
    for (const auto &entry : m_laidOut)
        if (entry.first == width)
            return entry.second;
    if (m_laidOut.size() >= 4)
        m_laidOut.erase(m_laidOut.begin());
    m_laidOut.emplace_back(width, layoutLines(width));
    return m_laidOut.back().second;
}

void Label::setBreaksWithinWords(bool breaks)
{
    m_breaksWithinWords = breaks;
    forgetLayout();
    sizeHintChanged();
    askForPaint();
}

void Label::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = std::clamp(factor, 0.0, 1.0);
    m_shrunk.reset();
    askForPaint();
}

QFont Label::displayedFont() const
{
    const QFont base = font();
    if (m_minimumScaleFactor <= 0 || m_minimumScaleFactor >= 1 || m_lines == 0 || m_rich)
        return base;
    const int available = std::max(1, width() - m_insets.left() - m_insets.right());
    if (m_lines > 1) {
        if (!m_shrunk || m_shrunk->first != available)
            m_shrunk.emplace(available, shrunkToFitLines(available));
        return m_shrunk->second;
    }
    const qreal size = fontSize(base);
    const QString shown = boundedText(m_text, textbounds::Label);
    const qreal advance = QFontMetricsF(base).horizontalAdvance(shown);
    if (advance <= available || size <= 0)
        return base;
    // Widths grow with the size, so one step to the fitting size, then a point less at a time.
    const qreal smallest = smallestSize(size, m_minimumScaleFactor);
    qreal scaled = std::max(smallest, std::floor(size * available / advance));
    QFont shrunk = base;
    for (int guard = 0; guard < 8; ++guard) {
        shrunk = fontWithSize(base, scaled);
        if (QFontMetricsF(shrunk).horizontalAdvance(shown) <= available || scaled <= smallest)
            break;
        scaled = std::max(smallest, scaled - 1);
    }
    return shrunk;
}

bool Label::fitsInLines(int width, const QFont &font) const
{
    const QString plain = boundedText(m_text, textbounds::Label);
    const QFontMetricsF metrics(font);
    for (const QString &word : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width)
            return false;
    int lines = 0;
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            setFittingLineWidth(line, paragraph, metrics, width, inkAllowance(font));
            if (++lines > m_lines) {
                layout.endLayout();
                return false;
            }
        }
        layout.endLayout();
    }
    return true;
}

QFont Label::shrunkToFitLines(int width) const
{
    const QFont base = font();
    if (fitsInLines(width, base))
        return base;
    const qreal size = fontSize(base);
    const qreal smallest = smallestSize(size, m_minimumScaleFactor);
    for (qreal scaled = std::max(smallest, std::floor(size * 0.95)); ; scaled = std::max(smallest, std::floor(scaled * 0.95))) {
        const QFont shrunk = fontWithSize(base, scaled);
        if (scaled <= smallest || fitsInLines(width, shrunk))
            return shrunk;
    }
}

QStringList Label::layoutLines(int width) const
{
    return layoutLines(width, font());
}

QStringList Label::layoutLines(int width, const QFont &font) const
{
    const QString plain = boundedText(m_rich ? [this] {
        QTextDocument document;
        document.setHtml(m_text);
        return document.toPlainText();
    }()
                                             : m_text,
                                      textbounds::Label);
    QStringList lines;
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    if (m_lines == 1) {
        // One line takes the whole text, its breaks as spaces, cut at the width: what the
        // loop below makes of its first line, without laying the text out first. A text the
        // width holds whole is what cutting it gives, and is measured by the line kept for
        // drawing it rather than shaped once more to be cut.
        const QString simple = plain.simplified();
        if (!simple.contains(QChar(0x9c)) && fitsOnOneLine(simple, font, exact, width))
            lines << simple;
        else
            lines << metrics.elidedText(simple, Qt::ElideRight, width);
        return lines;
    }
    if (fitsOnOneLine(plain, font, exact, width)) {
        // What the loop below makes of it, without laying it out: its one line, whole.
        lines << plain.trimmed();
        return lines;
    }
    const qreal allowance = inkAllowance(font);
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p], font);
        QTextOption option;
        // A word with no room on its line breaks where it reaches the edge rather than running past
        // it, or, kept whole, is cut with an ellipsis below.
        option.setWrapMode(m_lines == 1           ? QTextOption::NoWrap
                           : m_breaksWithinWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                 : QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            setFittingLineWidth(line, paragraphs[p], exact, width, allowance);
            const QString text = paragraphs[p].mid(line.textStart(), line.textLength());
            if (m_lines > 0 && lines.size() == m_lines - 1) {
                // The last line allowed takes the rest, cut at the width.
                const QString rest = paragraphs[p].mid(line.textStart()) + (p + 1 < paragraphs.size() ? QStringLiteral(" ") + paragraphs.mid(p + 1).join(QLatin1Char(' ')) : QString());
                lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
                layout.endLayout();
                return lines;
            }
            if (m_lines == 1) {
                lines << metrics.elidedText(text, Qt::ElideRight, width);
            } else if (!m_breaksWithinWords && exact.horizontalAdvance(text.trimmed()) > width) {
                lines << metrics.elidedText(text.trimmed(), Qt::ElideRight, width);
            } else {
                lines << text.trimmed();
            }
        }
        layout.endLayout();
    }
    return lines;
}

QStringList Label::displayedLines() const
{
    const int available = std::max(1, width() - m_insets.left() - m_insets.right());
    const QFont shown = displayedFont();
    return shown == font() ? linesForWidth(available) : layoutLines(available, shown);
}

QSize Label::sizeHint() const
{
    if (m_textAdvance < 0)
        m_textAdvance = QFontMetrics(font()).horizontalAdvance(boundedText(m_text, textbounds::Label));
    const int width = m_textAdvance + m_insets.left() + m_insets.right();
    return QSize(width, heightForWidth(width));
}

int Label::heightForWidth(int width) const
{
    const int lines = int(linesForWidth(std::max(1, width - m_insets.left() - m_insets.right())).size());
    return std::max(1, lines) * QFontMetrics(font()).lineSpacing() + m_insets.top() + m_insets.bottom();
}

} // namespace kit

/*
 * Cuts long texts at a character boundary and gives a label that sizes and paints only the part
 * kept. shownLines does the central work: it breaks the bounded text into lines for one width and
 * keeps them, and both heightForWidth and paintEvent use it, so the height asked for fits the
 * lines painted. The sizing and painting overrides first ask usesPlainLabel and, on yes, leave the
 * work to QLabel; they must all take the same branch, or size and drawing would come from
 * different layouts.
 */
#include "platform/kit/TextBounds.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace kit {

// Counts the finder's steps until it answers -1: an "e" with a combining accent is two units but
// one step, and an empty text counts 0.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}

// The cut comes before the escaping, so it cannot split an escaped character, and the limit counts
// units of the text itself.
QString plainToolTip(const QString &text, qsizetype limit)
{
    // Markup Qt recognises, around the text with its markup escaped.
    return text.isEmpty() ? QString() : QStringLiteral("<span>%1</span>").arg(boundedText(text, limit).toHtmlEscaped());
}

// The ellipsis comes on top of the limit: "abcdefgh" with limit 5 gives "abcde…", six units.
QString boundedText(const QString &text, qsizetype limit)
{
    if (limit <= 0)
        return QString();
    if (text.size() <= limit)
        return text;
    // The finder reads only a little past the cut, not the whole text.
    const QString head = text.left(limit + 32);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(limit);
    qsizetype cut = limit;
    // With limit 5 and "abcde" followed by a combining accent, position 5 parts the "e" from its
    // accent; the boundary before it is 4, giving "abcd…". If the first cluster alone reaches past
    // the limit, that boundary is 0 and the cut stays at the limit.
    if (!finder.isAtBoundary()) {
        const qsizetype previous = finder.toPreviousBoundary();
        cut = previous > 0 ? previous : limit;
    }
    // Without a cluster boundary at hand, at least keep a pair of surrogates whole.
    if (cut == limit && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

BoundedLabel::BoundedLabel(qsizetype limit, QWidget *parent) : QLabel(parent), m_limit(limit)
{
    setTextFormat(Qt::PlainText);
}

void BoundedLabel::setLimit(qsizetype limit)
{
    m_limit = limit;
    // Kept lines are looked up by width alone, so those cut to the old limit would still be found.
    m_laidOut.clear();
    updateGeometry();
    update();
}

void BoundedLabel::setMaximumLines(int lines)
{
    m_maximumLines = std::max(0, lines);
    m_laidOut.clear();
    updateGeometry();
    update();
}

QString BoundedLabel::shownText() const
{
    return boundedText(text(), m_limit);
}

bool BoundedLabel::usesPlainLabel() const
{
    // A label showing a picture has an empty text, so it goes to QLabel too. Rich text is drawn
    // there whole, without the limit.
    if (text().isEmpty() || textFormat() == Qt::RichText)
        return true;
    return !wordWrap() && m_maximumLines == 0 && text().size() <= m_limit;
}

QStringList BoundedLabel::shownLines(int width) const
{
    width = std::max(1, width);
    const QString current = text();
    // QLabel's setText is not overridden, so a new text is noticed here, at the next request for
    // lines.
    if (current != m_laidOutText) {
        m_laidOutText = current;
        m_laidOut.clear();
    }
    for (const auto &entry : m_laidOut)
        if (entry.first == width)
            return entry.second;

    const QString shown = shownText();
    const QFontMetrics metrics(font());
    const QStringList paragraphs = shown.split(QLatin1Char('\n'));
    QStringList lines;
    bool cut = false;
    for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
        QTextLayout layout(paragraphs[p], font());
        QTextOption option;
        // A word with no room on its line is broken where it reaches the edge.
        option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // With two lines allowed, "a\nb\nc" gives "a" and then "b c": the remaining paragraphs
            // are joined by spaces, and an ellipsis appears only if they do not fit.
            if (m_maximumLines > 0 && lines.size() == m_maximumLines - 1) {
                // The last line allowed takes the rest, cut at the width.
                QString rest = paragraphs[p].mid(line.textStart());
                if (p + 1 < paragraphs.size())
                    rest += QLatin1Char(' ') + paragraphs.mid(p + 1).join(QLatin1Char(' '));
                lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
                cut = true;
                break;
            }
            // The line's length is known only after setLineWidth, which decides where it breaks.
            const QString piece = paragraphs[p].mid(line.textStart(), line.textLength());
            lines << (wordWrap() ? piece.trimmed() : metrics.elidedText(piece, Qt::ElideRight, width));
        }
        layout.endLayout();
    }
    // Keeps the lines of at most four widths; the one laid out longest ago goes first.
    if (m_laidOut.size() >= 4)
        m_laidOut.erase(m_laidOut.begin());
    m_laidOut.emplace_back(width, lines);
    return lines;
}

int BoundedLabel::textWidthFor(int width) const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width - margins.left() - margins.right() - 2 * margin());
}

int BoundedLabel::heightForWidth(int width) const
{
    if (usesPlainLabel())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // An empty result still takes one line's height. Three lines with a spacing of 16 and a margin
    // of 2 give 52, plus the contents margins.
    const int lines = std::max<int>(1, int(shownLines(textWidthFor(width)).size()));
    return lines * QFontMetrics(font()).lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize BoundedLabel::sizeHint() const
{
    if (usesPlainLabel())
        return QLabel::sizeHint();
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    int widest = 0;
    // The advance of each paragraph, at most a line of the bound: enough for a size hint.
    for (const QString &paragraph : shownText().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    int width = widest;
    if (wordWrap())
        width = std::min(width, 80 * metrics.averageCharWidth());
    // heightForWidth expects the whole width and takes the margins off again, hence the extra in
    // both places.
    return QSize(width + extra, heightForWidth(width + extra));
}

QSize BoundedLabel::minimumSizeHint() const
{
    if (usesPlainLabel())
        return QLabel::minimumSizeHint();
    if (!wordWrap())
        return sizeHint();
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    // A wrapped label may shrink to about four characters and one line; the smaller value keeps a
    // very short text from asking for more than its size hint.
    return QSize(std::min(sizeHint().width(), 4 * metrics.averageCharWidth() + extra),
                 metrics.lineSpacing() + margins.top() + margins.bottom() + 2 * margin());
}

void BoundedLabel::paintEvent(QPaintEvent *event)
{
    if (usesPlainLabel()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = shownLines(area.width());
    const int spacing = QFontMetrics(font()).lineSpacing();
    const int total = int(lines.size()) * spacing;
    int y = area.top();
    // Two lines of 16 in an area of 60 start 14 below its top. Lines taller than the area start
    // above it.
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - total;
    // Resolves left and right for the layout direction: left alignment becomes right in a
    // right-to-left layout.
    const int horizontal = int(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), spacing), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
}

void BoundedLabel::changeEvent(QEvent *event)
{
    // The kept lines were measured with the old font; they go before QLabel handles the change,
    // which may ask for sizes.
    if (event->type() == QEvent::FontChange)
        m_laidOut.clear();
    QLabel::changeEvent(event);
}

} // namespace kit

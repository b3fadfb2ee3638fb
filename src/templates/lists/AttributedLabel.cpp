/*
 * Wraps one text at the widget's width and paints the lines top down, ending the last permitted
 * one in the truncation token when more lines remain. layoutLines() does the cutting for both
 * paintEvent() and displayedLines(), so the reported lines match the drawn ones. No layout is
 * cached: each query or paint wraps the text again, so there is nothing to invalidate when the
 * text, font or width changes.
 */
#include "templates/lists/AttributedLabel.h"

#include "templates/lists/TextLines.h"

#include <QFontMetrics>
#include <QPainter>

AttributedLabel::AttributedLabel(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void AttributedLabel::setAttributedText(const QString &text, const TextAttributes &attributes)
{
    m_text = text;
    m_attributes = attributes;
    updateGeometry();
    update();
}

void AttributedLabel::setText(const QString &text)
{
    setAttributedText(text, {});
}

QFont AttributedLabel::textFont() const
{
    return m_attributes.font.value_or(font());
}

void AttributedLabel::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which the layout reads as no limit.
    m_numberOfLines = std::max(0, lines);
    updateGeometry();
    update();
}

void AttributedLabel::setTruncationToken(QList<AttributedRun> token)
{
    m_token = std::move(token);
    // The token takes room only inside the last line, so the size hint and height stay the same
    // and a repaint is enough.
    update();
}

void AttributedLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

QFont AttributedLabel::runFont(const AttributedRun &run) const
{
    return run.attributes.font.value_or(textFont());
}

// The first valid colour wins: the run's own, then the text's attributes, then setTextColor(), and
// at last the palette.
QColor AttributedLabel::runColor(const AttributedRun &run) const
{
    if (run.attributes.foregroundColor.isValid())
        return run.attributes.foregroundColor;
    if (m_attributes.foregroundColor.isValid())
        return m_attributes.foregroundColor;
    return m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
}

int AttributedLabel::tokenWidth() const
{
    int width = 0;
    for (const AttributedRun &run : m_token)
        width += QFontMetrics(runFont(run)).horizontalAdvance(run.text);
    return width;
}

QList<AttributedLabel::Line> AttributedLabel::layoutLines(int width) const
{
    const QFont font = textFont();
    const QList<TextLines::Span> spans = TextLines::wrap(m_text, font, width);
    QList<Line> lines;
    // With a limit of 2 and five spans, two lines are laid out and the second (i == 1) ends in the
    // token. With a limit of 0, or just two spans, nothing is cut.
    const bool cut = m_numberOfLines > 0 && spans.size() > m_numberOfLines;
    const qsizetype shown = cut ? m_numberOfLines : spans.size();
    for (qsizetype i = 0; i < shown; ++i) {
        QString text = m_text.mid(spans[i].start, spans[i].length);
        if (cut && i == shown - 1) {
            // The last line keeps as much of itself as leaves room for the token.
            const QFontMetrics metrics(font);
            // At a width of 100 and a token of 30 the text may take 70. A token wider than the
            // label leaves no room, so keep falls to 0 and the line is the token alone.
            const int room = std::max(0, width - tokenWidth());
            qsizetype keep = text.size();
            while (keep > 0 && metrics.horizontalAdvance(text.left(keep)) > room)
                --keep;
            text = text.left(keep);
            // Blanks left at the cut are dropped so that the token follows the last visible
            // character directly.
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            lines.append({text, true});
        } else {
            while (!text.isEmpty() && (text.back().isSpace()))
                text.chop(1);
            lines.append({text, false});
        }
    }
    return lines;
}

bool AttributedLabel::isShowingTruncationToken() const
{
    return m_numberOfLines > 0 && TextLines::wrap(m_text, textFont(), width()).size() > m_numberOfLines;
}

QStringList AttributedLabel::displayedLines() const
{
    QStringList result;
    QString token;
    for (const AttributedRun &run : m_token)
        token += run.text;
    for (const Line &line : layoutLines(width()))
        result << (line.endsInToken ? line.text + token : line.text);
    return result;
}

QSize AttributedLabel::sizeHint() const
{
    const int width = QFontMetrics(textFont()).horizontalAdvance(m_text);
    return QSize(width, heightForWidth(width));
}

int AttributedLabel::heightForWidth(int width) const
{
    if (m_text.isEmpty())
        return 0;
    const qsizetype lines = TextLines::wrap(m_text, textFont(), width).size();
    const qsizetype shown = m_numberOfLines > 0 ? std::min<qsizetype>(lines, m_numberOfLines) : lines;
    // Must use the same line step as paintEvent(), or the label would be given too much or too
    // little height. Five lines under a limit of 2 ask for two line spacings.
    return int(shown) * QFontMetrics(textFont()).lineSpacing();
}

void AttributedLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = textFont();
    const QFontMetrics metrics(font);
    // The label's own text is passed as a run so that it goes through the same colour fallbacks as
    // the token.
    const QColor color = runColor({m_text, m_attributes});
    int y = 0;
    for (const Line &line : layoutLines(width())) {
        painter.setFont(font);
        painter.setPen(color);
        // drawText() with a point takes the baseline, not the top, hence the ascent. Token runs
        // use this baseline too, so different fonts still line up.
        const int baseline = y + metrics.ascent();
        painter.drawText(QPoint(0, baseline), line.text);
        if (line.endsInToken) {
            // The token starts where the kept text ends, and each run moves x on by its width in
            // its own font.
            int x = metrics.horizontalAdvance(line.text);
            for (const AttributedRun &run : m_token) {
                const QFont tokenFont = runFont(run);
                painter.setFont(tokenFont);
                painter.setPen(runColor(run));
                painter.drawText(QPoint(x, baseline), run.text);
                x += QFontMetrics(tokenFont).horizontalAdvance(run.text);
            }
        }
        y += metrics.lineSpacing();
    }
}

/*
 * Breaks text into lines and uses the result to tell whether a label cuts its text short. wrap
 * treats each line break as the end of a paragraph and lays the paragraphs out separately;
 * isTruncated compares the number of lines with what the label allows.
 */
#include "templates/lists/TextLines.h"

#include "platform/kit/Label.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <limits>

namespace TextLines {

QList<Span> wrap(const QString &text, const QFont &font, int width)
{
    QList<Span> lines;
    width = std::max(1, width);
    int start = 0;
    while (true) {
        int end = int(text.indexOf(QLatin1Char('\n'), start));
        if (end < 0)
            end = int(text.size());
        const QString paragraph = text.mid(start, end - start);
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Line positions count from the paragraph, so its start is added: in "ab\ncd" the
            // second line is {3, 2}.
            lines.append({start + line.textStart(), line.textLength()});
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines.append({start, 0});
        // An empty text still gives one empty line, and a trailing line break gives an extra one,
        // as the loop ends only after the last paragraph.
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return lines;
}

int oneLineWidth(const QString &text, const QFont &font)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return QFontMetrics(font).horizontalAdvance(end < 0 ? text : text.left(end));
}

} // namespace TextLines

bool isTruncated(const kit::Label &label)
{
    const int lines = label.numberOfLines();
    const QMargins insets = label.textInsets();
    const int width = label.width() - insets.left() - insets.right();
    const QString text = label.text();
    // This catches a first paragraph that is too wide; a line break in a one-line label is caught
    // by the count below.
    if (lines == 1 && label.width() < TextLines::oneLineWidth(text, label.font()) + insets.left() + insets.right())
        return true;
    if (lines == 0 || text.isEmpty())
        return false;
    const qsizetype needed = TextLines::wrap(text, label.font(), width).size();
    return std::min<qsizetype>(needed, lines) < needed;
}

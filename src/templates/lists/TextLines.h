#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace kit {
class Label;
}

// How the list rows break text into lines: each paragraph (a line break ends one) wrapped at
// word boundaries, or anywhere inside a word too long for a line. The label with a truncation
// token draws by it and the truncation test measures by it, so the two cannot disagree.
namespace TextLines {

struct Span
{
    int start = 0;
    int length = 0;
};

// The lines of `text` in `font` at `width` (at least 1), as spans of the text.
QList<Span> wrap(const QString &text, const QFont &font, int width);
// The width of the text's first paragraph on one line.
int oneLineWidth(const QString &text, const QFont &font);

} // namespace TextLines

// True when the label's text does not fit the lines it shows, measured in the label's own font
// at its width: a one-line label whose text is wider than it (or holds a line break), or a label
// of N lines whose text needs more than N. A label of any number of lines (0) never is. The
// label's height plays no part.
bool isTruncated(const kit::Label &label);

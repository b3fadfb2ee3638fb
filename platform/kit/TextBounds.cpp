#include "platform/kit/TextBounds.h"

#include <QTextBoundaryFinder>

namespace kit {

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
    if (!finder.isAtBoundary()) {
        const qsizetype previous = finder.toPreviousBoundary();
        cut = previous > 0 ? previous : limit;
    }
    // Without a cluster boundary at hand, at least keep a pair of surrogates whole.
    if (cut == limit && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace kit

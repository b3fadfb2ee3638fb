#include "platform/foundation/FileNames.h"

#include <algorithm>

namespace platform {

namespace {

bool dropped(char32_t c)
{
    // C0, DEL and C1: none of them belongs in a name a person reads.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

int utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The longest run of whole characters from the start of `text` that fits in `bytes`.
QString prefixWithin(const QString &text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1)) : text.at(end).unicode();
        if (used + utf8Length(c) > bytes)
            break;
        used += utf8Length(c);
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace

std::optional<QString> cleanedFileName(const QString &name)
{
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString last = name.mid(slash + 1);
    QString clean;
    clean.reserve(last.size());
    for (qsizetype i = 0; i < last.size(); ++i) {
        const QChar c = last.at(i);
        if (c.isHighSurrogate() && i + 1 < last.size() && last.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += last.at(++i);
        } else if (c.isSurrogate()) {
            clean += QChar(QChar::ReplacementCharacter);
        } else if (!dropped(c.unicode())) {
            clean += c;
        }
    }
    qsizetype start = 0;
    while (start < clean.size() && (clean.at(start).isSpace() || clean.at(start) == QLatin1Char(':')))
        ++start;
    clean = clean.mid(start).trimmed();
    if (clean.isEmpty() || clean.startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (clean.toUtf8().size() <= MaximumFileNameBytes)
        return clean;
    // The extension decides how the file is shown: it stays, and the stem is cut.
    const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && clean.size() - dot <= 16 ? clean.mid(dot) : QString();
    const QString stem = clean.left(clean.size() - extension.size());
    return prefixWithin(stem, MaximumFileNameBytes - int(extension.toUtf8().size())).trimmed() + extension;
}

} // namespace platform

#pragma once

#include <optional>

class QFont;
class QString;

namespace kit::detail {

// The advance of `text` in `font` as QFontMetricsF::horizontalAdvance measures it, read from the
// line the labels keep laid out for drawing it (laid out now if none is kept), so a text that
// is measured and then drawn is shaped once. Nothing for a text not drawn from a kept line, or
// one whose measure the line would not give exactly (trailing spaces, right-to-left scripts).
std::optional<double> laidOutAdvance(const QString &text, const QFont &font);

} // namespace kit::detail

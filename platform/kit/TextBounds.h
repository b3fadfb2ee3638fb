#pragma once

#include <QString>

namespace kit {

// How much of a text the kit lays out. Server texts have no length limit, and laying out a
// whole megabyte-long message word by word blocks the main thread for seconds; no screen shows
// more than these anyway.
namespace textbounds {
constexpr qsizetype AlertTitle = 200;
constexpr qsizetype AlertMessage = 2000;
constexpr qsizetype AlertAction = 100;
constexpr qsizetype Label = 10000;
} // namespace textbounds

// The text as given when it has at most `limit` units; else its beginning, cut where a
// character a person sees ends (never inside a surrogate pair or a cluster), and "…".
QString boundedText(const QString &text, qsizetype limit);

} // namespace kit

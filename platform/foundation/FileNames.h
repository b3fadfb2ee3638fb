#pragma once

#include <QString>

#include <optional>

namespace platform {

// The longest file name kept, in bytes of UTF-8 (file systems allow 255; the rest leaves room
// for a " 2" that keeps a name unique).
constexpr int MaximumFileNameBytes = 200;

// The name a file name from outside (a server's, a link's) stands for directly inside one of
// the app's folders: its last path component, with lone surrogates mended to U+FFFD and control
// characters dropped, without the blanks and ":" in front (a leading ":" names a Qt resource, not
// a file), shortened on a character boundary to MaximumFileNameBytes with its extension kept.
// None for a name that is empty then, "." or "..", or hidden (it begins with ".").
std::optional<QString> cleanedFileName(const QString &name);

} // namespace platform

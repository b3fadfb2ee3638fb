#pragma once

#include <QColor>
#include <QString>

// The gauges' hex colour reader, alpha last: "RGB", "RGBA", "RRGGBB" or "RRGGBBAA", each with or
// without a leading "#". Not the alpha-first reader of ZLFormats: the same eight digits give
// another colour there, and the fallback differs (opaque black here).
struct UIColor
{
    // Never fails: a text it cannot read gives opaque black and a line on standard output.
    static QColor rgba(const QString &rgba);
};

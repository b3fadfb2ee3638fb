#pragma once

#include <QColor>
#include <QFont>

class QLabel;

namespace kit {
class Label;
}

// A label's font and text colour read and set by name, so that a skin can style labels the way
// it styles bars. Both kinds of label are served: the kit's label keeps its own text colour, a
// plain label its palette's window-text colour. A missing label reads as the defaults and takes
// nothing.
class ZLLabelFontAppearance
{
public:
    ZLLabelFontAppearance() = delete;

    static QFont appearanceFont(const QLabel *label);
    static void setAppearanceFont(QLabel *label, const QFont &font);
    static QColor appearanceTextColor(const QLabel *label);
    static void setAppearanceTextColor(QLabel *label, const QColor &color);

    static QFont appearanceFont(const kit::Label *label);
    static void setAppearanceFont(kit::Label *label, const QFont &font);
    static QColor appearanceTextColor(const kit::Label *label);
    static void setAppearanceTextColor(kit::Label *label, const QColor &color);
};

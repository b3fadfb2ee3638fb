/*
 * Reads and writes a label's font and text colour through one pair of names, with an overload for
 * each of the two label classes. Nothing is stored here; the values live in the label itself.
 */
#include "Model/ZLLabelFontAppearance.h"

#include "platform/kit/Label.h"

#include <QLabel>
#include <QPalette>

QFont ZLLabelFontAppearance::appearanceFont(const QLabel *label)
{
    return label ? label->font() : QFont();
}

void ZLLabelFontAppearance::setAppearanceFont(QLabel *label, const QFont &font)
{
    if (label)
        label->setFont(font);
}

QColor ZLLabelFontAppearance::appearanceTextColor(const QLabel *label)
{
    // The invalid colour returned for a missing label differs from any colour that was really set.
    return label ? label->palette().color(QPalette::WindowText) : QColor();
}

void ZLLabelFontAppearance::setAppearanceTextColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    // Changing a copy of the label's palette keeps its other roles; without a colour group, the
    // new colour applies to the active, inactive and disabled states alike.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QFont ZLLabelFontAppearance::appearanceFont(const kit::Label *label)
{
    return label ? label->font() : QFont();
}

void ZLLabelFontAppearance::setAppearanceFont(kit::Label *label, const QFont &font)
{
    if (label)
        label->setFont(font);
}

QColor ZLLabelFontAppearance::appearanceTextColor(const kit::Label *label)
{
    return label ? label->textColor() : QColor();
}

void ZLLabelFontAppearance::setAppearanceTextColor(kit::Label *label, const QColor &color)
{
    if (label)
        label->setTextColor(color);
}

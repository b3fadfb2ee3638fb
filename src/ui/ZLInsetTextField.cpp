/*
 * Keeps one set of insets and applies it twice: rounded to whole numbers as the line edit's text
 * margins, and unrounded in the rectangles worked out for given bounds.
 */
#include "ui/ZLInsetTextField.h"

#include <cmath>

namespace {

// With the default insets, bounds of 200 by 30 at 0, 0 give 186 by 30 at 7, 0.
QRectF insetRect(const QRectF &bounds, const QMarginsF &insets)
{
    return QRectF(bounds.x() + insets.left(), bounds.y() + insets.top(), bounds.width() - (insets.left() + insets.right()),
                  bounds.height() - (insets.top() + insets.bottom()));
}

} // namespace

ZLInsetTextField::ZLInsetTextField(QWidget *parent) : QLineEdit(parent)
{
    setEdgeInsets(QMarginsF(7.0, 0, 7.0, 0));
}

void ZLInsetTextField::setEdgeInsets(const QMarginsF &insets)
{
    m_edgeInsets = insets;
    // The line edit draws and edits its text inside its text margins.
    setTextMargins(int(std::lround(insets.left())), int(std::lround(insets.top())), int(std::lround(insets.right())),
                   int(std::lround(insets.bottom())));
}

QRectF ZLInsetTextField::textRectForBounds(const QRectF &bounds) const
{
    return insetRect(bounds, m_edgeInsets);
}

QRectF ZLInsetTextField::editingRectForBounds(const QRectF &bounds) const
{
    return insetRect(bounds, m_edgeInsets);
}

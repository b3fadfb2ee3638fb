/*
 * Compares the room the text needs in the label's font with the label's contents rectangle, by
 * width for a single line and by height when it wraps.
 */
#include "templates/cards/CardLabels.h"

#include <QFontMetrics>
#include <QLabel>

bool cardLabelIsTruncated(const QLabel *label)
{
    if (!label || label->text().isEmpty() || label->width() <= 0)
        return false;
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap())
        return metrics.horizontalAdvance(label->text()) > label->contentsRect().width();
    // The height of about a million pixels leaves only the width to limit the wrapping.
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::TextWordWrap,
                                              label->text());
    return needed.height() > label->contentsRect().height();
}

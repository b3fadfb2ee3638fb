#include "Model/ZLButtonExtensions.h"

#include <QAbstractButton>
#include <QEvent>
#include <QRectF>
#include <QVariant>

namespace {

// QRectF::contains counts the right and bottom edges as inside; touches do not.
bool halfOpenContains(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() < rect.top() + rect.height();
}

} // namespace

void ZLButtonExtensions::setHitTestEdgeInsets(QAbstractButton *button, const QMarginsF &insets)
{
    if (!button)
        return;
    button->setProperty(HitTestEdgeInsetsKey, QVariant::fromValue(insets));
}

QMarginsF ZLButtonExtensions::hitTestEdgeInsets(const QAbstractButton *button)
{
    if (!button)
        return {};
    const QVariant value = button->property(HitTestEdgeInsetsKey);
    return value.canConvert<QMarginsF>() ? value.value<QMarginsF>() : QMarginsF();
}

bool ZLButtonExtensions::pointInside(const QAbstractButton *button, const QPointF &point)
{
    if (!button)
        return false;
    const QRectF bounds(QPointF(0, 0), QSizeF(button->size()));
    const QMarginsF insets = hitTestEdgeInsets(button);
    if (insets.isNull() || !button->isEnabled() || button->isHidden())
        return halfOpenContains(bounds, point);
    const QRectF hit(bounds.x() + insets.left(), bounds.y() + insets.top(),
                     bounds.width() - (insets.left() + insets.right()),
                     bounds.height() - (insets.top() + insets.bottom()));
    return halfOpenContains(hit, point);
}

bool ZLButtonExtensions::isExclusiveTouch(const QAbstractButton *button)
{
    return button && button->property(ExclusiveTouchKey).toBool();
}

ZLButton::ZLButton(QWidget *parent)
    : QPushButton(parent)
{
    if (parent)
        setProperty(ZLButtonExtensions::ExclusiveTouchKey, true);
}

ZLButton::ZLButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    if (parent)
        setProperty(ZLButtonExtensions::ExclusiveTouchKey, true);
}

bool ZLButton::hitButton(const QPoint &pos) const
{
    return ZLButtonExtensions::pointInside(this, pos);
}

bool ZLButton::event(QEvent *event)
{
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::ParentChange)
        setProperty(ZLButtonExtensions::ExclusiveTouchKey, true);
    return handled;
}

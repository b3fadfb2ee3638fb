#pragma once

#include <QPoint>
#include <QPointF>

class QWidget;

namespace kit {

// A view whose touch area is not its geometry (a button with enlarged or shrunk insets) answers
// for itself which points, in its own coordinates, are its own.
class TouchArea
{
public:
    virtual ~TouchArea() = default;
    virtual bool pointInside(const QPointF &local) const = 0;
};

// A view told of every press that lands on it or inside it (the view the press goes to is
// `hitView`), before any gesture recognizer sees the press.
class TouchObserver
{
public:
    virtual ~TouchObserver() = default;
    virtual void touchWillBegin(QWidget *hitView) = 0;
};

namespace view {

// Whether `local` (in the view's coordinates) touches the view: its TouchArea when it is one,
// else its rectangle and mask.
bool pointInside(const QWidget *view, const QPointF &local);

// The view a press at `point` (in `root`'s coordinates) goes to, as the window delivers it: when
// the point touches `root`, its children are asked front to back, each by pointInside and then
// its own children the same way; hidden children, windows and views transparent for the mouse
// are passed by. nullptr when the point touches `root` but none of its children, or misses
// `root` altogether (as QWidget::childAt answers). Every press of the kit goes through it.
QWidget *touchTarget(QWidget *root, const QPoint &point);

} // namespace view

namespace detail {
// Makes the window system's presses reach the views touchTarget names (the window itself finds
// them by geometry alone); called by the touch router's installation.
void installTouchTargetFilter();
} // namespace detail

} // namespace kit

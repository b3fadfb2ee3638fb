#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

class QWidget;

// What the screens ask of any view beyond the kit's own view operations.
namespace ZLViewExtensions {

// A border drawn over the view's edges, as a layer border is (above its content, not taking
// touches); a width of 0 removes it.
void borderWithColor(QWidget *view, const QColor &color, int width);
// (width / 2, height / 2) of the view's bounds.
QPointF boundsCenter(const QWidget *view);
// The view's frame, from its parent's coordinates into the key window's; the frame as it is
// when there is no parent or no key window.
QRect keyWindowFrame(const QWidget *view);
QPoint keyWindowOrigin(const QWidget *view);

} // namespace ZLViewExtensions

#pragma once

// What the view's animations (View.cpp) share with its transitions (ViewTransitions.cpp).

#include "platform/kit/AnimationClock.h"
#include "platform/kit/View.h"

#include <QTransform>

class QWidget;

namespace kit::detail {

// The timing curve an animation's options name.
TimingCurve curveFor(AnimationOptions options);
// A view blocked takes no touches; each block is lifted once.
void blockTouches(QWidget *view);
void unblockTouches(QWidget *view);
// The turn a flip gives the view's look while it runs, and none once it ends.
void setTransitionTransform(QWidget *view, const QTransform &transform);
void clearTransitionTransform(QWidget *view);

} // namespace kit::detail

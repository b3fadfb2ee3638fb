#pragma once

#include "platform/kit/AnimationClock.h"

#include <vector>

class QTransform;
class QWidget;

namespace kit::detail {

// While one lives, the animations that animate() starts are held paused and collected, so an
// interactive transition can move them by hand and then let them run to their end or back.
class AnimationCapture
{
public:
    AnimationCapture();
    ~AnimationCapture();
    AnimationCapture(const AnimationCapture &) = delete;
    AnimationCapture &operator=(const AnimationCapture &) = delete;

    std::vector<Ref<Animation>> animations;

    static AnimationCapture *current();

private:
    AnimationCapture *m_previous;
};

// What keyed animations show without touching the model values.
void setPresentationTransform(QWidget *view, const QTransform &transform);
// A view that draws its own transform while it fits in its bounds has been shown or resized:
// whether it still draws it, or a proxy must, is decided again.
void transformedViewChanged(QWidget *view);
void setPresentationAlpha(QWidget *view, double alpha);

// Touches pass through the kit's router, which keeps them from views that take none.
void installTouchRouter();

// Every kit animation goes through here, so a capture can take it.
void startAnimation(const Ref<Animation> &animation);

} // namespace kit::detail

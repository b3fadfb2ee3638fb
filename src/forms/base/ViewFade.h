#pragma once

#include <functional>

class QWidget;

// The fade every view has: its alpha animated to 1 or 0 with the standard view animation. The
// hidden flag and the superview stay as they are.
namespace ViewFade {

// The completion runs when the fade ends, finished or taken over, also for a duration of 0
// (alpha 1 at once, the completion on a later turn).
void fadeIn(QWidget *view, double duration = 0.2, std::function<void()> completion = {});
void fadeOut(QWidget *view, double duration = 0.2);

} // namespace ViewFade

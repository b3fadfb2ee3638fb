/*
 * Both fades pass kit::animate a block that sets the final alpha. The block holds the view through
 * a QPointer, which turns null if the widget is destroyed first, so no dangling pointer is used.
 */
#include "forms/base/ViewFade.h"

#include "platform/kit/View.h"

#include <QPointer>
#include <QWidget>

namespace ViewFade {

void fadeIn(QWidget *view, double duration, std::function<void()> completion)
{
    // Without a view the completion still runs, at once and before the return.
    if (!view) {
        if (completion)
            completion();
        return;
    }
    QPointer<QWidget> guarded(view);
    kit::animate(
        duration, 0, kit::AnimationOptionNone, [guarded] { kit::view::setAlpha(guarded, 1); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void fadeOut(QWidget *view, double duration)
{
    if (!view)
        return;
    QPointer<QWidget> guarded(view);
    kit::animate(duration, 0, kit::AnimationOptionNone, [guarded] { kit::view::setAlpha(guarded, 0); });
}

} // namespace ViewFade

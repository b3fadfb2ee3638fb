#include "Model/ZLBlockTimer.h"

#include <QVariant>

#include <cmath>

namespace {

const char *const userInfoKey = "userInfo";

struct TimerBlock
{
    ZLBlockTimer::Block block;
};

} // namespace

Q_DECLARE_METATYPE(TimerBlock)

QTimer *ZLBlockTimer::timerWithTimeInterval(double seconds, Block block, bool repeats)
{
    auto *timer = new QTimer; // owned by itself: deleted once spent or invalidated
    timer->setSingleShot(!repeats);
    timer->setInterval(int(std::lround(std::max(0.0, seconds) * 1000.0)));
    timer->setProperty(userInfoKey, QVariant::fromValue(TimerBlock{std::move(block)}));
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        execBlock(timer);
        if (timer->isSingleShot())
            invalidate(timer);
    });
    return timer;
}

QTimer *ZLBlockTimer::scheduledTimerWithTimeInterval(double seconds, Block block, bool repeats)
{
    QTimer *timer = timerWithTimeInterval(seconds, std::move(block), repeats);
    timer->start();
    return timer;
}

void ZLBlockTimer::execBlock(QTimer *timer)
{
    if (!timer)
        return;
    const QVariant info = timer->property(userInfoKey);
    if (!info.canConvert<TimerBlock>())
        return;
    // A copy, so a block that invalidates its own timer finishes running.
    const Block block = info.value<TimerBlock>().block;
    if (block)
        block();
}

void ZLBlockTimer::invalidate(QTimer *timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->setProperty(userInfoKey, QVariant());
    timer->deleteLater();
}
